/*
 * Sends every waiting message through the current sender with nobody at the screen. First it
 * checks, in order, that the profile file exists and reads, that the sender is confirmed, and that
 * SmtpClient::problem finds nothing wrong with its settings; each refusal goes to err and ends
 * with CouldNotStart. It then runs a SendRun with the sender's default copies and this object's
 * pause, writing one line per message to out. out and err are called without a check, so both must
 * be set before run.
 */
#include "mail/sender/UnattendedSend.h"

#include "mail/sender/Mailer.h"
#include "mail/sender/MessageSender.h"
#include "mail/sender/SendRun.h"

#include <QFileInfo>
#include <QThread>

// The default pause blocks the calling thread; it can be replaced before run, which hands the
// current one to the SendRun.
UnattendedSend::UnattendedSend(Mailer& mailer, MessageSender& sender)
    : pause([](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }), m_mailer(mailer),
      m_sender(sender) {}

UnattendedSend::Status UnattendedSend::run() {
    // Only a sender that a test message confirmed in the window is used without anybody watching.
    const QString path = m_mailer.profiles.currentPath();
    const auto config = QFileInfo(path).isFile() ? m_mailer.profiles.read(path) : std::nullopt;
    if (!config) {
        err(QStringLiteral("Aucun expéditeur n'est configuré (%1) : ouvrez Maris Mails pour le régler.")
                .arg(path));
        return CouldNotStart;
    }
    if (!config->confirmed) {
        err(QStringLiteral("L'expéditeur %1 n'a pas encore été confirmé : envoyez d'abord le message d'essai "
                           "depuis la fenêtre de Maris Mails.")
                .arg(config->address));
        return CouldNotStart;
    }
    if (const QString problem = SmtpClient::problem(m_sender.settingsFor(*config)); !problem.isEmpty()) {
        err(problem);
        return CouldNotStart;
    }

    // The same run as the window's, with the sender's default copies and nobody to agree to files
    // from elsewhere.
    SendRun sendRun(m_mailer, m_sender, *config, RunExtras::defaultsOf(*config));
    sendRun.pause = pause;
    // Returning true after every step, failures included, lets the run go through the whole queue;
    // line breaks in the reason become spaces so each message keeps to one output line.
    sendRun.finished = [this](const RunStep& step) {
        if (step.result == RunStep::Result::Sent)
            out(step.address + QStringLiteral(" OK"));
        else
            out(step.address + QLatin1Char(' ') + QString(step.why).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        for (const QString& warning : step.report.warnings)
            err(warning);
        return true;
    };
    // No hand message is given, so only waiting messages are sent; the status depends only on
    // whether any stayed unsent.
    const SendRun::Result result = sendRun.run(std::nullopt);
    return result.notSent.isEmpty() ? AllSent : SomeFailed;
}
