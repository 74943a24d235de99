#pragma once
#include <QString>
#include <QStringList>

class AppContext;

// The choice of another data folder: the list of known locations "Lst_empl.txt" beside the
// settings file, and the rules that turn what the user types or picks into a data parent.
namespace FolderChoice {

QString listFilePath(AppContext& ctx);

// The rows of the location window: the lines of the list (created empty when missing), the
// current data parent added when it is not among them, sorted.
QStringList locations(AppContext& ctx);
// The rows written back in their order, one per line. False with the reason.
bool saveLocations(AppContext& ctx, const QStringList& rows, QString* error = nullptr);

// A location as typed: trailing spaces dropped, a final separator added, a drive letter in
// capitals. Empty when nothing but spaces was typed.
QString typedLocation(const QString& text);

// Where the folder picker opens for a data parent: the system root when there is none; a
// mounted volume's root with its final "/"; any other folder without it.
QString pickerFolder(AppContext& ctx, const QString& dataParent, const QStringList& volumeRoots);
// The roots of the computer's mounted volumes.
QStringList volumeRoots();

// The data parent for a folder picked in the picker: a final "/" added; a folder chosen inside
// a "Velmar_Data" folder (compared in capitals) gives the folder that holds that Velmar_Data.
QString dataParentOfPicked(const QString& picked);

} // namespace FolderChoice
