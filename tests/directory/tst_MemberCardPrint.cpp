/*
 * Checks the printed member card that MemberCardPrint::ImprimerFiche builds from a loaded
 * MemberCard. Two kinds of check are made: the page items themselves (position, font, fill colour,
 * images), and the text that pdftotext reads back from the PDF written by OutputFiles::writePdf.
 * Each test builds a fresh parish in a TestFolder, logs a user in with chosen rights, loads the
 * same person and prints. The user's rights decide which lines appear. The helpers find a text
 * item by its exact string, count items by kind and optional colour, and convert centimetres to
 * the twips the page rectangles are measured in.
 */
#include "directory/CardFixture.h"
#include "directory/MemberCard.h"
#include "directory/Notes.h"
#include "directory/Photos.h"
#include "directory/print/MemberCardPrint.h"
#include "printing/OutputFiles.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QtTest>

using namespace card;

namespace {

// The document as PDF, read back as text by pdftotext (lines of the text boxes kept whole).
QString pdfText(const PrintDocument& doc, const QString& folder) {
    // The PDF is written into the test's own folder, so it is removed together with that folder.
    // When writePdf fails, the returned text starts with "ERROR " followed by the message. A later
    // contains() check then fails with the reason on the page instead of on empty text.
    const QString path = folder + QStringLiteral("/fiche.pdf");
    QString error;
    if (!OutputFiles::writePdf(doc, path, QStringLiteral("Fiche"), &error))
        return QStringLiteral("ERROR ") + error;
    QProcess p;
    // -layout keeps each text box's line whole and in place. The trailing "-" sends the text to
    // standard output, which is read back once the process ends.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // The wait result is not checked. A timeout, or a pdftotext that cannot start, leaves empty
    // output, and every expected string is then reported missing.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Pages are scanned in order and the first Text item whose text matches exactly is returned. When
// none matches it returns nullptr, so callers QVERIFY the pointer before reading it.
const PageItem* itemWithText(const PrintDocument& doc, const QString& text) {
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const PageItem& item : doc.page(p).items)
            if (item.kind == PageItem::Kind::Text && item.text == text) return &item;
    }
    return nullptr;
}

// Counts items of the given kind on every page. The default QColor() is invalid and matches any
// colour; a valid colour must equal the item's colour exactly.
int itemsOf(const PrintDocument& doc, PageItem::Kind kind, const QColor& color = QColor()) {
    int n = 0;
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const PageItem& item : doc.page(p).items)
            if (item.kind == kind && (!color.isValid() || item.color == color)) ++n;
    }
    return n;
}

// Twips per centimetre: 1440 per inch divided by 2.54 cm per inch, about 566.9. Page positions
// below are compared with this to within one twip.
constexpr double Cm = 1440.0 / 2.54;

} // namespace

class TestMemberCardPrint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wholeCard() {
        TestFolder folder;
        parish(folder);
        AppContext& ctx = folder.ctx();
        logIn(ctx, 1, "MAÎTRE", rights({2, 4, 5, 6, 7, 8, 9, 10}));
        // The note holds a newline, so its two lines must come back as two separate strings in the
        // printed text.
        QVERIFY(
            Notes::saveNote(Notes::noteFilePath(ctx, 1, Paul), "Aime chanter\nTénor, « premier rang »"));
        MemberCard card(ctx);
        QVERIFY(card.load(Paul));
        const PrintDocument doc = MemberCardPrint::ImprimerFiche(ctx, card);
        QVERIFY(doc.isComplete());
        QCOMPARE(doc.pageCount(), 1);

        // Without a photo the text starts at 1 cm.
        const PageItem* heading = itemWithText(doc, "Monsieur MARTIN Paul");
        QVERIFY(heading);
        // With no photo the heading's top-left corner sits at 1 cm on both axes, about 567 twips,
        // within a tolerance of 1 twip.
        QVERIFY(qAbs(heading->rect.left() - 1 * Cm) < 1);
        QVERIFY(qAbs(heading->rect.top() - 1 * Cm) < 1);
        QCOMPARE(heading->font.pointSize, 14.0);
        QVERIFY(heading->font.bold);
        QCOMPARE(itemsOf(doc, PageItem::Kind::Image), 0);
        // Planned visits and plannings stand out on their own background.
        QCOMPARE(itemsOf(doc, PageItem::Kind::Fill, QColor(255, 232, 183)), 2 * 6 + 1 * 4);

        const QString text = pdfText(doc, folder.root());
        // Each string is checked only as a substring of the whole page text, so its order and
        // position are not tested here. The literals are UTF-8 so that accents and guillemets
        // survive.
        for (const char* expected : {"Monsieur MARTIN Paul",
                                     "3 rue des Tilleuls , 67000 STRASBOURG",
                                     "Tél. dom. : 03 88 00 12 34",
                                     "Port. : 06 39 98 12 34",
                                     "E-mail : paul.martin@example.org",
                                     "Profession : Menuisier",
                                     "Né(e) le 15/03/1970 (56 ans) - Situation familiale : ",
                                     "depuis le 01/01/1991",
                                     "Type",
                                     "Libellé",
                                     "Catégorie de membre",
                                     "Chorale",
                                     "Evénement",
                                     "BAPTEME",
                                     "Au temple",
                                     "Fiches de suivi pastoral",
                                     "Responsable",
                                     "Chez lui",
                                     "20/12/2026",
                                     "10:00",
                                     "45",
                                     "Participation aux groupes",
                                     "Conducteur",
                                     "06/06/2026",
                                     "20:30",
                                     "BERGER Jean",
                                     "Notes personnelles de « MAÎTRE »",
                                     "Aime chanter",
                                     "Ténor, « premier rang »"}) {
            // QVERIFY2 puts the missing string in the failure message, so one run shows which line
            // is absent.
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        }
        // Events, sheets and reports of the deleted user are not printed.
        QVERIFY(!text.contains("Ancien"));
        // A plain substring test: this text must not appear anywhere on the page.
        QVERIFY(!text.contains("07/07/2026"));
    }

    void maskedAndWithoutNotes() {
        TestFolder folder;
        parish(folder);
        AppContext& ctx = folder.ctx();
        // An empty rights list. The next checks expect the address, the telephones, the e-mail and
        // the events all to be left off the card.
        logIn(ctx, 2, "BERNARD", rights({}));
        MemberCard card(ctx);
        QVERIFY(card.load(Paul));
        const PrintDocument doc = MemberCardPrint::ImprimerFiche(ctx, card);
        const QString text = pdfText(doc, folder.root());
        QVERIFY(text.contains("Monsieur MARTIN Paul"));
        for (const char* hidden : {"Tilleuls", "STRASBOURG", "03 88", "06 39", "paul.martin", "E-mail",
                                   "Tél. dom.", "BAPTEME", "Première visite"})
            QVERIFY2(!text.contains(QString::fromUtf8(hidden)), hidden);
        // His own sheet only, and the notes heading even without a note.
        QVERIFY(text.contains("Chez lui"));
        QVERIFY(text.contains("Notes personnelles de « BERNARD »"));
        // Nothing under it but the page number.
        const QString after = text.mid(text.indexOf("Notes personnelles de « BERNARD »") + 33);
        QCOMPARE(after.simplified(), QStringLiteral("1"));
    }

    void photo() {
        TestFolder folder;
        parish(folder);
        AppContext& ctx = folder.ctx();
        logIn(ctx, 1, "MAÎTRE", rights({4, 5, 6, 7}));
        // The Photos folder is created first because QImage::save writes only into an existing
        // folder.
        QDir().mkpath(folder.dataFile("Photos"));
        // A 300 by 200 picture, which is wider than tall with a ratio of 1.5.
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(QColor(40, 120, 200));
        QVERIFY(picture.save(Photos::photoPath(ctx, Paul), "JPG"));
        MemberCard card(ctx);
        QVERIFY(card.load(Paul));
        const PrintDocument doc = MemberCardPrint::ImprimerFiche(ctx, card);
        QCOMPARE(itemsOf(doc, PageItem::Kind::Image), 1);
        const PageItem* heading = itemWithText(doc, "Monsieur MARTIN Paul");
        QVERIFY(heading);
        // With a photo, the heading moves from 1 cm to 5 cm to leave room for the picture on its
        // left.
        QVERIFY(qAbs(heading->rect.left() - 5 * Cm) < 1);
        for (const PageItem& item : doc.page(0).items) {
            if (item.kind != PageItem::Kind::Image) continue;
            // A wide photo fills the width of its 2535-twip box: 3.8 cm by 2.5 cm printed, the
            // picture kept in proportion inside.
            QVERIFY(qAbs(item.rect.left() - 1 * Cm) < 0.05 * Cm);
            QVERIFY(qAbs(item.rect.top() - 1 * Cm) < 0.05 * Cm);
            QVERIFY(qAbs(item.rect.width() - 3.75 * Cm) < 0.05 * Cm);
            QVERIFY(qAbs(item.rect.height() - 2.5 * Cm) < 0.05 * Cm);
        }
        // A photo that cannot be read is left out.
        QFile broken(Photos::photoPath(ctx, Paul));
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("not a picture");
        broken.close();
        const PrintDocument without = MemberCardPrint::ImprimerFiche(ctx, card);
        QCOMPARE(itemsOf(without, PageItem::Kind::Image), 0);
        // Once the image is left out, the heading falls back to the 1 cm margin.
        QVERIFY(qAbs(itemWithText(without, "Monsieur MARTIN Paul")->rect.left() - 1 * Cm) < 1);
    }
};

QTEST_MAIN(TestMemberCardPrint)
#include "tst_MemberCardPrint.moc"
