#include "export/ExportFile.h"

#include "common/Cp1252.h"

#include <QIODevice>

QString ExportFile::oneField(const QString& text) {
    QString s = text;
    for (QChar& c : s) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
    }
    return s;
}

QString ExportFile::cleaned(const QString& text, bool csv) {
    QString s = text;
    if (csv) {
        s.replace(QLatin1Char(';'), QLatin1Char(' '));
        s.replace(QLatin1Char('\t'), QLatin1Char(';'));
    }
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1) == QLatin1Char(' '))
        --end;
    s.truncate(end);
    return s;
}

void ExportFile::append(const QString& text) {
    m_line += text;
}

void ExportFile::piece(const QString& text) {
    append(cleaned(text, m_csv));
}

void ExportFile::value(const QString& text) {
    piece(oneField(text));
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
    if (ok()) {
        const QByteArray bytes = Cp1252::encode(m_line);
        if (m_device.write(bytes) != bytes.size()) {
            m_error = m_device.errorString();
            if (m_error.isEmpty()) m_error = QStringLiteral("écriture impossible");
        }
    }
    m_line.clear();
}
