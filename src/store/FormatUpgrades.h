#pragma once
#include <QString>

class AppContext;

// Files of earlier releases brought up to date in place, once, when a folder is initialised.
namespace FormatUpgrades {

// Widens every record of the old file into the new one by inserting fill bytes at a 1-based
// position, when the new file holds no record and the old one exists; the old file is deleted
// once every record is written. An empty new file left by the test is removed again. When the
// new file already holds records, the old one is deleted only if its widening is exactly the new
// file (a start cut short between the two left it), and else both are kept.
// A whole file's bytes; throws StoreError when it cannot be read.
QByteArray wholeFile(const QString& path);

void ElargirFichier(const QString& oldPath, int oldLength, const QString& newPath, int newLength,
                    int position, char fill);

// "Utilisateurs.OVL" (45) -> "Utilisateurs 01.OVL" (47) -> "Utilisat11.OVL" (49).
void upgradeUserFiles(AppContext& ctx);

// Completes a settings record read from a file of the old, short layout (under 60 bytes), and
// replaces the file with the whole record.
void completeOldSettings(AppContext& ctx);

// The church, member, group, group-planning and contact widenings.
void upgradeDataFiles(AppContext& ctx);

} // namespace FormatUpgrades
