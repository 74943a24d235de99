// Joins UTF-8 catalogue sources into the Windows-1252, CR LF file the programs read, in number
// order. "\t" in a source stands for a TAB. A character the code page cannot hold, or a number
// given twice, is an error.
#include "common/Cp1252.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <cstdio>
#include <map>

// Returns 2 for a usage error, 1 for any read, character, duplicate or write failure, and 0 once
// the output is written.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: catalogue-compile OUTPUT SOURCE...\n");
        return 2;
    }
    // An entry line starts with decimal digits and '='; the whole line, prefix included, is what
    // gets written.
    const QRegularExpression entry(QStringLiteral("^(\\d+)="));
    // Keyed by number, so iterating later yields ascending number order whatever the source order.
    std::map<int, QString> entries;
    std::map<int, QString> origin;
    for (const QString& source : args.mid(2)) {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "catalogue-compile: cannot read %s\n", qPrintable(source));
            return 1;
        }
        int lineNo = 0;
        // Whole-file read; chopping a trailing CR below lets both LF and CR LF sources work, with
        // lineNo counting from 1.
        for (QString line : QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'))) {
            ++lineNo;
            if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
            const auto m = entry.match(line);
            if (!m.hasMatch()) continue; // comments and blank lines
            // Expanded before the code-page check, so the resulting TAB is checked too.
            line.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
            for (const QChar c : line) {
                if (!Cp1252::representable(c)) {
                    std::fprintf(stderr, "%s:%d: character U+%04X is not in Windows-1252\n", qPrintable(source),
                                 lineNo, c.unicode());
                    return 1;
                }
            }
            const int number = m.captured(1).toInt();
            const QString where = QStringLiteral("%1:%2").arg(source).arg(lineNo);
            // For example, number 12 seen at a.txt:3 and again at b.txt:7 reports "b.txt:7: number
            // 12 already given at a.txt:3".
            if (entries.count(number)) {
                std::fprintf(stderr, "%s: number %d already given at %s\n", qPrintable(where), number,
                             qPrintable(origin[number]));
                return 1;
            }
            entries[number] = line;
            origin[number] = where;
        }
    }
    QByteArray out;
    for (const auto& [number, line] : entries) {
        out += Cp1252::encode(line);
        out += "\r\n";
    }
    // QSaveFile replaces OUTPUT only on a successful commit, so a failed write leaves any earlier
    // file in place.
    QSaveFile f(args[1]);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit()) {
        std::fprintf(stderr, "catalogue-compile: cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
