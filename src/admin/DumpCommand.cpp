/*
 * Builds the `dump` command. The file name is looked up in the layout registry that Assembly
 * fills, and the whole file is read into memory. forEachRecord then cuts the bytes into records of
 * the layout's length, and RecordLayout::fieldText turns each field into text.
 */
#include "admin/Assembly.h"
#include "admin/CliCommand.h"
#include "store/AppContext.h"
#include "store/LayoutRegistry.h"

#include <QFile>

// `ovilia-cli dump NAME`: a record file as TAB-separated text, one line per record after a line
// of field names. Passwords are masked by the codec.
CliCommand dumpCommand() {
    CliCommand c;
    c.name = QStringLiteral("dump");
    c.syntax = QStringLiteral("FICHIER");
    c.description = QStringLiteral("Affiche un fichier de fiches en texte séparé par des tabulations.");
    c.folder = CliCommand::Folder::ReadOnly;
    c.check = [](const CliRun& cli) {
        if (cli.arguments.isEmpty()) return QStringLiteral("nom de fichier manquant");
        if (cli.arguments.size() > 1) return QStringLiteral("un seul nom de fichier");
        return QString();
    };
    c.run = [](CliRun& cli) {
        const QString name = cli.arguments.first();
        LayoutRegistry registry;
        Assembly::registerAllLayouts(registry);
        const RecordLayout* layout = registry.find(name);
        // The layout is found from the name alone, so a name with no layout is refused with status
        // 2 before the file is opened.
        if (!layout) return cli.usage(QStringLiteral("fichier inconnu : ") + name);
        QFile f(cli.ctx.dataPath(name));
        if (!f.exists()) return cli.usage(QStringLiteral("fichier introuvable : ") + name);
        if (!f.open(QIODevice::ReadOnly)) return cli.usage(QStringLiteral("fichier illisible : ") + name);
        const QByteArray all = f.readAll();

        // The first column holds the record number. Reserved fields are skipped both here and in
        // every row, so each cell stays under its name.
        QStringList header{QStringLiteral("#")};
        for (const FieldDef& field : layout->fields()) {
            if (field.type != FieldType::Reserved) header << field.name;
        }
        cli.out << header.join(QLatin1Char('\t')) << '\n';
        forEachRecord(all, layout->length(), [&](qint64 number, const QByteArray& rec) {
            QStringList cells{QString::number(number)};
            for (const FieldDef& field : layout->fields()) {
                if (field.type != FieldType::Reserved) cells << RecordLayout::fieldText(rec, field);
            }
            cli.out << cells.join(QLatin1Char('\t')) << '\n';
        });
        // Lines end with '\n', which does not flush, so the stream is flushed once at the end.
        cli.out.flush();
        return 0;
    };
    return c;
}
