#include "store/RecordNotes.h"

#include "common/Cp1252.h"

#include <QStringList>

namespace RecordNotes {

namespace {
// "\n" between lines, whatever was there: CR LF, bare LF or bare CR.
QString withLf(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
} // namespace

QString stored(const QString& typed) {
    return withLf(typed).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

int bytes(const QString& typed) {
    return static_cast<int>(Cp1252::encode(stored(typed)).size());
}

QString fitting(const QString& typed) {
    QString text = stored(typed);
    if (Cp1252::encode(text).size() <= Width) return typed;
    // One character is one byte in Windows-1252; a CR LF is never split.
    text.truncate(Width);
    if (text.endsWith(QLatin1Char('\r'))) text.chop(1);
    return withLf(text);
}

bool fits(const QString& typed, int breaks) {
    return shown(withLf(typed)).count(QLatin1Char('\n')) <= breaks;
}

QString shown(const QString& stored) {
    qsizetype n = stored.size();
    while (n > 0 && stored.at(n - 1).isSpace())
        --n;
    return stored.left(n);
}

QString typed(const QString& stored) {
    return withLf(shown(stored));
}

QStringList lines(const QString& stored) {
    return withLf(stored).split(QLatin1Char('\n'));
}

} // namespace RecordNotes
