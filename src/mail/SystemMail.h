#pragma once
#include "mail/handoff/MailOutlets.h"

#include <QString>
#include <QStringList>

// The system's mail hand-off, for the windows that send files while the church does not send
// through Maris Mails: the message opens in the user's mail program, which sends it.
namespace SystemMail {

struct Message {
    QStringList to;
    QStringList bcc;
    QString subject;
    QString body;
    QStringList attachments; // full paths
};

// The argument list of "xdg-email". Texts that are not addresses (options, links) are left out.
QStringList arguments(const Message& message);

// Hands the message to the mail program. True once handed over; false when no mail program
// answered. The mail program itself tells the user what becomes of it.
bool send(const Message& message, const MailOutlets& outlets);

} // namespace SystemMail
