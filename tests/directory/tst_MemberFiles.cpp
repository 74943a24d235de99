/*
 * Qt test cases that drive MemberFiles, MemberUpgrade and Photos against a TestFolder, checking
 * the member file Membre_5.OVL and its code and index files byte by byte. Most cases write or
 * damage files first and then call initialise, so the start-up step sees them, and then read the
 * result back. Other cases call MemberFiles methods on a context that initialise has prepared. A
 * new member from AjouterMembre either gets a fresh number or reuses a freed one, and the index
 * reaches sorted order only when TrierIndexMembres runs with the dirty flag set. The pure
 * functions trier, convertirConfidentialite and ajuster are checked from data rows alone.
 */
#include "common/Cp1252.h"
#include "directory/MemberFixture.h"
#include "directory/MemberUpgrade.h"
#include "directory/Notes.h"
#include "directory/Photos.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Comparing the hexDump text rather than raw bytes gives QCOMPARE a readable string to show when
// files differ.
QString hexOf(const QByteArray& b) {
    return hexDump(b);
}

// Codes of a 10-character width, for the sort tables.
std::vector<MemberFiles::Code> codesOf(const QStringList& list) {
    // Each code starts as ten spaces and takes the CP1252 bytes of at most ten characters, so "A"
    // becomes 'A' plus nine spaces and "" stays all blank, like a freed record.
    std::vector<MemberFiles::Code> out;
    for (const QString& s : list) {
        MemberFiles::Code c;
        c.fill(' ');
        const QByteArray b = Cp1252::encode(s.left(10));
        std::copy(b.begin(), b.end(), c.begin());
        out.push_back(c);
    }
    return out;
}

} // namespace

// The member file with its code and index files: numbers, order, start-up repair, upgrade.
class TestMemberFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // On an empty folder, initialise creates all three files with size zero. The first
    // AjouterMembre then gets number 1, sets the dirty flag, writes one ten-byte code and adds a
    // one-entry index.
    void firstStartMakesEmptyFiles() {
        TestFolder folder;
        folder.initialise();
        for (const char* name : {"Membre_5.OVL", "Codes Membres.OVL", "Index Membres.OVL"}) {
            QVERIFY2(QFileInfo(folder.dataFile(QLatin1String(name))).isFile(), name);
            QCOMPARE(QFileInfo(folder.dataFile(QLatin1String(name))).size(), 0);
        }
        bool dirty = false;
        QCOMPARE(MemberFiles(folder.ctx()).AjouterMembre(person("MARTIN", "Paul"), dirty), 1);
        QVERIFY(dirty);
        // The code is the surname cut to six characters and the first name cut to four, in
        // capitals and padded with spaces. MARTIN + PAUL fills all ten bytes exactly, and BERNARD
        // Luc gives "BERNARLUC " further down.
        QCOMPARE(folder.readData("Codes Membres.OVL"), QByteArray("MARTINPAUL"));
        QCOMPARE(folder.readData("Index Membres.OVL"), indexBytes({1}));
    }

    void appendThenSort() {
        TestFolder folder;
        folder.initialise();
        AppContext& ctx = folder.ctx();
        // After addPeople the index is already in code order: DURAND, number 2, comes before
        // MARTIN, number 1.
        addPeople(ctx, {person("MARTIN", "Paul"), person("DURAND", "Anne")});
        QCOMPARE(indexOf(ctx), (std::vector<int>{2, 1}));
        MemberFiles files(ctx);
        bool dirty = false;
        // No record is free, so the new number is the count plus one.
        QCOMPARE(files.AjouterMembre(person("BERNARD", "Luc"), dirty), 3);
        // Before the sort the newcomer stands last; after it, in its place.
        QCOMPARE(indexOf(ctx), (std::vector<int>{2, 1, 3}));
        // The sort uses the dirty flag and clears it. BERNARLUC < DURANDANNE < MARTINPAUL gives 3,
        // 2, 1.
        files.TrierIndexMembres(dirty, MemberFiles::SortPresent);
        QVERIFY(!dirty);
        QCOMPARE(indexOf(ctx), (std::vector<int>{3, 2, 1}));
        // A clear flag sorts nothing.
        files.EnregistrerMembre(3, person("ZORN", "Luc"), dirty);
        // The flag is cleared after the rename, so the unchanged 3, 2, 1 below shows that
        // TrierIndexMembres did no work.
        dirty = false;
        files.TrierIndexMembres(dirty, MemberFiles::SortPresent);
        QCOMPARE(indexOf(ctx), (std::vector<int>{3, 2, 1}));
    }

    void reuseOfFreedNumbers_data() {
        QTest::addColumn<QString>("freedOn");
        QTest::addColumn<int>("actif");
        QTest::addColumn<int>("expected");
        // The rows set the limit in calendar months from 13/12/2026. A month of 02 (ten months
        // back) is reused. A month of 03 is not reused, although 01/03 to 13/12 is more than nine
        // months in days.
        QTest::newRow("ten months ago: reused") << "20/02/2026" << 0 << 2;
        QTest::newRow("two months ago: appended") << "13/10/2026" << 0 << 4;
        QTest::newRow("nine months counted: appended") << "01/03/2026" << 0 << 4;
        QTest::newRow("blank date: reused") << "" << 0 << 2;
        // A record with Actif 1 counts as a person even with an old date, so its number is never
        // taken.
        QTest::newRow("odd Actif is a person: appended") << "20/02/2020" << 1 << 4;
    }
    void reuseOfFreedNumbers() {
        QFETCH(QString, freedOn);
        QFETCH(int, actif);
        QFETCH(int, expected);
        TestFolder folder; // today 13/12/2026
        folder.initialise();
        AppContext& ctx = folder.ctx();
        addPeople(ctx, {person("MARTIN", "Paul"), person("DURAND", "Anne"), person("BERNARD", "Luc")});
        MemberFiles files(ctx);
        bool dirty = false;
        // Freeing clears inUse, stamps DateMaj with today's date and blanks the second ten-byte
        // slot of the code file, at bytes 10 to 19.
        files.LibererMembre(2, dirty);
        MemberRecord freed = files.read(2);
        QVERIFY(!freed.inUse());
        QCOMPARE(freed.DateMaj, QStringLiteral("13/12/2026"));
        QCOMPARE(folder.readData("Codes Membres.OVL").mid(10, 10), QByteArray(10, ' '));
        // The row's date and Actif are written back over the freed record, so the reuse test sees
        // exactly those values.
        freed.DateMaj = freedOn;
        freed.Actif = static_cast<qint16>(actif);
        files.EnregistrerMembre(2, freed, dirty);
        // As a sorted index stands with record 2 blank: the walk meets it first.
        folder.writeData("Codes Membres.OVL", QByteArray("MARTINPAUL          BERNARLUC "));
        folder.writeData("Index Membres.OVL", indexBytes({2, 3, 1}));

        // Either ZOLA replaces record 2 and the count stays at 3, or ZOLA goes to new record 4.
        QCOMPARE(files.AjouterMembre(person("ZOLA", "Émile"), dirty), expected);
        QCOMPARE(files.count(), expected == 4 ? 4 : 3);
        QCOMPARE(files.read(expected).Nom, QStringLiteral("ZOLA"));
        // On an append, the freed record keeps the Actif from the row untouched.
        if (expected == 4) QCOMPARE(files.read(2).Actif, qint16(actif));
    }

    void reusedNumberLosesNotesAndPhoto() {
        TestFolder folder;
        folder.initialise();
        AppContext& ctx = folder.ctx();
        addPeople(ctx, {person("MARTIN", "Paul"), person("DURAND", "Anne")});
        // Notes of two users (one loose, one packed) and a photo remain from the old person.
        auto put = [](const QString& path, const QByteArray& b) {
            // The file closes when f goes out of scope at the end of the lambda, which flushes the
            // bytes before the test goes on.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(b);
        };
        put(Notes::noteFilePath(ctx, 1, 2), "ancienne note\r\n");
        put(Notes::noteFilePath(ctx, 1, 1), "garder\r\n");
        put(Notes::packFilePath(ctx, 3),
            Notes::writePack({{"Notes003_00002.txt", "a\r\n"}, {"Notes003_00001.txt", "b\r\n"}}));
        put(folder.dataFile("Photos/Photo 002.jpg"), "jpeg");
        MemberFiles files(ctx);
        bool dirty = false;
        MemberRecord freed = files.read(2);
        files.LibererMembre(2, dirty);
        freed = files.read(2);
        // A blank DateMaj makes the freed number reusable at once, as the "blank date" row shows.
        freed.DateMaj.clear();
        files.EnregistrerMembre(2, freed, dirty);
        // Sorting puts the blank code of record 2 first in the index, so AjouterMembre meets it.
        files.TrierIndexMembres(dirty, MemberFiles::SortPresent);

        QCOMPARE(files.AjouterMembre(person("NOUVEAU", "Jean"), dirty), 2);
        // Reusing number 2 deletes the loose note and the photo made for 2, and leaves the ones
        // for 1 alone.
        QVERIFY(!QFile::exists(Notes::noteFilePath(ctx, 1, 2)));
        QVERIFY(QFile::exists(Notes::noteFilePath(ctx, 1, 1)));
        QVERIFY(!QFile::exists(folder.dataFile("Photos/Photo 002.jpg")));
        QFile pack(Notes::packFilePath(ctx, 3));
        QVERIFY(pack.open(QIODevice::ReadOnly));
        QCOMPARE(pack.readAll(), QByteArray("<file>Notes003_00001.txt\r\nb\r\n"));
    }

    void sortOrder_data() {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QList<int>>("order");
        // Byte order: blank (free) first, then "*", then letters, accented capitals after Z.
        QTest::newRow("byte order") << QStringList{"MARTINPAUL", "ÉMERY ZOÉ ", "", "*DUPOJEAN", "ABADIELÉA "}
                                    << QList<int>{3, 4, 5, 1, 2};
        // Equal codes stay as the passes leave them: here the later record comes first.
        QTest::newRow("ties as the passes leave them")
            << QStringList{"B", "A", "A", "C"} << QList<int>{3, 2, 1, 4};
        // With three codes the two equal A codes keep their order, while with four codes (the row
        // above) they swap. The outcome depends on the number of codes, not only on their values.
        QTest::newRow("ties kept in place") << QStringList{"B", "A", "A"} << QList<int>{2, 3, 1};
        QTest::newRow("one") << QStringList{"A"} << QList<int>{1};
        // An empty list must pass through trier without touching any element.
        QTest::newRow("none") << QStringList{} << QList<int>{};
    }
    void sortOrder() {
        QFETCH(QStringList, codes);
        QFETCH(QList<int>, order);
        std::vector<MemberFiles::Code> c = codesOf(codes);
        std::vector<qint16> numbers;
        for (int i = 1; i <= codes.size(); ++i)
            numbers.push_back(qint16(i));
        // trier reorders the numbers in step with their codes: numbers[i] belongs to c[i] on
        // entry. Only the numbers are checked afterwards.
        MemberFiles::trier(c, numbers);
        QList<int> got;
        for (qint16 n : numbers)
            got << n;
        QCOMPARE(got, order);
    }

    void startupRepairs_data() {
        QTest::addColumn<QByteArray>("codes");
        QTest::addColumn<QByteArray>("index");
        // Three persons: 1 MARTIN, 2 DURAND, 3 BERNARD; sorted index 3, 2, 1.
        const QByteArray good = QByteArray("MARTINPAULDURANDANNEBERNARLUC ");
        // A null QByteArray means "write no file", which models a deleted file. good.left(20) is
        // not null, so it writes a short file instead.
        QTest::newRow("code file deleted") << QByteArray() << indexBytes({3, 2, 1});
        QTest::newRow("code file short") << good.left(20) << indexBytes({3, 2, 1});
        // Only the bytes of record 3 are wrong, so the code file must be rebuilt from the member
        // records, not just checked for length.
        QTest::newRow("stale code") << QByteArray("MARTINPAULDURANDANNEAAAAAALUC ") << indexBytes({3, 2, 1});
        QTest::newRow("index deleted") << good << QByteArray();
        QTest::newRow("index names 0") << good << indexBytes({3, 0, 1});
        QTest::newRow("index beyond the count") << good << indexBytes({3, 2, 900});
        QTest::newRow("index names one twice") << good << indexBytes({3, 3, 1});
        QTest::newRow("index out of order") << good << indexBytes({1, 2, 3});
        // The 4 points past the three persons, so the index has to shrink back to three entries.
        QTest::newRow("index too long") << good << indexBytes({3, 2, 1, 4});
    }
    void startupRepairs() {
        QFETCH(QByteArray, codes);
        QFETCH(QByteArray, index);
        TestFolder folder;
        // The member file is written before initialise, so start-up rebuilds the code and index
        // files from these three records.
        folder.writeData("Membre_5.OVL", memberFileBytes({person("MARTIN", "Paul"), person("DURAND", "Anne"),
                                                          person("BERNARD", "Luc")}));
        if (!codes.isNull()) folder.writeData("Codes Membres.OVL", codes);
        if (!index.isNull()) folder.writeData("Index Membres.OVL", index);
        folder.initialise();
        QCOMPARE(hexOf(folder.readData("Codes Membres.OVL")), hexOf("MARTINPAULDURANDANNEBERNARLUC "));
        QCOMPARE(hexOf(folder.readData("Index Membres.OVL")), hexOf(indexBytes({3, 2, 1})));
    }

    void sortingADamagedIndexRebuildsIt() {
        TestFolder folder;
        folder.initialise();
        AppContext& ctx = folder.ctx();
        addPeople(ctx, {person("MARTIN", "Paul"), person("DURAND", "Anne")});
        // Numbers 0 and 7 are outside the two records. With dirty set, the sort builds a fresh
        // index from the record count instead of reordering these numbers.
        folder.writeData("Index Membres.OVL", indexBytes({0, 7}));
        bool dirty = true;
        MemberFiles(ctx).TrierIndexMembres(dirty, MemberFiles::SortPresent);
        QCOMPARE(indexOf(ctx), (std::vector<int>{2, 1}));
    }

    void flagConversion_data() {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QByteArray>("converted");
        // The fifteen O/N flags map so that O at old positions 1 to 7, 10 and 13 gives O at new
        // positions 1 to 8 and 10.
        QTest::newRow("1-7, 10 and 13") << QByteArray("OOOOOOONNONNONN") << QByteArray("OOOOOOOONONNNNN");
        QTest::newRow("none") << QByteArray("NNNNNNNNNNNNNNN") << QByteArray("NNNNNNNNNNNNNNN");
        // An O at any of old positions 9 to 12 sets new position 10.
        QTest::newRow("any of 9 to 12") << QByteArray("NNNNNNNNNNNONNN") << QByteArray("NNNNNNNNNONNNNN");
        QTest::newRow("14 and 15 dropped") << QByteArray("NNNNNNNNNNNNNOO") << QByteArray("NNNNNNNNNNNNNNN");
    }
    void flagConversion() {
        QFETCH(QByteArray, old);
        QFETCH(QByteArray, converted);
        QCOMPARE(MemberUpgrade::convertirConfidentialite(old), converted);
    }

    void olderMemberFilesAreUpgraded() {
        TestFolder folder;
        // A member of the 669-byte layout, with its five-character postcode and old flags.
        QByteArray rec = encodeRecord(person("MARTIN", "Paul"));
        // In a current record, bytes 166 to 174 hold the postcode. The old layout keeps only its
        // first five bytes, dropping bytes 171 to 174.
        rec.replace(166, 9, "67000    ");
        rec.replace(585, 15, "OOOOOOONNONNONN");
        // Removing those four bytes turns a 673-byte record into the 669-byte layout. The flags,
        // at 585 now, sit at 581 in the old record.
        QByteArray old = rec.left(171) + rec.mid(175); // 669 bytes
        QCOMPARE(old.size(), 669);
        folder.writeData("Membres.OVL", old + old);
        folder.initialise();
        // After the upgrade neither older file name is left. Both records are widened back to 673
        // bytes with the postcode padded, and their flags are converted.
        QVERIFY(!QFile::exists(folder.dataFile("Membres.OVL")));
        QVERIFY(!QFile::exists(folder.dataFile("Membres 5.OVL")));
        const QByteArray now = folder.readData("Membre_5.OVL");
        QCOMPARE(now.size(), 2 * 673);
        QByteArray expected = rec;
        expected.replace(585, 15, "OOOOOOOONONNNNN");
        QCOMPARE(hexOf(now.left(673)), hexOf(expected));
        // The code file is built from the upgraded records: two MARTINPAUL codes.
        QCOMPARE(folder.readData("Codes Membres.OVL"), QByteArray("MARTINPAULMARTINPAUL"));
    }

    void presentMemberFileIsNotReplaced() {
        TestFolder folder;
        const QByteArray current = memberFileBytes({person("MARTIN", "Paul")});
        folder.writeData("Membre_5.OVL", current);
        // Because Membre_5.OVL already exists, start-up ignores the older file and leaves it on
        // disk.
        folder.writeData("Membres 5.OVL", memberFileBytes({person("AUTRE", "Luc")}));
        folder.initialise();
        QCOMPARE(folder.readData("Membre_5.OVL"), current);
        QVERIFY(QFile::exists(folder.dataFile("Membres 5.OVL")));
    }

    void rootPhotosMove() {
        TestFolder folder;
        folder.writeData("Membre_5.OVL",
                         memberFileBytes({person("A", "a"), person("B", "b"), person("C", "c")}));
        for (const char* name :
             {"Photo 001.jpg", "Photo 003.jpg", "Photo 004.jpg", "Photo 1.jpg", "Autre.jpg"}) {
            folder.writeData(QLatin1String(name), "jpeg");
        }
        folder.initialise();
        // Root photos named with three digits and within the three members move into Photos. The
        // check at 266 shows the root copy is gone, so the file is moved, not copied.
        QVERIFY(QFile::exists(folder.dataFile("Photos/Photo 001.jpg")));
        QVERIFY(QFile::exists(folder.dataFile("Photos/Photo 003.jpg")));
        QVERIFY(!QFile::exists(folder.dataFile("Photo 001.jpg")));
        // Beyond the member count, or not named by the format: left where they are.
        QVERIFY(QFile::exists(folder.dataFile("Photo 004.jpg")));
        QVERIFY(QFile::exists(folder.dataFile("Photo 1.jpg")));
        QVERIFY(QFile::exists(folder.dataFile("Autre.jpg")));
    }

    void rootPhotosStayWhenPhotosHoldsSome() {
        TestFolder folder;
        folder.writeData("Membre_5.OVL", memberFileBytes({person("A", "a"), person("B", "b")}));
        QDir().mkpath(folder.dataFile("Photos"));
        folder.writeData("Photos/Photo 002.jpg", "jpeg");
        folder.writeData("Photo 001.jpg", "jpeg");
        folder.initialise();
        // Because Photos already holds a photo, start-up moves no root photo at all.
        QVERIFY(QFile::exists(folder.dataFile("Photo 001.jpg")));
        QVERIFY(!QFile::exists(folder.dataFile("Photos/Photo 001.jpg")));
    }

    void photoFit_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("size");
        QTest::addColumn<QSize>("box");
        // The longer side becomes size and the shorter side keeps the ratio: 2000 × 2535 / 3000 =
        // 1690.
        QTest::newRow("landscape") << QSize(3000, 2000) << 2535 << QSize(2535, 1690);
        QTest::newRow("portrait") << QSize(2000, 3000) << 2535 << QSize(1690, 2535);
        // Smaller pictures are scaled up as well: 800 becomes 1500.
        QTest::newRow("square") << QSize(800, 800) << 1500 << QSize(1500, 1500);
        // A zero-size picture gives an invalid QSize rather than dividing by zero.
        QTest::newRow("empty") << QSize(0, 0) << 1500 << QSize();
    }
    void photoFit() {
        QFETCH(QSize, picture);
        QFETCH(int, size);
        QFETCH(QSize, box);
        QCOMPARE(Photos::ajuster(picture, size), box);
    }
};

// The tests need no window system. The .moc include is required because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestMemberFiles)
#include "tst_MemberFiles.moc"
