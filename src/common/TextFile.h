#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// Text files of a data folder and of the programs: Windows-1252 with CR LF on disk.
namespace TextFile {

// The lines of a file (CR LF, or a lone LF from files edited elsewhere). False when it cannot be read.
bool readLines(const QString& path, QStringList& lines);

// Replaces the file as a whole (`FileOps::replaceWholeFile`). Each line is followed by CR LF.
bool writeLines(const QString& path, const QStringList& lines, QString* error = nullptr);

// A numbered catalogue: the rest of the first line that begins with `number` and "=", read from
// the top of the file. Nothing when the file cannot be read or holds no such line.
std::optional<QString> numberedLine(const QString& path, int number);

} // namespace TextFile
