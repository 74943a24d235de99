/*
 * Exercises the group store against a scratch data folder. Each test builds a TestFolder,
 * initialises it and sizes the member file, then saves, reads, edits memberships or removes groups
 * through the Groups functions. It checks both the returned records and the raw bytes of the files
 * those calls write. Membership is checked as one byte per member: a space for none and the
 * category letter otherwise, so member n sits at byte n-1. Start-up repair is checked by writing a
 * group file before initialise runs, so that initialise meets it.
 */
#include "groups/Groups.h"
#include "store/UserRecord.h"
#include "support/TestFolder.h"

#include <QtTest>

namespace {
// Writes n blank records of 673 bytes as the member file, then opens and closes its slot. The
// membership files compared afterwards are n bytes long, so the member count follows this file's
// size.
void setMembers(TestFolder& t, int n) {
    t.writeData(QStringLiteral("Membre_5.OVL"), QByteArray(673 * n, ' '));
    t.ctx().files.OuvrirFichier(Slot::Members);
    t.ctx().files.close(Slot::Members);
}
// Only the code and the label are set; every other field keeps its default.
GroupRecord group(const QString& code, const QString& label) {
    GroupRecord g;
    g.TypeGroupe = code;
    g.Libelle = label;
    return g;
}
// Stamps an int16 at offset 0 and another at the given offset of a copy of rec. Deletion is
// checked to zero both fields in records whose first field names the removed group.
QByteArray withGroup(QByteArray rec, qint16 groupNumber, int leaderOffset, qint16 leader) {
    RecordBytes::setInt16(rec, 0, groupNumber);
    RecordBytes::setInt16(rec, leaderOffset, leader);
    return rec;
}
} // namespace

class TestGroups : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstGroupAndItsMembership() {
        TestFolder t;
        t.initialise();
        setMembers(t, 120);
        const QList<QPair<int, QChar>> members{{3, 'O'}, {7, 'R'}};
        // Index 0 asks for a new group, which gets number 1; the label comes back with its first
        // letter capitalised.
        QCOMPARE(Groups::save(t.ctx(), 0, group("1", "chorale"), &members), 1);
        QCOMPARE(Groups::read(t.ctx(), 1).Libelle, QStringLiteral("Chorale"));
        // Member 3 lands at byte 2 and member 7 at byte 6: members are counted from 1, one byte
        // each.
        QByteArray expected(120, ' ');
        expected[2] = 'O';
        expected[6] = 'R';
        QCOMPARE(t.readData(QStringLiteral("Appartenance 001.OVL")), expected);

        setMembers(t, 125); // more members: the file is padded when next opened
        // Growing the member count from 120 to 125 pads the membership with 5 spaces, both in what
        // membership returns and in the file on disk.
        QCOMPARE(Groups::membership(t.ctx(), 1), expected + QByteArray(5, ' '));
        QCOMPARE(t.readData(QStringLiteral("Appartenance 001.OVL")).size(), 125);

        // Saving again rewrites the whole membership.
        const QList<QPair<int, QChar>> fewer{{7, 'O'}};
        // Member 3 is missing from the new list, so its byte goes back to a space. The temporary
        // .$$$ file used for the rewrite must be gone afterwards.
        Groups::save(t.ctx(), 1, Groups::read(t.ctx(), 1), &fewer);
        QByteArray after(125, ' ');
        after[6] = 'O';
        QCOMPARE(t.readData(QStringLiteral("Appartenance 001.OVL")), after);
        QVERIFY(!QFileInfo::exists(t.dataFile(QStringLiteral("Appartenance 001.$$$"))));
    }

    void modifierAppartenanceCountsChanges() {
        TestFolder t;
        t.initialise();
        setMembers(t, 10);
        Groups::save(t.ctx(), 0, group("0", "Conseil"), nullptr);
        int counter = 0;
        // Only calls that change a byte are counted: member 4 set to O (1), the same again (no
        // change), member 5 set to R (2), member 0 ignored, member 5 cleared (3).
        Groups::ModifierAppartenance(t.ctx(), 4, 1, 'O', counter);
        Groups::ModifierAppartenance(t.ctx(), 4, 1, 'O', counter); // already so
        Groups::ModifierAppartenance(t.ctx(), 5, 1, 'R', counter);
        Groups::ModifierAppartenance(t.ctx(), 0, 1, 'R', counter); // nobody
        Groups::ModifierAppartenance(t.ctx(), 5, 1, ' ', counter); // removed
        QCOMPARE(counter, 3);
        QCOMPARE(t.readData(QStringLiteral("Appartenance 001.OVL")), QByteArray("   O      "));
    }

    void deletionDetachesReportsAndPlanningsOfEveryUser() {
        TestFolder t;
        t.initialise();
        setMembers(t, 5);
        t.ctx().files.OuvrirFichier(Slot::Users);
        t.ctx().files.write(Slot::Users, 2, UserRecord::master(QStringLiteral("ANNE")));
        t.ctx().files.close(Slot::Users);
        Groups::save(t.ctx(), 0, group("0", "Un"), nullptr);
        const QList<QPair<int, QChar>> members{{2, 'O'}};
        Groups::save(t.ctx(), 0, group("1", "Deux"), &members);

        const QByteArray report(318, 'r');
        t.writeData(QStringLiteral("Rapports groupes 001.OVL"),
                    withGroup(report, 2, 266, 4) + withGroup(report, 1, 266, 4) + withGroup(report, 2, 266, 3));
        const QByteArray planning(1005, 'p');
        t.writeData(QStringLiteral("Plannings groupes 5 002.OVL"), withGroup(planning, 2, 267, 5));

        Groups::remove(t.ctx(), 2);

        QVERIFY(Groups::read(t.ctx(), 2).isDeleted());
        QCOMPARE(Groups::read(t.ctx(), 2).Libelle, QStringLiteral("Deux")); // the record stays
        QCOMPARE(t.readData(QStringLiteral("Appartenance 002.OVL")), QByteArray(5, ' '));
        QCOMPARE(t.readData(QStringLiteral("Rapports groupes 001.OVL")),
                 withGroup(report, 0, 266, 0) + withGroup(report, 1, 266, 4) + withGroup(report, 0, 266, 0));
        QCOMPARE(t.readData(QStringLiteral("Plannings groupes 5 002.OVL")), withGroup(planning, 0, 267, 0));
        // Users without such files get none.
        QVERIFY(!QFileInfo::exists(t.dataFile(QStringLiteral("Rapports groupes 002.OVL"))));
        QVERIFY(!QFileInfo::exists(t.dataFile(QStringLiteral("Plannings groupes 5 001.OVL"))));
    }

    void startUpRepair_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("codeAfter");
        QTest::addColumn<QString>("labelAfter");
        // Old letter codes S, G and C map to types 0, 1 and 2, and a lower-case first letter of
        // the label is capitalised.
        QTest::newRow("old letter S") << "S" << "prière" << "0" << "Prière";
        QTest::newRow("old letter G") << "G" << "Jeunes" << "1" << "Jeunes";
        QTest::newRow("old letter C") << "C" << "Chœur" << "2" << "Chœur";
        QTest::newRow("beyond the types but not a letter code: kept") << "Z" << "Autre" << "Z" << "Autre";
        // A code below '0' becomes '0', whereas Z, above the known types, is left alone.
        QTest::newRow("below 0") << "#" << "Dièse" << "0" << "Dièse";
        QTest::newRow("deleted stays deleted") << " " << "Ancien" << " " << "Ancien";
        QTest::newRow("valid code") << "3" << "éveil" << "3" << "Éveil";
    }
    void startUpRepair() {
        QFETCH(QString, code);
        QFETCH(QString, label);
        QFETCH(QString, codeAfter);
        QFETCH(QString, labelAfter);
        TestFolder t;
        QVERIFY(QDir().mkpath(t.ctx().dataFolder()));
        // The group file is written before initialise so that initialise runs its repair on it.
        t.writeData(QStringLiteral("Groupes 5.OVL"), encodeRecord(group(code, label)));
        t.initialise();
        const GroupRecord g = Groups::read(t.ctx(), 1);
        // A deleted group reads back with an empty code, shown here as a space so the data row can
        // name it.
        QCOMPARE(g.TypeGroupe.isEmpty() ? QStringLiteral(" ") : g.TypeGroupe, codeAfter);
        QCOMPARE(g.Libelle, labelAfter);
    }

    void aSoundGroupIsNotRewrittenAtStartUp() {
        TestFolder t;
        t.initialise();
        Groups::save(t.ctx(), 0, group("2", "Visiteurs"), nullptr);
        const QString path = t.dataFile(QStringLiteral("Groupes 5.OVL"));
        // With write permission removed, any rewrite by initialise would fail, so reading the
        // label back shows a sound record is left untouched.
        QFile::setPermissions(path, QFile::ReadOwner); // a rewrite would now fail
        t.initialise();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(Groups::read(t.ctx(), 1).Libelle, QStringLiteral("Visiteurs"));
    }

    void standardGroupsStartWithoutMembers() {
        TestFolder t;
        t.initialise();
        setMembers(t, 4);
        // A stale membership for group 2 must be blanked when the standard groups are created.
        t.writeData(QStringLiteral("Appartenance 002.OVL"), "OORO"); // left by older data
        Groups::CreerGroupesStandard(t.ctx());
        QCOMPARE(Groups::count(t.ctx()), 6);
        QCOMPARE(Groups::read(t.ctx(), 2).Libelle, QStringLiteral("Catéchisme des enfants"));
        QCOMPARE(Groups::read(t.ctx(), 2).TypeGroupe, QStringLiteral("1"));
        QCOMPARE(Groups::membership(t.ctx(), 2), QByteArray(4, ' '));
    }

    void dropDownItems() {
        TestFolder t;
        t.initialise();
        const QStringList types = Groups::RemplirTypesGroupe(t.ctx(), true);
        // With the first argument true, the type list starts with a blank "  -" entry before the
        // nine types.
        QCOMPARE(types.first(), QStringLiteral("  -"));
        QCOMPARE(types.at(1), QStringLiteral("Conseil presbytéral"));
        QCOMPARE(types.size(), 10);
        QCOMPARE(Groups::RemplirCategories(t.ctx(), false, true).size(), 10);
        QCOMPARE(Groups::RemplirCategories(t.ctx(), true, false).at(1), QStringLiteral("O - Membre"));
        // Numbers above 999 keep all their digits rather than being cut to three.
        QCOMPARE(FileTable::numberedName(QStringLiteral("Appartenance"), 1000), QStringLiteral("Appartenance 1000.OVL"));
    }
};

QTEST_GUILESS_MAIN(TestGroups)
#include "tst_Groups.moc"
