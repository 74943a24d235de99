/*
 * Answers where the program's folders are and how names found on disk become paths. The root and
 * configuration folders follow $OVILIA_ROOT when it is set, else the desktop's own locations.
 * Every folder returned goes through withSlash, so it ends with '/' unless it is empty. resolve
 * and resolvePath find names whatever their case. relativeInside cleans relative paths that came
 * from outside. stamp and syncFileSystem call POSIX directly on the encoded file name.
 */
#include "platform/Paths.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Paths {

bool isAbsoluteFolder(const QString& folder) {
    // Only a leading '/' makes a path absolute. Any character in the Other_Control category (tab,
    // newline and the like) rejects it.
    if (!folder.startsWith(QLatin1Char('/'))) return false;
    return std::none_of(folder.cbegin(), folder.cend(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString withSlash(const QString& folder) {
    // An empty folder stays empty rather than becoming "/", the root.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QLatin1Char('/');
}

QString systemRoot() {
    const QString root = qEnvironmentVariable("OVILIA_ROOT");
    // cleanPath drops "." and ".." parts and a final slash before one is added back:
    // "/tmp/x/../r/" gives "/tmp/r/".
    if (!root.isEmpty()) return withSlash(QDir::cleanPath(root));
    return withSlash(QDir::homePath());
}

QString documentsFolder() {
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Used when Qt knows no documents location.
    if (docs.isEmpty()) docs = QDir::homePath() + QStringLiteral("/Documents");
    return withSlash(docs);
}

QString programFolder(const QString& catalogue) {
    const QString exeDir = QCoreApplication::applicationDirPath();
    // An unknown executable folder gives an empty result, not "/".
    if (exeDir.isEmpty()) return QString();
    if (QFileInfo::exists(exeDir + QLatin1Char('/') + catalogue)) return withSlash(exeDir);
    // For an executable in /usr/bin this is /usr/share/ovilia. When neither folder holds the
    // catalogue, the executable's folder is returned anyway.
    const QString shared = QDir::cleanPath(exeDir + QStringLiteral("/../share/ovilia"));
    if (QFileInfo::exists(shared + QLatin1Char('/') + catalogue)) return withSlash(shared);
    return withSlash(exeDir);
}

QString userConfigFolder() {
    const QString root = qEnvironmentVariable("OVILIA_ROOT");
    if (!root.isEmpty()) return withSlash(QDir::cleanPath(root)) + QStringLiteral(".config/");
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString executableFolder() { return withSlash(QCoreApplication::applicationDirPath()); }

QString resolve(const QString& folder, const QString& name) {
    const QString exact = withSlash(folder) + name;
    // The exact name is tried first, so the folder is listed only when it is missing.
    if (QFileInfo::exists(exact)) return exact;
    QDir dir(folder);
    // Hidden is included so dotted names can match too. When entries differ only by case, the
    // first one listed wins.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return withSlash(folder) + entry;
    }
    // Nothing matched: the exact path is kept, so a caller can create it under the name it asked
    // for.
    return exact;
}

QString relativeInside(const QString& stored) {
    QString path = stored;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1Char('/'))) return {};
    // A drive letter is refused, with or without a slash after it.
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':')) return {}; // "C:", "c:x"
    for (const QChar c : path) {
        // Characters below 0x20 are refused; DEL is not checked here.
        if (c.unicode() < 0x20) return {};
    }
    QStringList kept;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".")) continue;
        // Example: "a\\.\\b//c" gives "a/b/c", while "..\\x" or "a/b:c" gives an empty result.
        if (part == QLatin1String("..") || part.contains(QLatin1Char(':'))) return {};
        kept << part;
    }
    // "./." keeps no part and so gives an empty string.
    return kept.join(QLatin1Char('/'));
}

QString resolvePath(const QString& folder, const QString& relative) {
    QString at = withSlash(folder);
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Each part is looked up in the folder found so far. Example: "Docs\\Lettre.txt" under
        // "/r/" can find "/r/docs/" and then "/r/docs/lettre.TXT".
        at = resolve(at, parts[i]);
        // The slash goes only between parts, so the last part gets none. An empty relative path
        // returns the folder itself, with its slash.
        if (i + 1 < parts.size()) at = withSlash(at);
    }
    return at;
}

FileStamp stamp(const QString& path) {
    struct stat st {};
    // A missing file gives the default stamp (exists false), so two missing files compare equal.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    // The time is seconds × 1e9 plus nanoseconds, so a rewrite within the same second still
    // changes the stamp.
    return {true, static_cast<qint64>(st.st_size),
            static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<quint64>(st.st_ino)};
}

QString userName() {
    QString name = qEnvironmentVariable("USER");
    // Empty when neither variable is set.
    if (name.isEmpty()) name = qEnvironmentVariable("LOGNAME");
    return name;
}

QString hostName() {
    return QSysInfo::machineHostName();
}

bool syncFileSystem(const QString& folder) {
    // O_DIRECTORY makes a path that is not a folder fail. syncfs then flushes the whole file
    // system that holds it.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool done = ::syncfs(fd) == 0;
    ::close(fd);
    return done;
}

} // namespace Paths
