#pragma once
#include <QDateTime>
#include <QString>

// The small habits the stored formats carry from the program's first platform, each in one place.
namespace Basic {

// Format(n, "000"): at least `digits` digits, more when the number needs them.
QString zeroPadded(qint64 n, int digits);
inline QString format000(qint64 n) { return zeroPadded(n, 3); }

// Val(text): the leading number of a text (spaces skipped, "." as decimal point), 0 when none.
double val(const QString& text);

// Format(n, "# ##0"): digits grouped by thousands with a space ("1 234", "12").
QString thousands(qint64 n);

// Rounding to an integer, half to even.
qint64 roundHalfEven(double x);

// Date-times as stored: days since 30 December 1899, the fraction being the time of day.
double toStoredDateTime(const QDateTime& dt);
QDateTime fromStoredDateTime(double days);

// "yyyy-mm-ddThh:mm:ss", empty for 0.
QString storedDateTimeText(double days);

// A fixed text cut or padded with spaces to exactly `width` characters.
QString fitted(const QString& text, int width, QChar pad = QLatin1Char(' '));

// Trailing spaces dropped.
QString rightTrimmed(const QString& text);

// Today as "dd/mm/yyyy".
QString dateText(const QDate& d);

} // namespace Basic
