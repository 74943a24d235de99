/*
 * Works out where the program keeps its configuration and waiting messages, then creates those
 * folders. An absolute task folder on the command line serves as both the configuration and the
 * task folder; otherwise both come from the data root.
 */
#include "mail/sender/SenderFolders.h"

#include <QDir>

SenderFolders SenderFolders::forCommandLine(const CommandLine& line, const QString& systemRoot) {
    SenderFolders f;
    QString root = systemRoot;
    if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
    f.dataRoot = root + QStringLiteral("Velmar_Data/");
    // A relative or empty task folder falls through to the data root.
    if (!line.taskFolder.isEmpty() && QDir::isAbsolutePath(line.taskFolder)) {
        f.fromOvilia = true;
        f.configFolder = f.taskFolder = line.taskFolder;
    } else {
        f.configFolder = f.dataRoot;
        f.taskFolder = f.dataRoot + QStringLiteral("TachesMSG/");
    }
    return f;
}

bool SenderFolders::create(QString* error) const {
    // "TachesMSG" under the data root is made even when Ovilia's folder is in use. The first
    // folder that cannot be made is returned as the error.
    for (const QString& folder :
         {dataRoot, dataRoot + QStringLiteral("TachesMSG/"), configFolder, taskFolder}) {
        if (!QDir().mkpath(folder)) {
            if (error) *error = folder;
            return false;
        }
    }
    return true;
}
