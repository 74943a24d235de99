#include "frame/Startup.h"

#include "common/FileOps.h"
#include "common/StoreError.h"
#include "frame/ChurchDetails.h"
#include "frame/Session.h"
#include "frame/StagedReplace.h"
#include "platform/Paths.h"
#include "platform/Programs.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/ChurchRecord.h"
#include "store/CoreRecords.h"
#include "store/FormatUpgrades.h"

#include <QDir>
#include <QFileInfo>

Startup::Startup(AppContext& ctx) : m_ctx(ctx) {}

bool Startup::computerSetup(int screenWidthTwips, int screenHeightTwips) {
    Programs::startIfPresent(m_ctx.catalogue.programFolder(), QStringLiteral("Pelivo"),
                             {QStringLiteral("LN")});
    QDir().mkpath(m_ctx.computerFolder());
    m_ctx.outputFolder = Paths::documentsFolder() + QStringLiteral("Gestion/Ovilia/");
    QDir().mkpath(m_ctx.outputFolder);

    m_ctx.openEditorFlags = QStringLiteral("NNNNNNNNNN");
    m_ctx.todayText = Basic::dateText(m_ctx.clock.now().date());

    m_settingsFile = SettingsFile{};
    m_settingsFile.dataParent = m_ctx.systemRoot;
    m_settingsFile.optionsText = QStringLiteral("OCO0018OO ");
    m_settingsFile.versionText = m_ctx.versionText();
    const bool found = m_settingsFile.read(m_ctx.settingsFilePath(), screenWidthTwips, screenHeightTwips);
    if (!found) m_settingsFile.window.state = 2;
    m_ctx.dataParent = Paths::withSlash(m_settingsFile.dataParent);
    m_ctx.optionsText = m_settingsFile.optionsText;
    return found;
}

QString Startup::folderLabel() const {
    return QStringLiteral("Emplacement du dossier : ") + m_ctx.dataParent + QStringLiteral("Velmar_Data/");
}

bool Startup::openDataFolder() {
    m_ctx.dataParent = Paths::withSlash(m_ctx.dataParent);
    QDir::setCurrent(m_ctx.dataParent); // errors ignored
    return makeDataFolders(m_ctx.dataParent);
}

bool Startup::makeDataFolders(const QString& dataParent) {
    // Folders made on Windows may differ by case: the folder of another case is the one.
    for (const char* relative : {"Velmar_Data", "Velmar_Data/Ovilia.OVL", "Velmar_Data/Ovilia.OVL/Notes",
                                 "Velmar_Data/Ovilia.OVL/Photos"}) {
        const QString folder = Paths::resolvePath(Paths::withSlash(dataParent), QString::fromLatin1(relative));
        if (QFileInfo(folder).isDir()) continue;
        if (!QDir().mkpath(folder)) return false;
    }
    return true;
}

void Startup::initialiseSettingsRecord() {
    FileTable& files = m_ctx.files;
    files.OuvrirFichier(Slot::Settings);
    const qint64 length = QFileInfo(files.path(Slot::Settings)).size();
    SettingsRecord& s = m_ctx.settings;
    if (length > 0) {
        // A short file still gives its first bytes; the rest reads as zeros.
        QFile f(files.path(Slot::Settings));
        files.close(Slot::Settings);
        if (f.open(QIODevice::ReadOnly)) s = decodeRecord<SettingsRecord>(f.read(SettingsRecord::Length));
        if (length < 60) FormatUpgrades::completeOldSettings(m_ctx);
        if (s.TypeStructure == QLatin1String("A")) s.TypeStructure = QStringLiteral("2");
        s.structureKind(); // any other value outside "1".."9" becomes "1"
        if (s.SeparateurAdresseMail.isEmpty() || s.SeparateurAdresseMail.at(0) == QChar(0)) {
            s.SeparateurAdresseMail = QStringLiteral(";");
        }
        s.NationalitePays.replace(QChar(0), QLatin1Char(' '));
        if (s.NationalitePays.trimmed().isEmpty()) s.NationalitePays = m_ctx.TexteCatalogue(90);
    } else {
        s = SettingsRecord{};
        s.NomDuMaitre = QStringLiteral("MAÎTRE");
        s.TypeStructure = QStringLiteral("1");
        s.DernierUtilisateur = s.NomDuMaitre;
        s.DebutDerniereConnexion = Basic::toStoredDateTime(m_ctx.clock.now());
        s.SeparateurAdresseMail = QStringLiteral(";");
        s.NationalitePays = m_ctx.TexteCatalogue(90);
    }
    files.OuvrirFichier(Slot::Settings);
    files.write(Slot::Settings, 1, s);
    files.close(Slot::Settings);
}

void Startup::initialiseData() {
    FileTable& files = m_ctx.files;

    // A restore cut short by a crash is undone before anything reads the folder.
    StagedReplace::repairInterrupted(m_ctx.dataFolder());

    // 1. Config.OVL: defaults, then the file as it is, rewritten at once.
    m_ctx.config = ConfigOvl{};
    if (m_ctx.config.read(m_ctx.configPath())) m_ctx.config.write(m_ctx.configPath());

    // 2. The settings record.
    initialiseSettingsRecord();

    // 3. Users.
    FormatUpgrades::upgradeUserFiles(m_ctx);
    CoreRecords::createDefaultUsers(m_ctx);

    // 4. Older church, member, group, planning and contact files.
    FormatUpgrades::upgradeDataFiles(m_ctx);
    m_ctx.runHooks(Hook::UpgradeFiles);

    // 5. The church records and the main caption.
    CoreRecords::createDefaultChurches(m_ctx);
    m_caption = ChurchDetails::mainCaption(m_ctx);

    // 6. The member count.
    files.OuvrirFichier(Slot::Members);
    files.close(Slot::Members);

    // 7. Member codes and index against the member file.
    m_ctx.runHooks(Hook::CheckMemberFiles);

    // 8. Group types of the structure kind.
    CoreRecords::createDefaultGroupTypes(m_ctx);

    // 9. Groups' type codes.
    m_ctx.runHooks(Hook::NormaliseGroups);

    // 10. Events (older file first) and member categories.
    m_ctx.runHooks(Hook::UpgradeEvents);
    files.OuvrirFichier(Slot::Events);
    files.close(Slot::Events);
    files.OuvrirFichier(Slot::MemberCategories);
    files.close(Slot::MemberCategories);

    // 11. The member categories menu.
    m_categories = CoreRecords::categoriesInUse(m_ctx);

    // 12. Photos left in the folder's root.
    m_ctx.runHooks(Hook::MovePhotos);
}

bool Startup::endProgram(const WindowPlacement& window, QString* error) {
    // The session's end: the user's own end work, then the end of the connection, recorded while
    // this copy's marker still counts it among the users at work.
    if (m_ctx.user.loggedIn()) m_ctx.runHooks(Hook::BeforeLogout);
    if (m_session) {
        try {
            m_session->recordEndOfConnection();
        } catch (const StoreError&) {
            // the folder went away: nothing to record in it
        }
    }
    m_ctx.files.FermerTousLesFichiers(); // lets the marker go
    bool ok = m_ctx.config.write(m_ctx.configPath(), error);
    m_settingsFile.dataParent = m_ctx.dataParent;
    m_settingsFile.optionsText = Basic::fitted(m_ctx.optionsText, 10);
    m_settingsFile.versionText = m_ctx.versionText();
    m_settingsFile.window = window;
    ok = m_settingsFile.write(m_ctx.settingsFilePath(), ok ? error : nullptr) && ok;
    return ok;
}
