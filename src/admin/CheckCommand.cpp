#include "admin/Assembly.h"
#include "admin/CliCommand.h"
#include "directory/MemberLinks.h"
#include "store/AppContext.h"
#include "store/LayoutRegistry.h"

#include <QDir>
#include <QFileInfo>

// `ovilia-cli check`: the record count of every record file and a partial last record if any,
// then the companion files (member codes and index, memberships, contact codes and index) against
// their counts, then the links between persons (both ends of each household link, no link, event
// or membership naming a freed record). Status 0 when everything agrees, 1 otherwise. Writes
// nothing.
CliCommand checkCommand() {
    CliCommand c;
    c.name = QStringLiteral("check");
    c.description = QStringLiteral("Compte les fiches, vérifie les fichiers compagnons et les liens entre personnes ; n'écrit rien.");
    c.folder = CliCommand::Folder::ReadOnly;
    c.run = [](CliRun& cli) {
        LayoutRegistry registry;
        Assembly::registerAllLayouts(registry);
        const QDir dir(cli.ctx.dataFolder());
        bool consistent = true;

        // Whole records of a file, -1 when it is missing.
        auto recordsOf = [&](const QString& name, int length) -> qint64 {
            const QFileInfo info(cli.ctx.dataPath(name));
            return info.isFile() ? info.size() / length : -1;
        };

        // Every record file the layouts know: its count, and a partial last record if any.
        const QStringList names =
            dir.entryList({QStringLiteral("*.OVL"), QStringLiteral("*.ovl")}, QDir::Files, QDir::Name);
        for (const QString& name : names) {
            if (name.compare(QLatin1String("Config.OVL"), Qt::CaseInsensitive) == 0) continue;
            const QFileInfo info(dir.filePath(name));
            const RecordLayout* layout = registry.find(name);
            int length = layout ? layout->length() : 0;
            if (!layout && name.startsWith(QLatin1String("Appartenance "), Qt::CaseInsensitive)) length = 1;
            if (length == 0) continue;
            const qint64 count = info.size() / length;
            const qint64 rest = info.size() % length;
            cli.out << name << '\t' << count;
            if (rest) cli.out << "\tfiche incomplète de " << rest << " octets";
            cli.out << Qt::endl;
        }

        // Companion files against their counts.
        const qint64 members = std::max<qint64>(0, recordsOf(QStringLiteral("Membre_5.OVL"), 673));
        auto expect = [&](const QString& name, qint64 size, qint64 wanted, const char* what) {
            if (size < 0) {
                if (wanted == 0) return;
                cli.out << name << "\tmanquant (" << what << ' ' << wanted << ')' << Qt::endl;
                consistent = false;
            } else if (size != wanted) {
                cli.out << name << "\tincohérent : " << size << " au lieu de " << wanted << " (" << what
                        << ')' << Qt::endl;
                consistent = false;
            }
        };
        expect(QStringLiteral("Codes Membres.OVL"), recordsOf(QStringLiteral("Codes Membres.OVL"), 10),
               members, "membres");
        expect(QStringLiteral("Index Membres.OVL"), recordsOf(QStringLiteral("Index Membres.OVL"), 2),
               members, "membres");
        for (const QString& name :
             dir.entryList({QStringLiteral("Appartenance *.OVL")}, QDir::Files, QDir::Name)) {
            const qint64 size = QFileInfo(dir.filePath(name)).size();
            if (size < members) {
                cli.out << name << "\tincohérent : " << size << " au lieu d'au moins " << members
                        << " (membres)" << Qt::endl;
                consistent = false;
            }
        }
        for (const QString& name :
             dir.entryList({QStringLiteral("Repertoire perso 5 *.OVL")}, QDir::Files, QDir::Name)) {
            const QString nnn = name.mid(QStringLiteral("Repertoire perso 5 ").size(), name.size() - 23);
            const qint64 contacts = QFileInfo(dir.filePath(name)).size() / 454;
            const QString codes = QStringLiteral("Repertoire perso codes ") + nnn + QStringLiteral(".OVL");
            const QString index = QStringLiteral("Repertoire perso index ") + nnn + QStringLiteral(".OVL");
            expect(codes, recordsOf(codes, 10), contacts, "contacts");
            expect(index, recordsOf(index, 2), contacts, "contacts");
        }
        for (const QString& line : MemberLinks::check(cli.ctx)) {
            cli.out << QStringLiteral("Lien incohérent : ") << line << Qt::endl;
            consistent = false;
        }
        cli.out << (consistent ? "cohérent" : "incohérent") << Qt::endl;
        return consistent ? 0 : 1;
    };
    return c;
}
