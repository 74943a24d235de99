// A common backup archive on any bytes, restored into a parish: the restore never crashes and
// never writes outside the data folder, whatever names the archive holds.
#include "frame/Backup.h"
#include "frame/Restore.h"
#include "frame/Session.h"
#include "fuzz/FuzzSupport.h"
#include "support/TestFolder.h"

#include <QDirIterator>
#include <set>

namespace {

// Every file under the root outside the data folder.
std::set<QString> filesOutside(const QString& root, const QString& dataFolder) {
    std::set<QString> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.startsWith(dataFolder)) out.insert(path);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A parish of its own for each input: a restore that worked changes the folder and its users.
    TestFolder parish;
    parish.initialise();
    AppContext& ctx = parish.ctx();
    Fuzz::require(Session(ctx).logIn(1, QString()) == Session::Outcome::LoggedIn, "user 1 logs in");
    const QString archive = parish.root() + QStringLiteral("Sauvegarde.zip");
    {
        QFile f(archive);
        Fuzz::require(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "the archive can be written");
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const auto before = filesOutside(parish.root(), ctx.dataFolder());
    const Restore::Result result = Restore::restore(ctx, Backup::Kind::Common, archive);
    Fuzz::require(result.done() || !result.error.isEmpty(), "a restore that fails says why");
    Fuzz::require(filesOutside(parish.root(), ctx.dataFolder()) == before,
                  "nothing is written outside the data folder");
    return 0;
}
