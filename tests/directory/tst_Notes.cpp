#include "common/Cp1252.h"
#include "directory/MemberFixture.h"
#include "directory/Notes.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Write failures are ignored; a later byte comparison is what catches them.
void putFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// Only plain files, sorted by name, so comparisons do not depend on directory order.
QStringList notesFolder(TestFolder& folder) {
    return QDir(folder.dataFile("Notes")).entryList(QDir::Files, QDir::Name);
}

} // namespace

// Each user's notes: the note file rules, the pack at logout and its unpacking at login.
class TestNotes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Note names pad the user to three digits and the member to five; memberOfNote returns -1 for
    // any name that is not exactly one of this user's notes.
    void names() {
        TestFolder folder;
        folder.initialise();
        AppContext& ctx = folder.ctx();
        QCOMPARE(Notes::noteFilePath(ctx, 7, 12), folder.dataFile("Notes/Notes007_00012.txt"));
        QCOMPARE(Notes::packFilePath(ctx, 7), folder.dataFile("Notes007.OVL"));
        QCOMPARE(Notes::memberOfNote("Notes007_00012.txt", 7), 12);
        // The prefix and extension match in any case.
        QCOMPARE(Notes::memberOfNote("notes007_00000.TXT", 7), 0);
        QCOMPARE(Notes::memberOfNote("Notes007_00012.txt", 70), -1);
        // User 100's notes are not user 1000's.
        QCOMPARE(Notes::memberOfNote("Notes1000_00012.txt", 100), -1);
        // A user number wider than three digits is written in full.
        QCOMPARE(Notes::memberOfNote("Notes1000_00012.txt", 1000), 12);
        // Names carrying path parts are refused, so an entry cannot point outside the notes
        // folder.
        QCOMPARE(Notes::memberOfNote("../Membre_5.OVL", 7), -1);
        QCOMPARE(Notes::memberOfNote("Notes007_00012.txt/../x", 7), -1);
        // Member 99999 is refused even though the name has the right shape.
        QCOMPARE(Notes::memberOfNote("Notes007_99999.txt", 7), -1);
    }

    // Each row saves over an existing note. A null "stored" means the file must be gone
    // afterwards, because text that is empty or only line breaks deletes the note.
    void savingANote_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("stored"); // null: no file
        QTest::newRow("one line") << "Visite prévue" << QByteArray("Visite pr\xe9vue\r\n");
        // Trailing empty lines are dropped, each line ends in CR LF, and the last line also gets
        // one.
        QTest::newRow("trailing empty lines") << "a\nb\n\n\n" << QByteArray("a\r\nb\r\n");
        QTest::newRow("only line breaks") << "\n\n" << QByteArray();
        QTest::newRow("empty") << "" << QByteArray();
        // Characters outside Latin-1 are still stored as single Windows-1252 bytes.
        QTest::newRow("euro and oe") << "5 € pour l'œuvre" << QByteArray("5 \x80 pour l'\x9cuvre\r\n");
        QTest::newRow("one character") << "x" << QByteArray("x\r\n");
    }
    void savingANote() {
        QFETCH(QString, text);
        QFETCH(QByteArray, stored);
        TestFolder folder;
        folder.initialise();
        const QString path = Notes::noteFilePath(folder.ctx(), 7, 12);
        // The old content makes the deletion case visible: without it, a missing file would prove
        // nothing.
        putFile(path, "ancienne\r\n");
        QVERIFY(Notes::saveNote(path, text));
        QCOMPARE(QFile::exists(path), !stored.isNull());
        // Hex dumps make a failed comparison show the exact bytes.
        if (!stored.isNull()) QCOMPARE(hexDump(fileBytes(path)), hexDump(stored));
        // Read back as the window shows it.
        if (!stored.isNull()) QCOMPARE(Notes::readNote(path), Cp1252::decode(stored).replace("\r\n", "\n"));
    }

    void packAndUnpack() {
        TestFolder folder;
        folder.initialise();
        AppContext& ctx = folder.ctx();
        ctx.user.number = 7;
        // The raw bytes are Windows-1252, matching what saveNote writes.
        putFile(Notes::noteFilePath(ctx, 7, 12), "Ligne 1 \x80\r\nLigne \x9c 2\r\n");
        // This note holds a lone CR, a lone LF, and lines that begin like pack markers with one or
        // two '<'.
        putFile(Notes::noteFilePath(ctx, 7, 3), "seule\rCR\nLF\r\n<file>Notes007_00099.txt\r\n<<file>x\r\n");
        // A note of user 8 must survive user 7's packing.
        putFile(Notes::noteFilePath(ctx, 8, 12), "note d'un autre\r\n");

        // Packing removes user 7's loose notes and orders the entries by member, so member 3 comes
        // before 12. Each line that is some '<' followed by "file>" gains one more '<', so it
        // cannot be read as a marker.
        QVERIFY(Notes::EmpaqueterNotes(ctx));
        QCOMPARE(notesFolder(folder), QStringList{"Notes008_00012.txt"});
        const QByteArray pack = folder.readData("Notes007.OVL");
        QCOMPARE(
            hexDump(pack),
            hexDump(
                "<file>Notes007_00003.txt\r\nseule\r\nCR\r\nLF\r\n<<file>Notes007_00099.txt\r\n<<<file>x\r\n"
                "<file>Notes007_00012.txt\r\nLigne 1 \x80\r\nLigne \x9c 2\r\n"));

        // Unpacking deletes the pack and removes the extra '<' again.
        QVERIFY(Notes::DepaqueterNotes(ctx));
        QVERIFY(!QFile::exists(folder.dataFile("Notes007.OVL")));
        QCOMPARE(notesFolder(folder),
                 (QStringList{"Notes007_00003.txt", "Notes007_00012.txt", "Notes008_00012.txt"}));
        QCOMPARE(hexDump(fileBytes(Notes::noteFilePath(ctx, 7, 12))),
                 hexDump("Ligne 1 \x80\r\nLigne \x9c 2\r\n"));
        // Lone CR and LF come back as line ends; lines that look like markers come back as written.
        QCOMPARE(hexDump(fileBytes(Notes::noteFilePath(ctx, 7, 3))),
                 hexDump("seule\r\nCR\r\nLF\r\n<file>Notes007_00099.txt\r\n<<file>x\r\n"));
    }

    // The pack mixes text before any marker, entries with path names, another user's note and a
    // backslash path with one valid entry. Only the valid entry may be written, and the pack is
    // still deleted.
    void packEntriesThatAreNotThisUsersNotesAreIgnored() {
        TestFolder folder;
        folder.initialise();
        AppContext& ctx = folder.ctx();
        // Creates Membre_5.OVL so the test can check that the "../Membre_5.OVL" entry leaves it
        // untouched.
        addPeople(ctx, {person("MARTIN", "Paul")});
        const QByteArray members = folder.readData("Membre_5.OVL");
        ctx.user.number = 5;
        folder.writeData("Notes005.OVL", "avant tout marqueur\r\n"
                                         "<file>../Membre_5.OVL\r\nécrasé\r\n"
                                         "<file>/tmp/evil.txt\r\nx\r\n"
                                         "<file>Notes006_00001.txt\r\nnote d'un autre\r\n"
                                         "<file>..\\Notes005_00001.txt\r\ny\r\n"
                                         "<file>Notes005_00001.txt\r\nbonne\r\n");
        QVERIFY(Notes::DepaqueterNotes(ctx));
        QCOMPARE(folder.readData("Membre_5.OVL"), members);
        QCOMPARE(notesFolder(folder), QStringList{"Notes005_00001.txt"});
        QCOMPARE(fileBytes(Notes::noteFilePath(ctx, 5, 1)), QByteArray("bonne\r\n"));
        // Passes when the file is missing or holds anything else, so a file already on the system
        // does not fail the test.
        QVERIFY(!QFile::exists("/tmp/evil.txt") || fileBytes("/tmp/evil.txt") != "x\r\n");
        QVERIFY(!QFile::exists(folder.dataFile("Notes005.OVL")));
    }

    // A pack and loose notes at once, as after a session that never packed: on both unpack and
    // pack, the loose note wins over the packed one.
    void interruptedSessionsAreMerged() {
        TestFolder folder;
        folder.initialise();
        AppContext& ctx = folder.ctx();
        ctx.user.number = 2;
        // A pack and loose notes side by side: the loose note is the newer one.
        folder.writeData(
            "Notes002.OVL",
            "<file>Notes002_00001.txt\r\nancienne\r\n<file>Notes002_00002.txt\r\nseulement emball\xe9"
            "e\r\n");
        putFile(Notes::noteFilePath(ctx, 2, 1), "nouvelle\r\n");
        putFile(Notes::noteFilePath(ctx, 2, 3), "en vrac\r\n");

        QVERIFY(Notes::DepaqueterNotes(ctx));
        QVERIFY(!QFile::exists(folder.dataFile("Notes002.OVL")));
        QCOMPARE(fileBytes(Notes::noteFilePath(ctx, 2, 1)), QByteArray("nouvelle\r\n"));
        // \x65 is the 'e' written as an escape for the same reason.
        QCOMPARE(fileBytes(Notes::noteFilePath(ctx, 2, 2)), QByteArray("seulement emball\xe9\x65\r\n"));

        // The same state at logout: packed together, loose notes gone.
        folder.writeData("Notes002.OVL",
                         "<file>Notes002_00004.txt\r\nquatre\r\n<file>Notes002_00001.txt\r\nancienne\r\n");
        // Loose notes 1 to 3 replace or join the pack's entries, packed entry 4 is kept, and the
        // result is in member order.
        QVERIFY(Notes::EmpaqueterNotes(ctx));
        QCOMPARE(notesFolder(folder), QStringList());
        QCOMPARE(folder.readData("Notes002.OVL"),
                 QByteArray("<file>Notes002_00001.txt\r\nnouvelle\r\n<file>Notes002_00002.txt\r\nseulement "
                            "emball\xe9\x65\r\n"
                            "<file>Notes002_00003.txt\r\nen vrac\r\n<file>Notes002_00004.txt\r\nquatre\r\n"));
    }

    // With nobody logged in, or no notes, both steps succeed and no empty pack is created.
    void nothingToDo() {
        TestFolder folder;
        folder.initialise();
        AppContext& ctx = folder.ctx();
        ctx.user.number = 0; // nobody logged in
        QVERIFY(Notes::EmpaqueterNotes(ctx));
        ctx.user.number = 4;
        QVERIFY(Notes::EmpaqueterNotes(ctx));
        QVERIFY(!QFile::exists(folder.dataFile("Notes004.OVL")));
        QVERIFY(Notes::DepaqueterNotes(ctx));
    }

    // BeforeLogout packs and AfterLogin unpacks, and neither reports a problem through the
    // dialogs.
    void sessionHooks() {
        TestFolder folder;
        folder.initialise();
        AppContext& ctx = folder.ctx();
        ctx.user.number = 9;
        putFile(Notes::noteFilePath(ctx, 9, 1), "n\r\n");
        ctx.runHooks(Hook::BeforeLogout);
        QVERIFY(QFile::exists(folder.dataFile("Notes009.OVL")));
        QVERIFY(!QFile::exists(Notes::noteFilePath(ctx, 9, 1)));
        ctx.runHooks(Hook::AfterLogin);
        QVERIFY(QFile::exists(Notes::noteFilePath(ctx, 9, 1)));
        QVERIFY(folder.dialogs().problems().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNotes)
#include "tst_Notes.moc"
