#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class LockedFile;

// Files of a data folder replaced together or not at all. The new files are first written into
// a staging folder inside the data folder (same file system, so every move is one rename). The
// replace moves the files it replaces or deletes aside into that folder, then the new ones into
// place; a failure undoes what was done. A journal written before the first move lets the next
// start undo a replace cut short by a crash; the staging folder is locked while in use, so no
// other copy undoes a replace at work.
class StagedReplace {
public:
    explicit StagedReplace(const QString& dataFolder);
    ~StagedReplace();
    StagedReplace(const StagedReplace&) = delete;
    StagedReplace& operator=(const StagedReplace&) = delete;

    // Creates and locks the staging folder.
    bool begin(QString* error = nullptr);

    // Where the new file for `relative` (a path inside the data folder, "/" between parts) is to
    // be written; its folders are made. The file then replaces the one of that name, whatever its
    // case on disk.
    QString stage(const QString& relative);
    // A file of the data folder to delete with the replace (nothing when it does not exist).
    void remove(const QString& relative);

    // Moves everything into place. False with the reason, every file then back as it was.
    bool commit(QString* error = nullptr);

    // After a commit: the files placed, and the files deleted without a replacement, as named in
    // the data folder.
    const QStringList& placed() const { return m_placedNames; }
    const QStringList& deleted() const { return m_deletedNames; }

    // Undoes any replace a crash cut short, and clears staging folders nobody uses.
    static void repairInterrupted(const QString& dataFolder);

private:
    QString m_data;
    QString m_staging;
    std::unique_ptr<LockedFile> m_lock;
    QStringList m_new;     // relative names as staged
    QStringList m_removed; // relative names as on disk
    QStringList m_placedNames;
    QStringList m_deletedNames;
};
