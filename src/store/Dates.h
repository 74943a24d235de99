#pragma once
#include <QDate>
#include <QString>
#include <optional>

// Dates as the records keep them: "dd/mm/yyyy" texts.
namespace Dates {

// The eight-character sort key year, month, day of a stored date; "99991231" for an empty text
// or one shorter than 10 characters. Every date-sorted list and every date cut-off compares these.
QString CleDate(const QString& date);

// The age in whole years on `today` of a person born on `birth` (stored dates): the years of
// the last four characters, less one until the month and day ("mmdd") come round again. None for
// a blank date or one later than today (a wrong entry, never a negative age). The one place that
// works an age out.
std::optional<int> age(const QString& birth, const QString& today);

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
