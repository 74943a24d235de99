#include "admin/demo/DemoParish.h"
#include "directory/MemberFiles.h"
#include "directory/Notes.h"
#include "directory/Photos.h"
#include "frame/BackupFixture.h"
#include "frame/Startup.h"
#include "platform/Paths.h"

namespace {

// Copies a tree, each name in another case: upper case and lower case in turn.
void copyInOtherCase(const QString& from, const QString& to, int& turn) {
    QDir().mkpath(to);
    for (const QFileInfo& info :
         QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString name = turn++ % 2 ? info.fileName().toLower() : info.fileName().toUpper();
        if (info.isDir())
            copyInOtherCase(info.filePath(), to + QLatin1Char('/') + name, turn);
        else
            QVERIFY(QFile::copy(info.filePath(), to + QLatin1Char('/') + name));
    }
}

QStringList lowerNames(const QString& folder) {
    QStringList out;
    for (const QString& name : snapshot(folder).keys())
        out << name.toLower();
    out.sort();
    return out;
}

} // namespace

// A data folder copied from a Windows computer, its names in whatever case, opens as it is:
// nothing is created beside a file of another case, and every file is found.
class TestFolderFromWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensAsItIs() {
        TestFolder made;
        made.initialise();
        QCOMPARE(DemoParish::generate(made.ctx(), {300, 7}, nullptr, nullptr), DemoParish::Result::Made);
        logIn(made.ctx(), 1);
        Session(made.ctx()).logOut(); // notes packed, task folders made
        const QString original = made.ctx().dataFolder();
        const QStringList names = lowerNames(original);

        TestFolder copy;
        int turn = 1;
        copyInOtherCase(made.root() + "Velmar_Data", copy.root() + "VELMAR_DATA", turn);
        AppContext& ctx = copy.ctx();
        QCOMPARE(ctx.dataFolder(), copy.root() + "VELMAR_DATA/ovilia.ovl/");

        Startup startup(ctx);
        startup.computerSetup(1 << 20, 1 << 20);
        QVERIFY(startup.openDataFolder());
        startup.initialiseData();
        logIn(ctx, 1);

        // The same files, none created again under its own case, none changed by the opening.
        QCOMPARE(QDir(copy.root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 (QStringList{"Documents", "VELMAR_DATA"}));
        QStringList after = lowerNames(ctx.dataFolder());
        after.removeAll(QStringLiteral("access001.dnd"));
        QCOMPARE(after, names);
        MemberFiles members(ctx);
        QCOMPARE(members.count(), 300);
        QCOMPARE(members.readCodes(), members.computedCodes());
        QCOMPARE(fileBytes(ctx.dataPath("Membre_5.OVL")), fileBytes(original + "Membre_5.OVL"));

        // Photos, notes and per-user files are found whatever their case; "\" reads as a separator.
        int photos = 0;
        for (int n = 1; n <= 300; ++n)
            photos += QFileInfo::exists(Photos::photoPath(ctx, n));
        QCOMPARE(photos, QDir(original + "Photos").entryList(QDir::Files).size());
        Session(ctx).loginWindowClosed(); // the notes unpacked into the notes folder of its case
        QVERIFY(!Notes::membersWithNotes(ctx, 1).empty());
        QCOMPARE(QDir(ctx.dataFolder()).entryList({"notes"}, QDir::Dirs).size(), 1);
        QCOMPARE(QFileInfo(ctx.dataPath("Notes\\")).isDir(), true);
        const QString photo = QDir(original + "Photos").entryList(QDir::Files).value(0);
        QVERIFY(QFileInfo(ctx.dataPath("Photos\\" + photo)).isFile());
        QVERIFY(copy.dialogs().problems().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFolderFromWindows)
#include "tst_FolderFromWindows.moc"
