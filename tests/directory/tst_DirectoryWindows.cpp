/*
 * Widget tests for the member picker FrmChoixMembre, the notes window Note_Membre and the photo
 * loader AfficherPhoto, each run on a TestFolder with six members. The picker keeps its last tab
 * in the shared AppContext, so a later picker built on the same context opens on the tab where the
 * previous one closed. Note_Membre reads and writes one note file per user and member, and saves
 * when it is closed in any way. QTEST_MAIN is used because the windows are shown and keys are sent
 * to them.
 */
#include "directory/MemberFixture.h"
#include "directory/Notes.h"
#include "directory/windows/AfficherPhoto.h"
#include "directory/windows/FrmChoixMembre.h"
#include "directory/windows/Note_Membre.h"
#include "support/TestFolder.h"
#include "ui/ListControl.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares as empty
// bytes.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Collects the text of column c from every row, top to bottom.
QStringList column(ListControl* list, int c) {
    QStringList out;
    for (int r = 0; r < list->rowCount(); ++r)
        out << list->text(r, c);
    return out;
}

// Persons of every kind the tabs sort apart.
void smallParish(TestFolder& folder) {
    folder.initialise();
    // Setting an exit date and then marking the member as former puts him under the "*" tab.
    MemberRecord former = person("MOREAU", "Luc", "M", "01/01/1950");
    former.Particip_Sortie = "01/01/2020";
    AppliquerMarqueAncien(former);
    // Members are numbered 1 to 6 in this order. The birth dates lie around the fixture's today to
    // test ages at birthday boundaries.
    addPeople(folder.ctx(),
              {person("MARTIN", "Paul", "M", "13/12/1980"), person("DURAND", "Anne", "F", "14/12/2016"),
               person("MARCHAND", "Zoé", "F"), former, person("ÉMERY", "Jean", "M", "01/06/1990"),
               person("DUPONT", "Léa", "F", "13/12/2020")});
}

} // namespace

class TestDirectoryWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pickerTabs() {
        TestFolder folder;
        smallParish(folder);
        FrmChoixMembre picker(folder.ctx());
        // 26 letter tabs plus "*" give 27. tabText counts from 0, while currentTab counts from 1
        // (A is 1, D is 4, * is 27).
        QCOMPARE(picker.tabs()->count(), 27);
        QCOMPARE(picker.tabs()->tabText(26), QStringLiteral("*"));
        ListControl* list = picker.findChild<ListControl*>("TList1");
        QVERIFY(list);
        QVERIFY(picker.findChild<QTabBar*>("TabStrip1"));
        // Never opened before: the "A" tab, empty here.
        QCOMPARE(picker.currentTab(), 1);
        QCOMPARE(list->rowCount(), 0);

        // Typing a letter in the list switches to that letter's tab.
        QTest::keyClick(list, Qt::Key_D);
        QCOMPARE(picker.currentTab(), 4);
        QCOMPARE(column(list, 1), (QStringList{"DUPONT", "DURAND"}));
        QCOMPARE(column(list, 2), (QStringList{"Léa", "Anne"}));
        QCOMPARE(column(list, 3), (QStringList{"6", "9"})); // the day before her tenth birthday
        // The first-name cell is drawn as a link, and the first column holds an icon picture.
        QVERIFY(list->format(0, 2).link);
        QVERIFY(!list->format(0, 0).picture.isNull());

        // Shift does not matter: Shift+M opens the M tab as plain M does.
        QTest::keyClick(list, Qt::Key_M, Qt::ShiftModifier);
        QCOMPARE(column(list, 1), (QStringList{"MARCHAND", "MARTIN"}));
        QCOMPARE(column(list, 3), (QStringList{"", "46"})); // no birth date: no age
        // Column 4 holds the member numbers: MARCHAND is member 3 and MARTIN is member 1.
        QCOMPARE(column(list, 4), (QStringList{"3", "1"}));

        // Former members stand under "*"; in the French order, on by default, accented capitals
        // stand under their letter.
        QTest::keyClick(list, '*');
        QCOMPARE(picker.currentTab(), 27);
        QCOMPARE(column(list, 1), (QStringList{"*MOREAU"}));
        // A digit has no tab, so the current tab stays.
        QTest::keyClick(list, Qt::Key_5);
        QCOMPARE(picker.currentTab(), 27);
        QTest::keyClick(list, Qt::Key_E);
        QCOMPARE(column(list, 1), (QStringList{"ÉMERY"}));
    }

    void pickerChoiceAndMemory() {
        TestFolder folder;
        smallParish(folder);
        AppContext& ctx = folder.ctx();
        {
            FrmChoixMembre picker(ctx);
            picker.setWindowTitle("Sélectionnez le membre concerné");
            picker.show();
            QTest::keyClick(picker.list(), Qt::Key_M);
            // Row 1 of the M tab is member 1. Return accepts the choice and hides the dialog.
            picker.list()->selectRow(1);
            QTest::keyClick(picker.list(), Qt::Key_Return);
            QCOMPARE(picker.MembreSelectionne, 1);
            QVERIFY(!picker.isVisible());
            QCOMPARE(picker.result(), int(QDialog::Accepted));
        }
        {
            // Reopened on the "M" tab; Esc leaves without a choice.
            FrmChoixMembre picker(ctx);
            // The tab chosen in the previous picker (M, 13) is restored on the same context,
            // together with its rows.
            QCOMPARE(picker.currentTab(), 13);
            QCOMPARE(picker.list()->rowCount(), 2);
            picker.show();
            QTest::keyClick(picker.list(), Qt::Key_D);
            QTest::keyClick(picker.list(), Qt::Key_Escape);
            // Esc leaves the choice at 0, but the D tab it switched to is remembered.
            QCOMPARE(picker.MembreSelectionne, 0);
        }
        {
            FrmChoixMembre picker(ctx);
            QCOMPARE(picker.currentTab(), 4);
            // The caller's way: caption set, modal, number read afterwards.
            QTimer::singleShot(0, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                auto* shown = qobject_cast<FrmChoixMembre*>(modal);
                QVERIFY(shown);
                QCOMPARE(shown->windowTitle(), QStringLiteral("Sélectionnez un membre"));
                Q_EMIT shown->list()->rowActivated(1);
            });
            QCOMPARE(FrmChoixMembre::choose(ctx, "Sélectionnez un membre", nullptr), 2);
        }
    }

    void notesWindow() {
        TestFolder folder;
        smallParish(folder);
        AppContext& ctx = folder.ctx();
        // The note path holds the user number on three digits and the member number on five.
        ctx.user.number = 7;
        const QString path = Notes::noteFilePath(ctx, 7, 1);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is Latin-1 with CRLF line ends. The window shows it with plain newlines.
        f.write("Premi\xe8re ligne\r\nDeux\r\n");
        f.close();
        {
            Note_Membre w(ctx);
            w.setProperty("LeNumeroDeMembre", 1);
            QCOMPARE(w.windowTitle(), QStringLiteral("Notes sur « MARTIN Paul »"));
            QCOMPARE(w.notePath(), folder.dataFile("Notes/Notes007_00001.txt"));
            auto* text = w.findChild<QPlainTextEdit*>("Text_Note");
            QVERIFY(text);
            QVERIFY(w.findChild<QPushButton*>("Cmd_OK"));
            QCOMPARE(text->toPlainText(), QString::fromLatin1("Premi\xe8re ligne\nDeux\n"));
            w.show();
            text->moveCursor(QTextCursor::End);
            // Typing "Trois" and three Returns leaves blank lines at the end, which saving drops
            // before writing CRLF.
            QTest::keyClicks(text, "Trois");
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(text, Qt::Key_Return);
            QTest::keyClick(&w, Qt::Key_Escape); // closing saves
        }
        QCOMPARE(fileBytes(path), QByteArray("Premi\xe8re ligne\r\nDeux\r\nTrois\r\n"));
        {
            Note_Membre w(ctx);
            w.setLeNumeroDeMembre(0);
            QCOMPARE(w.windowTitle(), QStringLiteral("Notes sur le nouveau membre"));
            QCOMPARE(w.notePath(), folder.dataFile("Notes/Notes007_00000.txt"));
            auto* text = w.findChild<QPlainTextEdit*>("Text_Note");
            // After 300 characters are set, select-all covers 255 of them, yet the saved file
            // holds all 300 plus CRLF, which makes 302 bytes.
            text->setPlainText(QString(300, 'x'));
            w.show();
            QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(text->textCursor().selectedText().size(), 255);
            w.findChild<QPushButton*>("Cmd_OK")->click();
        }
        QCOMPARE(fileBytes(folder.dataFile("Notes/Notes007_00000.txt")).size(), 302);
        {
            // Emptied: the note goes.
            Note_Membre w(ctx);
            w.setLeNumeroDeMembre(1);
            // Text of only newlines counts as empty, so saving removes member 1's note file.
            w.findChild<QPlainTextEdit*>("Text_Note")->setPlainText("\n\n");
            w.show();
            w.close(); // the close box saves too
        }
        QVERIFY(!QFile::exists(path));
    }

    void photoBox() {
        TestFolder folder;
        smallParish(folder);
        AppContext& ctx = folder.ctx();
        // A 300 by 200 picture for member 1. Member 2's file is not an image, and member 3 has no
        // photo.
        QImage wide(300, 200, QImage::Format_RGB32);
        wide.fill(Qt::darkCyan);
        QVERIFY(wide.save(folder.dataFile("Photos/Photo 001.jpg"), "JPG"));
        folder.writeData("Photos/Photo 002.jpg", "pas une image");
        QLabel box;
        // The requested width is in twips and the height keeps the 3:2 ratio: 2535 × 200 / 300 =
        // 1690.
        QVERIFY(AfficherPhoto(&box, ctx, 1, 2535));
        QCOMPARE(box.width(), Twips::toPixelsX(2535, &box));
        QCOMPARE(box.height(), Twips::toPixelsY(1690, &box));
        QVERIFY(!box.pixmap().isNull());
        // An unreadable file returns false and clears the picture already in the box.
        QVERIFY(!AfficherPhoto(&box, ctx, 2, 1500));
        QVERIFY(box.pixmap().isNull());
        // A missing photo returns false, but the box still takes the requested width.
        QVERIFY(!AfficherPhoto(&box, ctx, 3, 1500));
        QCOMPARE(box.width(), Twips::toPixelsX(1500, &box));
    }
};

QTEST_MAIN(TestDirectoryWindows)
#include "tst_DirectoryWindows.moc"
