#pragma once
#include <QString>
#include <vector>

class AppContext;
namespace DirectorySearch {
struct Scan;
}

// The administrative side of the two associations: the list of members (at a date) or of
// officers, and the history of entries and exits with a total per year. Both work on the masked
// persons of a scan, so that dates hidden from the user neither list nor count.
namespace AdminLists {

// One person of the administrative list.
struct ListRow {
    int member = 0;
    QString sex;
    int age = 0;
    QString surname, firstName, birthDate, birthPlace, nationality, address, profession, entryDate;
    QString code; // the rows' order: the member code, or the French order's key (`Scan::listKey`)
};

// `listDate` stored ("dd/mm/yyyy"). Members: those of association `association` at that date
// (today: the current members, with or without an entry date); officers: whatever the date.
// `countryNationality`: what a person who is not a foreigner is shown under.
std::vector<ListRow> membersList(const DirectorySearch::Scan& scan, int association, bool officers,
                                 const QString& listDate, const QString& countryNationality);

// "Adresse1 , Adresse2 , 75001 PARIS": the parts that are there, in that order.
QString addressLine(const QString& line1, const QString& line2, const QString& postcode, const QString& town);

struct HistoryRow {
    enum Kind { Exit = -1, Total = 0, Entry = 1 };
    Kind kind = Entry;
    int member = 0; // 0 on total rows
    QString sex;
    int age = 0;
    QString name;   // surname first; the label on total rows
    QString entry;  // the entry date (blank for a member without one); the entries on total rows
    QString exit;   // the exit date; the exits on total rows
    QString detail; // the baptism (association 0) or the reason for leaving
    QString key;    // the sort key: date key and member code; year + "1231ZZZZZZZZZZ" for a total
};

// Whether a year typed in the history's boxes is usable: four digits.
bool validYear(const QString& year);

// Entries and exits of association `association` between the years `from` and `to` (four-digit
// texts, swapped when reversed), sorted by date, each year followed by its total: entries, exits
// and members at 31 December, counting from the members who entered before `from` less those who
// left before it. Members without an entry date count as entries of year "9999", last.
std::vector<HistoryRow> history(AppContext& ctx, const DirectorySearch::Scan& scan, int association,
                                QString from, QString to);

// The titles of the printed lists. `associationName`: the right-trimmed name of the body.
QString listTitle(bool officers, const QString& associationName, const QString& listDate);
QString historyTitle(const QString& associationName, const QString& from, const QString& to);

} // namespace AdminLists
