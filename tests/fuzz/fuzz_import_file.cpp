// A delimited text file for the directory import on any bytes: it reads whatever its encoding,
// separators and quotes; its headers match distinct columns; its rows hold only what the member
// record can store (values within their widths, dates that are dates); and a trial import of
// them writes nothing.
#include "directory/DirectoryImport.h"
#include "fuzz/FuzzSupport.h"
#include "support/TestFolder.h"

#include <QDate>
#include <QDirIterator>
#include <QMap>
#include <set>

namespace {

bool isDate(int f) {
    using namespace DirectoryImport;
    return f == DateDeNaissance || f == DateDeBapteme || f == DateEntree || f == DateSortie;
}

// The sizes of the data folder's files, to prove a trial writes nothing.
QMap<QString, qint64> sizes(const QString& folder) {
    QMap<QString, qint64> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        out.insert(it.filePath(), it.fileInfo().size());
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace DirectoryImport;
    const Table table = parse(Fuzz::bytes(data, size));
    Fuzz::require(table.headers.size() <= MaxColumns, "at most 30 columns are read");
    Fuzz::require(table.lines.size() == table.lineNumbers.size(), "every line has its number");
    Fuzz::require(table.encoding == QLatin1String("UTF-8") || table.encoding == QLatin1String("Windows-1252"),
                  "the encoding is UTF-8 or Windows-1252");
    for (size_t i = 0; i < table.lineNumbers.size(); ++i)
        Fuzz::require(table.lineNumbers[i] >= 2 &&
                          (i == 0 || table.lineNumbers[i] > table.lineNumbers[i - 1]),
                      "lines come after the header, in order");

    const Mapping mapping = matchColumns(table.headers);
    std::set<int> columns;
    for (int f = 1; f <= FieldCount; ++f) {
        Fuzz::require(mapping[f] >= 0 && mapping[f] <= table.headers.size(), "a field maps to a header");
        if (mapping[f] > 0) Fuzz::require(columns.insert(mapping[f]).second, "a column goes to one field");
    }

    const std::vector<Row> rows = buildRows(table, mapping);
    Fuzz::require(rows.size() == table.lines.size(), "one row for each line");
    for (const Row& row : rows) {
        for (int f = 1; f <= FieldCount; ++f) {
            const QString& v = row.values[f];
            if (fieldWidth(f) > 0) Fuzz::require(v.size() <= fieldWidth(f), "a value fits its field");
            if (isDate(f) && !v.isEmpty())
                Fuzz::require(QDate::fromString(v, QStringLiteral("dd/MM/yyyy")).isValid(),
                              "a date is stored as a valid date");
        }
        Fuzz::require(row.values[Sexe].isEmpty() || row.values[Sexe] == QLatin1String("M") ||
                          row.values[Sexe] == QLatin1String("F"),
                      "the sex is M, F or unknown");
    }

    // A trial on a parish made once: every row is counted once, and nothing is written.
    static TestFolder parish;
    static const bool ready = (parish.initialise(), true);
    (void)ready;
    const auto before = sizes(parish.ctx().dataFolder());
    const Report report = importRows(parish.ctx(), rows, {}, true);
    Fuzz::require(size_t(report.imported) + report.duplicates.size() + report.refused.size() == rows.size(),
                  "a trial accounts for every row");
    Fuzz::require(sizes(parish.ctx().dataFolder()) == before, "a trial writes nothing");
    return 0;
}
