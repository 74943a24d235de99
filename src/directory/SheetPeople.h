#pragma once
#include "directory/PeopleScan.h"
#include "pastoral/SheetFields.h"
#include "store/LatestByMember.h"

#include <QString>
#include <functional>
#include <vector>

class AppContext;

// The persons as the follow-up windows show them, for the logged-in user: masked, with their
// visibility under the restricted group and their pastoral manager. Each call reads the person.
SheetPersonLookup sheetPeople(AppContext& ctx);

// The current members in the order of the member index: in use, not former, and of pastoral
// manager `manager` when one is chosen (0: every one).
std::vector<int> currentMembers(const PeopleScan& scan, const std::vector<qint16>& index, int manager);
// A line of such a list for each of them, with the member and his age (0 without one).
std::vector<LatestByMember::Line> memberLines(const PeopleScan& scan, const std::vector<int>& members);
// The name and the sex of a line's member, for its `Shown`.
void showMember(const PeopleScan& scan, const LatestByMember::Line& line, LatestByMember::Shown& shown);

// The display names (surname first) of the persons of a scan, each worked out once; empty for a
// number outside the file. For the few persons many lines name (responsible persons, leaders).
std::function<QString(int member)> namesOf(const PeopleScan& scan);

// The lines of the latest-visits list for pastoral manager `manager` (0: every current member):
// each member's latest readable sheet, as "Suivi(e) par", "Motif", "Date", "Lieu", "Durée" and
// "Notes" (texts 2 to 7 of each line, after the icon and the name).
LatestByMember::Lines latestVisitLines(AppContext& ctx, int manager);
