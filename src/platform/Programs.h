#pragma once
#include <QString>
#include <QStringList>

namespace Programs {

// Starts a program of the program folder with its arguments, never through a shell.
// A program that is not there is silently skipped. Returns whether it was started.
bool startIfPresent(const QString& folder, const QString& program, const QStringList& arguments);

// Asks the desktop's file manager to show a file selected in its folder, through the freedesktop
// file-manager interface on the session bus. False when no file manager takes the request (no
// session bus, or none offers the interface): the caller then opens the folder itself.
bool showInFileManager(const QString& path);

} // namespace Programs
