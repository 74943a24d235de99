/*
 * Converts dates between the stored "dd/mm/yyyy" texts, their sort keys, calendar dates and typed
 * input. Stored dates are read by fixed positions after being fitted to ten characters. Ages take
 * a numeric yyyymmdd path when both texts are well-formed, and otherwise fall back to sort keys
 * and text comparison. Typed input goes through parse, which accepts separated and compact forms,
 * and stored renders the result back in the stored form.
 */
#include "store/Dates.h"

#include "store/Basic.h"

#include <QRegularExpression>

namespace Dates {

QString CleDate(const QString& date) {
    // For example "05/03/2021" gives "20210305". Short texts sort after every real date.
    if (date.size() < 10) return QStringLiteral("99991231");
    return date.mid(6, 4) + date.mid(3, 2) + date.mid(0, 2);
}

namespace {
// The ten characters of a stored date, padded with spaces.
QString tenOf(const QString& date) {
    return Basic::fitted(date, 10);
}
} // namespace

int day(const QString& date) {
    return static_cast<int>(Basic::val(tenOf(date).mid(0, 2)));
}
int month(const QString& date) {
    return static_cast<int>(Basic::val(tenOf(date).mid(3, 2)));
}
int year(const QString& date) {
    return static_cast<int>(Basic::val(tenOf(date).mid(6, 4)));
}

namespace {
// The digits of a well-formed "dd/mm/yyyy" as the number yyyymmdd; -1 for any other text.
int plainKey(const QString& date) {
    if (date.size() != 10 || date.at(2) != QLatin1Char('/') || date.at(5) != QLatin1Char('/')) return -1;
    int key = 0;
    // Digits are taken year first, then month, then day, so "05/03/2021" gives 20210305.
    for (const int i : {6, 7, 8, 9, 3, 4, 0, 1}) {
        const char16_t c = date.at(i).unicode();
        if (c < u'0' || c > u'9') return -1;
        key = key * 10 + (c - u'0');
    }
    return key;
}
} // namespace

std::optional<int> age(const QString& date, const QString& today) {
    return AgeOn(today)(date);
}

AgeOn::AgeOn(const QString& today) : m_today(today), m_key(plainKey(today)) {}

std::optional<int> AgeOn::operator()(const QString& date) const {
    const QString& today = m_today;
    // Lists work out thousands of ages: well-formed dates are compared as numbers, which gives
    // what the texts give.
    if (const int d = plainKey(date), t = m_key; d >= 0 && t >= 0) {
        if (d > t) return std::nullopt;
        // For example, a date of 20000615 against today 20240614 gives 24 years, but 0614 < 0615
        // makes it 23.
        const int years = t / 10000 - d / 10000;
        return t % 10000 >= d % 10000 ? years : years - 1;
    }
    // Texts not in the plain form are compared through sort keys and positional reads instead. A
    // blank date has no age.
    if (date.trimmed().isEmpty()) return std::nullopt;
    const QString d = tenOf(date);
    const QString t = tenOf(today);
    if (CleDate(d) > CleDate(t)) return std::nullopt;
    // Starts one year short and adds it back once today's month and day reach the date's.
    const int years = year(t) - year(d) - 1;
    // Month and day compared as texts, as they always were.
    const QString dateMonthDay = d.mid(3, 2) + d.mid(0, 2);
    const QString todayMonthDay = t.mid(3, 2) + t.mid(0, 2);
    return todayMonthDay >= dateMonthDay ? years + 1 : years;
}

QDate fromStored(const QString& date) {
    if (date.size() < 10) return {};
    // Each of the eight digit places must be an ASCII digit, since isDigit alone also accepts
    // digits of other scripts. QDate then rejects impossible days such as 31/02.
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9}) {
        if (!date.at(i).isDigit() || date.at(i).unicode() > 127) return {};
    }
    return QDate(year(date), month(date), day(date));
}

namespace {
int fullYear(const QString& y) {
    const int v = y.toInt();
    if (y.size() == 4) return v;
    // For two-digit years, 29 gives 2029 and 30 gives 1930.
    return v < 30 ? 2000 + v : 1900 + v;
}
} // namespace

QDate parse(const QString& typed) {
    const QString t = typed.trimmed();
    static const QRegularExpression separated(
        QStringLiteral("^(\\d{1,2})[/\\-. ]+(\\d{1,2})[/\\-. ]+(\\d{4}|\\d{2})$"));
    static const QRegularExpression compact(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4}|\\d{2})$"));
    QRegularExpressionMatch m = separated.match(t);
    // The compact form is tried only when the separated form fails, and it needs exactly two
    // digits each for day and month.
    if (!m.hasMatch()) m = compact.match(t);
    if (!m.hasMatch()) return QDate();
    const int year = fullYear(m.captured(3));
    // Years below 100 are refused, so a four-digit year such as "0099" gives a null date.
    if (year < 100) return QDate();
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

QString stored(const QString& typed) {
    const QDate d = parse(typed);
    // The date is rendered again with leading zeros, so "5-3-21" is stored as "05/03/2021".
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace Dates
