// One copy of the program at work in a data folder that other copies share, for the tests of
// several computers. Arguments: USER PEERS SAVES NAME [ARCHIVE].
// It starts as the program does, logs USER in (no password) and says "in" or "refused"; waits
// until PEERS copies hold their access markers; adds SAVES persons of surname NAME, first names
// "Fiche 1" and on, through the member editor and finds each of them back in the member file; then asks for
// the backup as the menu does: with peers at work it must be refused with catalogue message 133, alone it
// writes ARCHIVE. It says "done SAVES FOUND backup refused|written|FAILED", keeps its marker
// until its standard input closes (or it is killed), then ends its session as the program does.
//
// With the arguments "script USER" it logs USER in, says "in", then works the member editor as a
// user at one computer would, one command per line of its standard input, one line of answer
// each (the boxes shown, newlines as " / ", after a TAB):
//   open N                   Modifier on person N: "opened" or "not opened"
//   set FIELD TEXT           a field of the form (Prenom, Portable, Profession, EMail, Adresse1)
//   head N                   the head of household chosen in the picker (0: removed), "ok" or "refused"
//   add SURNAME FIRST HEAD   Ajouter, the form filled (HEAD 0: none): "editing" or "refused"
//   abandon                  Abandonner: "idle"
//   delete N                 Supprimer on person N, confirmed: "deleted" or "not deleted"
//   save yes|no|cancel       Valider, the question about another copy's changes answered so if
//                            asked: "saved" or "refused", then "idle" or "editing"
#include "admin/Assembly.h"
#include "common/StoreError.h"
#include "directory/MemberEditor.h"
#include "directory/MemberFiles.h"
#include "frame/AccessMarkers.h"
#include "frame/Backup.h"
#include "frame/MainRules.h"
#include "frame/Session.h"
#include "frame/Startup.h"
#include "frame/ZipArchive.h"
#include "platform/Paths.h"
#include "store/AppContext.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <cstdio>
#include <unistd.h>

namespace {

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

bool addPerson(AppContext& ctx, const QString& name, int n) {
    MemberEditor editor(ctx);
    if (!editor.add()) return false;
    editor.form.Nom = name;
    editor.form.Prenom = QStringLiteral("Fiche %1").arg(n);
    editor.form.Adresse1 = QStringLiteral("%1 rue des Lilas").arg(n);
    const bool saved = !editor.validate().refused;
    editor.closing(); // the window closes: the index is sorted
    return saved;
}

// This copy's persons as the member file holds them now.
int personsFound(AppContext& ctx, const QString& name, int saves) {
    MemberFiles files(ctx);
    QSet<QString> seen;
    const int count = files.count();
    for (int m = 1; m <= count; ++m) {
        const MemberRecord r = files.read(m);
        if (r.inUse() && r.Nom.trimmed() == name) seen.insert(r.Prenom.trimmed());
    }
    int found = 0;
    for (int n = 1; n <= saves; ++n)
        found += seen.contains(QStringLiteral("Fiche %1").arg(n));
    return found;
}

QString boxesShown(const ScriptedDialogs& dialogs) {
    QStringList texts;
    for (const ScriptedDialogs::Asked& a : dialogs.asked())
        texts << QString(a.text).replace(QLatin1Char('\n'), QLatin1String(" / "));
    return texts.join(QLatin1String(" ## "));
}

QString* formField(MemberEditor& editor, const QString& name) {
    MemberEditor::Form& f = editor.form;
    if (name == QLatin1String("Prenom")) return &f.Prenom;
    if (name == QLatin1String("Portable")) return &f.Portable;
    if (name == QLatin1String("Profession")) return &f.Profession;
    if (name == QLatin1String("EMail")) return &f.EMail;
    if (name == QLatin1String("Adresse1")) return &f.Adresse1;
    return nullptr;
}

// One command of the script, its answer without the boxes.
QString runCommand(MemberEditor& editor, ScriptedDialogs& dialogs, const QStringList& words) {
    const QString command = words.value(0);
    const int n = words.value(1).toInt();
    if (command == QLatin1String("open")) return editor.modify(n) ? QStringLiteral("opened") : QStringLiteral("not opened");
    if (command == QLatin1String("set")) {
        QString* field = formField(editor, words.value(1));
        if (!field) return QStringLiteral("unknown field");
        *field = words.mid(2).join(QLatin1Char(' '));
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("head")) {
        if (n == 0) {
            editor.removeHead();
            return QStringLiteral("ok");
        }
        return editor.chooseHead(n) ? QStringLiteral("ok") : QStringLiteral("refused");
    }
    if (command == QLatin1String("add")) {
        if (!editor.add()) return QStringLiteral("refused");
        editor.form.Nom = words.value(1);
        editor.form.Prenom = words.value(2);
        if (words.value(3).toInt() > 0 && !editor.chooseHead(words.value(3).toInt())) return QStringLiteral("refused");
        return QStringLiteral("editing");
    }
    if (command == QLatin1String("abandon")) {
        editor.abandon();
        return QStringLiteral("idle");
    }
    if (command == QLatin1String("delete")) {
        dialogs.expectQuestion(QString(), Dialogs::Answer::Yes);
        const bool deleted = editor.showForDeletion(n) && editor.confirmDeletion();
        editor.TrierIndexSiModifie();
        return deleted ? QStringLiteral("deleted") : QStringLiteral("not deleted");
    }
    if (command == QLatin1String("save")) {
        const QString answer = words.value(1);
        dialogs.expectQuestion(QStringLiteral("autre poste"), answer == QLatin1String("yes") ? Dialogs::Answer::Yes
                                                           : answer == QLatin1String("no") ? Dialogs::Answer::No
                                                                                           : Dialogs::Answer::Cancel);
        const bool refused = editor.validate().refused;
        editor.TrierIndexSiModifie();
        return (refused ? QStringLiteral("refused ") : QStringLiteral("saved ")) +
               (editor.editing() ? QStringLiteral("editing") : QStringLiteral("idle"));
    }
    return QStringLiteral("unknown command");
}

// The script of the standard input, until it closes.
void runScript(AppContext& ctx, ScriptedDialogs& dialogs) {
    MemberEditor editor(ctx);
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
        const QStringList words = QString::fromUtf8(buffer).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) continue;
        dialogs.clear();
        QString answer;
        try {
            answer = runCommand(editor, dialogs, words);
        } catch (const StoreError& e) {
            answer = QStringLiteral("error ") + e.message();
        }
        say(answer + QLatin1Char('\t') + boxesShown(dialogs));
    }
}

QString backup(AppContext& ctx, ScriptedDialogs& dialogs, int peers, const QString& archive) {
    if (peers > 1) {
        // As the menu: message 133 and nothing written.
        dialogs.expectMessage(QStringLiteral("D'autres utilisateurs travaillent"));
        if (MainRules::check(ctx, QStringLiteral("Mnu_sauvegarde")) != MainRules::Verdict::Crowded)
            return QStringLiteral("FAILED at work %1").arg(AccessMarkers::usersAtWork(ctx.dataFolder()));
        ctx.AfficherMessage(133);
        if (Backup::refusal(ctx, Backup::Operation::Backup) != Backup::Refusal::Crowded) return QStringLiteral("FAILED");
        return dialogs.problems().isEmpty()
                   ? QStringLiteral("refused")
                   : QStringLiteral("FAILED ") + dialogs.problems().join(QLatin1String("; "));
    }
    if (Backup::refusal(ctx, Backup::Operation::Backup) != Backup::Refusal::None) return QStringLiteral("FAILED");
    const bool written = Backup::write(ctx, Backup::Kind::Common, archive, true) && ZipArchive::test(archive);
    return written ? QStringLiteral("written") : QStringLiteral("FAILED");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const bool script = args.value(0) == QLatin1String("script");
    const int user = args.value(script ? 1 : 0).toInt();
    const int peers = args.value(1).toInt();
    const int saves = args.value(2).toInt();
    const QString name = args.value(3);
    const QString archive = args.value(4);
    ScriptedDialogs dialogs;
    SilentProgress progress;
    SystemClock clock;
    AppContext ctx(dialogs, progress, clock, QStringLiteral(OVILIA_PROGRAM_DIR), Paths::systemRoot());
    Assembly::installSubsystems(ctx);

    Startup startup(ctx);
    startup.computerSetup(1 << 20, 1 << 20);
    if (!startup.openDataFolder()) return 3;
    startup.initialiseData();

    // The user at work elsewhere: text 93, and "yes" leaves this copy logged out.
    dialogs.expectQuestion(QString(), Dialogs::Answer::Yes);
    Session session(ctx);
    session.rows();
    if (session.logIn(user, QString()) != Session::Outcome::LoggedIn) {
        say(QStringLiteral("refused"));
        return 4;
    }
    dialogs.clear();
    session.loginWindowClosed();
    session.recordConnection();
    say(QStringLiteral("in"));

    if (script) {
        runScript(ctx, dialogs);
        session.recordEndOfConnection();
        session.logOut();
        ctx.files.FermerTousLesFichiers();
        return 0;
    }

    const QDeadlineTimer deadline(20000);
    while (AccessMarkers::usersAtWork(ctx.dataFolder()) < peers) {
        if (deadline.hasExpired()) {
            say(QStringLiteral("peers missing"));
            return 5;
        }
        QThread::msleep(10);
    }

    int saved = 0;
    int found = 0;
    QString backupResult;
    try {
        for (int n = 1; n <= saves; ++n)
            saved += addPerson(ctx, name, n);
        found = personsFound(ctx, name, saves);
        backupResult = backup(ctx, dialogs, peers, archive);
    } catch (const StoreError& e) {
        // What the program shows in a box: here the test is told.
        say(QStringLiteral("error ") + e.message());
        return 6;
    }
    say(QStringLiteral("done %1 %2 backup %3").arg(saved).arg(found).arg(backupResult));

    char buffer[64];
    while (::read(0, buffer, sizeof buffer) > 0) {
    }
    session.recordEndOfConnection();
    session.logOut();
    ctx.files.FermerTousLesFichiers();
    return saved == saves && found == saves && !backupResult.contains(QLatin1String("FAILED")) ? 0 : 1;
}
