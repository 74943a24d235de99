/*
 * Reads and rewrites the small file of remembered dialog folders, one "key<TAB>folder" line per
 * kind, through TextFile so the Windows-1252 and CR LF rules hold. folder returns the first line
 * of the kind whose path is absolute and still a directory. remember drops the kind's old lines
 * and any blank lines, then appends the new one, so after a write each kind has a single line.
 */
#include "common/RecentFolders.h"

#include "common/Cp1252.h"
#include "common/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace RecentFolders {

namespace {

QString keyOf(Kind kind) {
    switch (kind) {
    case Kind::Backup: return QStringLiteral("sauvegarde");
    case Kind::Restore: return QStringLiteral("restauration");
    case Kind::Export: return QStringLiteral("exportation");
    case Kind::Import: return QStringLiteral("importation");
    case Kind::Attachment: return QStringLiteral("piece jointe");
    }
    return {};
}

bool representable(const QString& text) {
    for (const QChar c : text)
        if (!Cp1252::representable(c)) return false;
    return true;
}

} // namespace

QString folder(const QString& file, Kind kind, const QString& fallback) {
    QStringList lines;
    if (!TextFile::readLines(file, lines)) return fallback;
    // The tab ends the key, so a line whose key merely begins with the same word does not match.
    const QString prefix = keyOf(kind) + QLatin1Char('\t');
    for (const QString& line : lines) {
        if (!line.startsWith(prefix)) continue;
        const QString remembered = line.mid(prefix.size());
        if (QDir::isAbsolutePath(remembered) && QFileInfo(remembered).isDir()) return remembered;
    }
    return fallback;
}

void remember(const QString& file, Kind kind, const QString& chosenPath) {
    if (chosenPath.isEmpty()) return;
    const QFileInfo chosen(chosenPath);
    // A chosen file gives its folder, a chosen folder itself, cleaned: e.g. the file
    // "/home/a/b/../x.txt" gives "/home/a".
    const QString folder = QDir::cleanPath(chosen.isDir() ? chosen.absoluteFilePath() : chosen.absolutePath());
    if (!representable(folder) || folder.contains(QLatin1Char('\n')) || folder.contains(QLatin1Char('\r')))
        return;
    QStringList lines;
    TextFile::readLines(file, lines); // a missing file starts empty
    const QString prefix = keyOf(kind) + QLatin1Char('\t');
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&prefix](const QString& l) { return l.startsWith(prefix) || l.isEmpty(); }),
                lines.end());
    lines << prefix + folder;
    if (!QFileInfo(file).absoluteDir().exists()) return;
    TextFile::writeLines(file, lines);
}

} // namespace RecentFolders
