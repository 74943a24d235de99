#include "store/Dates.h"

#include "store/Basic.h"

#include <QRegularExpression>

namespace Dates {

QString CleDate(const QString& date) {
    if (date.size() < 10) return QStringLiteral("99991231");
    return date.mid(6, 4) + date.mid(3, 2) + date.mid(0, 2);
}

std::optional<int> age(const QString& birth, const QString& today) {
    if (birth.trimmed().isEmpty()) return std::nullopt;
    const QString d = Basic::fitted(birth, 10);
    const QString t = Basic::fitted(today, 10);
    if (CleDate(d) > CleDate(t)) return std::nullopt;
    const int years = static_cast<int>(Basic::val(t.right(4))) - static_cast<int>(Basic::val(d.right(4))) - 1;
    return t.mid(3, 2) + t.mid(0, 2) >= d.mid(3, 2) + d.mid(0, 2) ? years + 1 : years;
}

namespace {
int fullYear(const QString& y) {
    const int v = y.toInt();
    if (y.size() == 4) return v;
    return v < 30 ? 2000 + v : 1900 + v;
}
} // namespace

QDate parse(const QString& typed) {
    const QString t = typed.trimmed();
    static const QRegularExpression separated(
        QStringLiteral("^(\\d{1,2})[/\\-. ]+(\\d{1,2})[/\\-. ]+(\\d{4}|\\d{2})$"));
    static const QRegularExpression compact(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4}|\\d{2})$"));
    QRegularExpressionMatch m = separated.match(t);
    if (!m.hasMatch()) m = compact.match(t);
    if (!m.hasMatch()) return QDate();
    const int year = fullYear(m.captured(3));
    if (year < 100) return QDate();
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

QString stored(const QString& typed) {
    const QDate d = parse(typed);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace Dates
