/*
 * Loads and saves the four option lines through TextFile: the print font, the last user, then the
 * print and export options. read keeps a field's default when its line is missing.
 */
#include "store/ConfigOvl.h"

#include "common/TextFile.h"
#include "store/Basic.h"

bool ConfigOvl::read(const QString& path) {
    QStringList lines;
    if (!TextFile::readLines(path, lines)) return false;
    if (lines.size() > 0) printFont = lines[0];
    if (lines.size() > 1) lastUser = lines[1];
    // The options line is fitted to its fixed length, 15 characters here, so positional reads of
    // it stay in range. write fits both option lines again before saving.
    if (lines.size() > 2) printOptions = Basic::fitted(lines[2], PrintOptionsLength);
    if (lines.size() > 3) exportOptions = Basic::fitted(lines[3], ExportOptionsLength);
    return true;
}

bool ConfigOvl::write(const QString& path, QString* error) const {
    return TextFile::writeLines(path,
                                {printFont, lastUser, Basic::fitted(printOptions, PrintOptionsLength),
                                 Basic::fitted(exportOptions, ExportOptionsLength)},
                                error);
}
