#pragma once
#include <QString>
#include <QStringList>

// The command line between the programs: one argument, the identification text and the task
// folder separated by "|". Ovilia identifies itself ("Version 9.1.4"); Maris Mails passes
// "reload" when it starts itself again. The folder is empty when Maris Mails is started alone.
struct CommandLine {
    QString identification;
    QString taskFolder; // ends with '/' when not empty

    static constexpr const char* program = "MarisMails";
    static QString reload() { return QStringLiteral("reload"); }

    bool isReload() const { return identification == reload(); }

    // The arguments after the program's name. Several arguments (typed by hand without quotes)
    // are read as one text joined by spaces.
    static CommandLine parse(const QStringList& arguments);
    // The argument list that starts Maris Mails with this line.
    QStringList arguments() const;
};
