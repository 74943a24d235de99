#pragma once
#include <QString>

// A file held under an exclusive OS lock for as long as this object holds it: how running copies
// of the program, on this computer or on others sharing the folder, see each other. The lock
// goes with the process, so a copy that crashes leaves a file nobody holds (a stale file).
//
// Open-file-description locks: they belong to the open file, not to the process, so a probe
// made by this very process sees its own lock as held and never drops it by closing a second
// descriptor (which the classic per-process locks would do).
class LockedFile {
public:
    LockedFile() = default;
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    // Creates the file when missing (empty) and takes its lock. False when another holder has
    // it, or the file cannot be created. Taking a stale file over is allowed.
    bool take(const QString& path);
    // Releases the lock and deletes the file, which is ours while we hold it.
    void release();
    bool held() const { return m_fd >= 0; }
    const QString& path() const { return m_path; }

    enum class State { Missing, Held, Stale };
    // What a file is, without changing anything.
    static State probe(const QString& path);
    // Deletes the file when nobody holds it. True when it was stale and is gone.
    static bool removeIfStale(const QString& path);

private:
    int m_fd = -1;
    QString m_path;
};

// An exclusive lock on an existing file for the life of the object, waiting while another copy of
// the program holds it: how copies sharing a folder take turns for a short update of shared
// files. The file itself is never created, changed or deleted; a missing file locks nothing.
// Not reentrant: a copy never takes the same lock twice.
class WaitedLock {
public:
    explicit WaitedLock(const QString& path);
    ~WaitedLock();
    WaitedLock(const WaitedLock&) = delete;
    WaitedLock& operator=(const WaitedLock&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
