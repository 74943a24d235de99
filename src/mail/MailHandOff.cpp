/*
 * Hands mail to one of two outlets, chosen by the EnvoiParMARISMails setting: message files queued
 * in the user's task folder for Maris Mails, or mailto links and xdg-email messages for the
 * system's mail program. Each sending function first trims the recipients and removes repeats with
 * uniqueRecipients. On the Maris Mails side, one MessageQueue file is written per recipient, and
 * only then is Maris Mails started through the outlets, with the task folder on its command line.
 * The outlets are passed in, and each sending path checks its outlet before calling it.
 */
#include "mail/MailHandOff.h"

#include "frame/Users.h"
#include "mail/SystemMail.h"
#include "mail/handoff/CommandLine.h"
#include "mail/handoff/MessageQueue.h"
#include "store/AppContext.h"

#include <QFileInfo>
#include <QSet>

namespace MailHandOff {

namespace {

void reportUnwritten(AppContext& ctx, const QString& address, const QString& why, int written, int total) {
    QString text = QStringLiteral("Le message pour %1 n'a pas pu être écrit dans le dossier %2 :\r\n%3")
                       .arg(address, taskFolder(ctx), why);
    // The count is added only for a batch. written is the number of messages finished before this
    // failure.
    if (total > 1)
        text += QStringLiteral("\r\n\r\n%1 message(s) sur %2 ont été préparés.").arg(written).arg(total);
    ctx.dialogs.message(Dialogs::Icon::Error, ctx.programTitle, text);
}

} // namespace

QString taskFolder(AppContext& ctx) {
    return ctx.dataPath(Users::taskFolderName(ctx.user.number)) + QLatin1Char('/');
}

bool EcrireMessageMaris(AppContext& ctx, const QStringList& attachments, const QString& subject,
                        const QString& name, const QString& address, const QString& body, QString* error) {
    WaitingMessage m{name, address, subject, attachments, body};
    // Backslashes become slashes first so that a Windows-style path splits at its folders.
    // Example: "C:\\save\\data.tar.gz" gives the subject "data.tar". The copy leaves the
    // attachment list unchanged.
    if (m.subject.trimmed().isEmpty() && !attachments.isEmpty())
        m.subject = QFileInfo(QString(attachments.last()).replace(QLatin1Char('\\'), QLatin1Char('/')))
                        .completeBaseName();
    return MessageQueue(taskFolder(ctx)).write(m, error);
}

void LancerMarisMails(AppContext& ctx, const MailOutlets& outlets) {
    // The start's true or false result is discarded.
    if (outlets.startMarisMails)
        outlets.startMarisMails(CommandLine{ctx.versionText(), taskFolder(ctx)}.arguments());
}

std::vector<MailRecipient> uniqueRecipients(const std::vector<MailRecipient>& recipients) {
    std::vector<MailRecipient> out;
    QSet<QString> seen;
    for (const MailRecipient& r : recipients) {
        const QString address = r.address.trimmed();
        if (address.isEmpty()) continue;
        const QString key = address.toLower();
        if (seen.contains(key)) continue;
        seen.insert(key);
        out.push_back({address, r.name.trimmed()});
    }
    return out;
}

QUrl mailtoUrl(const QString& address, const QString& subject) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // The whole address is the path: QUrl escapes what would start a query or a fragment.
    url.setPath(address.trimmed(), QUrl::DecodedMode);
    if (!subject.isEmpty())
        url.setQuery(QStringLiteral("subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject)),
                     QUrl::StrictMode);
    return url;
}

QList<QUrl> mailtoLinks(const QStringList& addresses, int maximum, const QString& separator) {
    // A single address gets the plain form, without bcc or subject. An empty list gives no links,
    // because flush finds nothing to close.
    if (addresses.size() == 1) return {mailtoUrl(addresses.first())};
    // Only the separator's first character is used, and an empty separator falls back to ';'.
    // Example: ", " becomes ",".
    const QByteArray sep = separator.isEmpty() ? QByteArray(";") : separator.left(1).toUtf8();
    // "," and ";" are allowed as they are in a query; any other separator travels encoded.
    const QByteArray joiner =
        (sep == "," || sep == ";") ? sep : QUrl::toPercentEncoding(QString::fromUtf8(sep));
    QList<QUrl> links;
    QByteArray list;
    int inList = 0;
    // flush turns the current batch into one bcc link and resets the count. An empty batch adds
    // nothing.
    auto flush = [&] {
        if (inList == 0) return;
        QUrl url;
        url.setScheme(QStringLiteral("mailto"));
        url.setQuery(QString::fromLatin1("bcc=" + list), QUrl::StrictMode);
        links << url;
        list.clear();
        inList = 0;
    };
    for (const QString& address : addresses) {
        if (inList > 0) list += joiner;
        // Apart from unreserved characters, only '@' stays literal, so a ',', '&' or '?' inside an
        // address cannot split the list.
        list += QUrl::toPercentEncoding(address.trimmed(), "@");
        ++inList;
        // Example: 5 addresses with a maximum of 2 give links of 2, 2 and 1 addresses. The last
        // link comes from the flush after the loop. A maximum of 0 puts every address in one link.
        if (maximum > 0 && inList == maximum) flush();
    }
    flush();
    return links;
}

void EnvoyerAuxAdresses(AppContext& ctx, const std::vector<MailRecipient>& recipients,
                        const MailOutlets& outlets) {
    const std::vector<MailRecipient> unique = uniqueRecipients(recipients);
    if (unique.empty()) {
        ctx.AfficherMessage(130);
        return;
    }
    if (ctx.settings.EnvoiParMARISMails) {
        MessageQueue queue(taskFolder(ctx));
        int written = 0;
        const int total = static_cast<int>(unique.size());
        for (const MailRecipient& r : unique) {
            QString why;
            // Each file carries only the name and the address; subject, attachments and body are
            // empty.
            if (!queue.write(WaitingMessage{r.name, r.address, {}, {}, {}}, &why)) {
                reportUnwritten(ctx, r.address, why, written, total);
                // The first failure ends the run and later recipients are not tried. Files already
                // written stay in the folder, and Maris Mails still starts when there is at least
                // one.
                break;
            }
            ++written;
            // keepResponsive is called after every hundredth file: after 100, 200, 300 and so on.
            if (written % 100 == 0) ctx.progress.keepResponsive();
        }
        if (written > 0) LancerMarisMails(ctx, outlets);
        return;
    }
    QStringList addresses;
    for (const MailRecipient& r : unique)
        addresses << r.address;
    // Without openUrl no links are built or opened, and nothing is reported.
    if (!outlets.openUrl) return;
    for (const QUrl& link :
         mailtoLinks(addresses, ctx.settings.Nombre_maxi_destinataires, ctx.settings.SeparateurAdresseMail))
        outlets.openUrl(link);
}

void EnvoyerA(AppContext& ctx, const MailRecipient& recipient, const MailOutlets& outlets,
              const QString& subject) {
    const QString address = recipient.address.trimmed();
    if (address.isEmpty()) return;
    if (!ctx.settings.EnvoiParMARISMails) {
        if (outlets.openUrl) outlets.openUrl(mailtoUrl(address, subject));
        return;
    }
    QString why;
    if (!EcrireMessageMaris(ctx, {}, subject, recipient.name, address, {}, &why)) {
        // Reported as 0 written out of 1, so no batch count is added.
        reportUnwritten(ctx, address, why, 0, 1);
        return;
    }
    LancerMarisMails(ctx, outlets);
}

void EnvoyerMessage(AppContext& ctx, const std::vector<MailRecipient>& recipients, const QString& subject,
                    const QString& body, const QStringList& attachments, const MailOutlets& outlets,
                    bool blindCopies) {
    const std::vector<MailRecipient> to = uniqueRecipients(recipients);
    if (to.empty()) {
        ctx.AfficherMessage(130);
        return;
    }
    // One message file per recipient, then Maris Mails.
    const auto throughMarisMails = [&] {
        for (const MailRecipient& r : to) {
            QString why;
            if (!EcrireMessageMaris(ctx, attachments, subject, r.name, r.address, body, &why)) {
                ctx.dialogs.message(Dialogs::Icon::Error, ctx.programTitle, why);
                return;
            }
        }
        LancerMarisMails(ctx, outlets);
    };
    if (ctx.settings.EnvoiParMARISMails) {
        throughMarisMails();
        return;
    }
    SystemMail::Message message;
    for (const MailRecipient& r : to)
        (blindCopies ? message.bcc : message.to) << r.address;
    message.subject = subject;
    message.body = body;
    message.attachments = attachments;
    if (SystemMail::send(message, outlets)) {
        ctx.AfficherMessage(25);
        return;
    }
    // Without a mail program the message would be lost in silence: Maris Mails can take it.
    if (ctx.dialogs.question(Dialogs::Icon::Question, ctx.programTitle, NoMailProgramQuestion, false) ==
        Dialogs::Answer::Yes)
        throughMarisMails();
}

} // namespace MailHandOff
