/*
 * Drives one send run: the message in hand goes first, then every waiting message of the queue.
 * The queue is listed again before each message, so files added meanwhile join the run. For each
 * message, step checks refusal, tells starting, pauses, sends through the MessageSender, then
 * removes the queued file once sent. A message that is not sent goes back to the queue through
 * keepWaiting and is added to m_passedOver, which keeps later listings in the same run from
 * picking it again. The finished callback may end the run after any message.
 */
#include "mail/sender/SendRun.h"

#include "mail/handoff/MessageQueue.h"
#include "mail/sender/Mailer.h"

#include <QThread>

// Only the sender's copies and blind copies; subject, bodies and user files stay empty.
RunExtras RunExtras::defaultsOf(const SenderConfiguration& sender) {
    RunExtras e;
    e.copies = sender.copies;
    e.blindCopies = sender.blindCopies;
    return e;
}

// The pause length comes from the sender's delay, and the defaults sleep the calling thread and
// refuse every file from outside the trusted folders.
SendRun::SendRun(Mailer& mailer, MessageSender& sender, SenderConfiguration config, RunExtras extras)
    : pauseMs(config.delay), pause([](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }),
      allowFiles([](const QStringList&) { return false; }), m_mailer(mailer), m_sender(sender),
      m_config(std::move(config)), m_extras(std::move(extras)) {}

ComposedMessage SendRun::compose(const WaitingMessage& waiting) const {
    ComposedMessage m;
    m.recipientName = waiting.name;
    m.recipientAddress = waiting.address;
    m.copies = m_extras.copies;
    m.blindCopies = m_extras.blindCopies;
    // An empty subject or body on the waiting message is filled in from the run's extras, as one
    // e-mailing text for all.
    m.subject = waiting.subject.isEmpty() ? m_extras.subject : waiting.subject;
    // HTML and plain text are taken together from the extras, so the two always match; a body of
    // its own is turned into HTML by the mailer.
    if (waiting.body.isEmpty()) {
        m.bodyHtml = m_extras.bodyHtml;
        m.bodyText = m_extras.bodyText;
    } else {
        m.bodyHtml = m_mailer.bodyHtml(waiting.body);
        m.bodyText = waiting.body;
    }
    // The waiting message's own files come first, the user's files after them.
    m.attachments = waiting.attachments + m_extras.userAttachments;
    m.queuedWithName = !waiting.name.trimmed().isEmpty() && !waiting.address.trimmed().isEmpty();
    return m;
}

QString SendRun::refusal(const ComposedMessage& message, bool fromQueue) {
    // The message typed in the window is never refused.
    if (!fromQueue) return QString();
    if (m_sender.isTestBody(message.bodyText))
        return QStringLiteral(
            "le texte du message d'essai ne part jamais au destinataire d'un message en attente");
    if (message.subject.trimmed().isEmpty() && message.bodyText.trimmed().isEmpty())
        // A message of an e-mailing takes its text from the window.
        return QStringLiteral("message sans objet ni texte, à rédiger dans la fenêtre de Maris Mails");
    // The user's own files are removed before the trust check, so only files named by the queue
    // can be refused.
    QStringList queued = message.attachments;
    for (const QString& own : m_extras.userAttachments)
        queued.removeAll(own);
    const QStringList outside = m_mailer.untrustedAttachments(queued);
    // allowFiles is only asked when some file lies outside, and one refusal holds back the whole
    // message.
    if (!outside.isEmpty() && !allowFiles(outside))
        return QStringLiteral("pièce jointe hors des dossiers des données et des documents, à confirmer "
                              "dans la fenêtre de Maris Mails : ") +
               outside.join(QStringLiteral(", "));
    return QString();
}

int SendRun::remaining() const {
    int n = 0;
    for (const QString& name : m_mailer.queue.waitingFiles())
        if (!m_passedOver.contains(name)) ++n;
    return n;
}

void SendRun::keepWaiting(RunStep& step, const std::optional<WaitingMessage>& changed) {
    MessageQueue& queue = m_mailer.queue;
    // A message typed in the window, or one whose file is not held, has nothing to put back.
    if (!step.fromQueue || !queue.hasLoaded()) return;
    QString name, why;
    // The changed version replaces the queued one; otherwise the held file simply returns to its
    // waiting name.
    const bool back = changed ? queue.putBack(*changed, &why, &name) : queue.release(&name);
    if (back) {
        // Recorded so that the next listing of the same run skips it.
        m_passedOver.insert(name);
        return;
    }
    // The held file stays on disk: the next start offers the message again.
    step.report.warnings << QStringLiteral(
                                "Le message à %1 n'a pas pu être remis en attente%2 ; il le sera au "
                                "prochain démarrage.")
                                .arg(step.address, why.isEmpty() ? QString() : QStringLiteral(" (") + why +
                                                                                   QLatin1Char(')'));
}

bool SendRun::step(const ComposedMessage& message, bool fromQueue, const std::optional<WaitingMessage>& changed,
                   int after, Result& result) {
    RunStep s;
    s.fromQueue = fromQueue;
    // Read before tried is incremented, so only the run's first step is marked first.
    s.first = result.tried == 0;
    s.address = message.recipientAddress.trimmed();
    s.toValue = toValue(message.recipientName, s.address);
    s.test = !fromQueue && m_sender.isTestBody(message.bodyText);
    ++result.tried;
    s.why = refusal(message, fromQueue);
    if (!s.why.isEmpty()) {
        s.result = RunStep::Result::Refused;
    } else {
        // The rank counts the messages this run has still to send, this one included.
        const int rank = s.test ? 1 : 1 + after;
        // Called before the pause, so the window shows the message while the run is waiting.
        if (starting) starting(message, rank);
        if (pauseMs > 0) pause(pauseMs);
        s.report = m_sender.EnvoyerMessage(m_config, message, rank);
        if (s.report.sent) {
            s.result = RunStep::Result::Sent;
            ++result.sent;
            // The queued file is only removed for a message taken from the queue, and only once it
            // has been sent.
            if (fromQueue && !m_mailer.queue.discardLoaded())
                s.report.warnings << QStringLiteral(
                                         "Le message envoyé à %1 n'a pas pu être retiré de la file (%2) : "
                                         "supprimez-le, sinon il sera de nouveau proposé.")
                                         .arg(s.address, m_mailer.queue.folder());
        } else {
            s.result = RunStep::Result::Failed;
            s.why = s.report.error;
        }
    }
    // Failed and refused messages both go back to the queue and both count in notSent.
    if (s.result != RunStep::Result::Sent) {
        keepWaiting(s, changed);
        result.notSent << s.toValue + QStringLiteral(" : ") + s.why;
    }
    // Without a finished callback the run goes on; a false answer marks the run as stopped.
    if (finished && !finished(s)) {
        result.stopped = true;
        return false;
    }
    return true;
}

SendRun::Result SendRun::run(const std::optional<HandMessage>& hand) {
    Result result;
    if (hand) {
        // The test message gets no messages counted behind it and ends the run after its own step.
        const bool test = !hand->fromQueue && m_sender.isTestBody(hand->message.bodyText);
        if (!step(hand->message, hand->fromQueue, hand->changed, test ? 0 : remaining(), result) || test)
            return result;
    }
    MessageQueue& queue = m_mailer.queue;
    for (;;) {
        // Listed again before each message: what Ovilia hands over meanwhile goes in this run.
        QString name;
        int after = 0; // the messages waiting behind this one
        // The first file not passed over is taken, and the others not passed over count as behind
        // it.
        for (const QString& n : queue.waitingFiles()) {
            if (m_passedOver.contains(n)) continue;
            if (name.isEmpty())
                name = n;
            else
                ++after;
        }
        // The run ends when every waiting file has been sent or passed over.
        if (name.isEmpty()) break;
        QString why;
        const auto waiting = queue.take(name, &why);
        if (!waiting) {
            // Taken by another reader, or not readable: either way not tried again in this run.
            m_passedOver.insert(name);
            // An empty reason is skipped without a report and without counting as tried.
            if (why.isEmpty()) continue;
            RunStep s;
            s.result = RunStep::Result::Failed;
            s.fromQueue = true;
            s.first = result.tried == 0;
            // The file's name stands in for the recipient, whose address cannot be read.
            s.address = s.toValue = name;
            s.why = why;
            ++result.tried;
            result.notSent << name + QStringLiteral(" : ") + why;
            if (finished && !finished(s)) {
                result.stopped = true;
                break;
            }
            continue;
        }
        // Waiting messages never carry a changed version; they return to the queue as they came.
        if (!step(compose(*waiting), true, std::nullopt, after, result)) break;
    }
    return result;
}
