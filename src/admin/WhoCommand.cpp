#include "admin/WhoCommand.h"

#include "frame/AccessMarkers.h"
#include "store/AppContext.h"
#include "store/UserRecord.h"

#include <QFile>

int whoCommand(AppContext& ctx, QTextStream& out) {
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
