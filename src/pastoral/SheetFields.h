#pragma once
#include "pastoral/FollowUpRecord.h"

#include <QString>
#include <QStringList>
#include <functional>

class AppContext;

// What the follow-up windows show of a person. The pastoral core does not read the member file
// itself: the directory hands in a lookup.
struct SheetPerson {
    bool exists = false;  // a person in use under that number
    bool visible = false; // the logged-in user may see that person (restricted group)
    QString name;         // display name, surname first
    int manager = 0;      // `ResponsablePastoral`, masked
};
using SheetPersonLookup = std::function<SheetPerson(int member)>;

// The fields a sheet and a visit planning share, as their editors show them: the two persons,
// the motive, the date, the place, the duration and the notes, their choice and their checks.
class SheetFields {
public:
    // The motive and place items offered, whole ("C - label"); the selections index them.
    QStringList motives;
    QStringList places;

    int member = 0;
    QString memberName;
    int responsible = 0;
    QString responsibleName;
    int motive = -1; // index in `motives`
    QString date;
    int place = -1; // index in `places`
    QString duration;
    QString notes;

    // The person met, chosen in the member picker (0: none). A person the user may not see is
    // refused with text 342. The responsible person is then proposed: the person's pastoral
    // manager, else the member linked to the logged-in user, else the choice stays.
    bool chooseMember(int member);
    bool chooseResponsible(int member);

    // OtherCopy: another computer changed the record meanwhile and the user goes back to editing,
    // or deleted it (a person's deletion deletes his sheets).
    enum class Refusal { None, NoMember, NoResponsible, BadDate, BadTime, BadDuration, TooManyLines, OtherCopy };

protected:
    SheetFields(AppContext& ctx, SheetPersonLookup person);
    virtual ~SheetFields() = default;
    // Whether the fields are open to changes (an edit in progress).
    virtual bool fieldsOpen() const = 0;

    // The idle values: nobody, the last motive and place, today, no duration nor notes.
    void clearFields();
    void showRecord(const FollowUpRecord& record);
    // The checks of Valider, with their messages (22, 23, 200, 24); the time is checked by the
    // planning editor between the date and the duration.
    Refusal checkPersonsAndDate();
    Refusal checkDurationAndNotes();
    // The fields into a record, for the logged-in user.
    void fillRecord(FollowUpRecord& record) const;
    SheetPerson person(int member) const { return m_person ? m_person(member) : SheetPerson{}; }

    AppContext& m_ctx;

private:
    int indexOfCode(const QStringList& items, const QString& code) const;

    SheetPersonLookup m_person;
};
