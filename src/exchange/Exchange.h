#pragma once
#include "exchange/ExchangeFamily.h"
#include "mail/Recipients.h"
#include "mail/handoff/MailOutlets.h"

#include <QString>
#include <QStringList>
#include <vector>

class AppContext;
class Progress;

// The compaction of a family's files, and the exchange of a user's two files with another data
// folder: through a folder (a removable disk, a shared folder) or by e-mail. Another user's files
// are handled only with the family's right; compaction and import only while this copy is alone
// at work, since both renumber or replace records other copies may hold.
namespace Exchange {

// The church's postcode as it goes into a file name: trimmed, and every character that is not a
// letter, a digit, a space or "-" written "-", so that it never names another folder.
QString cleanPostcode(const QString& postcode);
// That of church record 1.
QString postcode(AppContext& ctx);

// "Suivi pastoral 002 [75011].OVL": a data file's name with the postcode before its extension.
QString exchangeName(Family family, int user, const QString& postcode);
// The user number of a file name of the family's first file for this postcode (the three
// characters after the stem, read as a number); 0 when the name is not such a name.
int userOfExchangeName(const ExchangeFamily& family, const QString& fileName, const QString& postcode);

// The user's data file of a family.
QString dataPath(AppContext& ctx, Family family, int user);

// Whether the logged-in user may export, mail, import or compact that user's files: his own, or
// any with the family's right.
bool mayHandle(AppContext& ctx, const ExchangeFamily& family, int user);

struct UserRow {
    int number = 0;
    QString name; // trimmed
};
// The users whose name is not blank and whose files the logged-in user may handle, by name.
std::vector<UserRow> users(AppContext& ctx, const ExchangeFamily& family);
// The first files of the family in a folder for this church (sorted by name), and the users
// they stand for among `users`.
QStringList exchangeFiles(const ExchangeFamily& family, const QString& folder, const QString& postcode);
std::vector<UserRow> usersInFolder(AppContext& ctx, const ExchangeFamily& family, const QString& folder);

// The cut-off date proposed: today two years back, "dd/mm/" kept (29/02 gives no real date).
QString proposedCutoff(const QString& today);

struct Compaction {
    bool refused = false; // another copy at work (catalogue message 133): nothing done
    qint64 before = 0;    // records of the files compacted, before and after
    qint64 after = 0;
    int deleted = 0; // records deleted by the cut-off date
};
// Deletes the logged-in user's own records dated up to `cutoff` ("dd/mm/yyyy"; none when empty;
// a record without a date is never deleted), then with `compactFiles` drops the deleted records
// from the files of every user (with the right) or from one's own. `usersAtWork` counts the
// access markers, this copy's included: a compaction with another copy at work is refused.
Compaction compact(AppContext& ctx, const ExchangeFamily& family, const QString& cutoff, bool compactFiles,
                   int usersAtWork);
// (before - after) x 100 / before, "##0"; "0" when before is 0.
QString percentRemoved(qint64 before, qint64 after);

// Copies the users' two files to `folder` under their exchange names, with progress. A data file
// that does not exist goes as an empty file. False at the first copy that fails (it has warned).
bool exportToFolder(AppContext& ctx, const ExchangeFamily& family, const std::vector<int>& users,
                    const QString& folder, Progress& progress);

// The recipient of a mail: the member's name surname first (shown), first name first (mailed)
// and address, from a copy masked for the logged-in user.
struct Recipient {
    QString shownName;
    MailRecipient mail;
};
Recipient recipient(AppContext& ctx, int member);
// The member linked to user 1, when there is one.
Recipient proposedRecipient(AppContext& ctx);
// The users' data files that exist and are not empty, two per user in order.
QStringList attachments(AppContext& ctx, const ExchangeFamily& family, const std::vector<int>& users);
// The family's first line, then one line per user's name.
QString mailBody(AppContext& ctx, const ExchangeFamily& family, const QStringList& names);
// One message with the users' files to the recipient, through Maris Mails or the mail program.
void mail(AppContext& ctx, const ExchangeFamily& family, const std::vector<UserRow>& users,
          const MailRecipient& to, const MailOutlets& outlets);

// What the directory holds now.
PresentNow presentNow(AppContext& ctx);

struct Import {
    enum class Status { Imported, NoFile, Failed };
    Status status = Status::NoFile;
    int kept = 0;  // live records kept, both files
    QString error; // Failed: why
    // Imported: the user's two data files as replaced.
    struct Replaced {
        QString file;         // the data file's name
        bool present = false; // the folder held its exchange file; without it the file is emptied
        int kept = 0;         // live records kept
        int records = 0;      // records written
    };
    std::vector<Replaced> replaced;
};
// Brings one user's two files from `folder`, as long as it holds the first one: each exchange
// file replaces the user's data file whole, checked against the directory before it is written
// (a record about a person no longer present or a deleted group is deleted); an empty or
// missing exchange file leaves the user without such records. Both are read and checked before
// either is written: a file whose length is not whole records is refused, and nothing written.
Import importUser(AppContext& ctx, const ExchangeFamily& family, const QString& folder, int user,
                  const PresentNow& now);
// What an import replaced, one line a file, for the message that ends it.
QString replacedText(const Import& import);

// Why a folder offers no user to import (files of users one may not choose, files of another
// church, no file at all); empty when it offers some or no folder is given.
QString whyNoUsers(AppContext& ctx, const ExchangeFamily& family, const QString& folder);

} // namespace Exchange
