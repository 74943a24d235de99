// A copy of the program doing one operation on the folder of $OVILIA_ROOT, for the fault tests.
// It starts as the program does (set-up, data folder, initialisation), logs user 1 in, then arms
// the write points (common/WritePoints.h) and does the operation; with OVILIA_KILL_AT_WRITE=N
// it dies at the Nth point of the operation. When it gets to the end it prints "points N", the
// points the operation passed.
//   start          only the start (after a kill, the restart that repairs)
//   upgrade        the start itself, armed (an old folder is upgraded)
//   login          the login (the user's notes are unpacked)
//   logout         the end of the session (the user's notes are packed)
//   save-member    a new person through the member editor
//   backup FILE    the common backup
//   restore FILE   the common restore
//   compact        the compaction of the follow-up sheets
//   import FOLDER  user 1's follow-up sheets and visit plannings imported from FOLDER
//   directory-import FILE  the persons of a delimited text file imported into the directory
//   messages       three message files for Maris Mails in user 1's task folder
#include "admin/Assembly.h"
#include "common/WritePoints.h"
#include "directory/DirectoryImport.h"
#include "directory/MemberEditor.h"
#include "exchange/Exchange.h"
#include "frame/Backup.h"
#include "frame/Restore.h"
#include "frame/Session.h"
#include "frame/Startup.h"
#include "mail/handoff/MessageQueue.h"
#include "mail/handoff/WaitingMessage.h"
#include "platform/Paths.h"
#include "store/AppContext.h"
#include "store/Compaction.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

bool saveMember(AppContext& ctx) {
    MemberEditor editor(ctx);
    editor.usersAtWork = [] { return 1; };
    if (!editor.add()) return false;
    editor.form.Nom = QStringLiteral("NOUVEAU");
    editor.form.Prenom = QStringLiteral("Élise");
    editor.form.Adresse1 = QStringLiteral("3 rue des Lilas");
    editor.form.CodePostal = QStringLiteral("75011");
    editor.form.Adresse3 = QStringLiteral("PARIS");
    return !editor.validate().refused;
}

bool importPersons(AppContext& ctx, const QString& file) {
    DirectoryImport::Table table;
    if (!DirectoryImport::readFile(file, table, nullptr)) return false;
    const auto rows = DirectoryImport::buildRows(table, DirectoryImport::matchColumns(table.headers));
    return DirectoryImport::importRows(ctx, rows, {}, false).imported > 0;
}

bool writeMessages(AppContext& ctx) {
    MessageQueue queue(ctx.dataFolder() + QStringLiteral("01-TachesMsg/"));
    for (int i = 1; i <= 3; ++i) {
        WaitingMessage m;
        m.name = QStringLiteral("Destinataire %1").arg(i);
        m.address = QStringLiteral("d%1@example.org").arg(i);
        m.subject = QStringLiteral("Réunion");
        m.body = QStringLiteral("Bonjour,\r\nà jeudi.");
        if (!queue.write(m)) return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString op = args.value(0);
    const QString file = args.value(1);
    ScriptedDialogs dialogs;
    SilentProgress progress;
    // One fixed moment, so that the runs of one operation write the same bytes.
    FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 30, 0)));
    AppContext ctx(dialogs, progress, clock, QStringLiteral(OVILIA_PROGRAM_DIR), Paths::systemRoot());
    Assembly::installSubsystems(ctx);

    if (op == QLatin1String("upgrade")) WritePoints::armFromEnvironment();
    Startup startup(ctx);
    startup.computerSetup(1 << 20, 1 << 20);
    if (!startup.openDataFolder()) return 3;
    startup.initialiseData();
    if (op == QLatin1String("login")) WritePoints::armFromEnvironment();
    if (op != QLatin1String("start")) {
        Session session(ctx);
        if (session.logIn(1, QString()) != Session::Outcome::LoggedIn) return 3;
        session.loginWindowClosed();
    }
    if (op != QLatin1String("upgrade") && op != QLatin1String("login")) WritePoints::armFromEnvironment();

    bool ok = true;
    if (op == QLatin1String("start") || op == QLatin1String("upgrade") || op == QLatin1String("login")) {
    } else if (op == QLatin1String("logout")) {
        Session(ctx).logOut();
    } else if (op == QLatin1String("save-member")) {
        ok = saveMember(ctx);
    } else if (op == QLatin1String("backup")) {
        ok = Backup::write(ctx, Backup::Kind::Common, file, true);
    } else if (op == QLatin1String("restore")) {
        ok = Restore::restore(ctx, Backup::Kind::Common, file).done();
    } else if (op == QLatin1String("compact")) {
        CompacterFamille(ctx, Family::FollowUp);
    } else if (op == QLatin1String("import")) {
        const Exchange::Import done =
            Exchange::importUser(ctx, ExchangeFamilies::sheets(), file, 1, Exchange::presentNow(ctx));
        ok = done.status == Exchange::Import::Status::Imported;
    } else if (op == QLatin1String("directory-import")) {
        ok = importPersons(ctx, file);
    } else if (op == QLatin1String("messages")) {
        ok = writeMessages(ctx);
    } else {
        std::fprintf(stderr, "unknown operation: %s\n", qPrintable(op));
        return 2;
    }
    std::printf("points %d\n", WritePoints::passed());
    return ok ? 0 : 1;
}
