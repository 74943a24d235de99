#pragma once
#include "mail/handoff/CommandLine.h"

#include <QString>

// Where Maris Mails works. Started by Ovilia, the configuration and the waiting messages are in
// the user's task folder; started alone, in the data root ("Velmar_Data" on the system root) and
// its "TachesMSG" subfolder.
struct SenderFolders {
    QString dataRoot;     // ends with '/'
    QString configFolder; // ends with '/'
    QString taskFolder;   // ends with '/'
    bool fromOvilia = false;

    // A task folder given on the command line counts only when it is an absolute path.
    static SenderFolders forCommandLine(const CommandLine& line, const QString& systemRoot);

    // The data root and the folders in use, created when missing. False with the reason.
    bool create(QString* error = nullptr) const;

    QString currentConfiguration() const { return configFolder + QStringLiteral("Messager.cfg"); }
};
