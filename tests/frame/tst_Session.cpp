/*
 * Drives Session through its login flow in a freshly initialised TestFolder, with ScriptedDialogs
 * answering every message and question in the order queued. The data-driven login test combines
 * several inputs: a stored password, a list of typed attempts, an optional MarkerHolder process on
 * user 2's marker file, and a settings record that looks never closed. It then checks the last
 * outcome, the user fields copied into the context, the marker and the count of users at work. The
 * other tests cover the user list and its preselection, and the recording of the connection start
 * and end. They also cover the label shown before a warning, a window closed with nobody logged
 * in, and when the AfterLogin and BeforeLogout hooks run.
 */
#include "frame/AccessMarkers.h"
#include "frame/Session.h"
#include "frame/Users.h"
#include "store/Basic.h"
#include "support/MarkerHolder.h"
#include "support/TestFolder.h"

#include <QtTest>

// The login: passwords, failures, markers of other copies, connections never closed, and the
// recording of the connection.
class TestSession : public QObject {
    Q_OBJECT

    static void addUser(AppContext& ctx, const QString& name, const QString& password) {
        // Adds one user through Users::save, which must return 2; the login rows then type against
        // user number 2 and expect the marker file ACCESS002.DND to belong to that user.
        UserRecord u;
        u.Pseudo = name;
        u.MotDePasse = password;
        u.Acces = QStringLiteral("NOONNNNNNN");
        // These rights and this restricted group are what login compares against ctx.user after a
        // successful login.
        u.GroupeRestreint = 4;
        QVERIFY(Users::save(ctx, 0, u) == 2);
    }

    // Writes settings record 1 with a last user and equal start and end times, the state Session
    // reads as a connection never closed; connectionIsRecordedAndClosed shows that a closed record
    // needs the end past the start. The slot is closed again so Session opens it itself.
    static void markNeverClosed(AppContext& ctx) {
        ctx.files.OuvrirFichier(Slot::Settings);
        auto s = ctx.files.read<SettingsRecord>(Slot::Settings, 1);
        s.DernierUtilisateur = QStringLiteral("Élise");
        s.DebutDerniereConnexion = s.FinDerniereConnexion = 46000.5;
        ctx.files.write(Slot::Settings, 1, s);
        ctx.files.close(Slot::Settings);
    }

private Q_SLOTS:
    void login_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("otherCopy"); // none, holds, crashed: a process on user 2's marker
        QTest::addColumn<bool>("neverClosed");
        QTest::addColumn<QStringList>("boxes"); // m:text or q:text:yes|no, in order
        QTest::addColumn<QString>("outcome");   // of the last attempt, or "stopped" at the window
        QTest::addColumn<bool>("loggedIn");

        // Each failed attempt expects one message containing this text; the third failure still
        // shows its message but returns Stop instead of WrongPassword.
        const QString wrong = QStringLiteral("m:incorrect");
        QTest::newRow("no password") << "" << QStringList{""} << "none" << false << QStringList{}
                                     << "LoggedIn" << true;
        // "ab" fails although "ABC" starts with its upper-cased form, so the comparison is on the
        // whole text, while the lower-case rows below show case is ignored.
        QTest::newRow("wrong twice then right") << "ABC" << QStringList{"x", "ab", "ABC"} << "none" << false
                                                << QStringList{wrong, wrong} << "LoggedIn" << true;
        QTest::newRow("three failures stop") << "ABC" << QStringList{"x", "y", "z"} << "none" << false
                                             << QStringList{wrong, wrong, wrong} << "Stop" << false;
        QTest::newRow("typed lower case")
            << "ABC" << QStringList{"abc"} << "none" << false << QStringList{} << "LoggedIn" << true;
        // Accented letters must be upper-cased too, so the lower-case accented text matches the
        // stored upper-case one.
        QTest::newRow("accented lower case")
            << "ÉTÉ" << QStringList{"été"} << "none" << false << QStringList{} << "LoggedIn" << true;
        // A live process on user 2's marker raises a question; yes leaves the user free to choose
        // again (StayLoggedOut), no ends with Stop, and neither logs in.
        QTest::newRow("held elsewhere, choose again")
            << "" << QStringList{""} << "holds" << false << QStringList{"q:travaille déjà:yes"}
            << "StayLoggedOut" << false;
        QTest::newRow("held elsewhere, stop") << "" << QStringList{""} << "holds" << false
                                              << QStringList{"q:travaille déjà:no"} << "Stop" << false;
        // A killed holder leaves its marker behind without a live process, so no question about
        // another copy is expected, only the never-closed one, and yes logs in.
        QTest::newRow("stale marker of a crash")
            << "" << QStringList{""} << "crashed" << true << QStringList{"q:n'a pas été fermée:yes"}
            << "LoggedIn" << true;
        // No to the never-closed question makes openLoginWindow return false, so no attempt is
        // made and the outcome stays "stopped".
        QTest::newRow("never closed, stop") << "" << QStringList{""} << "none" << true
                                            << QStringList{"q:n'a pas été fermée:no"} << "stopped" << false;
    }
    void login() {
        QFETCH(QString, stored);
        QFETCH(QStringList, typed);
        QFETCH(QString, otherCopy);
        QFETCH(bool, neverClosed);
        QFETCH(QStringList, boxes);
        QFETCH(QString, outcome);
        QFETCH(bool, loggedIn);

        // initialise builds the data folder and its files so addUser and markNeverClosed have
        // records to write into.
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        addUser(ctx, QStringLiteral("Élise"), stored);
        if (neverClosed) markNeverClosed(ctx);
        MarkerHolder other;
        // start must answer "held" before going on, so the marker is really taken by the other
        // process; kill then leaves it without a clean release.
        if (otherCopy != QLatin1String("none")) {
            QCOMPARE(other.start(ctx.dataFolder() + QStringLiteral("ACCESS002.DND")), QStringLiteral("held"));
            if (otherCopy == QLatin1String("crashed")) other.kill();
        }
        // The boxes are queued before Session runs, and problems() must be empty afterwards, so
        // what Session shows must match this list in kind, text and order.
        for (const QString& box : boxes) {
            // Splits into kind, text and, for questions, the answer; the texts used contain no ':'
            // so the parts stay aligned.
            const QStringList p = box.split(QLatin1Char(':'));
            if (p[0] == QLatin1String("m"))
                t.dialogs().expectMessage(p[1]);
            else
                t.dialogs().expectQuestion(p[1], p[2] == QLatin1String("yes") ? Dialogs::Answer::Yes
                                                                              : Dialogs::Answer::No);
        }

        Session session(ctx);
        // Stays "stopped" when the window refuses to open; otherwise every entry of typed is tried
        // and the last one's outcome wins.
        QString got = QStringLiteral("stopped");
        if (session.openLoginWindow()) {
            for (const QString& keys : typed) {
                switch (session.logIn(2, keys)) {
                case Session::Outcome::LoggedIn:
                    got = QStringLiteral("LoggedIn");
                    break;
                case Session::Outcome::WrongPassword:
                    got = QStringLiteral("WrongPassword");
                    break;
                case Session::Outcome::Stop:
                    got = QStringLiteral("Stop");
                    break;
                case Session::Outcome::StayLoggedOut:
                    got = QStringLiteral("StayLoggedOut");
                    break;
                }
            }
        }
        QCOMPARE(got, outcome);
        QCOMPARE(t.dialogs().problems(), QStringList{});
        QCOMPARE(ctx.user.loggedIn(), loggedIn);
        // The marker is held exactly when someone is logged in, so a failed or stopped login must
        // leave it unheld.
        QCOMPARE(ctx.marker.held(), loggedIn);
        if (loggedIn) {
            QCOMPARE(ctx.user.number, 2);
            QCOMPARE(ctx.user.name, QStringLiteral("Élise"));
            QCOMPARE(ctx.user.rights, QStringLiteral("NOONNNNNNN"));
            QCOMPARE(ctx.user.restrictedGroup, 4);
            QCOMPARE(ctx.config.lastUser, QStringLiteral("Élise"));
            // Only this copy counts as at work; in the crashed row the killed process's leftover
            // marker must not be counted.
            QCOMPARE(AccessMarkers::usersAtWork(ctx.dataFolder()), 1);
        }
        for (const auto& asked : t.dialogs().asked()) {
            if (asked.kind == ScriptedDialogs::Kind::Question) QVERIFY(asked.defaultNo); // No is the default
        }
    }

    void listAndPreselection() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        addUser(ctx, QStringLiteral("Élise"), QStringLiteral("X"));
        Session session(ctx);
        // The master comes first with no password, then the added user; preselection falls back to
        // the master until config.lastUser names a listed user.
        auto rows = session.rows();
        QCOMPARE(rows.size(), 2);
        QVERIFY(rows[0].master && !rows[0].hasPassword);
        QVERIFY(!rows[1].master && rows[1].hasPassword);
        QCOMPARE(session.preselectedRow(rows), 0); // the master, with no last user known
        ctx.config.lastUser = QStringLiteral("Élise");
        QCOMPARE(session.preselectedRow(rows), 1);
        QVERIFY(QFileInfo(ctx.dataFolder() + QStringLiteral("00-TachesMsg")).isDir());
        QVERIFY(QFileInfo(ctx.dataFolder() + QStringLiteral("02-TachesMsg")).isDir());
    }

    void connectionIsRecordedAndClosed() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        Session session(ctx);
        QVERIFY(session.openLoginWindow());
        QCOMPARE(session.logIn(1, QString()), Session::Outcome::LoggedIn);
        session.loginWindowClosed();
        // recordConnection stores the clock time as both start and end, so until
        // recordEndOfConnection runs the record still reads as never closed.
        session.recordConnection();
        const double start = Basic::toStoredDateTime(t.clock().now());
        QCOMPARE(ctx.settings.DernierUtilisateur, QStringLiteral("MAÎTRE"));
        QCOMPARE(ctx.settings.DebutDerniereConnexion, start);
        QCOMPARE(ctx.settings.FinDerniereConnexion, start);

        // Another copy at work: the end is not recorded.
        MarkerHolder other;
        // While another process holds a marker, recordEndOfConnection leaves the end as it was;
        // once that process finishes, the end moves to the clock time.
        QCOMPARE(other.start(ctx.dataFolder() + QStringLiteral("ACCESS002.DND")), QStringLiteral("held"));
        // The clock moves an hour on so that a written end would differ from the start.
        t.clock().set(t.clock().now().addSecs(3600));
        session.recordEndOfConnection();
        QCOMPARE(ctx.settings.FinDerniereConnexion, start);
        other.finish();
        session.recordEndOfConnection();
        QCOMPARE(ctx.settings.FinDerniereConnexion, Basic::toStoredDateTime(t.clock().now()));

        // A session within one stored second still reads as closed.
        session.recordConnection();
        session.recordEndOfConnection();
        QVERIFY(ctx.settings.FinDerniereConnexion > ctx.settings.DebutDerniereConnexion);
        QVERIFY(session.openLoginWindow()); // no warning box: nothing scripted
        QCOMPARE(t.dialogs().problems(), QStringList{});
        // Opening the window again logs the user out, which releases the marker.
        QVERIFY(!ctx.marker.held());
    }

    // The login window shown again (F2) while another copy logged in since: the label says the
    // last access as the settings record holds it now, before the warning that names the same.
    void labelAgreesWithTheWarning() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        Session session(ctx);
        QVERIFY(session.openLoginWindow());
        QCOMPARE(session.logIn(1, QString()), Session::Outcome::LoggedIn);
        session.recordConnection();
        markNeverClosed(ctx); // Élise logged in on another computer meanwhile
        QString label;
        QString labelWhenAsked;
        // Copies the label as it stood when the question appeared, so the label callback must
        // already have run with the settings as markNeverClosed left them.
        t.dialogs().onAsked = [&](const ScriptedDialogs::Asked&) { labelWhenAsked = label; };
        t.dialogs().expectQuestion(QStringLiteral("Élise"), Dialogs::Answer::Yes);
        QVERIFY(session.openLoginWindow([&](const QString& text) { label = text; }));
        QVERIFY2(labelWhenAsked.contains(QStringLiteral("Élise")), qPrintable(labelWhenAsked));
        QCOMPARE(t.dialogs().problems(), QStringList{});
    }

    void nobodyLoggedIn() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        int afterLogin = 0;
        ctx.hooks.emplace(Hook::AfterLogin, [&](AppContext&) { ++afterLogin; });
        Session session(ctx);
        // Closing the window with nobody logged in shows this one message, leaves the context with
        // all-N rights and the anonymous name, and must not run AfterLogin.
        t.dialogs().expectMessage(QStringLiteral("Aucun utilisateur"));
        session.loginWindowClosed();
        QCOMPARE(ctx.user.rights, QStringLiteral("NNNNNNNNNN"));
        QCOMPARE(ctx.user.name, Session::anonymousName());
        QCOMPARE(afterLogin, 0);
        QCOMPARE(t.dialogs().problems(), QStringList{});
    }

    void hooksFollowTheSession() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        QStringList seen;
        // Both hooks must see user 1: the login hook after logIn and the window closing, the
        // logout hook when the window reopens, before the user number drops to 0.
        ctx.hooks.emplace(Hook::AfterLogin,
                          [&](AppContext& c) { seen << QStringLiteral("in %1").arg(c.user.number); });
        ctx.hooks.emplace(Hook::BeforeLogout,
                          [&](AppContext& c) { seen << QStringLiteral("out %1").arg(c.user.number); });
        Session session(ctx);
        QVERIFY(session.openLoginWindow());
        QCOMPARE(session.logIn(1, QString()), Session::Outcome::LoggedIn);
        session.loginWindowClosed();
        // This per-user file must exist once the window has closed after the login.
        QVERIFY(QFileInfo::exists(ctx.dataFolder() + QStringLiteral("Repertoire perso 5 001.OVL")));
        QVERIFY(session.openLoginWindow()); // change of user
        QCOMPARE(seen, (QStringList{QStringLiteral("in 1"), QStringLiteral("out 1")}));
        QCOMPARE(ctx.user.number, 0);
    }
};

// Creates a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestSession)
#include "tst_Session.moc"
