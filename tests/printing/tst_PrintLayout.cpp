/*
 * Builds a demo parish once, then lays out every printable document on it (directory extracts,
 * administrative lists and history, member cards, address labels) and checks each for words split
 * across lines. Each test builds its document and hands it to check, which fails at once only on
 * an empty document and otherwise collects the split words in m_problems. cleanupTestCase reports
 * all collected problems together at the end, so a single run lists every faulty document instead
 * of stopping at the first.
 */
#include "admin/demo/DemoParish.h"
#include "directory/AdminLists.h"
#include "directory/DirectorySearch.h"
#include "directory/MemberCard.h"
#include "directory/MemberFiles.h"
#include "directory/print/DirectoryPrint.h"
#include "directory/print/MemberCardPrint.h"
#include "printing/LabelFormat.h"
#include "printing/Labels.h"
#include "printing/ListPrint.h"
#include "printing/OutputFiles.h"
#include "support/TestFolder.h"

#include <QtTest>

// Every printable document of the program laid out on a demo parish, the print counterpart of
// the window walk: no date, time, number or word may be cut across two lines because its column
// or box was too narrow for the fonts we ship.
class TestPrintLayout : public QObject {
    Q_OBJECT

    TestFolder m_folder;
    // One entry per faulty document, its name followed by up to 12 distinct split words; filled by
    // check and read only by cleanupTestCase.
    QStringList m_problems;

    AppContext& ctx() { return m_folder.ctx(); }

    void check(const PrintDocument& doc, const QString& name) {
        QVERIFY2(doc.pageCount() > 0, qPrintable(name));
        // OVILIA_SHOTS: each document as a PDF file, to be read back and looked at.
        if (const QString shots = qEnvironmentVariable("OVILIA_SHOTS"); !shots.isEmpty())
            OutputFiles::writePdf(doc, shots + QLatin1Char('/') + OutputFiles::NettoyerNomFichier(name) + ".pdf", name);
        // Recorded rather than verified here so the remaining documents are still laid out and
        // reported in the same run.
        QStringList cut = doc.splitWords();
        cut.removeDuplicates();
        if (!cut.isEmpty()) m_problems << name + QStringLiteral(": ") + cut.mid(0, 12).join(QStringLiteral(" | "));
    }

    // A list as its window shows it: the titles, the screen widths, one text per cell.
    static ListSnapshot snapshot(const QStringList& titles, const std::vector<int>& widths,
                                 const std::vector<QStringList>& rows) {
        // Row 0 of texts holds the titles and each later row one data row; styles gets one default
        // entry per column for every text row, so the two vectors stay the same length.
        ListSnapshot list;
        list.widthsTwips = widths;
        list.hidden.assign(widths.size(), false);
        list.texts.emplace_back(titles.begin(), titles.end());
        list.styles.emplace_back(widths.size());
        for (const QStringList& r : rows) {
            list.texts.emplace_back(r.begin(), r.end());
            list.styles.emplace_back(widths.size());
        }
        return list;
    }

    // The same column range first..last goes to both the plan and the layout, so the document is
    // built from the plan made for exactly those columns.
    PrintDocument printed(const ListSnapshot& list, int first, int last, const QString& title) {
        return ListPrint::document(list, first, last, title, ctx().config.printFont,
                                   ListPrint::plan(list, first, last));
    }

private Q_SLOTS:
    void initTestCase() {
        m_folder.initialise();
        DemoParish::Options options; // the 600 records of a demo parish
        QString error;
        QCOMPARE(DemoParish::generate(ctx(), options, nullptr, &error), DemoParish::Result::Made);
        // The user record is set after generation so the documents are printed under a known user.
        ctx().user = {1, QStringLiteral("MAÎTRE"), QStringLiteral("OOOOOOOOOO"), 0, 0};
    }

    void directoryPrints() {
        const QString every = QStringLiteral("O") + QString(14, QLatin1Char('O'));
        // Six documents: with and without families, each for the whole directory and for letters E
        // and L. An empty letter string makes *letter zero, which selects Range::Everything and
        // leaves e.letter unset.
        for (const bool families : {false, true}) {
            for (const char* letter : {"", "E", "L"}) {
                DirectoryPrint print(ctx(), DirectoryPrintOptions(every));
                DirectoryExtract e;
                e.families = families;
                e.range = *letter ? DirectoryExtract::Range::Letter : DirectoryExtract::Range::Everything;
                if (*letter) e.letter = QLatin1Char(*letter);
                e.categoryCaption = QStringLiteral("Tout le répertoire");
                const QString title = DirectoryExtracts::remplir(print, ctx(), e);
                QVERIFY2(print.rowCount() > 0, qPrintable(title));
                // Family extracts print the fixed columns 2 to 4; the others print whatever range
                // the directory print reports.
                check(printed(print.list(), families ? 2 : print.firstColumn(), families ? 4 : print.lastColumn(),
                              title),
                      title + (families ? QStringLiteral(" (familles)") : QString()));
            }
        }
    }

    // The administrative list and the history, at the widths their windows open with.
    void administrativeLists() {
        // One scan is shared by both member lists and the history.
        const DirectorySearch::Scan scan(ctx());
        for (const bool officers : {false, true}) {
            std::vector<QStringList> rows;
            for (const AdminLists::ListRow& r :
                 AdminLists::membersList(scan, 0, officers, ctx().todayText, QStringLiteral("FRANÇAISE")))
                rows.push_back({QString(), r.surname, r.firstName, r.birthDate, r.birthPlace, r.nationality,
                                r.address, r.profession, r.entryDate});
            QVERIFY(!rows.empty());
            const ListSnapshot list =
                snapshot({"", "NOM", "Prénom", "Date naiss.", "Lieu naiss.", "Nationalité", "Adresse",
                          "Profession", "Date entrée"},
                         {800, 1000, 1000, 1200, 1000, 1000, 1500, 1200, 1200}, rows);
            check(printed(list, 1, 9, QStringLiteral("Liste")),
                  officers ? QStringLiteral("liste des dirigeants") : QStringLiteral("liste des membres"));
        }
        std::vector<QStringList> rows;
        // The last four characters of today's text are taken as the year, so the history covers
        // that year and the thirty before it: a year Y gives the range Y-30 to Y.
        const QString year = ctx().todayText.right(4);
        for (const AdminLists::HistoryRow& r :
             AdminLists::history(ctx(), scan, 0, QString::number(year.toInt() - 30), year))
            rows.push_back({QString(), r.name, r.entry, r.exit, r.detail});
        check(printed(snapshot({"", "Nom et prénom", "Entrée", "Sortie", "Baptême"}, {800, 3000, 1400, 1400, 2500},
                               rows),
                      1, 5, QStringLiteral("Historique")),
              QStringLiteral("historique"));
    }

    void memberCards() {
        MemberCard card(ctx());
        int printedCards = 0;
        // Samples every seventh record (1, 8, 15, …), stopping after 60 printed cards; records
        // that fail to load are skipped and not counted.
        for (int n = 1; n <= MemberFiles(ctx()).count() && printedCards < 60; n += 7) {
            if (!card.load(n)) continue;
            check(MemberCardPrint::ImprimerFiche(ctx(), card), QStringLiteral("fiche %1").arg(n));
            ++printedCards;
        }
        // Requires more than 20 loaded cards, so a run where most loads fail does not pass on a
        // handful of cards.
        QVERIFY(printedCards > 20);
    }

    void labels() {
        const DirectoryPrint print(ctx(), DirectoryPrintOptions());
        QStringList texts;
        for (int n = 1; n <= MemberFiles(ctx()).count(); ++n) {
            const auto m = print.prepared(n);
            // Only records that prepare successfully and have an address become labels.
            if (m && DirectoryPrint::hasAddress(*m)) texts << print.texteEtiquette(n);
        }
        check(Labels::ImprimerEtiquettes(LabelFormats::defaults(), texts, ctx().config.printFont),
              QStringLiteral("étiquettes"));
    }

    void cleanupTestCase() { QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join(QLatin1Char('\n')))); }
};

QTEST_MAIN(TestPrintLayout)
#include "tst_PrintLayout.moc"
