#pragma once
#include "store/UserRecord.h"

#include <QList>
#include <QString>

class AppContext;

// The user file "Utilisat11.OVL": the users listed by the windows, and every change to it.
// Every writer of a user's name (the user manager, the church details for user 1) goes through
// `checkName` so that two users never bear the same name.
namespace Users {

struct Entry {
    int number = 0;
    UserRecord record;
};

// Users whose name is not blank, in record order.
QList<Entry> listed(AppContext& ctx);
UserRecord read(AppContext& ctx, int number);

enum class NameCheck { Ok, Blank, Taken };
// The name as it will be stored (cut to 20 characters): not blank, and borne by no other user
// than `number` (compared without case and without trailing spaces).
NameCheck checkName(AppContext& ctx, const QString& name, int number);

// The number a new user gets: the first record whose name is blank, else count + 1.
int numberForNewUser(AppContext& ctx);

// Writes a user (0: a new user, numbered as above) after checking its name. Returns the number
// written, or 0 when the name was refused (`why` says how).
int save(AppContext& ctx, int number, const UserRecord& record, NameCheck* why = nullptr);

// Renames a user after the same check (user 1 follows the master's name of the church details).
NameCheck rename(AppContext& ctx, int number, const QString& name);

// Deletion: the name blanked (other fields kept, the record free for reuse), then the user's
// follow-up sheets, group reports and group plannings files deleted. Other per-user files stay.
void remove(AppContext& ctx, int number);

// The user's task folder for the mail program: Format(number, "00") + "-TachesMsg".
QString taskFolderName(int number);

} // namespace Users
