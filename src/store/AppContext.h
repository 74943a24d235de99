#pragma once
#include "common/Dialogs.h"
#include "common/Progress.h"
#include "platform/LockedFile.h"
#include "store/Catalogue.h"
#include "store/Clock.h"
#include "store/ConfigOvl.h"
#include "store/FileTable.h"
#include "store/Rights.h"
#include "store/SettingsRecord.h"
#include "store/UserRecord.h"

#include <QString>
#include <functional>
#include <map>

// The user at work in this copy of the program.
struct LoggedUser {
    int number = 0; // 0: nobody logged in
    QString name;
    QString rights = QStringLiteral("NNNNNNNNNN");
    int restrictedGroup = 0;
    int associatedMember = 0;

    bool loggedIn() const { return number > 0; }
    bool has(Right right) const { return rights.mid(static_cast<int>(right) - 1, 1) == QLatin1String("O"); }

    // The one writer of who is at work: the login, and the user manager when the logged-in user
    // changes his own record. `Acces` is fitted to ten characters ("N" for missing ones).
    void become(int userNumber, const UserRecord& record);
    // While the login window is up: the user keeps his number, not his rights.
    void suspendRights() { rights = QStringLiteral("NNNNNNNNNN"); }
    // Nobody at work: no rights, no restriction, the given name (the computer's user).
    void leave(const QString& anonymousName = {});
};

// The program-wide values, created once by main (or by a test) and passed by reference.
// There are no globals: several contexts can live side by side on separate folders.
class AppContext {
public:
    AppContext(Dialogs& dialogs, Progress& progress, const Clock& clock, const QString& programFolder,
               const QString& systemRoot);

    Dialogs& dialogs;
    Progress& progress;
    const Clock& clock;

    const QString programTitle = QStringLiteral("OVILIA");
    QString versionText() const;

    // "$OVILIA_ROOT/" or the home directory: the system drive of the stored formats.
    QString systemRoot;
    // Where "OVILIA9.INI" and the list of locations live (the folder found whatever its case).
    QString computerFolder() const;
    QString settingsFilePath() const { return computerFolder() + QStringLiteral("OVILIA9.INI"); }

    // The folder under which "Velmar_Data/Ovilia.OVL/" lives; always ends with '/'.
    QString dataParent;
    // Found whatever the case of its two folders (a folder copied from Windows).
    QString dataFolder() const;
    // A file of the data folder by its name on disk, each part looked up without case on folders
    // made on Windows; "\\" in a stored name is read as a separator.
    QString dataPath(const QString& name) const;
    QString configPath() const { return dataPath(QStringLiteral("Config.OVL")); }

    // Where windows propose to write the user's files (exports, PDF, backups).
    QString outputFolder;

    QString todayText; // "dd/mm/yyyy", taken once at start-up
    QString optionsText = QStringLiteral("OCO0018OO ");
    QString openEditorFlags = QStringLiteral("NNNNNNNNNN");
    int listRowHeight = 300; // twips

    // The letter the member picker last closed on, for the whole run (code 0 before the first).
    QChar memberPickerLetter;

    // Event numbers change when the event file is compacted. Windows that keep event numbers
    // (lists, the member editor) count themselves here while open (`Events::NumberHold`); a
    // compaction that could not run safely is remembered for the rest of the run and tried again
    // at the next close of the event manager.
    int eventNumberHolders = 0;
    bool eventCompactionPending = false;
    // The same for the group planning files, compacted when the group overview closes.
    bool planningCompactionPending = false;

    bool editInProgress() const { return openEditorFlags.contains(QLatin1Char('O')); }
    void setEditorFlag(int n, bool on);
    bool editorFlag(int n) const { return openEditorFlags.mid(n - 1, 1) == QLatin1String("O"); }

    SettingsRecord settings;
    ConfigOvl config;
    LoggedUser user;

    // The access marker of the logged-in user (file slot 50): closing that slot releases it.
    // Declared before the file table, which may close its slots as it goes.
    LockedFile marker;
    Catalogue catalogue;
    FileTable files;

    // The structure kind 1 to 9 of the settings record.
    int structureKind() { return settings.structureKind(); }

    // Shortcuts to the catalogue.
    QString TexteCatalogue(int n, const QString& p1 = {}, const QString& p2 = {}, const QString& p3 = {}) {
        return catalogue.TexteCatalogue(n, p1, p2, p3);
    }
    void AfficherMessage(int n) { catalogue.AfficherMessage(n); }

    // Work that other subsystems add to shared sequences (the data initialisation, the end of a
    // connection), keyed by the step they belong to.
    std::multimap<int, std::function<void(AppContext&)>> hooks;
    void runHooks(int key);
};

// Keys of `AppContext::hooks`.
namespace Hook {
enum : int {
    // Data initialisation steps that later subsystems fill.
    UpgradeFiles = 104,     // older church, member, group, planning and contact files
    CheckMemberFiles = 107, // member codes and index against the member file
    NormaliseGroups = 109,  // the groups' type codes
    UpgradeEvents = 110,    // the old event file
    MovePhotos = 112,       // photos of the folder's root into "Photos"
    // The start and end of a user's session (login, change of user, end of the program).
    // Both run only while a user is logged in (ctx.user is that user).
    AfterLogin = 200,   // unpack the user's notes
    BeforeLogout = 201, // pack the user's notes
    // Around a personal backup or restore of the logged-in user (notes packed into one file).
    PackUserFiles = 202,
    UnpackUserFiles = 203,
    // A personal restore brought back the user's personal directory: its codes and index rebuilt.
    PersonalFilesRestored = 204,
};
}
