#include "printing/Distance.h"

#include <cmath>

namespace Distance {

std::optional<double> toTwips(const QString& textIn) {
    const QString text = textIn.trimmed().toLower();
    double factor = 0;
    if (text.endsWith(QLatin1String("cm")))
        factor = TwipsPerCm;
    else if (text.endsWith(QLatin1String("mm")))
        factor = TwipsPerCm / 10.0;
    else
        return std::nullopt;
    // Example: "1.5cm" leaves "1.5", which times 1440/2.54 is about 850.4 twips. "27mm" times
    // 56.69 is about 1530.7 twips.
    const QString number = text.left(text.size() - 2).trimmed();
    // Digits with at most one point, and at least one digit: "5.", ".45", "1.5", "27".
    int digits = 0;
    int points = 0;
    for (qsizetype i = 0; i < number.size(); ++i) {
        const QChar c = number.at(i);
        // A minus sign is accepted only in first place.
        if (c == QLatin1Char('-') && i == 0) continue;
        if (c == QLatin1Char('.'))
            ++points;
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else
            return std::nullopt;
    }
    // A lone "." is 0: the old formatting writes a width that rounds to nothing that way.
    if (points > 1 || (digits == 0 && number != QLatin1String("."))) return std::nullopt;
    // Only the lone "." reaches here with no digits.
    if (digits == 0) return 0.0;
    QString normal = number;
    if (normal.endsWith(QLatin1Char('.'))) normal.chop(1);
    if (normal.startsWith(QLatin1Char('.'))) normal.prepend(QLatin1Char('0'));
    // "-.5" becomes "-0.5", like ".5" becomes "0.5" above.
    normal.replace(QLatin1String("-."), QLatin1String("-0."));
    bool ok = false;
    const double v = normal.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v * factor;
}

double twipsOr0(const QString& text) {
    return toTwips(text).value_or(0.0);
}

QString formatHashes(double value) {
    const bool negative = value < 0;
    // Two decimals, halves away from zero, as the old formatting did.
    const qint64 hundredths = static_cast<qint64>(std::floor(std::fabs(value) * 100.0 + 0.5 + 1e-9));
    const qint64 whole = hundredths / 100;
    const qint64 rest = hundredths % 100;
    // A zero whole part writes no digit: 0.5 gives ".5", while 10 gives "10.".
    QString out = whole ? QString::number(whole) : QString();
    out += QLatin1Char('.');
    if (rest) {
        QString decimals = QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
        if (decimals.endsWith(QLatin1Char('0'))) decimals.chop(1);
        out += decimals;
    }
    // A negative value that rounds to zero shows no minus: -0.001 gives ".".
    return negative && hundredths ? QLatin1Char('-') + out : out;
}

} // namespace Distance
