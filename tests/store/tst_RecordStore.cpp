/*
 * Two test classes share one executable. TestRecordStore checks the registered record layouts, the
 * fixed-length record codec and FileTable, which opens data files by slot, counts whole records
 * and reads and writes them by 1-based number. TestCompaction checks CompacterFamille, which
 * rewrites each user's file of a family, keeping live records in order and dropping those whose
 * keys mark them dead. Each file test works in a fresh TestFolder set up by initialise, opens
 * through an Ouvrir call and closes before reading the file bytes directly.
 */
#include "admin/Assembly.h"
#include "common/StoreError.h"
#include "store/AppContext.h"
#include "store/Compaction.h"
#include "store/LayoutRegistry.h"
#include "store/SettingsRecord.h"
#include "store/UserRecord.h"
#include "support/TestFolder.h"

#include <QtTest>

// The record codec and the file table.
class TestRecordStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyLayoutIsContiguous() {
        LayoutRegistry registry;
        Assembly::registerAllLayouts(registry);
        QVERIFY(!registry.entries().empty());
        // Every layout registered by the assembly is checked, and its name labels any failure.
        for (const auto& [pattern, layout] : registry.entries()) {
            QVERIFY2(layout->isContiguous(), qPrintable(layout->name()));
        }
        // The record lengths of the user and settings records are pinned, so a layout change that
        // moves them fails here.
        QCOMPARE(layoutOf<UserRecord>().length(), 49);
        QCOMPARE(layoutOf<SettingsRecord>().length(), 143);
    }

    void reservedBytesSurviveARewrite() {
        // The record is filled with 'x' so that any byte the codec does not own can be spotted
        // after re-encoding.
        QByteArray raw(SettingsRecord::Length, 'x');
        // Byte 34 holds the one-character TypeStructure field.
        raw.replace(34, 1, "3");
        auto rec = decodeRecord<SettingsRecord>(raw);
        QCOMPARE(rec.TypeStructure, QStringLiteral("3"));
        rec.NomDuMaitre = QStringLiteral("Père Noël");
        const QByteArray out = encodeRecord(rec);
        // Bytes 20 to 33 and 35 to 59 belong to no decoded field. They come back as the 'x' read
        // in, not as spaces.
        QCOMPARE(out.mid(20, 14), QByteArray(14, 'x'));
        QCOMPARE(out.mid(35, 25), QByteArray(25, 'x'));
        // The name is written as Latin-1 in 20 bytes: nine characters, with è as E8 and ë as EB,
        // then eleven spaces of padding.
        QCOMPARE(out.left(20), QByteArray("P\xE8re No\xEBl           "));
        // A record made from scratch writes its reserved texts as spaces.
        const QByteArray fresh = encodeRecord(SettingsRecord{});
        QCOMPARE(fresh.mid(20, 14), QByteArray(14, ' '));
    }

    void sweepsVisitWholeRecordsInOrder() {
        QStringList seen;
        // "aabbc" in records of 2 gives record 1 "aa" and record 2 "bb"; numbering starts at 1.
        forEachRecord(QByteArray("aabbc"), 2, [&](qint64 number, const QByteArray& rec) {
            seen << QString::number(number) + QString::fromLatin1(rec);
        });
        QCOMPARE(seen, (QStringList{"1aa", "2bb"})); // the short tail is not a record
    }

    void dumpTextOfFields_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("pseudo");
        QTest::addColumn<QString>("password");
        // fieldText writes a backslash, tab, CR, LF and NUL as \\, \t, \r, \n and \0. The explicit
        // length of 10 keeps the NUL in the array.
        QTest::newRow("escapes") << QByteArray("a\\b\tc\r\nd\0e", 10) << QStringLiteral("a\\\\b\\tc\\r\\nd\\0e")
                                 << QString();
        QTest::newRow("hidden password") << QByteArray("JEAN") << QStringLiteral("JEAN") << QStringLiteral("***");
    }
    void dumpTextOfFields() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, pseudo);
        QFETCH(QString, password);
        // The record is padded with spaces, so "JEAN" reads back without its padding and an
        // all-space password field reads as empty.
        QByteArray rec(UserRecord::Length, ' ');
        rec.replace(0, bytes.size(), bytes);
        // A filled password field is shown as *** instead of its bytes.
        if (!password.isEmpty()) rec.replace(20, 6, "SECRET");
        const auto& fields = layoutOf<UserRecord>().fields();
        QCOMPARE(RecordLayout::fieldText(rec, fields[0]), pseudo);
        QCOMPARE(RecordLayout::fieldText(rec, fields[1]), password);
    }

    void readingPastTheEndGivesZeros() {
        TestFolder t;
        t.initialise();
        FileTable& files = t.ctx().files;
        // Group records are 245 bytes, so 4 * 245 + 100 = 1080 bytes hold four whole records and a
        // 100-byte tail.
        t.writeData(QStringLiteral("Groupes 5.OVL"), QByteArray(4 * 245 + 100, 'G'));
        files.OuvrirFichier(Slot::Groups);
        QCOMPARE(files.count(Slot::Groups), 4); // the partial fifth record is not counted
        // Record 5 is read from the 100-byte tail, and the missing 145 bytes come back as zeros.
        QCOMPARE(files.readRecord(Slot::Groups, 5), QByteArray(100, 'G') + QByteArray(145, '\0'));
        // A record wholly past the end reads as 245 zero bytes rather than failing.
        QCOMPARE(files.readRecord(Slot::Groups, 6), QByteArray(245, '\0'));
        QCOMPARE(files.readRecord(Slot::Groups, 4), QByteArray(245, 'G'));
        files.close(Slot::Groups);
        QCOMPARE(files.count(Slot::Groups), 4); // the count outlives the closing
    }

    void perUserFilesAreNamedForTheirUser() {
        TestFolder t;
        t.initialise();
        // The per-user file name takes the current user's number padded to three digits, "003".
        t.ctx().user.number = 3;
        FileTable& files = t.ctx().files;
        // Opening a per-user file that does not exist creates it empty, with a count of 0.
        files.OuvrirFichier(Slot::FollowUp);
        QCOMPARE(files.count(Slot::FollowUp), 0);
        files.close(Slot::FollowUp);
        QVERIFY(QFileInfo(t.dataFile(QStringLiteral("Suivi pastoral 003.OVL"))).isFile());
        QCOMPARE(QFileInfo(t.dataFile(QStringLiteral("Suivi pastoral 003.OVL"))).size(), 0);

        // Report records are 318 bytes, so this file holds two records for user 12.
        t.writeData(QStringLiteral("Rapports groupes 012.OVL"), QByteArray(318 * 2, '\1'));
        files.OuvrirFichierUtilisateur(Slot::ReportsOf, 12);
        QCOMPARE(files.count(Slot::ReportsOf), 2);
        QCOMPARE(files.count(Slot::Reports), 0); // each slot keeps its own count
        files.close(Slot::ReportsOf);
        // Numbers past three digits are written in full, not cut to three.
        QCOMPARE(FileTable::numberedName(QStringLiteral("Appartenance"), 1000), QStringLiteral("Appartenance 1000.OVL"));
    }

    void membershipFilesCoverEveryMember() {
        TestFolder t;
        t.initialise();
        FileTable& files = t.ctx().files;
        // The membership file holds one byte per member, so opening it pads it with spaces up to
        // the member count, here 120.
        files.setCount(Slot::Members, 120);
        files.OuvrirAppartenance(7);
        files.close(Slot::Membership);
        QCOMPARE(t.readData(QStringLiteral("Appartenance 007.OVL")), QByteArray(120, ' '));

        files.OuvrirAppartenance(7);
        // Record 5 of one byte is stored at index 4, since records are numbered from 1.
        files.writeRecord(Slot::Membership, 5, "R");
        files.close(Slot::Membership);
        // Growing the members to 121 adds one space on reopening and keeps the 'R' already
        // written.
        files.setCount(Slot::Members, 121);
        files.OuvrirAppartenance(7);
        files.close(Slot::Membership);
        QByteArray expected(121, ' ');
        expected[4] = 'R';
        QCOMPARE(t.readData(QStringLiteral("Appartenance 007.OVL")), expected);

        files.setCount(Slot::Members, 50); // never shortened
        files.OuvrirAppartenance(7);
        files.close(Slot::Membership);
        QCOMPARE(t.readData(QStringLiteral("Appartenance 007.OVL")).size(), 121);
    }

    void sixteenBitFilesRefuseRecordPast32767() {
        TestFolder t;
        t.initialise();
        FileTable& files = t.ctx().files;
        files.OuvrirFichier(Slot::Groups);
        // Writing past the end of an empty 16-bit file extends it to record 32767, the largest
        // 16-bit signed value.
        files.writeRecord(Slot::Groups, 32767, QByteArray(245, 'x'));
        QCOMPARE(files.count(Slot::Groups), 32767);
        // Record 32768 is refused with a StoreError, and the count stays at 32767.
        QVERIFY_THROWS_EXCEPTION(StoreError, files.writeRecord(Slot::Groups, 32768, QByteArray(245, 'x')));
        QCOMPARE(files.count(Slot::Groups), 32767);
        files.close(Slot::Groups);
        // 32-bit files have no such limit.
        files.OuvrirFichier(Slot::Events);
        files.writeRecord(Slot::Events, 32768, QByteArray(112, 'e'));
        QCOMPARE(files.count(Slot::Events), 32768);
        files.close(Slot::Events);
    }

    void namesAreFoundWithoutRegardToCase() {
        TestFolder t;
        t.initialise();
        // Only the case of the name changes, so opening must find the file under another spelling.
        QFile::rename(t.dataFile(QStringLiteral("Utilisat11.OVL")), t.dataFile(QStringLiteral("UTILISAT11.OVL")));
        FileTable& files = t.ctx().files;
        files.OuvrirFichier(Slot::Users);
        // The count of 1 shows the renamed file was opened, not a new empty one.
        QCOMPARE(files.count(Slot::Users), 1);
        files.close(Slot::Users);
        QVERIFY(!QFileInfo::exists(t.dataFile(QStringLiteral("Utilisat11.OVL"))));
    }
};

// Compaction of per-user families.
class TestCompaction : public QObject {
    Q_OBJECT

    static QByteArray followUp(qint16 a, qint16 b, char fill) {
        // A follow-up record is 260 bytes of the fill character, with its two int16 keys at
        // offsets 2 and 4. The fill tells the records apart when the results are compared.
        QByteArray r(260, fill);
        RecordBytes::setInt16(r, 2, a);
        RecordBytes::setInt16(r, 4, b);
        return r;
    }
    static void addUsers(TestFolder& t, int n) {
        FileTable& files = t.ctx().files;
        files.OuvrirFichier(Slot::Users);
        // User 1 already exists after initialise, so users 2 to n are written as master users
        // named U2 and up.
        for (int i = 2; i <= n; ++i) files.write(Slot::Users, i, UserRecord::master(QStringLiteral("U%1").arg(i)));
        files.close(Slot::Users);
    }

private Q_SLOTS:
    void keepsLiveRecordsInOrder() {
        TestFolder t;
        t.initialise();
        addUsers(t, 2);
        t.writeData(QStringLiteral("Suivi pastoral 001.OVL"),
                    followUp(1, 5, 'a') + followUp(0, 5, 'b') + followUp(2, 6, 'c') + followUp(3, 0, 'd') +
                        followUp(4, 7, 'e'));
        // Records b (first key 0) and d (second key 0) are dropped; a, c and e keep their order.
        CompacterFamille(t.ctx(), Family::FollowUp);
        const QByteArray expected = followUp(1, 5, 'a') + followUp(2, 6, 'c') + followUp(4, 7, 'e');
        QCOMPARE(t.readData(QStringLiteral("Suivi pastoral 001.OVL")), expected);
        // User 2 had no file: an empty one is made and stays empty.
        QVERIFY(QFileInfo(t.dataFile(QStringLiteral("Suivi pastoral 002.OVL"))).isFile());
        QCOMPARE(QFileInfo(t.dataFile(QStringLiteral("Suivi pastoral 002.OVL"))).size(), 0);
        // The temporary .$$$ copy used during compaction must not remain.
        QVERIFY(QDir(t.ctx().dataFolder()).entryList({QStringLiteral("*.$$$")}).isEmpty());
    }

    void leftOverOfAnInterruptedRunIsDiscarded() {
        TestFolder t;
        t.initialise();
        const QByteArray family = followUp(1, 1, 'a') + followUp(0, 0, 'b') + followUp(2, 2, 'c');
        t.writeData(QStringLiteral("Suivi pastoral 001.OVL"), family);
        // A run stopped half-way: a temporary copy holding part of the records, the family untouched.
        t.writeData(QStringLiteral("Suivi pastoral 001.$$$"), followUp(1, 1, 'a').left(100));
        CompacterFamille(t.ctx(), Family::FollowUp);
        // The partial temporary copy is thrown away, and compaction starts again from the
        // untouched family file.
        QCOMPARE(t.readData(QStringLiteral("Suivi pastoral 001.OVL")), followUp(1, 1, 'a') + followUp(2, 2, 'c'));
        QVERIFY(!QFileInfo::exists(t.dataFile(QStringLiteral("Suivi pastoral 001.$$$"))));
    }

    void keyOffsetsOfEachFamily_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("reports") << int(Family::GroupReports) << 318 << 0 << 266;
        QTest::newRow("group plannings") << int(Family::GroupPlannings) << 1005 << 0 << 267;
        QTest::newRow("visit plans") << int(Family::VisitPlans) << 265 << 2 << 4;
    }
    void keyOffsetsOfEachFamily() {
        QFETCH(int, family);
        QFETCH(int, length);
        QFETCH(int, first);
        QFETCH(int, second);
        // familyInfo gives each family's record length, and the rows give where its first and
        // second int16 keys sit.
        const FamilyInfo f = familyInfo(Family(family));
        QCOMPARE(f.recordLength, length);
        QByteArray rec(length, '\0');
        RecordBytes::setInt16(rec, first, 1);
        // A first key of 1 with a second key of 0 is dropped. Setting the second to 9 keeps it,
        // and a first key of -1 drops it again.
        QVERIFY(!keptByCompaction(f, rec));
        RecordBytes::setInt16(rec, second, 9);
        QVERIFY(keptByCompaction(f, rec));
        RecordBytes::setInt16(rec, first, -1);
        QVERIFY(!keptByCompaction(f, rec));
    }
};

// With two test classes in one file, main runs each through qExec and ORs their statuses, so a
// failure in either gives a non-zero exit.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        // Each object sits in its own block, so it is destroyed before the next class runs.
        TestRecordStore t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestCompaction t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}
#include "tst_RecordStore.moc"
