#pragma once
#include "events/EventPeople.h"
#include "events/EventRecord.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class AppContext;

// The shared event file and the lists drawn from it.
namespace Events {

// Every record of the event file, in record order (deleted ones included), read in one go.
std::vector<EventRecord> readAll(AppContext& ctx);

// Two type texts are the same type when, in capitals without accents (Œ as OE, Ç as C...),
// and trimmed, they are equal.
QString typeKey(const QString& type);

// Adds a type to a list of offered types: with its first letter in capitals, replacing an equal
// item's text rather than adding a second one. Empty texts are not added.
void addType(QStringList& items, const QString& type);

// The types offered: the live events' types in record order, then the six standard types of the
// structure kind in capitals, merged by `addType`. Sorted as the list shows them.
QStringList RemplirTypesEvenement(AppContext& ctx);

// The informations already used with a type (exact, trimmed comparison), newest event first,
// without repeats ignoring case.
QStringList RemplirInfos(AppContext& ctx, const QString& type);

// The six standard types of the current structure kind, in capitals.
QStringList standardTypes(AppContext& ctx);

// What the entry of an event is refused for: a catalogue message number, or 0 when it is whole.
int checkEntry(int member, const QString& typedDate, const QString& type);

// Writes an event at its number, or appends it when the number is 0. Returns the event number.
int save(AppContext& ctx, int number, const EventRecord& event);

// Marks an event deleted (its person set to 0).
void remove(AppContext& ctx, int number);

// How `detachMember` leaves an event: deleted only, or deleted with its information blanked (the
// member editor's way before it writes the person's events again).
enum class Detach { KeepInfo, ClearInfo };

// Deletes every event of a person (its person set to 0) in place. Returns how many there were.
int detachMember(AppContext& ctx, int member, Detach how = Detach::KeepInfo);

// Rewrites the event file without its deleted events, renumbering the others. Event numbers
// are shared by every copy at work and by open windows, so the caller says whether renumbering
// is safe now (this copy alone in the folder, no window holding event numbers); otherwise the
// compaction is left for later and deleted events simply stay invisible. The file is replaced
// by an atomic rename of its complete copy. Returns whether the file was compacted.
bool CompacterEvenements(AppContext& ctx, bool renumberingIsSafe);

// After a deletion (or when a compaction is pending for the run): compacts the event file when
// renumbering is safe, that is when no other copy is at work (`usersAtWork`, the access markers
// counted, this copy's own included when it holds one) and no window holds event numbers
// (`AppContext::eventNumberHolders`); otherwise marks the compaction pending for a later close.
// Returns whether the file was compacted.
bool compactWhenSafe(AppContext& ctx, int usersAtWork);

// Held by a window while it keeps event numbers, so that no compaction renumbers them under it.
class NumberHold {
public:
    explicit NumberHold(AppContext& ctx);
    ~NumberHold();
    NumberHold(const NumberHold&) = delete;
    NumberHold& operator=(const NumberHold&) = delete;

private:
    AppContext& m_ctx;
};

// A row of the event picker.
struct PickerRow {
    int number = 0;
    QString sortKey; // CleDate of the date, then the name
    QString date;
    QString sex;
    int age = 0;
    QString name;
    QString info;
    QString place;
    int member = 0;
};

// The live events of a type (trimmed type equal to `type`) whose person the user may see, sorted
// on their key. None for a user without right 10 (the events of members).
std::vector<PickerRow> pickerRows(AppContext& ctx, const QString& type, const PersonLookup& person);

// When the events of the event list happen: after today ("A venir"), any day ("Tous"), before
// today ("Passés"). An event dated today is only in "Tous"; one without a date is to come.
enum class Moment { Coming = 0, All = 1, Past = 2 };
// The rows of the event list: those of the picker, of that moment.
std::vector<PickerRow> listRows(AppContext& ctx, const QString& type, Moment moment,
                                const PersonLookup& person);

// What the long event list asks of the directory about the persons of its events.
struct ListPeople {
    std::function<bool(int member)> shown; // a person in use whom the user may see
    // The order of the display names: by key first; equal keys leave it to `nameLess`.
    std::function<quint64(int member)> nameKey;
    std::function<bool(int a, int b)> nameLess;
    PersonLookup person; // what a row shows of its person
};
// The same rows as `listRows`, in the same order, with what each shows worked out only when
// asked: the list sorts on the dates and the name keys, and decodes a screenful at a time.
struct ListRow {
    int number = 0; // the event's record number
    int member = 0;
};
struct ListRows {
    std::vector<ListRow> rows;
    // What a row shows; it holds the events read.
    std::function<PickerRow(const ListRow&)> show;
};
// The persons are asked for (`people`) once the events are being read: the directory scans them
// meanwhile.
ListRows listing(AppContext& ctx, const QString& type, Moment moment, const std::function<ListPeople()>& people);

// The old event file "Evenements.OVL" (96-byte records) converted into "Events11.OVL" when the
// new file is missing; the old file is deleted afterwards.
void upgradeOldEventFile(AppContext& ctx);

} // namespace Events
