// Turns a UTF-8 catalogue source into the Windows-1252, CR LF file the programs read.
// "\t" in the source stands for a TAB. A character the code page cannot hold is an error.
#include "store/Cp1252.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: catalogue-compile SOURCE OUTPUT\n");
        return 2;
    }
    QFile in(args[1]);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "catalogue-compile: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    const QString text = QString::fromUtf8(in.readAll());
    QByteArray out;
    int lineNo = 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        ++lineNo;
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        line.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
        for (const QChar c : line) {
            if (!Cp1252::representable(c)) {
                std::fprintf(stderr, "%s:%d: character U+%04X is not in Windows-1252\n", qPrintable(args[1]), lineNo,
                             c.unicode());
                return 1;
            }
        }
        if (line.isEmpty() && lineNo == text.count(QLatin1Char('\n')) + 1) break; // final newline
        out += Cp1252::encode(line);
        out += "\r\n";
    }
    QSaveFile f(args[2]);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit()) {
        std::fprintf(stderr, "catalogue-compile: cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
