#pragma once
#include <QString>

// Where things live on this computer. The only place that knows the layout of a Linux desktop.
namespace Paths {

// The system-drive root: $OVILIA_ROOT when set (tests always set it), else the home directory.
// Always ends with '/'.
QString systemRoot();

// The user's documents folder.
QString documentsFolder();

// The folder of the running program (catalogues, companion programs): the executable's folder
// when it holds the catalogue file, else ../share/ovilia beside it. Ends with '/'.
QString programFolder(const QString& catalogue = QStringLiteral("Messages.OVL"));

// The user's own configuration folder: $OVILIA_ROOT/.config when the root is set (tests), else
// the desktop's (~/.config). Ends with '/'.
QString userConfigFolder();

// The folder of the running executable, where the companion programs sit. Ends with '/'.
QString executableFolder();

// Whether a folder read from a file names an absolute path ("/…" without control characters).
bool isAbsoluteFolder(const QString& folder);

// Adds a final '/' when missing.
QString withSlash(const QString& folder);

// Looks a name up in a folder: the exact name when it exists, else an entry whose name differs
// only by case (folders made on Windows). Returns the exact path when nothing matches.
QString resolve(const QString& folder, const QString& name);

// A relative path that came from outside (an archive entry, a stored name made on Windows) as a
// path inside a folder: "\\" read as a separator, "." parts dropped, "/" between parts. Empty
// when it could leave the folder (an absolute path, a drive letter, a ".." part), holds a control
// character, or nothing is left.
QString relativeInside(const QString& stored);

// Looks a relative path up part by part, each part found whatever its case (folders copied from
// Windows); "\\" is read as a separator. Parts that do not exist keep the case given.
QString resolvePath(const QString& folder, const QString& relative);

// What tells whether a file changed: its identity, size and modification time to the nanosecond.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 inode = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp stamp(const QString& path);

// The login name and the computer name.
// Writes to disk every file written so far on the file system that holds `folder`: one wait for
// many new files, where a sync of each would wait once per file. False when it could not.
bool syncFileSystem(const QString& folder);

QString userName();
QString hostName();

} // namespace Paths
