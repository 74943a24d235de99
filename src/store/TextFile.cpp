/*
 * Reads and writes Windows-1252 text files as lists of lines. Reading splits on LF and drops a CR
 * just before it, so both CR LF and bare LF files read alike, and a last line with no line end
 * still counts. Writing ends every line, the last one too, with CR LF and replaces the whole file.
 */
#include "store/TextFile.h"

#include "store/Cp1252.h"
#include "store/FileOps.h"

#include <QFile>

namespace TextFile {

bool readLines(const QString& path, QStringList& lines) {
    QFile f(path);
    // On a failed open, lines keeps whatever it held before the call.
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

} // namespace TextFile
