#include "admin/AdminCommands.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    AdminCommands commands(out, err);
    return commands.run(app.arguments().mid(1));
}
