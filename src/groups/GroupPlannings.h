#pragma once
#include "groups/GroupPlanningRecord.h"

#include <QString>
#include <optional>
#include <vector>

class AppContext;

// The group plannings: each user's own file of meetings to come, the actions on one's own
// plannings, and the rules of their fields.
namespace GroupPlannings {

// The logged-in user's own plannings, deleted ones included, in file order.
std::vector<GroupPlanningRecord> own(AppContext& ctx);
// Writes a planning of the logged-in user's file at `number`, or appends it for 0; its number.
int save(AppContext& ctx, int number, const GroupPlanningRecord& planning);

// SupprimerPlanning: group and responsible set to 0; whether it was live.
bool SupprimerPlanning(AppContext& ctx, int number);
// DupliquerPlanning: a copy of a live planning appended unchanged; its number, 0 for none.
int DupliquerPlanning(AppContext& ctx, int number);
// TransformerEnRapport: a report of the same group, date, activities, notes and persons appended
// to the logged-in user's report file, then the planning deleted. The report's number; 0 when
// the planning is not live.
int TransformerEnRapport(AppContext& ctx, int number);

// A typed time as stored: "9:05" and "9h05" give "09:05", an empty text gives an empty one;
// none for a time that is not one.
std::optional<QString> storedTime(const QString& typed);

// A role as stored: 20 characters at most, TAB, CR and LF as spaces.
QString storedRole(const QString& typed);

// A planning of any user, as the overview and the reports list them.
struct Listed {
    int user = 0;
    int number = 0;
    GroupPlanningRecord planning;
    bool own = false;
};
// The live plannings of `group` in every user's file (deleted users' files excepted), ordered by
// date then time.
std::vector<Listed> ofGroup(AppContext& ctx, int group);

// Whether the planning files may be compacted now: only while no other copy is at work, since
// a compaction renumbers the plannings other copies may hold. `usersAtWork` counts the access
// markers, this copy's included. A refused compaction waits in `ctx` for the next chance.
bool compactWhenSafe(AppContext& ctx, int usersAtWork);

} // namespace GroupPlannings
