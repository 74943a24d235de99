#pragma once
#include "mail/Recipients.h"
#include "mail/handoff/MailOutlets.h"

#include <QString>
#include <vector>

class AppContext;

// The common backup mailed by the master to the other users.
namespace BackupMail {

// Users 2 and after whose associated member has an e-mail address: that address, and the
// member's name first name first, as the logged-in user may see them.
std::vector<MailRecipient> recipients(AppContext& ctx);

// "Sauvegarde OVILIA du " + today's date.
QString subject(AppContext& ctx);

// Through Maris Mails (the church's option): one message per recipient with the archive attached,
// then Maris Mails once. Otherwise one message to the system's mail program, every recipient as a
// blind copy, then catalogue message 25 when it was handed over, 26 when not. Nobody to mail:
// catalogue message 130.
void send(AppContext& ctx, const QString& archive, const MailOutlets& outlets);

} // namespace BackupMail
