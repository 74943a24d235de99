/*
 * Builds the `import` command. run checks that an import may be done, then reads the file into a
 * table of headers and lines and matches those headers to the directory's fields. It prints the
 * matching, builds rows from it and hands them to importRows, which writes nothing on a dry run.
 * The report's counts follow, then the lines it refused, found duplicated or took only in part.
 */
#include "admin/CliCommand.h"
#include "common/StoreError.h"
#include "directory/DirectoryImport.h"
#include "store/AppContext.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QCommandLineOption kDryRun({QStringLiteral("dry-run")},
                                 QStringLiteral("Montre ce que l'import ferait, sans rien écrire."));

using Lines = std::vector<DirectoryImport::Report::Line>;

// The lines are taken by value so that sorting does not reorder the report, and an empty list
// prints not even its title. The stable sort keeps the report's order among lines that share a
// number.
void printLines(QTextStream& out, const QString& title, Lines lines) {
    if (lines.empty()) return;
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.line < b.line; });
    out << title << Qt::endl;
    for (const auto& l : lines)
        out << QStringLiteral("  ligne %1 : %2").arg(l.line).arg(l.reason) << Qt::endl;
}

} // namespace

// `ovilia-cli --user NAME import FILE [--dry-run]`: a delimited text file with a header line
// brought into the directory as the import window does it, every line of the file imported;
// prints the correspondences chosen, the counts, and each line not taken whole with its reason.
CliCommand importCommand() {
    CliCommand c;
    c.name = QStringLiteral("import");
    c.syntax = QStringLiteral("FICHIER");
    c.description = QStringLiteral("Importe dans le répertoire les personnes d'un fichier texte ou csv.");
    c.needsUser = true;
    c.right = Right::ManageMembers;
    c.addOptions = [](QCommandLineParser& parser) { parser.addOption(kDryRun); };
    c.check = [](const CliRun& cli) -> QString {
        if (cli.arguments.size() != 1) return QStringLiteral("un fichier à importer, et un seul");
        return {};
    };
    c.run = [](CliRun& cli) {
        AppContext& ctx = cli.ctx;
        const QString path = cli.absolutePath(cli.arguments.first());
        const bool trial = cli.parser.isSet(kDryRun);
        if (const QString refusal = DirectoryImport::refusal(ctx); !refusal.isEmpty())
            return cli.usage(QStringLiteral("import : ") + refusal); // refused as every command is: status 2
        DirectoryImport::Table table;
        QString error;
        // A missing path stops at isFile before readFile runs, leaving error empty, so "fichier
        // introuvable" is shown; an error from readFile is shown as it is. Both give status 1.
        if (!QFileInfo(path).isFile() || !DirectoryImport::readFile(path, table, &error))
            return cli.failure(QDir::toNativeSeparators(path) + QStringLiteral(" : ") +
                               (error.isEmpty() ? QStringLiteral("fichier introuvable") : error));
        if (table.headers.isEmpty())
            return cli.failure(QDir::toNativeSeparators(path) +
                               QStringLiteral(" : la première ligne ne nomme aucune colonne"));
        const DirectoryImport::Mapping mapping = DirectoryImport::matchColumns(table.headers);
        cli.out << QStringLiteral("Fichier : %1 (%2, %3 lignes de personnes)")
                       .arg(QDir::toNativeSeparators(path), table.encoding)
                       .arg(table.lines.size())
                << Qt::endl;
        cli.out << QStringLiteral("Correspondances :") << Qt::endl;
        for (int f = 1; f <= DirectoryImport::FieldCount; ++f) {
            // Mapping is indexed from 1 to FieldCount. A 0 means no column matched and prints "-";
            // any other value is a 1-based column, so column 2 shows headers[1].
            const int column = mapping[f];
            cli.out << QStringLiteral("  %1 : %2")
                           .arg(DirectoryImport::fieldName(ctx, f),
                                column ? QStringLiteral("« %1 » (colonne %2)")
                                             .arg(table.headers[column - 1])
                                             .arg(column)
                                       : QStringLiteral("-"))
                    << Qt::endl;
        }
        const auto rows = DirectoryImport::buildRows(table, mapping);
        DirectoryImport::Report report;
        // A StoreError raised while importing becomes a status-1 failure instead of escaping the
        // command.
        try {
            report = DirectoryImport::importRows(ctx, rows, {}, trial);
        } catch (const StoreError& e) {
            return cli.failure(QStringLiteral("import : ") + e.message());
        }
        // On a dry run the notice and a newline are printed; otherwise both parts are empty and
        // nothing shows.
        cli.out << (trial ? QStringLiteral("Essai, rien n'est écrit.") : QString()) << (trial ? "\n" : "");
        cli.out << QStringLiteral("Importés : %1").arg(report.imported) << Qt::endl;
        cli.out << QStringLiteral("Doublons : %1").arg(report.duplicates.size()) << Qt::endl;
        cli.out << QStringLiteral("Refusés : %1").arg(report.refused.size()) << Qt::endl;
        printLines(cli.out, QStringLiteral("Lignes refusées :"), report.refused);
        printLines(cli.out, QStringLiteral("Doublons :"), report.duplicates);
        printLines(cli.out, QStringLiteral("Importées en partie :"), report.partial);
        // Refused, duplicate or partial lines do not change the status: it is 0 once importRows
        // returns.
        return 0;
    };
    return c;
}
