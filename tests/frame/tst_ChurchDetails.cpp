/*
 * Tests the free ChurchDetails rules with no window: the e-mail syntax check, the one-character
 * group-type codes, the problems that check reports, and what save writes. It then reads the
 * result back through load, the users file and the context. Each test builds its own initialised
 * TestFolder, so the results do not depend on test order.
 */
#include "common/Cp1252.h"
#include "frame/ChurchDetails.h"
#include "frame/Users.h"
#include "store/CoreRecords.h"
#include "store/FileTable.h"
#include "store/GroupTypeRecord.h"
#include "support/TestFolder.h"

#include <QtTest>

using namespace ChurchDetails;

// The church details' rules: the e-mail rule, the checks before a save, and what a save writes.
class TestChurchDetails : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows pin the rule by example: surrounding spaces and capitals pass, as do last labels of
    // two or more letters. Digits or a single letter in the last label fail, as do empty labels, a
    // second "@", spaces, underscores in the domain, and a domain without a dot.
    void adresseMailValide_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "paroisse@eglise.fr" << true;
        QTest::newRow("capitals, spaces around") << "  Secretariat.Paroisse@Eglise-Sud.FR " << true;
        QTest::newRow("three letters") << "contact@eglise.org" << true;
        QTest::newRow(".info") << "contact@eglise.info" << true;
        QTest::newRow(".paris") << "accueil@notre-dame.paris" << true;
        QTest::newRow("sub-domain") << "a_b-c@mail.eglise.com" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("one-character label") << "a@b.fr" << false;
        QTest::newRow("digits in last label") << "a@eglise.f1" << false;
        QTest::newRow("one-letter last label") << "a@eglise.f" << false;
        QTest::newRow("two dots") << "a@eglise..fr" << false;
        QTest::newRow("nothing before @") << "@eglise.fr" << false;
        QTest::newRow("two @") << "a@b@eglise.fr" << false;
        QTest::newRow("space") << "a b@eglise.fr" << false;
        QTest::newRow("underscore in domain") << "a@eg_lise.fr" << false;
        QTest::newRow("no dot") << "a@eglise" << false;
    }
    void adresseMailValide() {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        QCOMPARE(AdresseMailValide(address), valid);
    }

    // Every type one byte can code keeps the byte 47 + n, the five undefined bytes included, and
    // reads back as its type; the types the window adds stay below the upper half of the page.
    void groupTypeCodes() {
        // For every codable type n, the code's byte in the code page is 47 + n and decodes back to
        // n; the first MaxGroupTypes codes are also plain ASCII.
        for (int n = 1; n <= CoreRecords::MaxCodedGroupTypes; ++n) {
            const QChar code = CoreRecords::codeOfGroupType(n);
            bool ok = false;
            QCOMPARE(static_cast<unsigned char>(Cp1252::encodeChar(code, &ok)), 47 + n);
            QVERIFY(ok);
            QCOMPARE(CoreRecords::groupTypeOfCode(code), n);
            if (n <= MaxGroupTypes) QVERIFY(code.unicode() < 0x80);
        }
        // Past the last codable type there is no code, and a character outside the table decodes
        // to type 0.
        QVERIFY(CoreRecords::codeOfGroupType(CoreRecords::MaxCodedGroupTypes + 1).isNull());
        QCOMPARE(CoreRecords::groupTypeOfCode(QChar(0x80)), 0); // no byte of the page
        QCOMPARE(CoreRecords::groupTypeOfCode(QLatin1Char(' ')), 0);
        // Adding is allowed while the count is below MaxGroupTypes and refused once it reaches it.
        QVERIFY(mayAddGroupType(MaxGroupTypes - 1));
        QVERIFY(!mayAddGroupType(MaxGroupTypes));
    }

    // The rows show that 0 and 10 recipients pass and 5 fails. An empty church mail is a problem.
    // A master name matching user 2's "Secrétariat", differing only in case and a trailing space,
    // is refused.
    void checks_data() {
        QTest::addColumn<int>("maxRecipients");
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("master");
        QTest::addColumn<int>("problem");
        QTest::newRow("fine") << 10 << "a@eglise.paris"
                              << "Jean Roux" << int(Problem::None);
        QTest::newRow("0 recipients") << 0 << "a@eglise.fr"
                                      << "" << int(Problem::None);
        QTest::newRow("5 recipients") << 5 << "a@eglise.fr"
                                      << "" << int(Problem::MaxRecipients);
        QTest::newRow("no church mail") << 0 << ""
                                        << "" << int(Problem::ChurchMail);
        QTest::newRow("master named as user 2") << 0 << "a@eglise.fr"
                                                << "secrétariat " << int(Problem::MasterNameTaken);
    }
    void checks() {
        QFETCH(int, maxRecipients);
        QFETCH(QString, mail);
        QFETCH(QString, master);
        QFETCH(int, problem);
        TestFolder t;
        t.initialise();
        UserRecord second;
        second.Pseudo = QStringLiteral("Secrétariat");
        second.MotDePasse = QStringLiteral("X");
        second.Acces = QStringLiteral("NNNNNNNNNN");
        // Saving with number 0 creates a new user and returns its number, 2 here, to clash with
        // the master name.
        QCOMPARE(Users::save(t.ctx(), 0, second), 2);
        Details d = load(t.ctx());
        d.maxRecipients = maxRecipients;
        d.bodies[0].EMail = mail;
        d.master = master;
        QCOMPARE(int(check(t.ctx(), d)), problem);
    }

    void saveWritesEverything() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        // User 1 is the one renamed when the master name is saved.
        ctx.user.number = 1;
        Details d = load(ctx);
        QVERIFY(!d.types.isEmpty());
        d.bodies[0].Nom = QStringLiteral("ÉGLISE SAINT-PAUL");
        // The "/" in the postal code should come back as "-".
        d.bodies[0].CodePostal = QStringLiteral("75/001");
        d.bodies[0].EMail = QStringLiteral("accueil@saint-paul.paris");
        d.bodies[1].Nom.clear();
        d.master.clear();
        d.nationality = QStringLiteral("française");
        d.viaMailer = true;
        d.maxRecipients = 50;
        d.categories[2].LibelleCategorie = QStringLiteral("Sympathisant");
        d.kind = 3;
        QString designation;
        QStringList types;
        groupTypesOfKind(ctx, 3, designation, types);
        // The kind set on the details reaches the settings only through save.
        QCOMPARE(ctx.structureKind(), 1); // the settings keep their kind until the save
        // Blank designation and types are filled by save: the designation of kind 3 and a numbered
        // name for the empty type.
        d.designation.clear();
        d.types = types;
        d.types << QString() << QStringLiteral("chorale d'enfants");
        QCOMPARE(check(ctx, d), Problem::None);
        save(ctx, d);

        const Details back = load(ctx);
        QCOMPARE(back.kind, 3);
        QCOMPARE(back.bodies[0].CodePostal, QStringLiteral("75-001"));
        // A blank second body name is replaced by catalogue text 122, cut to three characters and
        // upper-cased.
        QCOMPARE(back.bodies[1].Nom, Cp1252::upper(ChampTexte(ctx.TexteCatalogue(122), 3)));
        QCOMPARE(back.master, QStringLiteral("MAÎTRE"));
        QCOMPARE(Users::read(ctx, 1).Pseudo.trimmed(), QStringLiteral("MAÎTRE"));
        QCOMPARE(ctx.user.name, QStringLiteral("MAÎTRE"));
        QCOMPARE(back.nationality, QStringLiteral("Française"));
        // With viaMailer on, the saved maximum of recipients is 0 whatever was typed.
        QCOMPARE(back.maxRecipients, 0);
        QVERIFY(back.viaMailer);
        QCOMPARE(back.categories[2].LibelleCategorie, QStringLiteral("Sympathisant"));
        QCOMPARE(back.designation, QStringLiteral("Engagements"));
        QCOMPARE(back.types.size(), types.size() + 2);
        // The blank type at index k = types.size() is named by its 1-based position, "Type k+1";
        // the typed type gains a capital.
        QCOMPARE(back.types[types.size()], QStringLiteral("Type %1").arg(types.size() + 1));
        QCOMPARE(back.types.last(), QStringLiteral("Chorale d'enfants"));
    }
};

QTEST_GUILESS_MAIN(TestChurchDetails)
#include "tst_ChurchDetails.moc"
