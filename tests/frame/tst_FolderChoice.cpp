/*
 * Tests the FolderChoice rules that need no window: how a typed location is normalised, which
 * folder the picker opens on, and how a picked folder maps back to a data parent. It also checks
 * how the list file of locations is created, merged with the current data parent, sorted and
 * saved. Each case builds its own TestFolder where a context is needed.
 */
#include "common/TextFile.h"
#include "frame/FolderChoice.h"
#include "support/TestFolder.h"

#include <QtTest>

// The rules of the change of data folder that need no window.
class TestFolderChoice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedLocations_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("location");
        // A typed location is trimmed, its drive letter capitalised and a "/" added unless it
        // already ends in a separator. Spaces alone give an empty location.
        QTest::newRow("final separator added") << "/srv/paroisse"
                                               << "/srv/paroisse/";
        QTest::newRow("trailing spaces dropped") << "/srv/paroisse/   "
                                                 << "/srv/paroisse/";
        QTest::newRow("drive letter in capitals") << "d:\\Eglise"
                                                  << "D:\\Eglise/";
        QTest::newRow("a Windows location kept") << "e:\\"
                                                 << "E:\\";
        QTest::newRow("only spaces") << "   "
                                     << "";
    }
    void typedLocations() {
        QFETCH(QString, typed);
        QFETCH(QString, location);
        QCOMPARE(FolderChoice::typedLocation(typed), location);
    }

    void pickerFolders_data() {
        QTest::addColumn<QString>("dataParent");
        // "ROOT" stands for the context's systemRoot, used when there is no data parent.
        QTest::addColumn<QString>("initial"); // "ROOT": the system root
        QTest::newRow("no data parent") << ""
                                        << "ROOT";
        QTest::newRow("a volume's root keeps its separator") << "/media/cle/"
                                                             << "/media/cle/";
        QTest::newRow("another folder without it") << "/home/pierre/eglise/"
                                                   << "/home/pierre/eglise";
        QTest::newRow("the file system's root") << "/"
                                                << "/";
    }
    void pickerFolders() {
        QFETCH(QString, dataParent);
        QFETCH(QString, initial);
        TestFolder t;
        const QString expected = initial == QLatin1String("ROOT") ? t.ctx().systemRoot : initial;
        // The last argument lists volume roots. "/media/cle/" matches "/media/CLE" despite the
        // case, so it keeps its final separator, while an ordinary folder loses it.
        QCOMPARE(FolderChoice::pickerFolder(t.ctx(), dataParent, {"/", "/media/CLE"}), expected);
    }

    void pickedFolders_data() {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("dataParent");
        // A path with a Velmar_Data component in any case maps to that component's parent. A
        // component that only ends in Velmar_Data is not one, so the path itself gains a "/".
        QTest::newRow("any folder") << "/home/pierre/eglise"
                                    << "/home/pierre/eglise/";
        QTest::newRow("the data folder itself") << "/home/pierre/Velmar_Data/Ovilia.OVL"
                                                << "/home/pierre/";
        QTest::newRow("inside, any case") << "/srv/velmar_data/Ovilia.OVL/Photos"
                                          << "/srv/";
        QTest::newRow("the Velmar_Data folder") << "/srv/VELMAR_DATA"
                                                << "/srv/";
        QTest::newRow("a name that only ends so") << "/srv/MonVelmar_Data/x"
                                                  << "/srv/MonVelmar_Data/x/";
    }
    void pickedFolders() {
        QFETCH(QString, picked);
        QFETCH(QString, dataParent);
        QCOMPARE(FolderChoice::dataParentOfPicked(picked), dataParent);
    }

    // The list is created when missing; the current data parent is shown even when not in it, and
    // written into it with the rows.
    void locationList() {
        TestFolder t;
        AppContext& ctx = t.ctx();
        // A fresh TestFolder starts with no list file.
        QVERIFY(!QFileInfo::exists(FolderChoice::listFilePath(ctx)));
        ctx.dataParent = QStringLiteral("/srv/b/");
        // Reading the locations creates the file and still shows the data parent absent from it.
        QCOMPARE(FolderChoice::locations(ctx), QStringList{"/srv/b/"});
        QVERIFY(QFileInfo::exists(FolderChoice::listFilePath(ctx)));

        QVERIFY(TextFile::writeLines(FolderChoice::listFilePath(ctx), {"/srv/c/", "", "/srv/a/"}));
        // The blank line is dropped, and the data parent is merged into the sorted rows.
        QCOMPARE(FolderChoice::locations(ctx), (QStringList{"/srv/a/", "/srv/b/", "/srv/c/"}));
        // Saving keeps the given order, unsorted, with CRLF line ends.
        QVERIFY(FolderChoice::saveLocations(ctx, {"/srv/c/", "/srv/a/"}));
        QStringList lines;
        QVERIFY(TextFile::readLines(FolderChoice::listFilePath(ctx), lines));
        QCOMPARE(lines, (QStringList{"/srv/c/", "/srv/a/"}));
        QFile f(FolderChoice::listFilePath(ctx));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("/srv/c/\r\n/srv/a/\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestFolderChoice)
#include "tst_FolderChoice.moc"
