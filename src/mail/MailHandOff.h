#pragma once
#include "mail/Recipients.h"
#include "mail/handoff/MailOutlets.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <vector>

class AppContext;

// Ovilia's side of the mail: message files for Maris Mails when the church sends through it
// (settings option `EnvoiParMARISMails`), mailto: links otherwise.
namespace MailHandOff {

// The logged-in user's task folder, where Maris Mails finds the messages. Ends with '/'.
QString taskFolder(AppContext& ctx);

// EcrireMessageMaris: one message file in the task folder. An empty subject with attachments
// becomes the last attachment's file name without its folder and extension. False with the
// reason when the file cannot be written.
bool EcrireMessageMaris(AppContext& ctx, const QStringList& attachments, const QString& subject,
                        const QString& name, const QString& address, const QString& body,
                        QString* error = nullptr);

// LancerMarisMails: starts Maris Mails beside ovilia on the user's task folder. A Maris Mails
// that is missing or does not start is not reported: the files wait in the task folder.
void LancerMarisMails(AppContext& ctx, const MailOutlets& outlets);

// The recipients without the empty ones and without repeats: an address met before, whatever its
// case or its name, is dropped; the others keep the order of their first occurrence.
std::vector<MailRecipient> uniqueRecipients(const std::vector<MailRecipient>& recipients);

// "mailto:" + the address, the whole address as the link's path: it cannot carry headers. A
// subject goes into the query, percent-encoded as a whole, so it adds no other header.
QUrl mailtoUrl(const QString& address, const QString& subject = {});

// One address: "mailto:" + the address. Several: "mailto:?bcc=" + the addresses joined by the
// separator, a new link each time `maximum` addresses are in one (0: no limit). Every address is
// percent-encoded on its own, so none can add a header to the link.
QList<QUrl> mailtoLinks(const QStringList& addresses, int maximum, const QString& separator);

// EnvoyerAuxAdresses: the mass mailing. Through Maris Mails: one message file per recipient, then
// one start of Maris Mails; a file that cannot be written stops the run and says how many were
// written. Otherwise the mailto: links in batches of `Nombre_maxi_destinataires`, joined by
// `SeparateurAdresseMail`. No address at all shows catalogue message 130.
void EnvoyerAuxAdresses(AppContext& ctx, const std::vector<MailRecipient>& recipients,
                        const MailOutlets& outlets);

// One message to one person (the member card's e-mail, a contact's card): a message file and Maris
// Mails, or a mailto: link, as the church's option says.
// With a subject, the message carries it (the birthday list's).
void EnvoyerA(AppContext& ctx, const MailRecipient& recipient, const MailOutlets& outlets,
              const QString& subject = {});

// Asked when no mail program took a message: Yes hands it to Maris Mails instead.
inline const QString NoMailProgramQuestion =
    QStringLiteral("Aucun logiciel de messagerie n'a répondu : le message n'a pas été envoyé.\r\n\r\n"
                   "Voulez-vous le confier à Maris Mails ?");

// One message to several recipients (a backup, a planning): through Maris Mails one message file
// each, then Maris Mails once; otherwise one message to the system's mail program with every
// recipient as a blind copy, then catalogue message 25 when it was handed over (the mail program
// sends it), or, when no mail program took it, the offer of Maris Mails. Nobody to mail:
// catalogue message 130. Without `blindCopies` the recipients are plain ones (a report sent to
// one person).
void EnvoyerMessage(AppContext& ctx, const std::vector<MailRecipient>& recipients, const QString& subject,
                    const QString& body, const QStringList& attachments, const MailOutlets& outlets,
                    bool blindCopies = true);

} // namespace MailHandOff
