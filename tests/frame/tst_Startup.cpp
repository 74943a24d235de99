/*
 * Checks Startup and SettingsFile against exact on-disk bytes. The helpers below build the
 * expected records as fixed-width CP1252 text and little-endian integers and doubles, and
 * COMPARE_BYTES prints both sides as hex on a mismatch. The first-start test follows the whole
 * sequence computerSetup, openDataFolder, initialiseData and endProgram, and compares every file
 * created. Later tests seed old, short or malformed files with TestFolder::writeData, call
 * initialise and read back the upgraded records. The SettingsFile tests write an INI file line by
 * line and check how read normalises options, window state and placement, and how write keeps the
 * reserved lines.
 */
#include "common/Cp1252.h"
#include "common/TextFile.h"
#include "frame/SettingsFile.h"
#include "frame/Startup.h"
#include "store/Basic.h"
#include "store/FormatUpgrades.h"
#include "support/TestFolder.h"

#include <QtEndian>
#include <QtTest>

namespace {
// Pads with spaces to w bytes, and the true argument truncates longer text, so each field is
// exactly w bytes; txt("", 15) gives 15 spaces.
QByteArray txt(const QString& s, int w) {
    return Cp1252::encode(s).leftJustified(w, ' ', true);
}
// Fields on disk are little-endian; i16(-1) gives the two bytes FF FF and i16(0) two zeros.
QByteArray i16(qint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray i32(qint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
// Copies the double's IEEE bits into a 64-bit integer so the same little-endian swap applies;
// dbl(0) is eight zero bytes.
QByteArray dbl(double v) {
    QByteArray b(8, '\0');
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    qToLittleEndian(bits, b.data());
    return b;
}
// Fails with both arrays printed through hexDump, so a shifted or padded field can be located by
// eye.
#define COMPARE_BYTES(actual, expected)                                                                      \
    QVERIFY2(                                                                                                \
        (actual) == (expected),                                                                              \
        qPrintable(QStringLiteral("\nactual:\n%1expected:\n%2").arg(hexDump(actual), hexDump(expected))))
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStartCreatesEveryFileByteForByte() {
        TestFolder t;
        AppContext& ctx = t.ctx();
        Startup startup(ctx);
        // With no settings file yet, computerSetup returns false, and the new settings get window
        // state 2 and the test root as data parent.
        QVERIFY(!startup.computerSetup(20000, 15000));
        QCOMPARE(startup.settingsFile().window.state, 2); // a new computer opens maximised
        QCOMPARE(ctx.dataParent, t.root());
        QVERIFY(startup.openDataFolder());
        startup.initialiseData();
        QCOMPARE(startup.mainCaption(), QStringLiteral("ASSOCIATION CULTUELLE - OVILIA"));
        // A first start must show no question or message at all.
        QVERIFY(t.dialogs().asked().isEmpty());

        const QString data = t.root() + QStringLiteral("Velmar_Data/Ovilia.OVL/");
        QCOMPARE(ctx.dataFolder(), data);
        QVERIFY(QFileInfo(data + QStringLiteral("Notes")).isDir());
        QVERIFY(QFileInfo(data + QStringLiteral("Photos")).isDir());
        QVERIFY(QFileInfo(ctx.outputFolder).isDir());

        // Expected to match the test clock's current time in stored form;
        // oldShortSettingsRecordIsCompleted relies on the same value.
        const double now = Basic::toStoredDateTime(QDateTime(QDate(2026, 12, 13), QTime(9, 30)));
        // Settings record layout: 20-byte text, 14 reserved, 1-byte kind, 25 reserved, 40-byte
        // text, double, 32-bit and 16-bit integers, 1-byte separator, double, 20-byte nationality:
        // 20+14+1+25+40+8+4+2+1+8+20 = 143 bytes, so the kind sits at 34, the separator at 114 and
        // the nationality at 123.
        const QByteArray settings = txt(QStringLiteral("MAÎTRE"), 20) + QByteArray(14, ' ') + "1" +
                                    QByteArray(25, ' ') + txt(QStringLiteral("MAÎTRE"), 40) + dbl(now) +
                                    i32(0) + i16(0) + ";" + dbl(0) + txt(QStringLiteral("Française"), 20);
        COMPARE_BYTES(t.readData(QStringLiteral("Donnees.OVL")), settings);

        // Master user record: 20-byte name, 15 spaces, 10 right letters and two 16-bit zeros, 49
        // bytes; the 4 trailing bytes are those added to each 45-byte record in
        // oldUserFilesAreWidenedInChain.
        const QByteArray master =
            txt(QStringLiteral("MAÎTRE"), 20) + QByteArray(15, ' ') + "OOOOOOOOOO" + i16(0) + i16(0);
        COMPARE_BYTES(t.readData(QStringLiteral("Utilisat11.OVL")), master);

        // Two 264-byte records, 528 bytes in all, the width widenings expects after 260-byte
        // records are upgraded.
        const QByteArray churches = txt(QStringLiteral("ASSOCIATION CULTUELLE"), 264) +
                                    txt(QStringLiteral("ASSOCIATION LOI 1901"), 264);
        COMPARE_BYTES(t.readData(QStringLiteral("Associations 5.OVL")), churches);

        const QByteArray categories = t.readData(QStringLiteral("CatMembr.OVL"));
        // 310 bytes are ten 31-byte records, each one letter followed by its text.
        QCOMPARE(categories.size(), 310);
        QCOMPARE(categories.left(31), txt(QStringLiteral("OMembre"), 31));
        QCOMPARE(categories.mid(31, 31), txt(QStringLiteral("RResponsable"), 31));

        const QByteArray types = t.readData(QStringLiteral("TypGroup1.OVL"));
        // 250 bytes are ten 25-byte names.
        QCOMPARE(types.size(), 250);
        QCOMPARE(types.left(50),
                 txt(QStringLiteral("Engagements"), 25) + txt(QStringLiteral("Conseil presbytéral"), 25));

        for (const char* empty : {"Membre_5.OVL", "Events11.OVL"}) {
            QVERIFY2(QFileInfo(data + QLatin1String(empty)).isFile(), empty);
            QCOMPARE(QFileInfo(data + QLatin1String(empty)).size(), 0);
        }
        // Config.OVL stays in memory until the end of the program.
        QVERIFY(!QFileInfo::exists(data + QStringLiteral("Config.OVL")));
        QVERIFY(startup.endProgram(WindowPlacement{0, 100, 200, 12450, 8295}));
        QStringList config;
        QVERIFY(TextFile::readLines(data + QStringLiteral("Config.OVL"), config));
        QCOMPARE(config, (QStringList{QStringLiteral("Arial"), QString(), QStringLiteral("NOOOOOOOOOOOOOO"),
                                      QStringLiteral("OOOONOOOOOOOOOOOOOOOOOOOOOOOOO")}));
        QCOMPARE(QFile(ctx.settingsFilePath()).open(QIODevice::ReadOnly), true);
        QFile ini(ctx.settingsFilePath());
        ini.open(QIODevice::ReadOnly);
        // Eleven CRLF-ended lines: data parent, options, a blank, the version, the state and four
        // placement values, then two blank reserved lines.
        QCOMPARE(ini.readAll(),
                 (t.root().toUtf8() +
                  "\r\nOCO0018OO \r\n\r\nVersion 9.0.0\r\n0\r\n100\r\n200\r\n12450\r\n8295\r\n\r\n\r\n"));
    }

    void aSecondStartChangesNoRecord() {
        TestFolder t;
        t.initialise();
        const QStringList names = {QStringLiteral("Donnees.OVL"), QStringLiteral("Utilisat11.OVL"),
                                   QStringLiteral("Associations 5.OVL"), QStringLiteral("CatMembr.OVL"),
                                   QStringLiteral("TypGroup1.OVL")};
        QList<QByteArray> before;
        for (const QString& n : names)
            before << t.readData(n);
        // Running initialise again at a later clock time must not rewrite any record, not even the
        // stored connection time in the settings.
        t.clock().set(QDateTime(QDate(2027, 1, 2), QTime(8, 0)));
        t.initialise();
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(t.readData(names[i]), before[i]);
    }

    void settingsRecordNormalisation_data() {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QByteArray>("separator");
        QTest::addColumn<QByteArray>("nationality");
        QTest::addColumn<QByteArray>("kindAfter");
        QTest::addColumn<QByteArray>("separatorAfter");
        QTest::addColumn<QByteArray>("nationalityAfter");
        const QByteArray nul20(20, '\0');
        // Kind A becomes 2, any other letter becomes 1, and a digit stays; a NUL separator becomes
        // ';' and an all-NUL nationality the default text, while NULs after text become spaces.
        QTest::newRow("A becomes 2") << QByteArray("A") << QByteArray(",") << txt("Suisse", 20)
                                     << QByteArray("2") << QByteArray(",") << txt("Suisse", 20);
        QTest::newRow("other letters become 1")
            << QByteArray("Z") << QByteArray("\0", 1) << nul20 << QByteArray("1") << QByteArray(";")
            << txt(QStringLiteral("Française"), 20);
        QTest::newRow("NULs inside a nationality become spaces")
            << QByteArray("5") << QByteArray(";") << QByteArray("Belge\0\0\0", 8).leftJustified(20, '\0')
            << QByteArray("5") << QByteArray(";") << txt("Belge", 20);
    }
    void settingsRecordNormalisation() {
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, separator);
        QFETCH(QByteArray, nationality);
        QFETCH(QByteArray, kindAfter);
        QFETCH(QByteArray, separatorAfter);
        QFETCH(QByteArray, nationalityAfter);
        TestFolder t;
        // 'r' fills the reserved bytes so kept bytes can be told from rewritten ones, and -1 in
        // the 16-bit field checks that the sign survives.
        QByteArray rec = txt("JEAN", 20) + QByteArray(14, 'r') + kind + QByteArray(25, 'r') +
                         txt("JEAN", 40) + dbl(1) + i32(3) + i16(-1) + separator + dbl(2) + nationality;
        // Must be 143 bytes, or the offsets read below would land on other fields.
        QCOMPARE(rec.size(), 143);
        t.writeData(QStringLiteral("Donnees.OVL"), rec);
        t.initialise();
        const QByteArray after = t.readData(QStringLiteral("Donnees.OVL"));
        QCOMPARE(after.mid(34, 1), kindAfter);
        QCOMPARE(after.mid(114, 1), separatorAfter);
        QCOMPARE(after.mid(123, 20), nationalityAfter);
        QCOMPARE(after.mid(20, 14), QByteArray(14, 'r')); // reserved bytes kept as read
        QCOMPARE(after.mid(100, 14), dbl(1) + i32(3) + i16(-1));
    }

    void oldShortSettingsRecordIsCompleted() {
        TestFolder t;
        // Only 35 bytes (20 + 14 + 1): the record is rebuilt to 143, so unlike the full record
        // above the reserved 'r' bytes become spaces. The 40-byte text copies the first field, the
        // time is the clock's, and the tail gets ';' and the default nationality.
        t.writeData(QStringLiteral("Donnees.OVL"), txt("JEAN", 20) + QByteArray(14, 'r') + "3");
        t.initialise();
        const double now = Basic::toStoredDateTime(QDateTime(QDate(2026, 12, 13), QTime(9, 30)));
        const QByteArray expected = txt("JEAN", 20) + QByteArray(14, ' ') + "3" + QByteArray(25, ' ') +
                                    txt("JEAN", 40) + dbl(now) + i32(0) + i16(0) + ";" + dbl(0) +
                                    txt(QStringLiteral("Française"), 20);
        COMPARE_BYTES(t.readData(QStringLiteral("Donnees.OVL")), expected);
        // Kind 3 also gets its own group-type file, as kind 1 got TypGroup1.OVL on a first start.
        QVERIFY(QFileInfo::exists(t.dataFile(QStringLiteral("TypGroup3.OVL"))));
    }

    void oldUserFilesAreWidenedInChain() {
        TestFolder t;
        QByteArray old;
        for (const char* name : {"PAUL", "ANNE", "LUC"})
            old += txt(name, 20) + txt("", 15) + "OONNNNNNNN";
        // Three 45-byte records are each padded with four zero bytes into the new file, and the
        // two trailing bytes, too short for a record, are dropped; neither the old nor the
        // intermediate file may remain.
        t.writeData(QStringLiteral("Utilisateurs.OVL"), old + "xx"); // a partial record is ignored
        t.initialise();
        QByteArray expected;
        for (const char* name : {"PAUL", "ANNE", "LUC"})
            expected += txt(name, 20) + txt("", 15) + "OONNNNNNNN" + QByteArray(4, '\0');
        COMPARE_BYTES(t.readData(QStringLiteral("Utilisat11.OVL")), expected);
        QVERIFY(!QFileInfo::exists(t.dataFile(QStringLiteral("Utilisateurs.OVL"))));
        QVERIFY(!QFileInfo::exists(t.dataFile(QStringLiteral("Utilisateurs 01.OVL"))));
    }

    void widenings() {
        TestFolder t;
        QVERIFY(QDir().mkpath(t.ctx().dataFolder()));
        // Church postal code widened from 5 to 9 characters at position 126.
        QByteArray church = txt("EGLISE", 40) + txt("1 rue", 40) + txt("", 40) + "75001" + txt("PARIS", 35) +
                            txt("0102030405", 20) + txt("", 20) + txt("a@b.fr", 30) + txt("", 30);
        // 40+40+40+5+35+20+20+30+30 = 260. After the upgrade each record is 264, so the code at
        // offset 120 grows to 9 bytes padded with spaces and every later field moves 4 on, the
        // 20-byte number from 160 to 164.
        QCOMPARE(church.size(), 260);
        t.writeData(QStringLiteral("Associations.OVL"), church + church);
        // A new file that already holds records keeps both files unchanged.
        t.writeData(QStringLiteral("Groupes.OVL"), QByteArray(241, 'o'));
        // This 245-byte record makes the new file non-empty, so the old 241-byte file is neither
        // converted nor removed.
        const QByteArray group = "0" + QByteArray(244, 'N');
        t.writeData(QStringLiteral("Groupes 5.OVL"), group);
        t.initialise();
        const QByteArray after = t.readData(QStringLiteral("Associations 5.OVL"));
        QCOMPARE(after.size(), 528);
        QCOMPARE(after.mid(120, 9), QByteArray("75001    "));
        QCOMPARE(after.mid(129, 35), txt("PARIS", 35));
        QCOMPARE(after.mid(264 + 164, 20), txt("0102030405", 20));
        QVERIFY(!QFileInfo::exists(t.dataFile(QStringLiteral("Associations.OVL"))));
        QCOMPARE(t.readData(QStringLiteral("Groupes.OVL")), QByteArray(241, 'o'));
        QCOMPARE(t.readData(QStringLiteral("Groupes 5.OVL")), group);
    }

    void configFileIsReadAndRewritten() {
        TestFolder t;
        QVERIFY(QDir().mkpath(t.ctx().dataFolder()));
        // LF and CRLF endings read alike; on rewrite every line ends in CRLF, the third line is
        // padded to 15 characters and a missing fourth line gets the same default as a first
        // start.
        t.writeData(QStringLiteral("Config.OVL"), "Courier New\nPIERRE\r\nNNN\r\n");
        t.initialise();
        QCOMPARE(t.ctx().config.printFont, QStringLiteral("Courier New"));
        QCOMPARE(t.ctx().config.lastUser, QStringLiteral("PIERRE"));
        QCOMPARE(
            t.readData(QStringLiteral("Config.OVL")),
            QByteArray("Courier New\r\nPIERRE\r\nNNN            \r\nOOOONOOOOOOOOOOOOOOOOOOOOOOOOO\r\n"));
    }

    void settingsFileNormalisation_data() {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("state");
        QTest::addColumn<QList<int>>("place");
        // With a 12000 by 9000 area, options are padded or cut to 10 characters. A state of 1 or
        // empty becomes 2 with placement zeroed, and negative left or top become 0. A left pushing
        // the width past 12000 becomes 12000 - 9000 = 3000, and a top pushing the height past 9000
        // becomes 0.
        QTest::newRow("one-character options") << "/d/x/\nT"
                                               << "T         " << 2 << QList<int>{0, 0, 0, 0};
        QTest::newRow("minimised comes back maximised; place ignored")
            << "/d/x/\nOCO0018OO \n\nV\n1\n-300\n-300\n9000\n5000"
            << "OCO0018OO " << 2 << QList<int>{0, 0, 0, 0};
        QTest::newRow("empty state maximised") << "/d/x/\nOCO0018OO \n\nV\n\n10\n10\n10\n10"
                                               << "OCO0018OO " << 2 << QList<int>{0, 0, 0, 0};
        QTest::newRow("negative place") << "/d/x/\nOCO0018OOXX\n\nV\n0\n-300\n-20\n9000\n5000"
                                        << "OCO0018OOX" << 0 << QList<int>{0, 0, 9000, 5000};
        QTest::newRow("too far right") << "/d/x/\nOCO0018OO \n\nV\n0\n5000\n100\n9000\n5000"
                                       << "OCO0018OO " << 0 << QList<int>{3000, 100, 9000, 5000};
        QTest::newRow("too low") << "/d/x/\nOCO0018OO \n\nV\n0\n100\n6000\n9000\n5000"
                                 << "OCO0018OO " << 0 << QList<int>{100, 0, 9000, 5000};
    }
    void settingsFileNormalisation() {
        QFETCH(QString, lines);
        QFETCH(QString, options);
        QFETCH(int, state);
        QFETCH(QList<int>, place);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/OVILIA9.INI");
        QVERIFY(TextFile::writeLines(path, lines.split(QLatin1Char('\n'))));
        SettingsFile sf;
        // Preset options are replaced by the file's line, as the one-character row shows.
        sf.optionsText = QStringLiteral("OCO0018OO ");
        QVERIFY(sf.read(path, 12000, 9000));
        QCOMPARE(sf.dataParent, QStringLiteral("/d/x/"));
        QCOMPARE(sf.optionsText, options);
        QCOMPARE(sf.window.state, state);
        QCOMPARE((QList<int>{sf.window.left, sf.window.top, sf.window.width, sf.window.height}), place);
    }

    void aDataParentThatIsNotAbsoluteIsMissing_data() {
        QTest::addColumn<QByteArray>("firstLine");
        // Each first line must be read as no data parent at all, so the test root is used instead.
        QTest::newRow("relative") << QByteArray("Donnees/eglise");
        QTest::newRow("drive letter") << QByteArray("D:\\");
        QTest::newRow("garbage") << QByteArray("\x8f\x03\xff/\x01z\xe9\x7f");
        QTest::newRow("slash then control bytes") << QByteArray("/tmp/\x01\x02");
        QTest::newRow("empty") << QByteArray();
    }
    void aDataParentThatIsNotAbsoluteIsMissing() {
        QFETCH(QByteArray, firstLine);
        TestFolder t;
        QDir().mkpath(t.ctx().computerFolder());
        QFile ini(t.ctx().settingsFilePath());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(firstLine + "\r\nOCO0018OO \r\n\r\nV\r\n2\r\n");
        ini.close();
        // Started from a folder of its own, the program must not write there.
        const QString started = t.root() + QStringLiteral("started/");
        QVERIFY(QDir().mkpath(started));
        const QString before = QDir::currentPath();
        // The current directory is moved so anything resolved against it would appear in
        // "started", which must stay empty.
        QDir::setCurrent(started);
        Startup startup(t.ctx());
        // With a settings file present, computerSetup returns true, unlike the first start.
        QVERIFY(startup.computerSetup(20000, 15000));
        QCOMPARE(t.ctx().dataParent, t.root());
        QVERIFY(startup.openDataFolder());
        QDir::setCurrent(before);
        QVERIFY(QFileInfo(t.root() + QStringLiteral("Velmar_Data/Ovilia.OVL")).isDir());
        QCOMPARE(QDir(started).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void reservedLinesAreWrittenBackUnchanged() {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/OVILIA9.INI");
        // The entries at indexes 2, 9 and 10 are not interpreted, and write must put them back as
        // read.
        QVERIFY(TextFile::writeLines(
            path, {"/d/", "OCO0018OO ", "r3", "Version 1.0.0", "2", "1", "2", "3", "4", "r10", "r11"}));
        SettingsFile sf;
        QVERIFY(sf.read(path, 12000, 9000));
        QVERIFY(sf.write(path));
        QStringList lines;
        TextFile::readLines(path, lines);
        QCOMPARE(lines.at(2), QStringLiteral("r3"));
        QCOMPARE(lines.at(9), QStringLiteral("r10"));
        QCOMPARE(lines.at(10), QStringLiteral("r11"));
    }

    void aFolderThatCannotBeCreatedIsReported() {
        TestFolder t;
        Startup startup(t.ctx());
        startup.computerSetup(20000, 15000);
        // A plain file where the data parent should be makes creating the data folder beneath it
        // fail, and openDataFolder must report this with false.
        QFile blocker(t.root() + QStringLiteral("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        t.ctx().dataParent = t.root() + QStringLiteral("blocker/");
        QVERIFY(!startup.openDataFolder());
    }
};

// Creates a QCoreApplication, so the startup tests need no display.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_Startup.moc"
