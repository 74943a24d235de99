/*
 * Reads and writes line-based Windows-1252 files. readLines splits on LF and drops one CR before
 * it. writeLines encodes each line, ends it with CR LF and passes the bytes to FileOps for a
 * whole-file replacement. numberedLine reads line by line up to the first "N=" line.
 */
#include "common/TextFile.h"

#include "common/Cp1252.h"
#include "common/FileOps.h"

#include <QFile>

namespace TextFile {

bool readLines(const QString& path, QStringList& lines) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray all = f.readAll();
    lines.clear();
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i] == '\n') {
            qsizetype end = i;
            if (end > start && all[end - 1] == '\r') --end;
            lines << Cp1252::decode(all.constData() + start, end - start);
            start = i + 1;
        }
    }
    // A last line without a final newline still counts; a file ending in a newline adds no empty
    // line.
    if (start < all.size()) {
        qsizetype end = all.size();
        if (all[end - 1] == '\r') --end;
        lines << Cp1252::decode(all.constData() + start, end - start);
    }
    return true;
}

bool writeLines(const QString& path, const QStringList& lines, QString* error) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += Cp1252::encode(line);
        bytes += "\r\n";
    }
    return FileOps::replaceWholeFile(path, bytes, error);
}

std::optional<QString> numberedLine(const QString& path, int number) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // The "=" keeps number 1 from matching a line such as "12=...".
    const QByteArray key = QByteArray::number(number) + '=';
    while (!f.atEnd()) {
        QByteArray line = f.readLine();
        if (!line.startsWith(key)) continue;
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        return Cp1252::decode(line.mid(key.size()));
    }
    return std::nullopt;
}

} // namespace TextFile
