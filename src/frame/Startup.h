#pragma once
#include "frame/SettingsFile.h"

#include <QString>
#include <QStringList>

class Session;

class AppContext;

// The start of the program on a computer and a data folder, and its end.
class Startup {
public:
    explicit Startup(AppContext& ctx);

    // The computer set-up: folders of the computer, flags, today's date, defaults, then the
    // settings file (normalised for a screen of the given size in twips). Returns whether the
    // settings file existed; a new computer gets a maximised main window.
    bool computerSetup(int screenWidthTwips, int screenHeightTwips);

    // Creates, each only when missing, "Velmar_Data", the data folder, "Notes" and "Photos" under
    // the data parent. False when a folder cannot be created: the caller asks catalogue text 92.
    bool openDataFolder();
    // The same folders under any data parent, the context untouched: a candidate folder is
    // worked on until it opens before the program leaves its current one.
    static bool makeDataFolders(const QString& dataParent);
    // "Emplacement du dossier : " + data parent + "Velmar_Data/".
    QString folderLabel() const;

    // The data initialisation of a folder: upgrades, default files, checks and normalisations.
    void initialiseData();
    // Trimmed name of church record 1 + " - " + program title, set by the initialisation.
    const QString& mainCaption() const { return m_caption; }
    // "code - label" of each member category in use, for the categories menu.
    const QStringList& categoryItems() const { return m_categories; }

    // The end of the program after the user agreed: the session's own end work (notes, end of
    // the connection), every slot closed, then "Config.OVL" and the settings file written.
    // Returns false (with the reason) when a file could not be written.
    bool endProgram(const WindowPlacement& window, QString* error = nullptr);

    SettingsFile& settingsFile() { return m_settingsFile; }

    // A login window has run on the folder: the end of the program records the end of the connection.
    // The session of the program's login window, whose end `endProgram` records.
    void setSession(Session* session) { m_session = session; }

private:
    void initialiseSettingsRecord();

    AppContext& m_ctx;
    SettingsFile m_settingsFile;
    QString m_caption;
    QStringList m_categories;
    Session* m_session = nullptr;
};
