/*
 * Tests for the file helpers: copying with a progress sink and scripted dialogs, renaming and
 * deleting with bounded waits, replacing a whole file through a sibling temporary file, and
 * publishing a new file without overwriting another. ScriptedDialogs is told in advance which
 * message must appear and lists any mismatch in problems(). The shared dir lives for the whole
 * run, so a slot that uses it removes or overwrites its files first. Slots that check a full
 * folder listing make their own QTemporaryDir instead.
 */
#include "common/FileOps.h"
#include "common/Progress.h"
#include "common/StoreError.h"
#include "support/ScriptedDialogs.h"

#include <QtTest>

namespace {
// The file is truncated so that a later slot or row writing the same name in the shared folder
// replaces the earlier contents.
void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
// A file that cannot be opened reads as an empty array, so a missing file and an empty one compare
// alike.
QByteArray get(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestFileOps : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString p(const char* name) { return dir.path() + QLatin1Char('/') + QLatin1String(name); }

private Q_SLOTS:
    // In these rows a null array means the file is absent, unlike "", which is an existing empty
    // file; status is the value CopierFichier must return, and boxes says whether a message must
    // appear.
    void copyCases_data() {
        QTest::addColumn<QByteArray>("source");       // null: no source file
        QTest::addColumn<QByteArray>("destination");  // null: no destination file
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("destinationAfter");
        QTest::addColumn<int>("boxes");
        const QByteArray big(5000, 'b');
        QTest::newRow("plain copy") << big << QByteArray("old") << 0 << big << 0;
        QTest::newRow("empty source copies as empty") << QByteArray("") << QByteArray("old") << 0 << QByteArray("") << 0;
        QTest::newRow("missing source keeps destination") << QByteArray() << QByteArray("old") << int(ENOENT)
                                                          << QByteArray("old") << 1;
    }
    void copyCases() {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, destination);
        QFETCH(int, status);
        QFETCH(QByteArray, destinationAfter);
        QFETCH(int, boxes);
        // The folder is shared between rows, so files from the previous row must go first.
        QFile::remove(p("src"));
        QFile::remove(p("dst"));
        if (!source.isNull()) put(p("src"), source);
        if (!destination.isNull()) put(p("dst"), destination);
        ScriptedDialogs dialogs;
        // The box must contain this phrase; a missing or extra box shows up in problems(), checked
        // below.
        if (boxes) dialogs.expectMessage(QStringLiteral("s'est anormalement déroulée"));
        SilentProgress progress;
        QCOMPARE(FileOps::CopierFichier(p("src"), p("dst"), progress, dialogs), status);
        QCOMPARE(get(p("dst")), destinationAfter);
        QCOMPARE(QFileInfo::exists(p("src")), !source.isNull()); // a copy never touches its source
        if (!source.isNull()) QCOMPARE(get(p("src")), source);
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
        // No temporary *.$$$ file may be left behind, whether the copy succeeded or failed.
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral("*.$$$")}).isEmpty());
    }

    void copyOntoItselfChangesNothing() {
        put(p("same"), "abc");
        ScriptedDialogs dialogs;
        SilentProgress progress;
        // Copying a file onto itself must return 0 and leave the content whole rather than
        // emptying it.
        QCOMPARE(FileOps::CopierFichier(p("same"), p("same"), progress, dialogs), 0);
        QCOMPARE(get(p("same")), QByteArray("abc"));
    }

    void copyIntoAMissingFolderFailsAndSaysSo() {
        put(p("src"), "abc");
        ScriptedDialogs dialogs;
        // The expected message carries the destination folder's name in capitals.
        dialogs.expectMessage(QStringLiteral("NOWHERE"));
        SilentProgress progress;
        QVERIFY(FileOps::CopierFichier(p("src"), p("nowhere/dst"), progress, dialogs) != 0);
        QVERIFY(dialogs.problems().isEmpty());
    }

    void renameReplacesTheDestination() {
        put(p("a"), "new");
        put(p("b"), "old");
        // The rename succeeds even though b already exists, and its old content is lost.
        QVERIFY(FileOps::RenommerFichier(p("a"), p("b")));
        QCOMPARE(get(p("b")), QByteArray("new"));
        QVERIFY(!QFileInfo::exists(p("a")));
    }

    void waitsAreBounded() {
        QElapsedTimer timer;
        timer.start();
        // A source that cannot be moved (its folder is missing) gives up instead of spinning.
        QVERIFY(!FileOps::RenommerFichier(p("absent"), p("missing/x")));
        // Deleting a file that is not there counts as success.
        QVERIFY(FileOps::SupprimerFichier(p("absent")));
        // Both calls together must end within three seconds.
        QVERIFY(timer.elapsed() < 3000);
    }

    void replaceWholeFile_data() {
        QTest::addColumn<QByteArray>("before");   // null: no file
        QTest::addColumn<QByteArray>("leftOver"); // null: no temporary file of an interrupted run
        QTest::newRow("replaces") << QByteArray("old contents") << QByteArray();
        QTest::newRow("creates") << QByteArray() << QByteArray();
        QTest::newRow("discards a left-over") << QByteArray("old") << QByteArray("half");
    }
    void replaceWholeFile() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, leftOver);
        QTemporaryDir here;
        const QString path = here.filePath(QStringLiteral("Fichier.OVL"));
        // The temporary name is the target's name with the extension replaced by $$$, in the same
        // folder.
        QCOMPARE(FileOps::temporaryPath(path), here.filePath(QStringLiteral("Fichier.$$$")));
        if (!before.isNull()) put(path, before);
        if (!leftOver.isNull()) put(FileOps::temporaryPath(path), leftOver);
        QString error;
        QVERIFY2(FileOps::replaceWholeFile(path, "new", &error), qPrintable(error));
        QCOMPARE(get(path), QByteArray("new"));
        // Only the target remains: any left-over from an earlier run and the new temporary file
        // are both gone.
        QCOMPARE(QDir(here.path()).entryList(QDir::Files), QStringList{QStringLiteral("Fichier.OVL")});
    }

    void replaceKeepsThePermissions() {
        QTemporaryDir here;
        const QString path = here.filePath(QStringLiteral("OVILIA9.INI"));
        put(path, "old");
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(FileOps::replaceWholeFile(path, "new"));
        // The mask 0x7077 keeps the owner, group and other bits and drops the user bits, so only
        // what the file itself grants is compared.
        QCOMPARE(QFile::permissions(path) & 0x7077, QFile::ReadOwner | QFile::WriteOwner); // owner, group, others
    }

    void failedReplaceKeepsTheOldAndSaysWhich() {
        QTemporaryDir here;
        QString error;
        // The folder is missing: nothing is written.
        QVERIFY(!FileOps::replaceWholeFile(here.filePath(QStringLiteral("absent/x.OVL")), "new", &error));
        // The error names only the file, not its folder, after a fixed French prefix.
        QVERIFY2(error.startsWith(QStringLiteral("Le fichier « x.OVL » ne peut pas être écrit : ")),
                 qPrintable(error));
        // The name is a folder with contents: the rename fails, the folder stays, no copy is left.
        QVERIFY(QDir(here.path()).mkpath(QStringLiteral("pris.OVL/dedans")));
        // The throwing variant reports the same failure as a StoreError instead of returning
        // false.
        QVERIFY_THROWS_EXCEPTION(
            StoreError, FileOps::replaceWholeFileOrThrow(here.filePath(QStringLiteral("pris.OVL")), "new"));
        QVERIFY(QFileInfo(here.filePath(QStringLiteral("pris.OVL"))).isDir());
        QCOMPARE(QDir(here.path()).entryList(QDir::Files), QStringList());
    }

    void absentOrEmpty() {
        put(p("empty"), "");
        put(p("full"), "x");
        QVERIFY(FileOps::FichierAbsentOuVide(p("empty")));
        QVERIFY(FileOps::FichierAbsentOuVide(p("nothing")));
        QVERIFY(!FileOps::FichierAbsentOuVide(p("full")));
        QVERIFY(FileOps::FichierExiste(p("full")));
        // A folder does not count as an existing file, but does count as an existing folder.
        QVERIFY(!FileOps::FichierExiste(dir.path()));
        QVERIFY(FileOps::DossierExiste(dir.path()));
    }

    void aNewFileNeverReplacesAnother() {
        put(p("taken"), "theirs");
        QString temp, error;
        QVERIFY(FileOps::writeTemporary(dir.path(), "mine", &temp, &error));
        // An existing name is refused and left untouched, and the temporary file stays, so the
        // same temp can be tried again under another name.
        QCOMPARE(FileOps::publishNew(temp, p("taken")), FileOps::NewFile::NameTaken);
        QCOMPARE(get(p("taken")), QByteArray("theirs"));
        QCOMPARE(FileOps::publishNew(temp, p("free")), FileOps::NewFile::Written);
        QCOMPARE(get(p("free")), QByteArray("mine"));
        // Once published, the temporary file is moved away and is gone from its old path.
        QVERIFY(!QFileInfo::exists(temp));
        QCOMPARE(FileOps::publishNew(p("absent"), p("other")), FileOps::NewFile::Failed);
    }

    void aPrivateFileIsCreatedPrivate() {
        const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        put(p("secret"), "old, readable by all");
        // Both the old file and the left-over are first made readable by others, so the check
        // below shows that the permissions passed in are set on the result and not inherited.
        QFile::setPermissions(p("secret"), owner | QFileDevice::ReadOther);
        put(FileOps::temporaryPath(p("secret")), "left over, readable by all");
        QFile::setPermissions(FileOps::temporaryPath(p("secret")), owner | QFileDevice::ReadOther);
        QVERIFY(FileOps::replaceWholeFile(p("secret"), "s", nullptr, owner));
        QCOMPARE(get(p("secret")), QByteArray("s"));
        // The user bits are masked out because they describe the current user rather than the
        // file, which leaves only owner read and write to compare.
        QCOMPARE(QFile::permissions(p("secret")) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), owner);
    }
};

QTEST_GUILESS_MAIN(TestFileOps)
#include "tst_FileOps.moc"
