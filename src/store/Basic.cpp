/*
 * Reproduces the number, text and date conventions of the stored formats as free functions with no
 * shared state. Stored date-times are doubles counting days from kEpoch; toStoredDateTime and
 * fromStoredDateTime convert them both ways, and storedDateTimeText formats them.
 */
#include "store/Basic.h"

#include <cmath>

namespace Basic {

QString zeroPadded(qint64 n, int digits) {
    const bool negative = n < 0;
    // The sign is kept apart so the padding applies to the digits alone: zeroPadded(-7, 3) gives
    // "-007".
    QString s = QString::number(negative ? -n : n).rightJustified(digits, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + s : s;
}

QString thousands(qint64 n) {
    const bool negative = n < 0;
    const QString digits = QString::number(negative ? -n : n);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A space goes before each digit that starts a group of three counted from the right: in
        // "1234567" that happens at i=1 and i=4, giving "1 234 567".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += QLatin1Char(' ');
        out += digits.at(i);
    }
    return negative ? QLatin1Char('-') + out : out;
}

double val(const QString& text) {
    int i = 0;
    const int n = text.size();
    auto skipBlanks = [&] {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
            ++i;
    };
    skipBlanks();
    QString digits;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) digits += text[i++];
    bool seenDot = false;
    bool seenDigit = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            seenDigit = true;
        } else if (c == QLatin1Char('.') && !seenDot) {
            digits += c;
            seenDot = true;
        } else if (c == QLatin1Char(' ')) {
            continue; // Val ignores blanks inside a number
        } else {
            break;
        }
    }
    // A sign or dot with no digit gives 0; " 12 3.5x" gathers "123.5" and reads as 123.5.
    if (!seenDigit) return 0.0;
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok ? v : 0.0;
}

qint64 roundHalfEven(double x) {
    const double f = std::floor(x);
    const double diff = x - f;
    // Only an exact half falls through: 2.5 gives 2 and 3.5 gives 4.
    if (diff > 0.5) return static_cast<qint64>(f) + 1;
    if (diff < 0.5) return static_cast<qint64>(f);
    const auto fi = static_cast<qint64>(f);
    // Only a zero remainder is tested, so negatives work too: -2.5 floors to -3, which is odd, and
    // gives -2.
    return (fi % 2 == 0) ? fi : fi + 1;
}

namespace {
const QDate kEpoch(1899, 12, 30);
}

double toStoredDateTime(const QDateTime& dt) {
    const qint64 days = kEpoch.daysTo(dt.date());
    // The fraction is the share of the day elapsed, from 0 up to just under 1; 06:00 gives 0.25.
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the fraction counts away from zero, as the stored format has it.
    return days >= 0 ? days + frac : days - frac;
}

QDateTime fromStoredDateTime(double days) {
    const double whole = std::trunc(days);
    // Mirrors the negative rule: -1.25 splits into whole -1 and fraction 0.25, which is 29
    // December 1899 at 06:00.
    const double frac = std::fabs(days - whole);
    const QDate d = kEpoch.addDays(static_cast<qint64>(whole));
    qint64 ms = std::llround(frac * 86400000.0);
    // Seconds are what the stored values mean; drop rounding noise below them.
    ms = (ms + 500) / 1000 * 1000;
    // A fraction rounding up to a whole day would spill into the next date, so the time is capped
    // at 23:59:59 on the same date.
    if (ms >= 86400000) ms = 86399000;
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

QString storedDateTimeText(double days) {
    // 0 means no date, so midnight of the epoch itself is shown as empty, as is NaN.
    if (days == 0.0 || std::isnan(days)) return QString();
    return fromStoredDateTime(days).toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"));
}

QString fitted(const QString& text, int width, QChar pad) {
    // Longer text is cut, so the result always has exactly width characters.
    if (text.size() >= width) return text.left(width);
    return text + QString(width - text.size(), pad);
}

QString rightTrimmed(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

QString dateText(const QDate& d) {
    const int year = d.year();
    // An invalid date or a year outside four digits falls back to Qt's formatting; the array below
    // spells out "dd/MM/yyyy" digit by digit.
    if (!d.isValid() || year < 1000 || year > 9999) return d.toString(QStringLiteral("dd/MM/yyyy"));
    // Written by hand: an import formats one date per field and row, and the format string
    // costs more to read than the date to write.
    const char16_t text[10] = {
        char16_t(u'0' + d.day() / 10),   char16_t(u'0' + d.day() % 10),    u'/',
        char16_t(u'0' + d.month() / 10), char16_t(u'0' + d.month() % 10),  u'/',
        char16_t(u'0' + year / 1000),    char16_t(u'0' + year / 100 % 10), char16_t(u'0' + year / 10 % 10),
        char16_t(u'0' + year % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

} // namespace Basic
