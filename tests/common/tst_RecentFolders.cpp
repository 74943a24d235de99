#include "common/Cp1252.h"
#include "common/RecentFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Kind = RecentFolders::Kind;

// The folder each kind of file dialog comes back to.
class TestRecentFolders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachKindKeepsItsOwnFolder() {
        QTemporaryDir root;
        const QString file = root.filePath(QStringLiteral("Dossiers recents.txt"));
        const QString backups = root.filePath(QStringLiteral("clé USB/sauvegardes"));
        const QString imports = root.filePath(QStringLiteral("reçus"));
        QVERIFY(QDir().mkpath(backups) && QDir().mkpath(imports));
        // Nothing remembered yet: the default.
        QCOMPARE(RecentFolders::folder(file, Kind::Backup, QStringLiteral("/défaut")), QStringLiteral("/défaut"));

        RecentFolders::remember(file, Kind::Backup, backups + QStringLiteral("/Ovilia.OVL [75001].zip"));
        RecentFolders::remember(file, Kind::Import, imports); // a folder chosen as such
        RecentFolders::remember(file, Kind::Backup, QString()); // a cancelled dialog changes nothing
        QCOMPARE(RecentFolders::folder(file, Kind::Backup, QString()), backups);
        QCOMPARE(RecentFolders::folder(file, Kind::Import, QString()), imports);
        QCOMPARE(RecentFolders::folder(file, Kind::Restore, QStringLiteral("/d")), QStringLiteral("/d"));

        // One line per kind, the latest choice replacing the earlier; Windows-1252 with CR LF.
        RecentFolders::remember(file, Kind::Backup, imports + QStringLiteral("/x.zip"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(bytes, Cp1252::encode(QStringLiteral("importation\t") + imports + QStringLiteral("\r\nsauvegarde\t") +
                                       imports + QStringLiteral("\r\n")));
    }

    void aFolderThatIsGoneOrCannotBeWrittenGivesTheDefault() {
        QTemporaryDir root;
        const QString file = root.filePath(QStringLiteral("Dossiers recents.txt"));
        const QString gone = root.filePath(QStringLiteral("retiré"));
        QVERIFY(QDir().mkpath(gone));
        RecentFolders::remember(file, Kind::Export, gone + QStringLiteral("/liste.pdf"));
        QVERIFY(QDir(gone).removeRecursively());
        QCOMPARE(RecentFolders::folder(file, Kind::Export, QStringLiteral("/d")), QStringLiteral("/d"));
        // A name the code page cannot hold is not kept (it would come back changed).
        const QString foreign = root.filePath(QStringLiteral("文件"));
        QVERIFY(QDir().mkpath(foreign));
        RecentFolders::remember(file, Kind::Import, foreign + QStringLiteral("/a.txt"));
        QCOMPARE(RecentFolders::folder(file, Kind::Import, QStringLiteral("/d")), QStringLiteral("/d"));
        // A line of another program or a damaged line is passed over.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("importation\trelative/path\r\n\r\ngarbage\r\n");
        f.close();
        QCOMPARE(RecentFolders::folder(file, Kind::Import, QStringLiteral("/d")), QStringLiteral("/d"));
    }
};

QTEST_GUILESS_MAIN(TestRecentFolders)
#include "tst_RecentFolders.moc"
