/*
 * Tests demo parish generation. An 800-slot run on a fresh folder must leave consistent member,
 * household, history, photo, note and group files that match its summary counts. A second run on
 * that folder is refused and writes nothing. The same seed gives identical files and another seed
 * gives different ones. The command-line demo command writes fixed-size records and reports
 * refusals and bad arguments through its exit status.
 */
#include "admin/demo/DemoParish.h"
#include "directory/MemberFixture.h"
#include "directory/Notes.h"
#include "groups/Groups.h"
#include "store/Dates.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

// The demo parish: a consistent folder, linked households, refused over existing members.
class TestDemoParish : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aConsistentParish() {
        TestFolder folder;
        folder.initialise();
        AppContext& ctx = folder.ctx();
        DemoParish::Summary s;
        QString error;
        // The second value is the seed (theSeedDecides varies it); the first matches the 800
        // records counted below.
        QCOMPARE(DemoParish::generate(ctx, {800, 42}, &s, &error), DemoParish::Result::Made);
        // Every slot is either a person or a freed record, so together they make up the whole
        // file.
        QCOMPARE(s.persons + s.freed, 800);
        QVERIFY(s.households > 100 && s.former > 0 && s.freed > 0 && s.photos > 0 && s.notes > 0);

        MemberFiles files(ctx);
        QCOMPARE(files.count(), 800);
        // The stored codes must equal the codes computed again from the records.
        QCOMPARE(files.readCodes(), files.computedCodes());
        std::vector<MemberRecord> all;
        // Records are numbered from 1, so record n sits at all[n - 1]; the household links below
        // index the same way.
        for (int n = 1; n <= 800; ++n)
            all.push_back(files.read(n));

        int former = 0, accents = 0, children = 0, centenarians = 0;
        for (int n = 1; n <= 800; ++n) {
            const MemberRecord& r = all[n - 1];
            if (!r.inUse()) {
                // A freed record keeps a blank code of ten spaces.
                QCOMPARE(CodeMembre(r), QString(10, ' '));
                continue;
            }
            // Households are linked both ways and share the head's address.
            if (r.ChefDuFoyer) {
                // ChefDuFoyer is the head's record number. A head has no head of its own, so
                // households are one level deep, and a member's own member list is all zeros.
                const MemberRecord& head = all[r.ChefDuFoyer - 1];
                QCOMPARE(head.ChefDuFoyer, qint16(0));
                QVERIFY(std::find(head.MembresDuFoyer.begin(), head.MembresDuFoyer.end(), n) !=
                        head.MembresDuFoyer.end());
                QCOMPARE(r.Adresse1, head.Adresse1);
                QCOMPARE(r.TelephoneDomicile, head.TelephoneDomicile);
                QVERIFY(r.PositionFoyer == 1 || r.PositionFoyer == 2);
                QVERIFY(std::all_of(r.MembresDuFoyer.begin(), r.MembresDuFoyer.end(),
                                    [](qint16 m) { return m == 0; }));
            }
            // This is the reverse link: each non-zero entry in a head's list must name this record
            // as its head; zeros are empty slots.
            for (qint16 m : r.MembresDuFoyer) {
                if (m) QCOMPARE(all[m - 1].ChefDuFoyer, qint16(n));
            }
            // A surname starting with '*' marks a former member, and it marks only former members.
            QCOMPARE(r.Nom.startsWith('*'), EstAncien(r));
            // The history holds together: everything in the past, every entry before its exit.
            const QString today = Dates::CleDate(ctx.todayText);
            // Each record has two entry and exit pairs (a = 0 and 1), and either date may be
            // empty.
            for (int a = 0; a < 2; ++a) {
                const QString entered = r.dateEntree(a), left = r.dateSortie(a);
                if (!entered.isEmpty()) QVERIFY2(Dates::CleDate(entered) < today, qPrintable(entered));
                if (!left.isEmpty()) {
                    QVERIFY2(Dates::CleDate(left) < today, qPrintable(left));
                    if (!entered.isEmpty()) QVERIFY2(Dates::CleDate(entered) < Dates::CleDate(left), qPrintable(entered + " " + left));
                }
            }
            if (!r.Particip_Entree.isEmpty()) QVERIFY(Dates::CleDate(r.Particip_Entree) < today);
            if (!r.Particip_Sortie.isEmpty())
                QVERIFY2(Dates::CleDate(r.Particip_Entree) < Dates::CleDate(r.Particip_Sortie),
                         qPrintable(r.Particip_Entree + " " + r.Particip_Sortie));
            // Addresses only on the reserved test domains, never cut short.
            if (!r.EMail.isEmpty())
                QVERIFY2(r.EMail.endsWith("@example.org") || r.EMail.endsWith("@example.net"), qPrintable(r.EMail));
            former += EstAncien(r);
            // A record counts when its surname has an uppercase accented letter or its first name
            // has a lowercase one; each boolean adds 0 or 1.
            accents += r.Nom.contains(QRegularExpression("[ÀÂÉÈÊËÎÏÔÖÙÛÜÇŒ]")) ||
                       r.Prenom.contains(QRegularExpression("[éèëêïîôöüûçœ]"));
            // Ages are measured against the folder's today text, the same reference the date
            // checks use.
            const int age = AgeEnAnnees(r.Date_de_naissance, ctx.todayText);
            children += age >= 1 && age <= 17;
            centenarians += age >= 95;
        }
        QCOMPARE(former, s.former);
        QVERIFY(accents > 50);
        QVERIFY(children > 50);
        QVERIFY(centenarians > 0);

        // The photos are readable pictures; the notes unpack for user 1.
        const QStringList photos = QDir(folder.dataFile("Photos")).entryList(QDir::Files);
        // There is one file per photo, each byte-identical to one of the bundled portraits.
        QCOMPARE(photos.size(), s.photos);
        const QList<QByteArray> portraits = DemoParish::portraits();
        for (const QString& photo : photos)
            QVERIFY(portraits.contains(folder.readData("Photos/" + photo)));
        // The notes are unpacked as user 1; this must succeed and leave one file per note.
        ctx.user.number = 1;
        QVERIFY(Notes::DepaqueterNotes(ctx));
        QCOMPARE(QDir(folder.dataFile("Notes")).entryList(QDir::Files).size(), s.notes);

        // Groups of several types, with members of present church life in several categories.
        const std::vector<GroupRecord> groups = Groups::readAll(ctx);
        QCOMPARE(int(groups.size()), s.groups);
        QSet<QChar> types, codes;
        int places = 0;
        // Groups are numbered from 1. membership(g) gives one byte per member record: a space
        // means not in the group, and any other byte is that member's category code.
        for (int g = 1; g <= s.groups; ++g) {
            types << groups[g - 1].typeCode();
            const QByteArray bytes = Groups::membership(ctx, g);
            for (int k = 1; k <= bytes.size(); ++k) {
                if (bytes[k - 1] == ' ') continue;
                ++places;
                codes << QChar(bytes[k - 1]);
                // Only records in use and not former may belong to a group.
                QVERIFY(all[k - 1].inUse() && !EstAncien(all[k - 1]));
            }
        }
        QCOMPARE(places, s.memberships);
        QVERIFY(types.size() >= 3);
        QVERIFY(codes.size() >= 3 && codes.contains('O') && codes.contains('R'));

        // A second run on the same folder is refused and changes nothing.
        const QByteArray before = folder.readData("Membre_5.OVL");
        // A different seed is still refused, because the existing members decide, not the seed.
        QCOMPARE(DemoParish::generate(ctx, {800, 43}, &s, &error), DemoParish::Result::Refused);
        QVERIFY(error.contains("déjà"));
        QCOMPARE(folder.readData("Membre_5.OVL"), before);
    }

    void theSixPortraitsComeFromTheResource() {
        QList<qsizetype> sizes;
        for (const QByteArray& p : DemoParish::portraits()) {
            QVERIFY(p.startsWith("\xff\xd8") && p.endsWith("\xff\xd9")); // whole JPEG files
            sizes << p.size();
        }
        // The exact sizes tie the six portraits to the resource, so a changed picture fails here.
        QCOMPARE(sizes, (QList<qsizetype>{2199, 2360, 2104, 2545, 2416, 2461}));
    }

    void theSeedDecides() {
        QByteArray bytes[3];
        // Two runs with seed 7 and one with seed 8, each in its own fresh folder.
        const quint64 seeds[3] = {7, 7, 8};
        for (int i = 0; i < 3; ++i) {
            TestFolder folder;
            folder.initialise();
            QCOMPARE(DemoParish::generate(folder.ctx(), {200, seeds[i]}, nullptr, nullptr),
                     DemoParish::Result::Made);
            // Three of the written files, joined, stand for a run's output.
            bytes[i] = folder.readData("Membre_5.OVL") + folder.readData("Groupes 5.OVL") +
                       folder.readData("Appartenance 003.OVL");
        }
        QCOMPARE(bytes[0], bytes[1]);
        QVERIFY(bytes[0] != bytes[2]);
    }

    void commandLine() {
        TestFolder folder;
        const QString cli = qEnvironmentVariable("OVILIA_BIN") + "/ovilia-cli";
        auto run = [&](const QStringList& args, QString* out = nullptr) {
            QProcess p;
            p.start(cli, QStringList{"--root", folder.root()} + args);
            // Waits up to 60 seconds; standard output and standard error are read together into
            // out.
            p.waitForFinished(60000);
            if (out) *out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
            return p.exitCode();
        };
        QString out;
        QCOMPARE(run({"demo", "--members", "150", "--seed", "3"}, &out), 0);
        QVERIFY2(out.contains("Paroisse de démonstration") && out.contains(" groupes comptant "),
                 qPrintable(out));
        // 150 records of 673 bytes each make 100950 bytes.
        QCOMPARE(QFileInfo(folder.dataFile("Membre_5.OVL")).size(), 150 * 673);
        QCOMPARE(run({"check"}), 0);
        // A second demo on a folder that already has members exits 3. Bad arguments, such as zero
        // members or a seed with no value, exit 2.
        QCOMPARE(run({"demo"}, &out), 3);
        QCOMPARE(run({"demo", "--members", "0"}), 2);
        QCOMPARE(run({"demo", "--seed"}), 2);
        QCOMPARE(run({"dump", "Index Membres.OVL"}, &out), 0);
        // One header line plus one line per member gives 151 newlines.
        QCOMPARE(out.count('\n'), 151);
    }
};

QTEST_GUILESS_MAIN(TestDemoParish)
#include "tst_DemoParish.moc"
