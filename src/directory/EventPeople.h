#pragma once
#include "directory/MemberRecord.h"
#include "events/EventPeople.h"

#include <functional>
#include <memory>

class AppContext;

// The spouse of a person by the household links: the head of household when the person is the
// head's spouse (`PositionFoyer` 1), else nobody; for a head, the first member of the household
// whose `PositionFoyer` is 1. `positionOf` gives a member's `PositionFoyer`. 0: no spouse.
int Conjoint(const MemberFields& person, const std::function<int(int member)>& positionOf);

// The persons as the event windows show them, for the logged-in user: masked, with their
// visibility under the restricted group and their spouse. Each call reads the member file.
PersonLookup eventPeople(AppContext& ctx);

class PeopleScan;
// The same from a scan of the whole directory, for the lists that show many events (no spouse):
// the member file is read once. The scan must outlive the lookup.
PersonLookup eventPeople(const PeopleScan& scan);
namespace Events {
struct ListPeople;
}
// All the long event list asks of the persons, from such a scan (which it keeps).
Events::ListPeople eventListPeople(std::shared_ptr<const PeopleScan> scan);
