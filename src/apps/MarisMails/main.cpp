#include "common/windows/ProgramDialogs.h"
#include "common/windows/QtTexts.h"
#include "common/windows/UnattendedDialogs.h"
#include "mail/handoff/CommandLine.h"
#include "mail/sender/Mailer.h"
#include "mail/sender/MessageSender.h"
#include "mail/sender/PasswordStore.h"
#include "mail/sender/SingleInstance.h"
#include "mail/sender/UnattendedSend.h"
#include "mail/sender/windows/Envoi_mail.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>

namespace {

// --send-waiting "IDENT|TASKFOLDER/": no window, and no display needed (a scheduled task).
int sendWaiting(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("MarisMails"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "Usage : MarisMails --send-waiting \"IDENTIFICATION|DOSSIER/\"" << Qt::endl;
        return UnattendedSend::CouldNotStart;
    }
    UnattendedDialogs dialogs;
    const CommandLine line = CommandLine::parse({args.at(2)});
    const QString root = Paths::systemRoot();
    PasswordStore passwords = PasswordStore::forUser();
    Mailer mailer(line, root, Paths::programFolder(QStringLiteral("Messages.HP3")), dialogs, passwords);
    SingleInstance instance(root);
    if (!instance.acquire(0)) {
        err << "Maris Mails est déjà ouvert : les messages en attente partiront depuis sa fenêtre."
            << Qt::endl;
        return UnattendedSend::CouldNotStart;
    }
    QString folder;
    if (!mailer.start(&folder)) {
        err << QStringLiteral("Le dossier %1 ne peut pas être créé.").arg(folder) << Qt::endl;
        return UnattendedSend::CouldNotStart;
    }
    MessageSender sender(mailer);
    UnattendedSend run(mailer, sender);
    run.out = [&out](const QString& text) { out << text << Qt::endl; };
    run.err = [&err](const QString& text) { err << text << Qt::endl; };
    return run.run();
}

} // namespace

// Maris Mails, started by ovilia with "identification|task folder", alone without arguments, or by
// itself with "reload|task folder" after a change of sender; "--send-waiting" before the line sends
// the waiting messages without a window (exit status 0 all sent, 1 some failed, 2 not started).
// MARISMAILS_SCREENSHOT=FILE: a run nobody watches. Boxes go to the error output; after the start
// a picture of the window is saved to FILE and the program ends, the waiting messages kept.
int main(int argc, char** argv) {
    // Answered before any window: no display is needed to ask.
    if (argc > 1 && (qstrcmp(argv[1], "--help") == 0 || qstrcmp(argv[1], "-h") == 0)) {
        QTextStream(stdout)
            << "Usage : MarisMails [\"IDENTIFICATION|DOSSIER/\"]\n"
               "        MarisMails --send-waiting \"IDENTIFICATION|DOSSIER/\"\n"
               "        MarisMails --help | --version\n\n"
               "Sans argument, Maris Mails s'ouvre sur son dossier de données. Ovilia le lance avec son\n"
               "identification et le dossier des tâches de l'utilisateur.\n"
               "--send-waiting  envoie sans fenêtre les messages en attente du dossier avec l'expéditeur\n"
               "                confirmé (0 : tous envoyés, 1 : certains restent en attente, 2 : rien\n"
               "                n'a pu commencer).\n";
        return 0;
    }
    if (argc > 1 && qstrcmp(argv[1], "--version") == 0) {
        QTextStream(stdout) << Mailer::caption() << "\n";
        return 0;
    }
    if (argc > 1 && qstrcmp(argv[1], "--send-waiting") == 0) return sendWaiting(argc, argv);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("MarisMails"));
    QtTexts::installFrench(app);

    const QString screenshot = qEnvironmentVariable("MARISMAILS_SCREENSHOT");
    ProgramDialogs programDialogs(!screenshot.isEmpty());
    Dialogs& dialogs = programDialogs.dialogs();

    const CommandLine line = CommandLine::parse(app.arguments().mid(1));
    const QString root = Paths::systemRoot();
    PasswordStore passwords = PasswordStore::forUser();
    Mailer mailer(line, root, Paths::programFolder(QStringLiteral("Messages.HP3")), dialogs, passwords);

    SingleInstance instance(root);
    // A restart waits for the copy that started it to end.
    if (!instance.acquire(line.isReload() ? 20000 : 0)) {
        instance.askRunningToShow();
        mailer.catalogue.show(25, Dialogs::Icon::Information);
        return 0;
    }
    QString folder;
    if (!mailer.start(&folder)) {
        dialogs.message(Dialogs::Icon::Error, mailer.catalogue.title(),
                        QStringLiteral("Le dossier %1 ne peut pas être créé.").arg(folder));
        return 1;
    }

    Envoi_mail window(mailer);
    programDialogs.setParent(&window);
    // A second start is Ovilia handing messages over (or the user looking for the window).
    QObject::connect(&instance, &SingleInstance::showRequested, &window, [&window] {
        window.showNormal();
        window.raise();
        window.activateWindow();
        window.messagesHandedOff();
    });
    window.show();
    QTimer::singleShot(0, &window, [&] {
        window.demarrer();
        if (screenshot.isEmpty()) return;
        QTimer::singleShot(1500, &window, [&] {
            const bool saved = window.grab().save(screenshot);
            window.closeKeepingMessages();
            app.exit(saved ? 0 : 1);
        });
    });
    return app.exec();
}
