#include "mail/sender/UnattendedSend.h"

#include "mail/sender/Mailer.h"
#include "mail/sender/MessageSender.h"

#include <QFileInfo>
#include <QThread>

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

    int failed = 0;
    const QStringList names = m_mailer.queue.waitingFiles();
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString why;
        const auto waiting = m_mailer.queue.take(names.at(i), &why);
        if (!waiting) {
            // Gone meanwhile (another copy took it); a file that cannot be read is a failure.
            if (!why.isEmpty()) {
                out(names.at(i) + QLatin1Char(' ') + why);
                ++failed;
            }
            continue;
        }
        ComposedMessage m;
        m.recipientName = waiting->name;
        m.recipientAddress = waiting->address;
        m.subject = waiting->subject;
        m.attachments = waiting->attachments;
        m.bodyHtml = m_mailer.bodyHtml(waiting->body);
        m.bodyText = waiting->body;
        m.queuedWithName = !m.recipientName.trimmed().isEmpty() && !m.recipientAddress.trimmed().isEmpty();

        QString refusal;
        if (m.subject.trimmed().isEmpty() && waiting->body.trimmed().isEmpty())
            // A message of an e-mailing takes its text from the window.
            refusal = QStringLiteral("message sans objet ni texte, à rédiger dans la fenêtre de Maris Mails");
        else if (const QStringList outside = m_mailer.untrustedAttachments(m.attachments); !outside.isEmpty())
            refusal =
                QStringLiteral("pièce jointe hors des dossiers des données et des documents, à confirmer "
                               "dans la fenêtre de Maris Mails : ") +
                outside.join(QStringLiteral(", "));
        const QString address = m.recipientAddress.trimmed();
        if (!refusal.isEmpty()) {
            out(address + QLatin1Char(' ') + refusal);
            ++failed;
            m_mailer.queue.release();
            continue;
        }

        pause(config->delay);
        // The rank counts the messages this run has still to try, this one included.
        const SendReport report = m_sender.EnvoyerMessage(*config, m, static_cast<int>(names.size() - i));
        if (!report.sent) {
            out(address + QLatin1Char(' ') +
                QString(report.error).replace(QLatin1Char('\n'), QLatin1Char(' ')));
            ++failed;
            if (!m_mailer.queue.release())
                err(QStringLiteral(
                        "Le message à %1 n'a pas pu être remis en attente ; il le sera au prochain "
                        "démarrage.")
                        .arg(address));
            continue;
        }
        out(address + QStringLiteral(" OK"));
        for (const QString& warning : report.warnings)
            err(warning);
        if (!m_mailer.queue.discardLoaded())
            err(QStringLiteral(
                    "Le message envoyé à %1 n'a pas pu être retiré de la file (%2) : supprimez-le, "
                    "sinon il sera de nouveau proposé.")
                    .arg(address, m_mailer.queue.folder()));
    }
    return failed > 0 ? SomeFailed : AllSent;
}
