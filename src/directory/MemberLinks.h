#pragma once
#include <QStringList>

class AppContext;

// The links between persons and to persons, both ends together: a person attached to a head
// is listed by that head and a head lists only persons attached to it; no head, listed person,
// pastoral manager, event or group membership names a freed record. Records are not locked
// between computers and a save can be cut short, so a link may come to go one way; `check`
// says so, the start of the program mends it.
namespace MemberLinks {

// Every broken link, one French line each; nothing is written, and no file is created.
QStringList check(AppContext& ctx);

// The same links mended, in the member file's turn: a link to a freed record is cleared; a head
// stops listing a person attached elsewhere; a person attached to a head that does not list him
// is listed when the household has room, else detached; events and memberships of a freed
// record are cleared as its deletion would have. Returns the lines of what was mended.
QStringList repair(AppContext& ctx);

// The start of the program: `repair`, and a box saying what was mended when anything was.
void repairAtStartup(AppContext& ctx);

} // namespace MemberLinks
