/*
 * Drives AdminCommands directly in the test process with a probe command that needs a user and
 * right 3, and checks who it runs as, the single refusal line and the access marker's lifetime.
 * Two users are added to a fresh folder, and the password reaches the login only through the
 * OVILIA_PASSWORD environment variable. An optional MarkerHolder plays another copy already
 * working as user 2. The probe's lambda writes what it saw into a Seen owned by the test, which is
 * then compared with the row.
 */
#include "admin/AdminCommands.h"
#include "frame/AccessMarkers.h"
#include "frame/Users.h"
#include "support/MarkerHolder.h"
#include "support/TestFolder.h"

#include <QtTest>

// The login of `ovilia-cli` for the commands that need a user, run in this process on a command
// of the test's own: who gets in, with which rights, and the one line of a refusal.
class TestCliLogin : public QObject {
    Q_OBJECT

    struct Seen {
        // Set only when the command body runs; it stays false when the login refuses.
        bool ran = false;
        int number = 0;
        QString rights;
        int restrictedGroup = 0;
        // Whether the user's access marker was held while the command body ran.
        bool markerHeld = false;
    };

    // A command that needs a user and right 3, and notes who it ran as.
    static CliCommand probe(Seen* seen) {
        // The lambda captures seen by pointer, so the Seen must outlive commands.run; it prints ok
        // so the success path can check stdout too.
        CliCommand c;
        c.name = QStringLiteral("probe");
        c.description = QStringLiteral("Essai");
        c.needsUser = true;
        // The refusal message calls this right droit 3.
        c.right = Right::ManageGroups;
        c.run = [seen](CliRun& cli) {
            seen->ran = true;
            seen->number = cli.ctx.user.number;
            seen->rights = cli.ctx.user.rights;
            seen->restrictedGroup = cli.ctx.user.restrictedGroup;
            seen->markerHeld = cli.ctx.marker.held();
            cli.out << "ok" << Qt::endl;
            return 0;
        };
        return c;
    }

    static void addUser(AppContext& ctx, const QString& name, const QString& password,
                        const QString& rights) {
        UserRecord u;
        u.Pseudo = name;
        u.MotDePasse = password;
        u.Acces = rights;
        // Both users get restricted group 4 so a successful run can check that the group is loaded
        // from the user record.
        u.GroupeRestreint = 4;
        // Users::save is called with 0 and must return a number above 1; the rows expect Élise,
        // added first, to be user 2.
        QVERIFY(Users::save(ctx, 0, u) > 1);
    }

private Q_SLOTS:
    void login_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QVariant>("password"); // null: the variable unset
        QTest::addColumn<bool>("otherCopy");    // another copy holds Élise's marker
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error"); // the one line on stderr, in part
        QTest::addColumn<int>("user");

        const QStringList elise{"--user", "Élise", "probe"};
        // The stored password is SECRET, yet the lower-case form is accepted; the next row shows
        // the name matching regardless of case as well.
        QTest::newRow("right password, typed in lower case")
            << elise << QVariant("secret") << false << 0 << "" << 2;
        QTest::newRow("name without regard to case")
            << QStringList{"probe", "--user", "élise"} << QVariant("SECRET") << false << 0 << "" << 2;
        QTest::newRow("wrong password")
            << elise << QVariant("secre") << false << 2 << "mot de passe incorrect" << 0;
        // With the variable unset, Élise's non-empty password cannot match, so the refusal reads
        // as a wrong password.
        QTest::newRow("no password given")
            << elise << QVariant() << false << 2 << "mot de passe incorrect" << 0;
        QTest::newRow("no --user") << QStringList{"probe"} << QVariant("SECRET") << false << 2 << "--user NOM"
                                   << 0;
        QTest::newRow("unknown user") << QStringList{"--user", "Personne", "probe"} << QVariant() << false
                                      << 2 << "utilisateur inconnu : Personne" << 0;
        // Bruno has an empty password, so he gets past the login with the variable unset and only
        // the right check refuses him.
        QTest::newRow("missing right") << QStringList{"--user", "Bruno", "probe"} << QVariant() << false << 2
                                       << "Bruno n'a pas le droit nécessaire (droit 3)" << 0;
        // Élise's marker is held by another copy, so she is refused as already at work even with
        // the right password.
        QTest::newRow("at work elsewhere")
            << elise << QVariant("SECRET") << true << 2 << "travaille déjà" << 0;
        // --password is not an option at all; the variable is still set, so only the unknown
        // option can cause the refusal.
        QTest::newRow("a password on the command line is refused")
            << QStringList{"--user", "Élise", "--password", "SECRET", "probe"} << QVariant("SECRET") << false
            << 2 << "option inconnue : --password" << 0;
    }
    void login() {
        QFETCH(QStringList, args);
        QFETCH(QVariant, password);
        QFETCH(bool, otherCopy);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(int, user);

        TestFolder t;
        t.initialise();
        addUser(t.ctx(), QStringLiteral("Élise"), QStringLiteral("SECRET"), QStringLiteral("NNONNNNNNO"));
        addUser(t.ctx(), QStringLiteral("Bruno"), QString(), QStringLiteral("OONOOOOOOO"));
        MarkerHolder other;
        if (otherCopy) {
            // ACCESS002.DND is user 2's marker.
            QCOMPARE(other.start(t.ctx().dataFolder() + QStringLiteral("ACCESS002.DND")),
                     QStringLiteral("held"));
        }
        // A null QVariant unsets the variable, so no password from an earlier row leaks into this
        // one.
        if (password.isNull())
            qunsetenv("OVILIA_PASSWORD");
        else
            qputenv("OVILIA_PASSWORD", password.toString().toUtf8());

        Seen seen;
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        AdminCommands commands(outStream, errStream, {probe(&seen)}, QStringLiteral(OVILIA_PROGRAM_DIR));
        QCOMPARE(commands.run(args), status);
        // Unset right after the run so the password does not linger in the environment for later
        // rows.
        qunsetenv("OVILIA_PASSWORD");

        // The body runs exactly when the status is 0; every refusal must stop before it.
        QCOMPARE(seen.ran, status == 0);
        if (status == 0) {
            QCOMPARE(seen.number, user);
            QCOMPARE(seen.rights, QStringLiteral("NNONNNNNNO"));
            QCOMPARE(seen.restrictedGroup, 4);
            QVERIFY(seen.markerHeld); // at work like a window user while the command runs
            QCOMPARE(out, QStringLiteral("ok\n"));
            QCOMPARE(err, QString());
        } else {
            QCOMPARE(err.count(QLatin1Char('\n')), 1);
            QVERIFY2(err.startsWith(QStringLiteral("ovilia-cli: ")) && err.contains(error), qPrintable(err));
            // The refusal must never echo the password, including in the row where it was given as
            // an argument.
            QVERIFY2(!err.contains(QStringLiteral("SECRET")), qPrintable(err));
        }
        // The marker goes with the command.
        if (!otherCopy) QCOMPARE(AccessMarkers::state(t.ctx().dataFolder(), 2), AccessMarkers::State::None);
    }
};

QTEST_GUILESS_MAIN(TestCliLogin)
#include "tst_CliLogin.moc"
