/*
 * Picks the users who receive the common backup and mails the archive to them through MailHandOff.
 * recipients reads each listed user's associated member, masks that member for the logged-in user,
 * keeps the non-empty addresses and removes repeats. send joins that list with a subject carrying
 * today's date and catalogue text 82.
 */
#include "mail/BackupMail.h"

#include "directory/MemberFiles.h"
#include "directory/MemberMask.h"
#include "directory/MemberOps.h"
#include "frame/Users.h"
#include "mail/MailHandOff.h"
#include "store/AppContext.h"

namespace BackupMail {

std::vector<MailRecipient> recipients(AppContext& ctx) {
    std::vector<MailRecipient> out;
    MemberFiles members(ctx);
    const MemberMask mask(ctx);
    const int count = members.count();
    for (const Users::Entry& user : Users::listed(ctx)) {
        const int member = user.record.MembreAssocie;
        // User number 1 is skipped. So is any user whose member number is 0 or less, or past the
        // count in the member file.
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
    MailHandOff::EnvoyerMessage(ctx, recipients(ctx), subject(ctx), ctx.TexteCatalogue(82, ctx.user.name),
                                {archive}, outlets);
}

} // namespace BackupMail
