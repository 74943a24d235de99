#pragma once
#include "directory/MemberMask.h"
#include "store/Rights.h"

#include <QDate>
#include <QString>
#include <map>
#include <optional>
#include <vector>

class AppContext;

// What the member card shows and prints of one person, tab by tab, computed from the masked
// copy of the person (and masked copies of the relatives): the card's window and its print only
// lay these texts out. Nothing here writes to any file.
class MemberCard {
public:
    // A row of the household list.
    struct FamilyRow {
        int member = 0;
        QString sex;
        int age = 0; // 0 when the birth date is hidden, blank, not a date or after today
        QString name;
    };
    // A group the person belongs to.
    struct GroupRow {
        int group = 0;
        QString type;
        QString label;
        QString category; // empty for the plain member mark "O"
        QString sortKey;  // type code, then the label
    };
    struct EventRow {
        int event = 0;
        QString key; // CleDate
        QString date, type, info, place;
    };
    // A follow-up sheet or a planned visit.
    struct FollowUpRow {
        QString responsible, motive, date, place, duration, notes;
        int user = 0;
        int number = 0; // sheet or planning number in the user's file
        QString key;
        bool planned = false;
        bool own = false; // from the logged-in user's own files
    };
    // A meeting of a group the person took part in (report) or is planned for (planning).
    struct ParticipationRow {
        int number = 0; // report or planning number in the user's file
        int user = 0;
        QString key;
        QString group, date, leader, activities; // activities one per line, CR LF between
        bool planned = false;
        bool own = false;
        bool led = false; // the person led the meeting
    };

    struct Coordinates {
        QString naissance, profession, adresse;
        QString domicile, fax, portable, travail, email;
        QString situation;
        std::vector<FamilyRow> family; // sorted on the name text
        bool headOfHousehold = false;  // the rows are the household of the person itself
    };
    struct Position {
        QString bapteme;
        QString membre[2];            // the two association labels
        std::vector<GroupRow> groups; // sorted on the sort key
        std::vector<EventRow> events; // sorted on the date key
        bool eventLinks = false;      // right 2: the event manager may open them
    };
    struct FollowUp {
        QString pasteur;
        std::vector<FollowUpRow> rows; // sorted on the key
    };

    explicit MemberCard(AppContext& ctx);

    // Reads the person and masks it for the logged-in user. False, with nothing loaded, when the
    // number names nobody (0 or less, past the member file, or a freed record).
    bool load(int member);
    bool loaded() const { return m_person.has_value(); }
    int member() const { return m_member; }
    const MaskedMember& person() const { return *m_person; }

    // The heading: long civility, name surname first, " (née …)" for a woman whose birth name is
    // not her surname.
    QString heading() const;
    // The window caption: the heading without the birth name.
    QString caption() const;

    Coordinates coordinates() const;
    Position position() const;
    FollowUp followUp() const;
    std::vector<ParticipationRow> participation() const;

    // "Né(e) le … à … (NN ans)", empty without a birth date.
    static QString birthText(const MemberFields& m, const QString& today);
    // The first-contact and participation lines that open the first association label.
    static QString participationText(AppContext& ctx, const MemberFields& m);
    // The lines of association i (0 or 1), named `name`.
    static QString associationText(AppContext& ctx, const MemberFields& m, int i, const QString& name);

private:
    QString memberName(int member) const; // surname first; empty for nobody
    std::optional<MaskedMember> maskedRelative(int member) const;
    std::vector<int> usersShown(Right right) const;
    bool visibleUnderRestriction() const;

    AppContext& m_ctx;
    int m_member = 0;
    std::optional<MaskedMember> m_person;
    mutable std::map<int, QString> m_names;
};

namespace CardTexts {

// "mmmm yyyy" of a stored "dd/mm/yyyy" date, with the French month name ("mars 2005"). A text
// that is not such a date comes back right-trimmed, as it is.
QString moisAnnee(const QString& date);
// The same with the month shortened as French calendars write it ("janv. 2005", "mai 2005").
QString shortMonthYear(const QString& date);

} // namespace CardTexts
