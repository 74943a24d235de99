#include "admin/AdminCommands.h"

#include "admin/Assembly.h"
#include "admin/DemoCommand.h"
#include "admin/PrintSampleCommand.h"
#include "admin/WhoCommand.h"
#include "common/StoreError.h"
#include "frame/Startup.h"
#include "platform/Paths.h"
#include "store/AppContext.h"
#include "store/LayoutRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Answers no question: a headless run refuses whatever would need a person.
class HeadlessDialogs : public Dialogs {
public:
    explicit HeadlessDialogs(QTextStream& err) : m_err(err) {}
    void message(Icon, const QString&, const QString& text) override { m_err << text << Qt::endl; }
    Answer question(Icon, const QString&, const QString& text, bool, bool) override {
        m_err << text << Qt::endl;
        return Answer::No;
    }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }

private:
    QTextStream& m_err;
};

} // namespace

int AdminCommands::usage(const QString& message) {
    m_err << "ovilia-cli: " << message << Qt::endl;
    return 2;
}

int AdminCommands::run(const QStringList& argsIn) {
    QStringList args = argsIn;
    QString root = qEnvironmentVariable("OVILIA_ROOT");
    if (root.isEmpty()) root = QDir::homePath();
    if (args.size() >= 2 && args[0] == QLatin1String("--root")) {
        root = args[1];
        args = args.mid(2);
    }
    if (args.isEmpty()) return usage(QStringLiteral("commande manquante (init, check, dump NOM, who, demo, print-sample)"));

    HeadlessDialogs dialogs(m_err);
    SilentProgress progress;
    SystemClock clock;
    AppContext ctx(dialogs, progress, clock, Paths::programFolder(), QDir(root).absolutePath());
    Assembly::installSubsystems(ctx);

    const QString command = args[0];
    try {
        if (command == QLatin1String("init")) return init(ctx);
        if (command == QLatin1String("demo")) return runDemoCommand(ctx, args.mid(1), m_out, m_err);
        if (command == QLatin1String("print-sample")) return PrintSampleCommand(m_out, m_err).run(ctx, args.mid(1));
        if (command == QLatin1String("check") || command == QLatin1String("dump") ||
            command == QLatin1String("who")) {
            // Read-only commands: find the folder through the settings file without writing anything.
            SettingsFile sf;
            sf.dataParent = ctx.systemRoot;
            sf.read(ctx.settingsFilePath(), 1 << 30, 1 << 30);
            ctx.dataParent = Paths::withSlash(sf.dataParent);
            if (!QFileInfo(ctx.dataFolder()).isDir()) {
                return usage(QStringLiteral("dossier de données introuvable : ") + ctx.dataFolder());
            }
            if (command == QLatin1String("check")) return check(ctx);
            if (command == QLatin1String("who")) return whoCommand(ctx, m_out);
            if (args.size() < 2) return usage(QStringLiteral("dump : nom de fichier manquant"));
            return dump(ctx, args[1]);
        }
    } catch (const StoreError& e) {
        m_err << "ovilia-cli: " << e.message() << Qt::endl;
        return 1;
    }
    return usage(QStringLiteral("commande inconnue : ") + command);
}

int AdminCommands::init(AppContext& ctx) {
    Startup startup(ctx);
    startup.computerSetup(1 << 30, 1 << 30);
    if (!startup.openDataFolder()) {
        m_err << "ovilia-cli: " << ctx.TexteCatalogue(92, ctx.dataParent) << Qt::endl;
        return 1;
    }
    startup.initialiseData();
    ctx.files.FermerTousLesFichiers();
    ctx.config.write(ctx.configPath());
    m_out << QDir::toNativeSeparators(ctx.dataFolder()) << Qt::endl;
    return 0;
}

int AdminCommands::check(AppContext& ctx) {
    LayoutRegistry registry;
    Assembly::registerAllLayouts(registry);
    const QDir dir(ctx.dataFolder());
    bool consistent = true;

    // Whole records of a file, -1 when it is missing.
    auto recordsOf = [&](const QString& name, int length) -> qint64 {
        const QFileInfo info(ctx.dataPath(name));
        return info.isFile() ? info.size() / length : -1;
    };

    // Every record file the layouts know: its count, and a partial last record if any.
    const QStringList names = dir.entryList({QStringLiteral("*.OVL"), QStringLiteral("*.ovl")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        if (name.compare(QLatin1String("Config.OVL"), Qt::CaseInsensitive) == 0) continue;
        const QFileInfo info(dir.filePath(name));
        const RecordLayout* layout = registry.find(name);
        int length = layout ? layout->length() : 0;
        if (!layout && name.startsWith(QLatin1String("Appartenance "), Qt::CaseInsensitive)) length = 1;
        if (length == 0) continue;
        const qint64 count = info.size() / length;
        const qint64 rest = info.size() % length;
        m_out << name << '\t' << count;
        if (rest) m_out << "\tfiche incomplète de " << rest << " octets";
        m_out << Qt::endl;
    }

    // Companion files against their counts.
    const qint64 members = std::max<qint64>(0, recordsOf(QStringLiteral("Membre_5.OVL"), 673));
    auto expect = [&](const QString& name, qint64 size, qint64 wanted, const char* what) {
        if (size < 0) {
            if (wanted == 0) return;
            m_out << name << "\tmanquant (" << what << ' ' << wanted << ')' << Qt::endl;
            consistent = false;
        } else if (size != wanted) {
            m_out << name << "\tincohérent : " << size << " au lieu de " << wanted << " (" << what << ')' << Qt::endl;
            consistent = false;
        }
    };
    expect(QStringLiteral("Codes Membres.OVL"), recordsOf(QStringLiteral("Codes Membres.OVL"), 10), members, "membres");
    expect(QStringLiteral("Index Membres.OVL"), recordsOf(QStringLiteral("Index Membres.OVL"), 2), members, "membres");
    for (const QString& name : dir.entryList({QStringLiteral("Appartenance *.OVL")}, QDir::Files, QDir::Name)) {
        const qint64 size = QFileInfo(dir.filePath(name)).size();
        if (size < members) {
            m_out << name << "\tincohérent : " << size << " au lieu d'au moins " << members << " (membres)" << Qt::endl;
            consistent = false;
        }
    }
    for (const QString& name : dir.entryList({QStringLiteral("Repertoire perso 5 *.OVL")}, QDir::Files, QDir::Name)) {
        const QString nnn = name.mid(QStringLiteral("Repertoire perso 5 ").size(), name.size() - 23);
        const qint64 contacts = QFileInfo(dir.filePath(name)).size() / 454;
        const QString codes = QStringLiteral("Repertoire perso codes ") + nnn + QStringLiteral(".OVL");
        const QString index = QStringLiteral("Repertoire perso index ") + nnn + QStringLiteral(".OVL");
        expect(codes, recordsOf(codes, 10), contacts, "contacts");
        expect(index, recordsOf(index, 2), contacts, "contacts");
    }
    m_out << (consistent ? "cohérent" : "incohérent") << Qt::endl;
    return consistent ? 0 : 1;
}

int AdminCommands::dump(AppContext& ctx, const QString& name) {
    LayoutRegistry registry;
    Assembly::registerAllLayouts(registry);
    const RecordLayout* layout = registry.find(name);
    if (!layout) return usage(QStringLiteral("fichier inconnu : ") + name);
    QFile f(ctx.dataPath(name));
    if (!f.exists()) return usage(QStringLiteral("fichier introuvable : ") + name);
    if (!f.open(QIODevice::ReadOnly)) return usage(QStringLiteral("fichier illisible : ") + name);
    const QByteArray all = f.readAll();

    QStringList header{QStringLiteral("#")};
    for (const FieldDef& field : layout->fields()) {
        if (field.type != FieldType::Reserved) header << field.name;
    }
    m_out << header.join(QLatin1Char('\t')) << '\n';
    forEachRecord(all, layout->length(), [&](qint64 number, const QByteArray& rec) {
        QStringList cells{QString::number(number)};
        for (const FieldDef& field : layout->fields()) {
            if (field.type != FieldType::Reserved) cells << RecordLayout::fieldText(rec, field);
        }
        m_out << cells.join(QLatin1Char('\t')) << '\n';
    });
    m_out.flush();
    return 0;
}
