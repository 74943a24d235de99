#pragma once
#include <QString>
#include <QStringList>

namespace Programs {

// Starts a program of the program folder with its arguments, never through a shell.
// A program that is not there is silently skipped. Returns whether it was started.
bool startIfPresent(const QString& folder, const QString& program, const QStringList& arguments);

} // namespace Programs
