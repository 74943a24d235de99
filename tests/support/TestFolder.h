#pragma once
#include "store/AppContext.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedDialogs.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A system root of its own in a temporary folder, with a context on it: scripted dialogs, a
// recorded progress bar, a fixed clock, the built catalogue. OVILIA_ROOT points at it while it lives.
class TestFolder {
public:
    explicit TestFolder(const QDateTime& now = QDateTime(QDate(2026, 12, 13), QTime(9, 30, 0)));
    ~TestFolder();

    QString root() const; // ends with '/'
    AppContext& ctx() { return *m_ctx; }
    ScriptedDialogs& dialogs() { return m_dialogs; }
    FixedClock& clock() { return m_clock; }
    RecordingProgress& progress() { return m_progress; }

    // Runs the start of the program without windows: computer set-up, data folder, initialisation.
    void initialise();

    // A file of the data folder.
    QString dataFile(const QString& name) const;
    QByteArray readData(const QString& name) const;
    void writeData(const QString& name, const QByteArray& bytes) const;

    // A catalogue folder of the test's own, with these two files' contents (null: file missing).
    static void writeCatalogue(const QString& folder, const QByteArray& messagesOvl,
                               const QByteArray& messagesOv2);

private:
    QTemporaryDir m_dir;
    QByteArray m_previousRoot;
    ScriptedDialogs m_dialogs;
    RecordingProgress m_progress;
    FixedClock m_clock;
    std::unique_ptr<AppContext> m_ctx;
};

// Bytes shown as hex, for comparisons that fail readably.
QString hexDump(const QByteArray& bytes);

// A user added to the data folder of a root made by `ovilia-cli` (its settings file names the
// folder), as the user manager saves him; returns his number.
int addUserAt(const QString& root, const QString& name, const QString& password, const QString& rights);

// A whole file's bytes (empty when it cannot be read), and a file written whole, its folder made.
QByteArray bytesOf(const QString& path);
bool writeBytes(const QString& path, const QByteArray& bytes);
