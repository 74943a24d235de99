#pragma once
#include <QDate>
#include <QString>
#include <optional>

// Dates as the records keep them: "dd/mm/yyyy" texts.
namespace Dates {

// The eight-character sort key year, month, day of a stored date; "99991231" for an empty text
// or one shorter than 10 characters. Every date-sorted list and every date cut-off compares these.
QString CleDate(const QString& date);

// Day, month and year of a stored date, each read at its place as BASIC's Val reads a number
// (a blank or missing part reads as 0). Nothing else reads a stored date by position.
int day(const QString& date);
int month(const QString& date);
int year(const QString& date);

// Whole years from a stored date to `today` (stored too): the difference of the years, less one
// while the month and day of `today` come before those of `date`. None for a blank date or one
// later than today (a wrong entry, never a negative age). The one place that works an age out.
std::optional<int> age(const QString& date, const QString& today);
// The same against one `today`, read once, for the lists that work out thousands of ages.
class AgeOn {
public:
    explicit AgeOn(const QString& today);
    std::optional<int> operator()(const QString& date) const;

private:
    QString m_today;
    int m_key; // yyyymmdd, -1 when not in the plain stored form
};

// A stored date as a calendar date; null unless day, month and year are all digits and make a
// real date.
QDate fromStored(const QString& date);

// A date typed by a user: day first, then month, then year, separated by "/", "-", "." or
// spaces (one or two digits for day and month, two or four for the year: 00-29 are 2000-2029,
// 30-99 are 1930-1999), or the compact forms "ddmmyyyy" and "ddmmyy". Invalid: a null date.
QDate parse(const QString& typed);

// Whether a typed date is a real date.
inline bool DateValide(const QString& typed) {
    return parse(typed).isValid();
}

// The stored form "dd/mm/yyyy" of a typed date; empty when it is not a date.
QString stored(const QString& typed);

} // namespace Dates
