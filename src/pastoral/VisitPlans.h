#pragma once
#include "pastoral/FollowUpRecord.h"

#include <QString>
#include <functional>
#include <vector>

class AppContext;

// The visit plannings: each user's own file of visits still to come, what the planning tab lists
// of them across the users one may read, and the actions on one's own plannings.
namespace VisitPlans {

// The logged-in user's own plannings, deleted ones included, in file order.
std::vector<VisitPlanRecord> own(AppContext& ctx);
// Writes a planning of the logged-in user's file at `number`, or appends it for 0; its number.
int save(AppContext& ctx, int number, const VisitPlanRecord& plan);

// A copy of a live planning appended unchanged; its number, 0 when there is no such planning.
int duplicate(AppContext& ctx, int number);
// Empties both persons of a planning; whether it was live.
bool remove(AppContext& ctx, int number);
// The planning's sheet part appended to the logged-in user's follow-up file, byte for byte (the
// time is dropped), and the planning deleted. The new sheet's number; 0 when not live.
int transform(AppContext& ctx, int number);

// Drops the deleted plannings of every user's file, but only while no other copy is at work
// (`usersAtWork` counts the access markers, this copy's included): another copy may hold
// planning numbers. Each file is replaced whole. Whether it was done.
bool compactWhenAlone(AppContext& ctx, int usersAtWork);

// A row of the planning tab.
struct Row {
    int user = 0;
    int number = 0;
    VisitPlanRecord plan;
    bool own = false;   // only one's own plannings may be changed
    bool today = false; // drawn in light green
};
// Whether the logged-in user may see a member (restricted group).
using Visibility = std::function<bool(int member)>;
// The live plannings led by `responsible` in every readable user's file, user by user; in
// another user's file a person the user may not see is skipped. Nothing without a responsible.
std::vector<Row> rows(AppContext& ctx, int responsible, const Visibility& visible);
// The same for the follow-up sheets (the sheet tab): `plan` holds the sheet, without a time.
std::vector<Row> sheetRows(AppContext& ctx, int responsible, const Visibility& visible);

} // namespace VisitPlans
