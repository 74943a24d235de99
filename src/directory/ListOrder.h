#pragma once
#include <QChar>
#include <QString>
#include <vector>

class AppContext;

// The order in which lists of persons are shown, picked and printed, and the letter each person
// is filed under. The member index and codes keep their byte order whatever is chosen here: this
// is only how the lists read them.
//
// French order: initials without their accents (É, È, Ê, Ë under E, Œ under O, Ç under C),
// former members and names without a letter under "*" after Z; within that, by whole surname, then
// first name, in French collation, then by member number. Otherwise: the member index's order and
// the code's first character.
namespace ListOrder {

constexpr QChar NoLetter = QLatin1Char('*');

// The letter of a member code ("A" to "Z", or "*"); a blank code (a free record) gives a null QChar.
QChar letterOfCode(const QString& code, bool french);

// A person to put in order.
struct Person {
    int member = 0;
    QChar letter;
    QString surname;
    QString firstName;
};

// Sorts in French order (see above); a former member's "*" before his surname is not read.
void sortFrench(std::vector<Person>& people);

// Every person of the member file in list order with his letter, free records left out. Reads
// the names only with French order (the index and codes otherwise).
std::vector<Person> everyone(AppContext& ctx);

// The member numbers of `everyone`, for the lists that walk the member index.
std::vector<qint16> members(AppContext& ctx);

// The key a list sorts on to show persons in list order: with French order the letter then the
// person's rank among `people` (already sorted) on five digits.
QString rankKey(QChar letter, int rank);

} // namespace ListOrder
