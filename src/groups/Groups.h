#pragma once
#include "groups/GroupRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class AppContext;

// A meeting place as the group and planning windows fill it.
struct MeetingPlace {
    QString Nom, Adresse1, Adresse2, CodePostal, Adresse3;
    bool operator==(const MeetingPlace&) const = default;
};

// Groups, their types and the membership of members in them.
namespace Groups {

// Every group record in order (deleted ones included), read in one go.
std::vector<GroupRecord> readAll(AppContext& ctx);
GroupRecord read(AppContext& ctx, int group);
int count(AppContext& ctx);

// The label as stored: first character in capitals.
QString storedLabel(const QString& label);

// The type names for a drop-down: item i stands for code 48 + i (48 + i - 1 with the dash item "  -").
QStringList RemplirTypesGroupe(AppContext& ctx, bool withDash);

// The member categories "code - label" for a drop-down; with the dash item "  -" first; without
// allTen the list stops at the last category with a label.
QStringList RemplirCategories(AppContext& ctx, bool withDash, bool allTen);

// The names of the ten activities of a meeting (planned or reported), activity i at index i - 1.
QStringList activityNames(AppContext& ctx);
// The names of the activities whose flag is "O" in a ten-flag text, in order.
QStringList activitiesDone(AppContext& ctx, const QString& flags);

// The membership bytes of a group, one per member number (index 0 = member 1), padded to the
// member count.
QByteArray membership(AppContext& ctx, int group);
// Where a group's membership file lies, and whether it exists yet (readers never create it).
QString membershipPath(AppContext& ctx, int group);
bool hasMembershipFile(AppContext& ctx, int group);
// The membership bytes as they are on disk, for readers: nothing is created or padded (a member
// past the end is not in the group).
QByteArray readMembership(AppContext& ctx, int group);

// The church's address (record 1 of the church file) as a meeting place; none without a record.
std::optional<MeetingPlace> churchPlace(AppContext& ctx);

// Sets a member's byte in a group; adds 1 to `counter` when it changes. Member 0 does nothing.
void ModifierAppartenance(AppContext& ctx, int member, int group, QChar code, int& counter);

// Writes a group (appending it when `group` is 0) and, when given, its whole membership:
// `members` holds (member number, category code) pairs; every other member is set blank. The
// membership file is replaced as a whole through a temporary copy. Returns the group number.
int save(AppContext& ctx, int group, const GroupRecord& record, const QList<QPair<int, QChar>>* members);

// Deletes a group: blank type code, blank membership, and its reports and plannings in every
// user's files detached (group number and leader set to 0, which marks them deleted).
void remove(AppContext& ctx, int group);

// Writes the standard groups of the structure kind (catalogue text 349 + kind). Each new group
// starts with a blank membership, whatever file an older folder may have left under its name.
void CreerGroupesStandard(AppContext& ctx);

// The start-up repair of group records: a missing code becomes the first type, the letter codes
// of older files ("S", "G", "C") become the first three types, the label gets its capital.
// A record is written back only when it changed.
void NormaliserGroupes(AppContext& ctx);

} // namespace Groups
