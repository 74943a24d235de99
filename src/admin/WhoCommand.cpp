#include "admin/CliCommand.h"

#include "frame/AccessMarkers.h"
#include "store/AppContext.h"
#include "store/UserRecord.h"

#include <QFile>

namespace {

int listUsers(AppContext& ctx, QTextStream& out) {
    // Read as bytes: opening the slot would create a missing file, and this command writes nothing.
    QFile f(ctx.dataPath(FileTable::info(Slot::Users).stem));
    QByteArray all;
    if (f.open(QIODevice::ReadOnly)) all = f.readAll();
    const std::vector<UserRecord> users = decodeRecords<UserRecord>(all);
    for (size_t i = 0; i < users.size(); ++i) {
        const UserRecord& user = users[i];
        if (user.isDeleted()) continue;
        const int number = static_cast<int>(i + 1);
        out << number << '\t' << user.Pseudo.trimmed() << '\t';
        switch (AccessMarkers::state(ctx.dataFolder(), number)) {
        case AccessMarkers::State::Connected:
            out << "connecté";
            break;
        case AccessMarkers::State::Abandoned:
            out << "marqueur abandonné";
            break;
        case AccessMarkers::State::None:
            break;
        }
        out << '\n';
    }
    out.flush();
    return 0;
}

} // namespace

// `ovilia-cli who`: every user of the data folder, one line each: number, TAB, name, TAB, then
// "connecté" (a running copy holds the user's marker), "marqueur abandonné" (a marker nobody
// holds) or nothing. Changes nothing and never prints a password.
CliCommand whoCommand() {
    CliCommand c;
    c.name = QStringLiteral("who");
    c.description = QStringLiteral("Liste les utilisateurs et ceux qui sont connectés ; n'écrit rien.");
    c.folder = CliCommand::Folder::ReadOnly;
    c.run = [](CliRun& cli) { return listUsers(cli.ctx, cli.out); };
    return c;
}
