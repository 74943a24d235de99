#pragma once
#include <QString>
#include <QStringList>

class AppContext;

// Reads of the core records that many windows share.
namespace CoreRecords {

// The label of a member category code: the trimmed label of the first category with that code,
// "0" when none matches.
QString LibelleCategorie(AppContext& ctx, QChar code);

// The categories in use, "code - label", records 1 to the last one with a label.
QStringList categoriesInUse(AppContext& ctx);

// The name of a group type by its code ("0" is type 1), empty below "0".
QString NomTypeGroupe(AppContext& ctx, QChar code);

// (file length / 25) - 1.
int NombreTypesGroupe(AppContext& ctx);

// The general designation of groups: record 1 of the group-type file, "Engagements" when it is
// empty or no data folder is open.
QString DesignationGroupes(AppContext& ctx, bool folderOpen = true);

// A group stores its type k (1, 2, ...) as the one byte 47 + k, so one byte codes types 1 to 208.
// The church details add types only up to MaxGroupTypes; older files may hold more, whose codes
// reach the upper half of the code page and its five undefined bytes (kept as the same bytes).
constexpr int MaxCodedGroupTypes = 255 - 47;
// The code of type k as a group record holds it once read: the character of byte 47 + k; a null
// character for a type no byte can code.
QChar codeOfGroupType(int k);
int groupTypeOfCode(QChar code); // 0 when the code names no type

// The default contents of a new folder's core files.
void createDefaultUsers(AppContext& ctx);
void createDefaultChurches(AppContext& ctx);
void createDefaultGroupTypes(AppContext& ctx);

} // namespace CoreRecords
