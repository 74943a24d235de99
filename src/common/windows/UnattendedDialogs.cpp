/*
 * Writes each box and question to standard error on one line, with CR LF turned into spaces, and
 * answers every question Yes whatever its default or cancel option.
 */
#include "common/windows/UnattendedDialogs.h"

#include <QTextStream>

void UnattendedDialogs::message(Icon, const QString& title, const QString& text) {
    QTextStream(stderr) << title << " : " << QString(text).replace(QLatin1String("\r\n"), QLatin1String(" "))
                        << Qt::endl;
}

Dialogs::Answer UnattendedDialogs::question(Icon, const QString& title, const QString& text, bool, bool) {
    QTextStream(stderr) << title << " ? " << QString(text).replace(QLatin1String("\r\n"), QLatin1String(" "))
                        << " -> Oui" << Qt::endl;
    return Answer::Yes;
}
