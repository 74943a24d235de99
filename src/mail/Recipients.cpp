/*
 * Finds the address to mail a member or a contact, falling back to a linked person's address.
 * AdresseMembre reads the member record, masks it for the logged-in user and returns the member's
 * own address. Failing that, it tries the head of household and, for a member over 17, asks before
 * using that address. AdresseContact applies the same fallback to addresses the caller gives, and
 * always asks.
 */
#include "mail/Recipients.h"

#include "directory/MemberFiles.h"
#include "directory/MemberMask.h"
#include "directory/MemberOps.h"
#include "store/AppContext.h"

namespace {

QString mailName(const MemberFields& m) {
    return NomAffiche(m, NameOrder::FirstNameFirst).trimmed();
}

bool askForLinkedAddress(AppContext& ctx, const QString& name, const QString& linkedName) {
    return ctx.dialogs.question(Dialogs::Icon::Question, ctx.programTitle,
                                ctx.TexteCatalogue(98, name, linkedName), false) == Dialogs::Answer::Yes;
}

} // namespace

MailRecipient AdresseMembre(AppContext& ctx, int member) {
    if (member <= 0) return {};
    MemberFiles files(ctx);
    if (member > files.count()) return {};
    const MemberRecord record = files.read(member);
    // A record that is not in use gives nobody, just like a number out of range.
    if (!record.inUse()) return {};
    MemberMask mask(ctx);
    const MaskedMember shown = mask.mask(record, member);
    const QString name = mailName(shown);
    if (!shown.EMail.trimmed().isEmpty()) return {shown.EMail.trimmed(), name};

    const int head = record.ChefDuFoyer;
    // A member with no head of household, or who is their own head, has nobody to fall back on.
    if (head <= 0 || head == member || head > files.count()) return {};
    const MemberRecord headRecord = files.read(head);
    if (!headRecord.inUse()) return {};
    const MaskedMember headShown = mask.mask(headRecord, head);
    const QString address = headShown.EMail.trimmed();
    if (address.isEmpty()) return {};
    // Example: for a member whose age comes out as 17, the head's address is used without a
    // question. At 18, the user must answer Yes to text 98.
    if (AgeEnAnnees(record.Date_de_naissance, ctx.todayText) > 17 &&
        !askForLinkedAddress(ctx, name, mailName(headShown)))
        return {};
    return {address, name};
}

MailRecipient AdresseContact(AppContext& ctx, const MailRecipient& contact, const MailRecipient& linked) {
    if (!contact.address.trimmed().isEmpty()) return {contact.address.trimmed(), contact.name.trimmed()};
    const QString address = linked.address.trimmed();
    if (address.isEmpty()) return {};
    if (!askForLinkedAddress(ctx, contact.name.trimmed(), linked.name.trimmed())) return {};
    return {address, contact.name.trimmed()};
}
