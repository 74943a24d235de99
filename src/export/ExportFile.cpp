/*
 * Builds each export line in memory, cleaning every piece as it is appended, then encodes the
 * finished line to Windows-1252 and hands it to the device in one write at `endLine`. `piece`,
 * `value`, `separator` and `line` all feed the same pending line. After the first short write the
 * error is kept, and later lines are still built and cleared but no longer written.
 */
#include "export/ExportFile.h"

#include "common/Cp1252.h"

#include <QIODevice>

void ExportFile::append(const QString& text, bool value) {
    // One pass straight into the line: a whole directory is a million pieces.
    const qsizetype start = m_line.size();
    // Example in csv: the value "a;b<TAB>c" first gets its TAB made a space, then its ";" made a
    // space, giving "a b c". The piece "x<TAB>y;" becomes "x;y ", then loses the trailing space.
    for (QChar c : text) {
        if (value && (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')))
            c = QLatin1Char(' ');
        if (m_csv) {
            if (c == QLatin1Char(';'))
                c = QLatin1Char(' ');
            else if (c == QLatin1Char('\t'))
                c = QLatin1Char(';');
        }
        m_line += c;
    }
    qsizetype end = m_line.size();
    // Only spaces added by this call are trimmed, because `start` protects earlier pieces and
    // separators; a piece of spaces alone adds nothing.
    while (end > start && m_line.at(end - 1) == QLatin1Char(' '))
        --end;
    m_line.truncate(end);
}

void ExportFile::piece(const QString& text) {
    append(text, false);
}

void ExportFile::value(const QString& text) {
    append(text, true);
}

void ExportFile::separator() {
    m_line += m_csv ? QLatin1Char(';') : QLatin1Char('\t');
}

void ExportFile::valueThenSeparator(const QString& text) {
    value(text);
    separator();
}

void ExportFile::line(const QStringList& values) {
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0) separator();
        value(values[i]);
    }
    endLine();
}

void ExportFile::endLine() {
    m_line += QLatin1String("\r\n");
    // Once `m_error` is set, nothing more reaches the device, but the line is still cleared so
    // memory does not grow.
    if (ok()) {
        const QByteArray bytes = Cp1252::encode(m_line);
        if (m_device.write(bytes) != bytes.size()) {
            m_error = m_device.errorString();
            if (m_error.isEmpty()) m_error = QStringLiteral("écriture impossible");
        }
    }
    m_line.clear();
}
