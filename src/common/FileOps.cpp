#include "common/FileOps.h"

#include "common/Dialogs.h"
#include "common/Progress.h"
#include "common/StoreError.h"
#include "common/WritePoints.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kWaitMs = 2000;

void breathe() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    QThread::msleep(10);
}

} // namespace

namespace FileOps {

bool FichierExiste(const QString& path) {
    return QFileInfo(path).isFile();
}

bool DossierExiste(const QString& path) {
    return QFileInfo(path).isDir();
}

bool FichierAbsentOuVide(const QString& path) {
    const QFileInfo info(path);
    return !info.exists() || info.size() == 0;
}

bool SupprimerFichier(const QString& path) {
    if (!QFileInfo::exists(path)) return true;
    WritePoints::reached();
    QFile::remove(path);
    QElapsedTimer timer;
    timer.start();
    while (QFileInfo::exists(path) && timer.elapsed() <= kWaitMs) {
        QFile::remove(path);
        breathe();
    }
    return !QFileInfo::exists(path);
}

bool replaceFile(const QString& replacement, const QString& destination) {
    WritePoints::reached();
    return std::rename(QFile::encodeName(replacement).constData(),
                       QFile::encodeName(destination).constData()) == 0;
}

QString temporaryPath(const QString& path) {
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".$$$"));
}

QString writeError(const QString& path, const QString& reason) {
    return QStringLiteral("Le fichier « %1 » ne peut pas être écrit : %2")
        .arg(QFileInfo(path).fileName(), reason);
}

namespace {

#ifdef F_OFD_SETLKW
constexpr int kWaitLock = F_OFD_SETLKW;
#else
constexpr int kWaitLock = F_SETLKW;
#endif

// The temporary file of a replace, opened and locked: two copies of the program replacing the
// same file share its temporary name, so the second waits until the first has renamed it away,
// and neither deletes or writes the other's. A left-over of an interrupted run (nobody holds
// it) is taken over and emptied. -1 when it cannot be opened.
int openTemporary(const QString& temp) {
    const QByteArray native = QFile::encodeName(temp);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return -1;
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        int locked;
        do {
            locked = ::fcntl(fd, kWaitLock, &fl);
        } while (locked != 0 && errno == EINTR);
        struct stat held {
        }, named{};
        // Still the file of that name: not renamed away by the writer we waited for.
        if (locked == 0 && ::fstat(fd, &held) == 0 && ::stat(native.constData(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino && ::ftruncate(fd, 0) == 0)
            return fd;
        const int err = errno;
        ::close(fd);
        if (locked != 0) {
            errno = err;
            return -1;
        }
    }
    errno = EBUSY;
    return -1;
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return ::fsync(fd) == 0;
}

} // namespace

bool replaceWholeFile(const QString& path, const QByteArray& bytes, QString* error,
                      QFileDevice::Permissions permissions) {
    const QString temp = temporaryPath(path);
    const QByteArray nativeTemp = QFile::encodeName(temp);
    WritePoints::reached();
    const int fd = openTemporary(temp);
    auto fail = [&](int err) {
        if (fd >= 0) {
            ::unlink(nativeTemp.constData()); // ours while we hold it
            ::close(fd);
        }
        if (error) *error = writeError(path, QString::fromLocal8Bit(std::strerror(err)));
        return false;
    };
    if (fd < 0) return fail(errno);
    // The file's permissions before its bytes: a private file is never readable by others, not
    // even for a moment; a new file gets what the user's mask allows.
    bool permitted;
    if (permissions)
        permitted = QFile::setPermissions(temp, permissions);
    else if (QFileInfo::exists(path))
        permitted = QFile::setPermissions(temp, QFile::permissions(path));
    else
        permitted = ::fchmod(fd, 0666 & ~currentUmask()) == 0;
    if (!permitted || !writeAll(fd, bytes)) return fail(errno ? errno : EIO);
    if (!RenommerFichier(temp, path)) return fail(errno);
    ::close(fd); // after the rename: a copy waiting for the name finds it gone and starts afresh
    return true;
}

void replaceWholeFileOrThrow(const QString& path, const QByteArray& bytes) {
    QString why;
    if (!replaceWholeFile(path, bytes, &why)) throw StoreError(why);
}

bool writeTemporary(const QString& folder, const QByteArray& bytes, QString* tempPath, QString* error) {
    WritePoints::reached();
    QTemporaryFile out(QDir(folder).filePath(QStringLiteral(".new-XXXXXX.part")));
    out.setAutoRemove(false);
    if (!out.open() || out.write(bytes) != bytes.size() || !out.flush() || ::fsync(out.handle()) != 0) {
        if (error) *error = out.errorString();
        out.close();
        out.remove();
        return false;
    }
    out.close();
    *tempPath = out.fileName();
    return true;
}

NewFile publishNew(const QString& source, const QString& destination, QString* error) {
    WritePoints::reached();
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(destination);
    // A hard link fails when the name exists, whoever made it; the source then goes.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return NewFile::Written;
    }
    int err = errno;
    if (err != EEXIST) {
        // File systems without hard links (some network shares): a rename that refuses to replace.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return NewFile::Written;
        err = errno;
        if (err == EINVAL || err == ENOSYS || err == ENOTSUP) {
            // Last resort: look, then rename; only another program's file made in between is at risk.
            if (QFileInfo::exists(destination)) return NewFile::NameTaken;
            if (std::rename(from.constData(), to.constData()) == 0) return NewFile::Written;
            err = errno;
        }
    }
    if (err == EEXIST) return NewFile::NameTaken;
    if (error) *error = QString::fromLocal8Bit(std::strerror(err));
    return NewFile::Failed;
}

bool RenommerFichier(const QString& source, const QString& destination) {
    if (source == destination) return QFileInfo::exists(source);
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (replaceFile(source, destination)) return true;
        if (!QFileInfo::exists(source) || timer.elapsed() > kWaitMs) return false;
        breathe();
    }
}

int CopierFichier(const QString& source, const QString& destination, Progress& progress, Dialogs& dialogs) {
    if (QFileInfo(source).absoluteFilePath() == QFileInfo(destination).absoluteFilePath()) return 0;
    BusyScope busy(progress);

    auto fail = [&](int err, const QString& description) {
        progress.reset();
        dialogs.message(Dialogs::Icon::Warning, QString(),
                        QStringLiteral("La copie du fichier ") + source.toUpper() +
                            QStringLiteral(" vers le fichier ") + destination.toUpper() +
                            QStringLiteral(" s'est anormalement déroulée : ") + description);
        return err;
    };

    QFile in(source);
    if (!in.exists()) return fail(ENOENT, QString::fromLocal8Bit(std::strerror(ENOENT)));
    if (!in.open(QIODevice::ReadOnly)) return fail(EACCES, in.errorString());

    // The copy goes to a temporary file beside the destination, which then replaces it.
    const QString temp = destination + QStringLiteral(".copie.$$$");
    WritePoints::reached();
    QFile out(temp);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const int err = errno ? errno : EIO;
        return fail(err, out.errorString());
    }
    const qint64 length = in.size();
    qint64 remaining = length;
    char block[1024];
    while (remaining > 0) {
        const qint64 want = std::min<qint64>(sizeof block, remaining);
        const qint64 got = in.read(block, want);
        if (got <= 0 || out.write(block, got) != got) {
            const int err = errno ? errno : EIO;
            const QString why = got <= 0 ? in.errorString() : out.errorString();
            out.close();
            QFile::remove(temp);
            return fail(err, why);
        }
        remaining -= got;
        progress.setPercent(100 - static_cast<int>(remaining * 100 / length));
        progress.keepResponsive();
    }
    // On disk before it takes the destination's place, so that a power cut never leaves it empty.
    if (!out.flush() || ::fsync(out.handle()) != 0) {
        out.close();
        QFile::remove(temp);
        return fail(EIO, out.errorString());
    }
    out.close();
    in.close();
    if (!replaceFile(temp, destination)) {
        const int err = errno ? errno : EIO;
        QFile::remove(temp);
        return fail(err, QString::fromLocal8Bit(std::strerror(err)));
    }
    progress.reset();
    return 0;
}

} // namespace FileOps
