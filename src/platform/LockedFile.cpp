#include "platform/LockedFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

#ifdef F_OFD_SETLK
constexpr int kSetLock = F_OFD_SETLK;
constexpr int kWaitLock = F_OFD_SETLKW;
constexpr int kGetLock = F_OFD_GETLK;
#else
constexpr int kSetLock = F_SETLK;
constexpr int kWaitLock = F_SETLKW;
constexpr int kGetLock = F_GETLK;
#endif

struct flock wholeFile(short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0; // to the end, however long the file grows
    fl.l_pid = 0; // required by open-file-description locks
    return fl;
}

bool lockExclusive(int fd) {
    struct flock fl = wholeFile(F_WRLCK);
    return ::fcntl(fd, kSetLock, &fl) == 0;
}

// The descriptor still names the file at that path (nobody deleted or replaced it meanwhile).
bool samePath(int fd, const QByteArray& path) {
    struct stat a {
    }, b{};
    if (::fstat(fd, &a) != 0 || ::stat(path.constData(), &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

LockedFile::~LockedFile() {
    release();
}

bool LockedFile::take(const QString& path) {
    release();
    const QByteArray native = QFile::encodeName(path);
    // A stale file may be deleted by another copy between our open and our lock: try again then.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) return false;
        bool locked = lockExclusive(fd);
        // Held: by a copy at work, or for an instant by a copy deleting the file as stale (it
        // locks it to be sure nobody holds it). That one lets go at once and the file is gone.
        for (int wait = 0; !locked && wait < 50 && samePath(fd, native); ++wait) {
            ::usleep(1000);
            locked = lockExclusive(fd);
        }
        const bool ours = samePath(fd, native);
        if (locked && ours) {
            m_fd = fd;
            m_path = path;
            return true;
        }
        ::close(fd);
        if (!locked && ours) return false; // still held, still there: a copy at work
    }
    return false;
}

void LockedFile::release() {
    if (m_fd < 0) return;
    // Deleted while still locked, so nobody can mistake it for a marker of theirs.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

LockedFile::State LockedFile::probe(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? State::Missing : State::Held;
    struct flock fl = wholeFile(F_WRLCK);
    const bool ok = ::fcntl(fd, kGetLock, &fl) == 0;
    ::close(fd);
    if (!ok) return State::Held; // cannot tell: never call a file stale on a doubt
    return fl.l_type == F_UNLCK ? State::Stale : State::Held;
}

bool LockedFile::removeIfStale(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    bool removed = false;
    // Deleted only while we hold its lock, and only if the path still names this very file.
    if (lockExclusive(fd) && samePath(fd, native)) removed = ::unlink(native.constData()) == 0;
    ::close(fd);
    return removed;
}

WaitedLock::WaitedLock(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return;
    struct flock fl = wholeFile(F_WRLCK);
    int locked;
    do {
        locked = ::fcntl(fd, kWaitLock, &fl);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

WaitedLock::~WaitedLock() {
    if (m_fd >= 0) ::close(m_fd);
}
