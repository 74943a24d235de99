#pragma once
#include <QByteArray>
#include <QString>
#include <set>
#include <utility>
#include <vector>

class AppContext;

// Each user's private notes on persons: loose files "Notes/NotesUUU_MMMMM.txt" while the user
// is logged in, one pack "NotesUUU.OVL" in the data folder while not.
namespace Notes {

// Where the loose note of a user on a person lives (member 0: the person being created).
QString noteFilePath(AppContext& ctx, int user, int member);
// The pack of a user.
QString packFilePath(AppContext& ctx, int user);

// The members on whom a user has a loose note, from one listing of the notes folder (lists
// of persons look up these rather than trying a file per person).
std::set<int> membersWithNotes(AppContext& ctx, int user);

// The note as the window shows it: lines separated by "\n"; empty when there is none.
QString readNote(const QString& path);
// Saves the note as the window leaves it: trailing line breaks dropped, then the text and one
// CR LF; a note left empty is deleted. False, with the reason, when the file cannot be written.
bool saveNote(const QString& path, const QString& text, QString* error = nullptr);

// Packs the logged-in user's loose notes (with what an earlier pack still holds). The loose
// notes are deleted only once the pack is complete.
bool EmpaqueterNotes(AppContext& ctx, QString* error = nullptr);
// Unpacks the logged-in user's pack into loose notes (a loose note already there is newer and
// is kept). The pack is deleted only once every note is written. Entries that are not notes of
// this user are ignored.
bool DepaqueterNotes(AppContext& ctx, QString* error = nullptr);

// Every user's notes on a person go: loose files and pack entries.
void oublierMembre(AppContext& ctx, int member);

// The pack format, exposed for tests and tools: one marker line "<file>" + name per note, then
// its lines; every line ends with CR LF. A note line that itself begins with "<file>" (after any
// number of "<") is stored with one more "<" in front.
using PackEntry = std::pair<QString, QByteArray>; // file name, note bytes
QByteArray writePack(const std::vector<PackEntry>& entries);
std::vector<PackEntry> readPack(const QByteArray& pack);

// The member number of a note file name of the given user, -1 when the name is not one.
int memberOfNote(const QString& fileName, int user);

} // namespace Notes
