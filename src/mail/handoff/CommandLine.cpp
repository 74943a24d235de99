/*
 * Reads and builds the single "identification|folder" argument passed between Ovilia and Maris
 * Mails.
 */
#include "mail/handoff/CommandLine.h"

CommandLine CommandLine::parse(const QStringList& arguments) {
    const QString line = arguments.join(QLatin1Char(' '));
    CommandLine c;
    const qsizetype bar = line.indexOf(QLatin1Char('|'));
    // Example: "Version 9.1.4|/data/t\\" gives "Version 9.1.4" and the folder "/data/t/". Without
    // a bar, the whole line is the identification and the folder is empty.
    c.identification = (bar < 0 ? line : line.left(bar)).trimmed();
    QString folder = bar < 0 ? QString() : line.mid(bar + 1).trimmed();
    // Folders were once given with a final backslash.
    if (folder.endsWith(QLatin1Char('\\'))) folder.chop(1);
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    c.taskFolder = folder;
    return c;
}

QStringList CommandLine::arguments() const {
    return {identification + QLatin1Char('|') + taskFolder};
}
