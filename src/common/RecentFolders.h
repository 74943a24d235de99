#pragma once
#include <QString>

// The folder each kind of file dialog showed last, so that the next dialog of that kind opens
// there. Kept for the person at this computer in one small file of ours beside the program's
// settings (never in a data folder, whose other users have other folders): one line
// "kind<TAB>folder" per kind, Windows-1252 with CR LF, replaced whole. A missing or unreadable
// file, a folder that is gone, or a folder whose name the code page cannot hold gives the default.
namespace RecentFolders {

enum class Kind { Backup, Restore, Export, Import, Attachment };

// The file's name, in the folder of the computer's settings.
inline const char* fileName() {
    return "Dossiers recents.txt";
}

// The folder to open for a kind: the one remembered when it still exists, else `fallback`.
QString folder(const QString& file, Kind kind, const QString& fallback);

// Remembers the folder of a path the user chose (a file's folder, or the folder itself). A
// failed write is of no consequence: the next dialog opens in the default folder.
void remember(const QString& file, Kind kind, const QString& chosenPath);

} // namespace RecentFolders
