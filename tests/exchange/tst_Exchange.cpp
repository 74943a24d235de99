/*
 * Checks the exchange of follow-up sheets and group reports between copies of the program: each
 * test prepares a folder with prepareFolder, writes users' data files, then runs Exchange's
 * compaction, folder listing, export, import or mail calls and compares files byte for byte. Most
 * tests run once per family through familyOf, whose records and plannings name the two files a
 * user has in that family. liveness reads a file back with keptByCompaction, so a string such as
 * 10000 says which records a compaction would keep. Expected results depend on the persons, groups
 * and rights set by the fixture.
 */
#include "common/FileOps.h"
#include "exchange/ExchangeFixture.h"

#include <QDir>
#include <QtTest>

namespace {

// The records of each user's first file of the family: eight live ones per user.
void fillFirstFiles(TestFolder& t, bool reports, int users = 2) {
    // Reports go to group 1 led by person 2 and sheets concern person 3, all alive in the fixture,
    // so every record survives the checks of an import.
    for (int u = 1; u <= users; ++u) {
        if (reports) {
            std::vector<GroupReportRecord> all;
            for (int i = 0; i < 8; ++i)
                all.push_back(report(1, 2, QStringLiteral("0%1/03/2019").arg(i + 1)));
            t.writeData(dataName(Family::GroupReports, u), fileOf(all));
        } else {
            std::vector<FollowUpRecord> all;
            for (int i = 0; i < 8; ++i)
                all.push_back(sheet(3, 2, QStringLiteral("0%1/03/2019").arg(i + 1)));
            t.writeData(dataName(Family::FollowUp, u), fileOf(all));
        }
    }
}

// Whether each record of a file is live, as a text of "1" and "0".
QString liveness(TestFolder& t, Family family, int user) {
    const FamilyInfo f = familyInfo(family);
    QString out;
    // forEachRecord walks the file in steps of the family's record length; the offset it passes is
    // not needed here.
    forEachRecord(t.readData(dataName(family, user)), f.recordLength,
                  [&](qint64, const QByteArray& rec) { out += keptByCompaction(f, rec) ? u'1' : u'0'; });
    return out;
}

} // namespace

class TestExchange : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Deleting up to 31/12/2020 takes the user's own records of that day and before; those of
    // the next day, those without a date, the plannings and the other users' records stay.
    void cutoffDeletesOnlyOwnDatedRecords_data() {
        QTest::addColumn<bool>("reports");
        QTest::newRow("sheets") << false;
        QTest::newRow("reports") << true;
    }
    void cutoffDeletesOnlyOwnDatedRecords() {
        QFETCH(bool, reports);
        TestFolder t;
        prepareFolder(t);
        const ExchangeFamily& f = familyOf(reports);
        // Against 31/12/2020 the first two are on or before it and go; 01/01/2021 is after it, and
        // the empty date and the bare year 2020 are not full dates and stay.
        const QStringList dates{"31/12/2020", "15/06/2019", "01/01/2021", "", "2020"};
        // Users 1 and 2 get identical files, so any difference after the run comes from whose
        // records were reached.
        for (int u = 1; u <= 2; ++u) {
            if (reports) {
                std::vector<GroupReportRecord> all;
                for (const QString& d : dates)
                    all.push_back(report(1, 2, d));
                t.writeData(dataName(Family::GroupReports, u), fileOf(all));
                t.writeData(dataName(Family::GroupPlannings, u),
                            fileOf(std::vector{groupPlan(1, 2, dates[0])}));
            } else {
                std::vector<FollowUpRecord> all;
                for (const QString& d : dates)
                    all.push_back(sheet(3, 2, d));
                t.writeData(dataName(Family::FollowUp, u), fileOf(all));
                t.writeData(dataName(Family::VisitPlans, u), fileOf(std::vector{visitPlan(3, 2, dates[0])}));
            }
        }
        const QByteArray plannings = t.readData(dataName(f.plannings, 1));
        // A cutoff, compactFiles false and one copy at work: records are marked deleted but no
        // file is rewritten.
        const Exchange::Compaction done =
            Exchange::compact(t.ctx(), f, QStringLiteral("31/12/2020"), false, 1);
        QVERIFY(!done.refused);
        // Both deleted records are in user 1's file, the logged-in user's own.
        QCOMPARE(done.deleted, 2);
        QCOMPARE(liveness(t, f.records, 1), QStringLiteral("00111"));
        QCOMPARE(liveness(t, f.records, 2), QStringLiteral("11111"));
        QCOMPARE(t.readData(dataName(f.plannings, 1)), plannings);
        // before and after are equal because no file was rewritten.
        QCOMPARE(done.before, done.after); // nothing compacted
    }

    // The share of records a compaction removes, over the files it reaches; refused while
    // another copy is at work, and limited to one's own file without the family's right.
    void compactionReportsTheShareRemoved_data() {
        QTest::addColumn<bool>("reports");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("atWork");
        QTest::addColumn<bool>("compactFiles");
        QTest::addColumn<QString>("percent"); // empty: refused
        // 60 + 40 = 100 records with 15 + 10 deleted, so compacting both files removes 25 of 100.
        QTest::newRow("sheets, 25 of 100") << false << "OOOOOOOOOO" << 1 << true << "25";
        QTest::newRow("reports, 25 of 100") << true << "OOOOOOOOOO" << 1 << true << "25";
        QTest::newRow("not compacted") << false << "OOOOOOOOOO" << 1 << false << "0";
        // Two copies at work: the call refuses and no file changes.
        QTest::newRow("another copy at work") << false << "OOOOOOOOOO" << 2 << true << "";
        // Without the family's right only user 1's file is compacted: 15 of 60 is again 25
        // percent.
        QTest::newRow("sheets, own file only") << false << "OOOOOOONNN" << 1 << true << "25";
        QTest::newRow("reports, own file only") << true << "OOOOOOOONN" << 1 << true << "25";
    }
    void compactionReportsTheShareRemoved() {
        QFETCH(bool, reports);
        QFETCH(QString, rights);
        QFETCH(int, atWork);
        QFETCH(bool, compactFiles);
        QFETCH(QString, percent);
        TestFolder t;
        prepareFolder(t, rights);
        const ExchangeFamily& f = familyOf(reports);
        const FamilyInfo info = familyInfo(f.records);
        // 100 records: 60 for user 1 (15 deleted), 40 for user 2 (10 deleted).
        for (const auto& [u, count, deleted] : {std::tuple{1, 60, 15}, std::tuple{2, 40, 10}}) {
            QByteArray all;
            for (int i = 0; i < count; ++i) {
                QByteArray rec = reports ? encodeRecord(report(1, 2, QStringLiteral("01/01/2020")))
                                         : encodeRecord(sheet(3, 2, QStringLiteral("01/01/2020")));
                // Records with i % 4 == 1 get a zero second key, the deleted mark: i = 1, 5, …, 57
                // gives 15 of 60, and up to 37 gives 10 of 40.
                if (i % 4 == 1 && deleted > 0) RecordBytes::setInt16(rec, info.secondKeyOffset, 0);
                all += rec;
            }
            t.writeData(dataName(f.records, u), all);
        }
        const QByteArray second = t.readData(dataName(f.records, 2));
        // No cutoff is given, so only the records already deleted are removed.
        const Exchange::Compaction done = Exchange::compact(t.ctx(), f, {}, compactFiles, atWork);
        QCOMPARE(done.refused, percent.isEmpty());
        if (done.refused) {
            QCOMPARE(t.readData(dataName(f.records, 2)), second);
            QCOMPARE(liveness(t, f.records, 1).size(), 60);
            return;
        }
        // percentRemoved turns the sizes before and after into a whole-number text, here 25 for
        // 100 records down to 75.
        QCOMPARE(Exchange::percentRemoved(done.before, done.after), percent);
        // Whether user 2's file was reachable depends on the family's right: the eighth letter for
        // sheets, the ninth for reports, as the rows' rights show.
        const bool all = t.ctx().user.has(f.right);
        // Compacted, user 1's file shrinks from 60 to 45 records with no deleted one left;
        // otherwise it keeps its 15 deleted ones.
        QCOMPARE(liveness(t, f.records, 1).size(), compactFiles ? 45 : 60);
        QCOMPARE(liveness(t, f.records, 1).count(u'0'), compactFiles ? 0 : 15);
        QCOMPARE(liveness(t, f.records, 2).size(), compactFiles && all ? 30 : 40);
        // No temporary copy of user 1's file may remain after the run.
        QVERIFY(!QFile::exists(FileOps::temporaryPath(t.dataFile(dataName(f.records, 1)))));
    }

    // No records at all gives 0 rather than a division by zero.
    void percentOfNothingIsZero() { QCOMPARE(Exchange::percentRemoved(0, 0), QStringLiteral("0")); }

    void proposedCutoffIsTwoYearsBack_data() {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("proposed");
        // Day and month are kept and the year goes down by two: 13/12/2026 gives 13/12/2024.
        QTest::newRow("any day") << "13/12/2026"
                                 << "13/12/2024";
        QTest::newRow("29 February") << "29/02/2028"
                                     << "29/02/2026";
    }
    void proposedCutoffIsTwoYearsBack() {
        QFETCH(QString, today);
        QFETCH(QString, proposed);
        QCOMPARE(Exchange::proposedCutoff(today), proposed);
    }

    // The postcode in a file name can never name another folder.
    void postcodeIsCleaned_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("clean");
        // Surrounding spaces are trimmed.
        QTest::newRow("plain") << " 75011 "
                               << "75011";
        // Letters, digits and hyphens pass unchanged.
        QTest::newRow("foreign") << "CH-1200"
                                 << "CH-1200";
        // Each dot and slash becomes one hyphen, so the length stays 7 and no folder step
        // survives.
        QTest::newRow("parent folder") << "../../x"
                                       << "------x";
        // Backslash, colon, star, question mark, brackets and control characters are replaced the
        // same way.
        QTest::newRow("separators") << "a/b\\c:d"
                                    << "a-b-c-d";
        QTest::newRow("wildcards and brackets") << "7*]?["
                                                << "7----";
        QTest::newRow("control") << QStringLiteral("75\n01") << "75-01";
    }
    void postcodeIsCleaned() {
        QFETCH(QString, stored);
        QFETCH(QString, clean);
        QCOMPARE(Exchange::cleanPostcode(stored), clean);
        // Whatever the stored code, the exchange file name built from it has no slash.
        QVERIFY(!Exchange::exchangeName(Family::FollowUp, 2, Exchange::cleanPostcode(stored)).contains(u'/'));
    }

    // The users listed for a folder: those whose files of this church are there, whom one may
    // handle, with a name. A folder that lists nobody says why.
    void usersOfAFolder_data() {
        QTest::addColumn<bool>("reports");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("why"); // part of the explanation when nobody is listed
        const QString othersFiles = QStringLiteral("appartiennent à des utilisateurs");
        // Listed by user name in alphabetical order, Alice (3) before Bernard (2), not in file
        // order.
        QTest::newRow("two users, by name")
            << false << QStringList{"Suivi pastoral 002 [75011].OVL", "Suivi pastoral 003 [75011].OVL"}
            << "OOOOOOOONN"
            << "Alice,Bernard" << "";
        // File names match whatever their letter case.
        QTest::newRow("case of another system")
            << false << QStringList{"SUIVI PASTORAL 002 [75011].ovl"} << "OOOOOOOONN"
            << "Bernard" << "";
        // Files of another postcode list nobody, and the explanation names both codes.
        QTest::newRow("another church")
            << false << QStringList{"Suivi pastoral 002 [13001].OVL", "Plannings visites 002 [13001].OVL"}
            << "OOOOOOOONN"
            << "" << "autre église (code postal « 13001 ») : seuls ceux du code postal « 75011 »";
        // User 9 does not exist and abc is not a number, so neither is listed.
        QTest::newRow("no such user")
            << false << QStringList{"Suivi pastoral 009 [75011].OVL", "Suivi pastoral abc [75011].OVL"}
            << "OOOOOOOONN"
            << "" << othersFiles;
        // Without right 8 only the logged-in user's own file is listed.
        QTest::newRow("without right 8")
            << false << QStringList{"Suivi pastoral 001 [75011].OVL", "Suivi pastoral 002 [75011].OVL"}
            << "OOOOOOONNN"
            << "Pasteur" << "";
        QTest::newRow("only another user's, without right 8")
            << false << QStringList{"Suivi pastoral 002 [75011].OVL"} << "OOOOOOONNN"
            << "" << othersFiles;
        // Sheet files do not count for the reports family, so the folder has no file of it.
        QTest::newRow("sheets only, reports asked")
            << true << QStringList{"Suivi pastoral 002 [75011].OVL"} << "OOOOOOOOON"
            << "" << "aucun fichier";
        QTest::newRow("reports") << true << QStringList{"Rapports groupes 002 [75011].OVL"} << "OOOOOOOOOO"
                                 << "Bernard" << "";
        QTest::newRow("reports without right 9")
            << true << QStringList{"Rapports groupes 002 [75011].OVL"} << "OOOOOOOONN"
            << "" << othersFiles;
    }
    void usersOfAFolder() {
        QFETCH(bool, reports);
        QFETCH(QStringList, files);
        QFETCH(QString, rights);
        QFETCH(QString, listed);
        QFETCH(QString, why);
        TestFolder t;
        prepareFolder(t, rights);
        // Files go to a folder under the test root that plays the exchange medium.
        const QString folder = t.root() + QStringLiteral("medium/");
        for (const QString& name : files)
            QVERIFY(writeBytes(folder + name, encodeRecord(sheet(3, 2, QStringLiteral("01/01/2020")))));
        QStringList names;
        for (const Exchange::UserRow& r : Exchange::usersInFolder(t.ctx(), familyOf(reports), folder))
            names << r.name;
        QCOMPARE(names.join(u','), listed);
        const QString explained = Exchange::whyNoUsers(t.ctx(), familyOf(reports), folder);
        // An empty why is contained in any text, so for rows that list someone only this emptiness
        // check matters.
        QCOMPARE(explained.isEmpty(), why.isEmpty());
        QVERIFY2(explained.contains(why), qPrintable(explained));
    }

    // Exported files are the data files byte for byte; imported back into another folder they
    // are again, once nothing in them refers to a person or group missing there.
    void exchangeFilesAreExactCopies_data() {
        QTest::addColumn<bool>("reports");
        QTest::newRow("sheets") << false;
        QTest::newRow("reports") << true;
    }
    void exchangeFilesAreExactCopies() {
        QFETCH(bool, reports);
        TestFolder t;
        prepareFolder(t);
        const ExchangeFamily& f = familyOf(reports);
        fillFirstFiles(t, reports);
        // User 2's planning refers to group 3 and persons 4, 5 and 8, all present in both folders,
        // so the import keeps it.
        if (reports)
            t.writeData(dataName(f.plannings, 2), fileOf(std::vector{groupPlan(3, 4, "02/02/2027", {5, 8})}));
        else
            t.writeData(dataName(f.plannings, 2), fileOf(std::vector{visitPlan(4, 5, "02/02/2027")}));
        const QString medium = t.root() + QStringLiteral("medium");
        QDir().mkpath(medium);
        // An unrelated file on the medium must survive the export.
        QVERIFY(writeBytes(medium + QStringLiteral("/autre fichier.txt"), "gardé"));
        QVERIFY(Exchange::exportToFolder(t.ctx(), f, {1, 2}, medium, t.progress()));
        for (int u = 1; u <= 2; ++u) {
            for (const Family part : {f.records, f.plannings}) {
                // Each user's files land in a subfolder named by the user number, under the
                // exchange name with the church's postcode.
                const QString exported =
                    medium + u'/' + Exchange::exchangeName(part, u, QStringLiteral("75011"));
                QVERIFY2(QFile::exists(exported), qPrintable(exported));
                QCOMPARE(bytesOf(exported), t.readData(dataName(part, u)));
            }
        }
        QCOMPARE(bytesOf(medium + QStringLiteral("/autre fichier.txt")), QByteArray("gardé"));

        // Another computer of the same church, with the same persons and groups.
        TestFolder other;
        prepareFolder(other);
        // Taken from the receiving folder before the import, as the persons and groups the import
        // checks against.
        const PresentNow now = Exchange::presentNow(other.ctx());
        const Exchange::Import done = Exchange::importUser(other.ctx(), f, medium, 2, now);
        QCOMPARE(done.status, Exchange::Import::Status::Imported);
        // The 8 first-file records plus the 1 planning are kept.
        QCOMPARE(done.kept, 9);
        for (const Family part : {f.records, f.plannings})
            QCOMPARE(other.readData(dataName(part, 2)), t.readData(dataName(part, 2)));
        // Only user 2 was imported, so user 1 has no data in the other folder.
        QCOMPARE(other.readData(dataName(f.records, 1)), QByteArray()); // user 1 was not asked for
    }

    // The check after an import: persons who left the directory and groups deleted here.
    void importChecksAgainstTheDirectory_data() {
        QTest::addColumn<bool>("reports");
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("planning");
        QTest::addColumn<QString>("alive");   // first file, record by record
        QTest::addColumn<QString>("planned"); // planning file
        QTest::addColumn<int>("kept");
        // Sheets: (3,2) stays; person 6 left, responsible 7 left, member 0 is already deleted and
        // person 9 is beyond the eight in the directory, so 10000. Plans: the one with responsible
        // 6 goes, so 10, and kept is 1 + 1.
        QTest::newRow("sheets") << false
                                << fileOf(std::vector{sheet(3, 2, "01/01/2026"), sheet(6, 2, "02/01/2026"),
                                                      sheet(3, 7, "03/01/2026"), sheet(0, 0, "04/01/2026"),
                                                      sheet(9, 2, "05/01/2026")})
                                << fileOf(std::vector{visitPlan(4, 2, "01/02/2027"),
                                                      visitPlan(4, 6, "01/02/2027")})
                                << "10000"
                                << "10" << 2;
        // Reports: group 1 led by 2 stays though person 6 among its presents left; group 2 is
        // deleted here, leader 7 left and group 4 does not exist, so 1000. Plans: group 1 stays
        // and group 2's goes, so 10 and kept 2.
        QTest::newRow("reports")
            << true
            << fileOf(std::vector{report(1, 2, "01/01/2026", {3, 6, 4}), report(2, 3, "02/01/2026", {6}),
                                  report(3, 7, "03/01/2026"), report(4, 2, "04/01/2026")})
            << fileOf(std::vector{groupPlan(1, 2, "01/02/2027", {6, 3, 7}), groupPlan(2, 2, "01/02/2027")})
            << "1000"
            << "10" << 2;
    }
    void importChecksAgainstTheDirectory() {
        QFETCH(bool, reports);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, planning);
        QFETCH(QString, alive);
        QFETCH(QString, planned);
        QFETCH(int, kept);
        TestFolder t;
        prepareFolder(t);
        const ExchangeFamily& f = familyOf(reports);
        const QString medium = t.root() + QStringLiteral("medium/");
        QVERIFY(writeBytes(medium + Exchange::exchangeName(f.records, 2, QStringLiteral("75011")), first));
        QVERIFY(
            writeBytes(medium + Exchange::exchangeName(f.plannings, 2, QStringLiteral("75011")), planning));
        const Exchange::Import done =
            Exchange::importUser(t.ctx(), f, medium, 2, Exchange::presentNow(t.ctx()));
        QCOMPARE(done.status, Exchange::Import::Status::Imported);
        QCOMPARE(done.kept, kept);
        QCOMPARE(liveness(t, f.records, 2), alive);
        QCOMPARE(liveness(t, f.plannings, 2), planned);
        if (!reports) return;
        // The report kept lost member 6 but keeps the headcount of its meeting; the report of
        // the group deleted here kept its participants, unexamined.
        const auto kept1 = decodeRecords<GroupReportRecord>(t.readData(dataName(f.records, 2)));
        // Person 6 in slot 2 is cleared to 0 while the others keep their slots, and the headcount
        // stays 4.
        QCOMPARE(kept1[0].Presents[1], qint16(3));
        QCOMPARE(kept1[0].Presents[2], qint16(0));
        QCOMPARE(kept1[0].Presents[3], qint16(4));
        QCOMPARE(kept1[0].NombrePresents, qint16(4));
        // The report of deleted group 2 gets group 0, and its present list, person 6 included, is
        // left as it was.
        QCOMPARE(kept1[1].Groupe, qint16(0));
        QCOMPARE(kept1[1].Presents[1], qint16(6));
        QCOMPARE(kept1[1].NombrePresents, qint16(2));
        // The planning keeps its remaining participants in their slots.
        const auto plans = decodeRecords<GroupPlanningRecord>(t.readData(dataName(f.plannings, 2)));
        // Persons 6 and 7 are cleared along with their roles; person 3 keeps slot 2 and its role,
        // and NombrePersonnes stays 4.
        QCOMPARE(plans[0].Intervenants[1], qint16(0));
        QCOMPARE(plans[0].Roles[1].trimmed(), QString());
        QCOMPARE(plans[0].Intervenants[2], qint16(3));
        QCOMPARE(plans[0].Roles[2].trimmed(), QStringLiteral("Rôle 2"));
        QCOMPARE(plans[0].Intervenants[3], qint16(0));
        QCOMPARE(plans[0].NombrePersonnes, qint16(4));
    }

    // An import replaces whole files: an empty or missing planning file leaves the user without
    // plannings, an empty first file without records. A folder without the first file imports
    // nothing; a file cut short is refused and nothing is written, even the other file; another
    // user's files need the right.
    void importReplacesWholeFiles_data() {
        QTest::addColumn<bool>("reports");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("firstSize");    // -1: no file
        QTest::addColumn<int>("planningSize"); // -1: no file
        QTest::addColumn<bool>("planningCut");
        QTest::addColumn<int>("status");
        const int imported = int(Exchange::Import::Status::Imported);
        const int none = int(Exchange::Import::Status::NoFile);
        const int failed = int(Exchange::Import::Status::Failed);
        QTest::newRow("both files") << false << "OOOOOOOOOO" << 2 << 1 << false << imported;
        QTest::newRow("planning file absent") << false << "OOOOOOOOOO" << 2 << -1 << false << imported;
        QTest::newRow("planning file empty") << true << "OOOOOOOOOO" << 2 << 0 << false << imported;
        QTest::newRow("first file empty") << false << "OOOOOOOOOO" << 0 << 1 << false << imported;
        QTest::newRow("first file absent") << true << "OOOOOOOOOO" << -1 << 1 << false << none;
        // Same sizes as the first row; the test body recognises this row by its data tag and chops
        // 7 bytes off the first file.
        QTest::newRow("first file cut short") << false << "OOOOOOOOOO" << 2 << 1 << false << failed;
        QTest::newRow("planning file cut short") << true << "OOOOOOOOOO" << 2 << 1 << true << failed;
        // Logged in as user 3 without right 8, user 2's files count as not there: NoFile, nothing
        // replaced.
        QTest::newRow("without the right") << false << "OOOOOOONNN" << 2 << 1 << false << none;
    }
    void importReplacesWholeFiles() {
        QFETCH(bool, reports);
        QFETCH(QString, rights);
        QFETCH(int, firstSize);
        QFETCH(int, planningSize);
        QFETCH(bool, planningCut);
        QFETCH(int, status);
        TestFolder t;
        prepareFolder(t, rights);
        const ExchangeFamily& f = familyOf(reports);
        // Three users get first files, so user 3, logged in below, has data of its own.
        fillFirstFiles(t, reports, 3);
        const QByteArray plan = reports ? encodeRecord(groupPlan(1, 2, "01/02/2027"))
                                        : encodeRecord(visitPlan(3, 2, "01/02/2027"));
        // Two old plannings, so whether they were kept or replaced shows in the bytes.
        t.writeData(dataName(f.plannings, 2), plan + plan);
        const QByteArray oldFirst = t.readData(dataName(f.records, 2));
        const QByteArray oldPlannings = t.readData(dataName(f.plannings, 2));

        const QString medium = t.root() + QStringLiteral("medium/");
        QDir().mkpath(medium);
        const QByteArray one =
            reports ? encodeRecord(report(3, 4, "09/09/2026")) : encodeRecord(sheet(4, 5, "09/09/2026"));
        QByteArray newFirst = firstSize > 0 ? one.repeated(firstSize) : QByteArray();
        QByteArray newPlannings = planningSize > 0 ? plan.repeated(planningSize) : QByteArray();
        // No column says the first file is cut, so the row name decides; chopping 7 bytes leaves a
        // partial last record.
        if (QString::fromLatin1(QTest::currentDataTag()).contains(QLatin1String("first file cut short")))
            newFirst.chop(7);
        if (planningCut) newPlannings.chop(7);
        const QString firstPath = medium + Exchange::exchangeName(f.records, 2, QStringLiteral("75011"));
        const QString planningPath = medium + Exchange::exchangeName(f.plannings, 2, QStringLiteral("75011"));
        if (firstSize >= 0) QVERIFY(writeBytes(firstPath, newFirst));
        if (planningSize >= 0) QVERIFY(writeBytes(planningPath, newPlannings));

        t.ctx().user.number = 3; // user 2's files are another user's
        const Exchange::Import done =
            Exchange::importUser(t.ctx(), f, medium, 2, Exchange::presentNow(t.ctx()));
        QCOMPARE(int(done.status), status);
        const bool replaced = status == int(Exchange::Import::Status::Imported);
        // All or nothing: on any status but Imported both files keep their old bytes, even when
        // only the planning file was cut.
        QCOMPARE(t.readData(dataName(f.records, 2)), replaced ? newFirst : oldFirst);
        QCOMPARE(t.readData(dataName(f.plannings, 2)), replaced ? newPlannings : oldPlannings);
        if (status == int(Exchange::Import::Status::Failed)) QVERIFY(!done.error.isEmpty());
        if (replaced) {
            // The message says what became of each file.
            QCOMPARE(int(done.replaced.size()), 2);
            const QString said = Exchange::replacedText(done);
            QVERIFY2(said.contains(dataName(f.records, 2)) && said.contains(dataName(f.plannings, 2)),
                     qPrintable(said));
            // An absent medium file and an empty one are worded differently.
            QCOMPARE(said.contains(QStringLiteral("le dossier n'en contenait pas")), planningSize < 0);
            QCOMPARE(said.contains(QStringLiteral("celui du dossier était vide")),
                     firstSize == 0 || planningSize == 0);
        }
        // Nothing on the exchange medium is ever deleted.
        QCOMPARE(QFile::exists(firstPath), firstSize >= 0);
        QCOMPARE(QFile::exists(planningPath), planningSize >= 0);
    }

    // A write that cannot end (here: the temporary file cannot be made) leaves the old file as
    // it was, and no other file of the user half-done.
    void failedImportLeavesTheOldFileWhole() {
        TestFolder t;
        prepareFolder(t);
        const ExchangeFamily& f = ExchangeFamilies::sheets();
        fillFirstFiles(t, false);
        const QByteArray before = t.readData(dataName(f.records, 2));
        const QString medium = t.root() + QStringLiteral("medium/");
        QVERIFY(writeBytes(medium + Exchange::exchangeName(f.records, 2, QStringLiteral("75011")),
                           encodeRecord(sheet(4, 5, "09/09/2026"))));
        // A folder where the temporary copy would go.
        const QString blocker = FileOps::temporaryPath(t.dataFile(dataName(f.records, 2)));
        // A directory at the temporary path makes creating the temporary file fail.
        QVERIFY(QDir().mkpath(blocker + QStringLiteral("/inside")));
        const Exchange::Import done =
            Exchange::importUser(t.ctx(), f, medium, 2, Exchange::presentNow(t.ctx()));
        QCOMPARE(done.status, Exchange::Import::Status::Failed);
        // The error names the data file that could not be written.
        QVERIFY(done.error.contains(dataName(f.records, 2)));
        QCOMPARE(t.readData(dataName(f.records, 2)), before);
    }

    // The mail: each user's non-empty files, the body naming the users.
    void mailCarriesTheUsersFiles() {
        TestFolder t;
        prepareFolder(t, QStringLiteral("OOOOOOONNN"));
        const ExchangeFamily& f = ExchangeFamilies::sheets();
        fillFirstFiles(t, false, 2);
        // An empty planning file for user 1, which must not be attached.
        t.writeData(dataName(f.plannings, 1), {});
        // Attachments are full data file paths; of user 1's two files only the non-empty first
        // file goes.
        const QStringList files = Exchange::attachments(t.ctx(), f, {1, 2});
        QCOMPARE(files, QStringList{t.dataFile(dataName(f.records, 1))}); // user 2's need right 8
        const QString body =
            Exchange::mailBody(t.ctx(), f, {QStringLiteral("Pasteur"), QStringLiteral("Alice")});
        // The body opens with catalogue text 30 and ends with the given names, CRLF-separated, in
        // the order passed.
        QVERIFY(body.startsWith(t.ctx().TexteCatalogue(30)));
        QVERIFY(body.endsWith(QStringLiteral("\r\nPasteur\r\nAlice")));
    }
};

QTEST_MAIN(TestExchange)
#include "tst_Exchange.moc"
