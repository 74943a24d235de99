/*
 * Holds the member context menu's rules. prepare derives the entries and captions from the user's
 * rights, AppContext's editor flags and the list's state. The bulk actions change group membership
 * or the pastoral manager for a list of member numbers. prepare uses the same may… functions as
 * the actions, so the menu and the actions test the same conditions.
 */
#include "directory/MemberActions.h"

#include "common/StoreError.h"
#include "directory/MemberFiles.h"
#include "directory/MemberMask.h"
#include "directory/MemberOps.h"
#include "groups/Groups.h"
#include "store/AppContext.h"
#include "store/CoreRecords.h"

namespace MemberActions {

QString addToGroupCode(QChar category) {
    return QStringLiteral("<AG") + category + QLatin1Char('>');
}

std::optional<QChar> groupCategory(const QString& code) {
    // The range test alone lets through five-character strings such as "<AGB!" that compare
    // between the bounds. The prefix and closing-bracket test rejects them.
    if (code.size() != 5 || code < QLatin1String("<AGA>") || code > QLatin1String("<AGZ>"))
        return std::nullopt;
    if (!code.startsWith(QLatin1String("<AG")) || code.at(4) != QLatin1Char('>')) return std::nullopt;
    return code.at(3);
}

bool mayModify(const AppContext& ctx) {
    return ctx.user.has(Right::ManageMembers) && !ctx.editorFlag(1);
}

bool mayEditNotes(const AppContext& ctx) {
    return !ctx.editorFlag(1);
}

bool mayChangeGroups(const AppContext& ctx) {
    return ctx.user.has(Right::ManageGroups) && !ctx.editorFlag(1) && !ctx.editorFlag(2);
}

Entries prepare(const AppContext& ctx, const ListState& list) {
    Entries e;
    e.seeCaption = QStringLiteral("Voir les données");
    e.modifyCaption = QStringLiteral("Modifier les données");
    e.notesCaption = QStringLiteral("Notes");
    // An edit in progress (the personal editor for the personal list) or a missing right.
    const bool editing = list.personal ? ctx.editorFlag(9) : !mayModify(ctx);
    e.modify = e.add = e.manager = !editing;
    // Notes are never offered on the personal list.
    e.notes = !list.personal && mayEditNotes(ctx);
    e.selectionEntries = list.selected > 0 && list.multiSelection && !list.personal;
    e.groups = e.selectionEntries && mayChangeGroups(ctx);
    // With no person under the mouse, the one-person entries are hidden and the captions stay
    // plain. add and manager keep the state set above.
    if (list.current > 0) {
        const QString quoted = QStringLiteral(" sur « ") + list.name + QStringLiteral(" »");
        e.seeCaption += quoted;
        e.modifyCaption += quoted;
        if (!list.personal)
            e.notesCaption = QStringLiteral("Notes") + quoted + QStringLiteral(" : Voir, ajouter, modifier");
    } else {
        e.see = e.modify = e.notes = false;
    }
    return e;
}

std::optional<QStringList> categoryEntries(AppContext& ctx) {
    // A StoreError while reading the categories gives an empty optional. Any other exception
    // passes through.
    try {
        return CoreRecords::categoriesInUse(ctx);
    } catch (const StoreError&) {
        return std::nullopt;
    }
}

int setMembership(AppContext& ctx, const std::vector<int>& members, int group, QChar code) {
    int changed = 0;
    for (const int member : members) {
        // Numbers of 0 or below are skipped. changed is handed to every call and returned as it
        // stands after the last one.
        if (member > 0) Groups::ModifierAppartenance(ctx, member, group, code, changed);
    }
    return changed;
}

int assignManager(AppContext& ctx, const std::vector<int>& members, int manager) {
    MemberFiles files(ctx);
    const MemberMask mask(ctx);
    // Dialog names come from the masked record, so they show only what the user may see.
    const auto firstNameFirst = [&](int member) {
        return NomAffiche(mask.mask(files.read(member), member), NameOrder::FirstNameFirst);
    };
    // The manager's name is worked out once and reused in every question.
    const QString managerName = firstNameFirst(manager);
    int written = 0;
    for (const int member : members) {
        if (member <= 0) continue;
        // A person the mask hides is not written. The warning still names him through the masked
        // record, surname first.
        if (!mask.maySee(member)) {
            ctx.dialogs.message(Dialogs::Icon::Warning, ctx.programTitle,
                                ctx.TexteCatalogue(343, NomAffiche(mask.mask(files.read(member), member),
                                                                   NameOrder::SurnameFirst)));
            continue;
        }
        // The person as stored now: a masked copy never goes back to the member file.
        MemberRecord record = files.read(member);
        const int previous = record.ResponsablePastoral;
        // Only a different, non-zero manager triggers the question. A person with no manager, or
        // already with this one, is written without asking.
        if (previous != 0 && previous != manager) {
            const QString text = ctx.TexteCatalogue(86, firstNameFirst(member), firstNameFirst(previous)) +
                                 ctx.TexteCatalogue(87, managerName);
            if (ctx.dialogs.question(Dialogs::Icon::Question, ctx.programTitle, text, true) !=
                Dialogs::Answer::Yes)
                continue;
        }
        record.ResponsablePastoral = static_cast<qint16>(manager);
        bool indexChanged = false;
        files.EnregistrerMembre(member, record, indexChanged);
        // Every save counts, including persons whose manager was already this one.
        ++written;
    }
    return written;
}

} // namespace MemberActions
