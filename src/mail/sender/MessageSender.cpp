/*
 * Builds, sends and records one message. EnvoyerMessage calls compose to turn the window's message
 * and the sender configuration into an OutgoingMail, then buildMime for its bytes. It then hands
 * them to an SmtpClient built from settingsFor, trying again while the result is transient. Once
 * the server accepts the message, appendLine adds a line to the success log and, for a new
 * recipient, to the recipients file. recipientNames is read from that file the first time a
 * message goes. wait, clock and tick are replaceable members, so the pauses, the date and progress
 * can be driven from outside.
 */
#include "mail/sender/MessageSender.h"

#include "common/Cp1252.h"
#include "common/TextFile.h"
#include "mail/sender/Mailer.h"
#include "mail/sender/SenderLists.h"

#include <QFile>
#include <QThread>

QString toValue(const QString& name, const QString& address) {
    QString n = name;
    while (n.endsWith(QLatin1Char(' ')))
        n.chop(1);
    if (n.isEmpty()) return address;
    return QLatin1Char('"') + n + QStringLiteral("\" <") + address + QLatin1Char('>');
}

QString RemplacementsHTML(const QString& text, const QString& table) {
    QString out = text;
    // Breaks become "<br>" before the table runs, so an entry may match "<br>" but never CR LF.
    out.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    const QStringList entries = table.split(QLatin1Char('\t'));
    for (qsizetype i = 0; i < entries.size() && i < 100; ++i) {
        const QString& entry = entries.at(i);
        // An empty entry ends the table, and so does an empty table string, whose single entry is
        // empty.
        if (entry.isEmpty()) break;
        const qsizetype bar = entry.indexOf(QLatin1Char('|'));
        // An entry with no bar, or with the bar first (an empty search text), is skipped. Only the
        // first bar splits, so the replacement may itself contain "|".
        if (bar <= 0) continue;
        out.replace(entry.left(bar), entry.mid(bar + 1));
    }
    return out;
}

bool AjouterDestinataire(const QString& name, QStringList& names) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return false;
    const QString key = Cp1252::capitalsWithoutAccents(trimmed);
    for (QString& known : names) {
        // The list keeps the form last given: sending to "élise " when "Elise" is known keeps one
        // entry, now spelled "élise ", and returns false.
        if (Cp1252::capitalsWithoutAccents(known.trimmed()) == key) {
            known = name;
            return false;
        }
    }
    // The name is stored untrimmed; each comparison trims it again.
    names << name;
    return true;
}

namespace {

QString withoutTrailingSpaces(QString text) {
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// "###,###" as French numbers are written: groups of three with a no-break space.
QString groupedCount(int count) {
    QString digits = QString::number(count);
    // Inserting from the right keeps the earlier positions valid: 1234567 gives "1 234 567" with
    // no-break spaces, and below 1000 nothing is inserted.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QChar(0xA0));
    return digits;
}

} // namespace

QString successLogLine(const QDateTime& when, const QString& to, const QString& copies,
                       const QString& subject, const QStringList& attachments, const QString& blindCopies,
                       const QString& sender) {
    const QStringList fields{when.toString(QStringLiteral("dd-MM-yyyy hh:mm")),
                             to,
                             withoutTrailingSpaces(copies),
                             withoutTrailingSpaces(subject),
                             attachments.join(QLatin1Char('|')),
                             withoutTrailingSpaces(blindCopies),
                             sender};
    // The TAB replacement comes after the join, so it reaches every field, the sender and date
    // included.
    return withoutLineBreaks(fields.join(QLatin1Char(';'))).replace(QLatin1Char('\t'), QLatin1Char(';'));
}

bool appendLine(const QString& path, const QString& header, const QString& line, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (error)
            *error =
                QStringLiteral("Le fichier « %1 » ne peut pas être écrit : %2").arg(path, file.errorString());
        return false;
    }
    QByteArray bytes;
    // Append mode puts the position at the end, so a size of zero means a new or empty file, the
    // only case that gets the header.
    if (file.size() == 0 && !header.isEmpty()) bytes += Cp1252::encode(header) + "\r\n";
    bytes += Cp1252::encode(line) + "\r\n";
    // A short write or a failed flush is reported, but any bytes already written stay in the file.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        if (error)
            *error =
                QStringLiteral("Le fichier « %1 » ne peut pas être écrit : %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

MessageSender::MessageSender(Mailer& mailer)
    : wait([](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }),
      clock([] { return QDateTime::currentDateTime(); }), m_mailer(mailer) {}

QString MessageSender::successLogPath() const {
    return m_mailer.folders.taskFolder + QStringLiteral("Reussies.csv");
}
QString MessageSender::recipientsPath() const {
    return m_mailer.folders.taskFolder + QStringLiteral("Destinataires.txt");
}

void MessageSender::readRecipientNames() {
    m_namesRead = true;
    for (const RecordedRecipient& r : RecordedRecipients::read(recipientsPath(), recipientHeaders()))
        AjouterDestinataire(r.name, recipientNames);
}

QStringList MessageSender::recipientHeaders() {
    return {m_mailer.catalogue.MessageCatalogue(36), m_mailer.catalogue.MessageCatalogue(32)};
}

ComposedMessage MessageSender::testMessage(const QString& address) {
    ComposedMessage m;
    m.recipientAddress = address;
    m.subject = m_mailer.catalogue.MessageCatalogue(19);
    m.bodyText = m_mailer.catalogue.MessageCatalogue(20);
    return m;
}

bool MessageSender::isTestBody(const QString& bodyText) {
    const QString test = m_mailer.catalogue.MessageCatalogue(20);
    return !test.isEmpty() && bodyText.trimmed() == test.trimmed();
}

SmtpSettings MessageSender::settingsFor(const SenderConfiguration& sender) const {
    SmtpSettings s;
    s.server = sender.server.trimmed();
    bool ok = false;
    s.port = sender.port.trimmed().toInt(&ok);
    // An empty or non-numeric port becomes 0.
    if (!ok) s.port = 0;
    // SSL on port 465 means TLS from the first byte; SSL on any other port, 0 included, means
    // STARTTLS.
    s.tls = !sender.ssl ? SmtpTls::None : s.port == 465 ? SmtpTls::Implicit : SmtpTls::StartTls;
    s.authentication = sender.authentication;
    s.account = sender.account;
    s.password = sender.password;
    s.caFile = caFile;
    return s;
}

bool MessageSender::compose(const SenderConfiguration& sender, const ComposedMessage& message, int waiting,
                            OutgoingMail& mail, QString* error) {
    auto fail = [&](const QString& text) {
        if (error) *error = text;
        return false;
    };
    // The reset means a failure part way leaves no fields of an earlier mail.
    mail = OutgoingMail();
    mail.from = {sender.displayName, sender.address.trimmed()};
    // The address is checked trimmed, while the error quotes it as typed.
    if (!envelopeAddress(mail.from.address))
        return fail(QStringLiteral("L'adresse de l'expéditeur « %1 » n'est pas valide.").arg(sender.address));
    const QString to = message.recipientAddress.trimmed();
    if (!envelopeAddress(to))
        return fail(QStringLiteral("L'adresse du destinataire « %1 » n'est pas valide.")
                        .arg(message.recipientAddress));
    QString name = message.recipientName;
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    mail.to = {{name, to}};
    mail.copies = parseAddressList(message.copies);
    mail.blindCopies = parseAddressList(message.blindCopies);
    // Copies are checked before blind copies, and the first bad address stops compose.
    for (const auto* list : {&mail.copies, &mail.blindCopies})
        for (const MailAddress& a : *list)
            if (!envelopeAddress(a.address))
                return fail(QStringLiteral("L'adresse « %1 » n'est pas valide.").arg(a.address));
    mail.subject = message.subject;
    while (mail.subject.endsWith(QLatin1Char(' ')))
        mail.subject.chop(1);
    // The count appears only when more than one message is waiting: 1500 waiting adds " [1 500]".
    if (waiting > 1) mail.subject += QStringLiteral(" [") + groupedCount(waiting) + QLatin1Char(']');
    // The test body is replaced by the sender's server, account, address, port and identification,
    // one per line and escaped, so they show as text.
    if (isTestBody(message.bodyText)) {
        const QStringList lines{sender.server, sender.account, sender.address, sender.port,
                                m_mailer.identification};
        QStringList escaped;
        for (const QString& l : lines)
            escaped << l.toHtmlEscaped();
        mail.html = QStringLiteral("<p>") + escaped.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
    } else {
        mail.html = RemplacementsHTML(message.bodyHtml, m_mailer.catalogue.MessageCatalogue(38));
    }
    // The footer goes inside the document's body: text after "</html>" is no HTML at all.
    const QString footer = m_mailer.catalogue.MessageCatalogue(47, Mailer::caption());
    // The search is case-insensitive and takes the last "</body>", so the footer lands before the
    // closing tag even if the text mentions the tag earlier.
    const qsizetype end = mail.html.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
    if (end >= 0)
        mail.html.insert(end, footer);
    else
        mail.html += footer;
    mail.attachments = message.attachments;
    // The log line written after sending reuses mail.date, so it carries the same time as the mail
    // itself.
    mail.date = clock();
    return true;
}

SendReport MessageSender::EnvoyerMessage(const SenderConfiguration& sender, const ComposedMessage& message,
                                         int waiting) {
    SendReport report;
    report.test = isTestBody(message.bodyText);
    report.toValue = toValue(message.recipientName, message.recipientAddress.trimmed());
    OutgoingMail mail;
    QByteArray bytes;
    // A failure to compose or encode is marked permanent, because another try cannot change it.
    if (!compose(sender, message, waiting, mail, &report.error) || !buildMime(mail, bytes, &report.error)) {
        report.permanent = true;
        return report;
    }
    SmtpClient client(settingsFor(sender));
    client.tick = tick;
    const QStringList recipients = mail.envelopeRecipients();
    SmtpResult result;
    // There is at least one try even when attempts is 0 or negative. The pause comes only between
    // tries, so 3 attempts means at most 2 pauses; only a transient result continues the loop.
    for (int i = 0; i < std::max(1, attempts); ++i) {
        if (i > 0) wait(retryPauseMs);
        ++report.attempts;
        result = client.send(mail.from.address, recipients, bytes);
        if (result.kind != SmtpResult::Kind::Transient) break;
    }
    if (!result.sent()) {
        report.error = result.error;
        // After a last transient try, permanent stays false, so the caller can tell the failure
        // may pass.
        report.permanent = result.kind == SmtpResult::Kind::Permanent;
        return report;
    }
    report.sent = true;
    // Set on the shared Mailer, so the rest of the run knows a message went.
    m_mailer.sendingMode = true;

    // The message has gone: from here on a failure is only a warning, so it is never sent twice.
    QString header = m_mailer.catalogue.MessageCatalogue(27);
    // The catalogue header may hold TABs; they become ";" to match the log's separator.
    header.replace(QLatin1Char('\t'), QLatin1Char(';'));
    QString problem;
    const QString line = successLogLine(mail.date, report.toValue, message.copies, message.subject,
                                        message.attachments, message.blindCopies, sender.address.trimmed());
    if (!appendLine(successLogPath(), header, line, &problem)) report.warnings << problem;
    // The names are read only once, here, so the file's names are known before the new one is
    // checked.
    if (!m_namesRead) readRecipientNames();
    // The recipients file gains a line only when AjouterDestinataire finds the name new. A known
    // name changes only the list in memory, and a message queued with a name changes neither.
    if (!message.queuedWithName && AjouterDestinataire(message.recipientName, recipientNames)) {
        report.recipientAdded = true;
        if (!appendLine(recipientsPath(), m_mailer.catalogue.MessageCatalogue(36), report.toValue, &problem))
            report.warnings << problem;
    }
    return report;
}
