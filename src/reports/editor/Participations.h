#pragma once
#include "store/LatestByMember.h"

#include <vector>

class AppContext;

// The lines of the latest-participations list for pastoral manager `manager` (0: every current
// member): each member's latest readable report, leader or present, as "Date", "Groupe",
// "Conducteur", "Activités" and "Notes" (texts 2 to 6 of each line, after the icon and the name).
// Persons are masked for the logged-in user.
LatestByMember::Lines latestParticipationLines(AppContext& ctx, int manager);
