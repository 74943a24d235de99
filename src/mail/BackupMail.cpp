#include "mail/BackupMail.h"

#include "directory/MemberFiles.h"
#include "directory/MemberMask.h"
#include "directory/MemberOps.h"
#include "frame/Users.h"
#include "mail/MailHandOff.h"
#include "mail/SystemMail.h"
#include "store/AppContext.h"

namespace BackupMail {

std::vector<MailRecipient> recipients(AppContext& ctx) {
    std::vector<MailRecipient> out;
    MemberFiles members(ctx);
    const MemberMask mask(ctx);
    const int count = members.count();
    for (const Users::Entry& user : Users::listed(ctx)) {
        const int member = user.record.MembreAssocie;
        if (user.number < 2 || member <= 0 || member > count) continue;
        const MaskedMember m = mask.mask(members.read(member), member);
        const QString address = m.EMail.trimmed();
        if (!address.isEmpty()) out.push_back({address, NomAffiche(m, NameOrder::FirstNameFirst)});
    }
    return MailHandOff::uniqueRecipients(out);
}

QString subject(AppContext& ctx) {
    return QStringLiteral("Sauvegarde OVILIA du ") + ctx.todayText;
}

void send(AppContext& ctx, const QString& archive, const MailOutlets& outlets) {
    const std::vector<MailRecipient> to = recipients(ctx);
    if (to.empty()) {
        ctx.AfficherMessage(130);
        return;
    }
    const QString body = ctx.TexteCatalogue(82, ctx.user.name);
    if (ctx.settings.EnvoiParMARISMails) {
        for (const MailRecipient& r : to) {
            QString why;
            if (!MailHandOff::EcrireMessageMaris(ctx, {archive}, subject(ctx), r.name, r.address, body,
                                                 &why)) {
                ctx.dialogs.message(Dialogs::Icon::Error, ctx.programTitle, why);
                return;
            }
        }
        MailHandOff::LancerMarisMails(ctx, outlets);
        return;
    }
    SystemMail::Message message;
    for (const MailRecipient& r : to)
        message.bcc << r.address;
    message.subject = subject(ctx);
    message.body = body;
    message.attachments = {archive};
    ctx.AfficherMessage(SystemMail::send(message, outlets) ? 25 : 26);
}

} // namespace BackupMail
