/*
 * Turns a snapshot of an on-screen list into a clipboard text, a printed table and, when asked, a
 * ".csv" file. `ListPrint::plan` works out once the tab-separated text, the header, the body rows,
 * the column widths and the orientation. `ListPrint::document` lays out the table from that plan
 * and adds each cell's style from the snapshot. `csvText` derives the file contents from the
 * plan's clipboard text. `ImprimerListe` runs them in that order: the empty check, the plan, the
 * clipboard, the document (whole, or page by page through a sink), then the ".csv" offer.
 */
#include "printing/ListPrint.h"

#include "common/Cp1252.h"
#include "printing/Distance.h"
#include "store/AppContext.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <algorithm>

namespace {

constexpr int MsgSaveCsv = 432;
constexpr int MsgNothingToPrint = 1512;
const QColor HighlightedRow(240, 240, 140);
const QColor HeaderBack(18, 92, 216);

// Line breaks inside a cell become " - " so that each row stays one line of the clipboard text. CR
// LF is replaced first so that it gives one separator, not two.
QString oneLine(const QString& cell) {
    QString s = cell;
    s.replace(QLatin1String("\r\n"), QLatin1String(" - "));
    s.replace(QLatin1Char('\n'), QLatin1String(" - "));
    s.replace(QLatin1Char('\r'), QLatin1String(" - "));
    return s;
}

// A row or column outside the snapshot reads as an empty text rather than failing. Columns count
// from 1.
QString cellText(const ListSnapshot& list, int row, int column) {
    if (row < 0 || row >= static_cast<int>(list.texts.size())) return {};
    const auto& cells = list.texts[row];
    return column >= 1 && column <= static_cast<int>(cells.size()) ? cells[column - 1] : QString();
}

// Null when the snapshot holds no style for that cell; callers skip such cells.
const ListCellStyle* styleOf(const ListSnapshot& list, int row, int column) {
    if (row < 0 || row >= static_cast<int>(list.styles.size())) return nullptr;
    const auto& styles = list.styles[row];
    return column >= 1 && column <= static_cast<int>(styles.size()) ? &styles[column - 1] : nullptr;
}

// Only the horizontal part counts, and only when it is exactly left, centre or right. Anything
// else gives an empty alignment, which callers take as "leave the default".
Qt::Alignment plainAlignment(Qt::Alignment a) {
    const Qt::Alignment h = a & Qt::AlignHorizontal_Mask;
    if (h == Qt::AlignLeft || h == Qt::AlignHCenter || h == Qt::AlignRight) return h;
    return {};
}

} // namespace

namespace ListPrint {

ListPrintPlan plan(const ListSnapshot& list, int first, int last) {
    ListPrintPlan p;
    // Out-of-range bounds are clamped to the list's columns. When first ends up after last, every
    // column loop below does nothing.
    first = std::max(first, 1);
    last = std::min(last, list.columnCount());
    // Every row, titles included, goes into the clipboard text; only rows 1 and up become the
    // printed body.
    for (int row = 0; row < static_cast<int>(list.texts.size()); ++row) {
        QStringList cells;
        for (int c = first; c <= last; ++c)
            cells << oneLine(cellText(list, row, c));
        p.clipboardText += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
        if (row > 0) {
            QStringList body;
            for (int c = first; c <= last; ++c)
                body << cellText(list, row, c);
            p.body.push_back(body);
        }
    }
    QStringList titles;
    for (int c = first; c <= last; ++c)
        titles << cellText(list, 0, c);
    p.header = titles.join(QLatin1Char('|'));

    // Widths count at most 3600 twips each, on a copy: the list keeps its own.
    for (int c = first; c <= last; ++c) {
        // The clamp keeps the index in range only because `last` was clamped to `columnCount`,
        // which is the size of `widthsTwips`.
        const int w = std::clamp(list.widthsTwips[c - 1], 0, MaxColumnTwips);
        p.countedTwips.push_back(w);
        // Each column counts 100 twips more than its width, which keeps a zero-width column from
        // vanishing from the share.
        p.sumTwips += w + 100;
    }
    // Widths of 3000, 4000 and 2000 count 3000, 3600 and 2000, summing to 3100 + 3700 + 2100 =
    // 8900, so the page is portrait.
    p.portrait = p.sumTwips <= PortraitLimitTwips;
    const double pageWidthCm = p.portrait ? 19.0 : 27.0;
    QStringList specs;
    for (int w : p.countedTwips) {
        // Each column gets its share of the printable width: 19 cm in portrait, 27 cm in
        // landscape. With the sum of 8900 above, the first column gets 19 × 3100 / 8900, about 6.6
        // cm.
        const double cm = p.sumTwips > 0 ? pageWidthCm * (w + 100) / p.sumTwips : 0;
        specs << QLatin1Char('^') + Distance::formatHashes(cm) + QStringLiteral("cm");
    }
    p.format = specs.join(QLatin1Char('|'));
    return p;
}

PrintDocument document(const ListSnapshot& list, int first, int last, const QString& title,
                       const QString& programFont, const ListPrintPlan& plan,
                       const PrintDocument::PageSink& sink) {
    using Cell = PrintDocument::Cell;
    // These are the same clamps as in `plan`, so the printed column h = c - first + 1 matches the
    // plan's columns.
    first = std::max(first, 1);
    last = std::min(last, list.columnCount());
    PrintDocument doc(programFont);
    doc.setPageSink(sink);
    doc.PreparerDocument(QStringLiteral("2cm"), plan.portrait);
    doc.DebutTableau();
    doc.EspacementTableau(QStringLiteral("0.1cm"), QStringLiteral("0.1cm"));
    doc.PoliceEnTete(programFont, 12, true);
    doc.EnTete(title + QStringLiteral("||Page %d"));
    doc.AjouterTableau(plan.format, plan.header, plan.body);

    // These are given without a cell range, before the per-cell calls below.
    doc.CelluleTableau(Cell::TextColor, QColor(Qt::black));
    doc.CelluleTableau(Cell::BackColor, QColor(Qt::white));
    doc.CelluleTableau(Cell::FontName, programFont);

    const int rows = static_cast<int>(plan.body.size());
    // Body row k of the table is row k of the snapshot, since the plan's body leaves out row 0.
    for (int k = 1; k <= rows; ++k) {
        for (int c = first; c <= last; ++c) {
            const ListCellStyle* s = styleOf(list, k, c);
            if (!s) continue;
            const int h = c - first + 1;
            if (const Qt::Alignment a = plainAlignment(s->textAlignment))
                doc.CelluleTableau(Cell::Alignment, int(a), k, h);
            // Each cell prints one point larger than its on-screen size.
            doc.CelluleTableau(Cell::FontSize, s->fontSize + 1, k, h);
            doc.CelluleTableau(Cell::Bold, s->bold, k, h);
            doc.CelluleTableau(Cell::Italic, s->italic, k, h);
            if (!s->picture.isNull()) doc.CelluleTableau(Cell::Picture, s->picture, k, h);
            doc.CelluleTableau(Cell::TextColor, s->text, k, h);
            // Only a background that differs from the list's default is set, so plain cells keep
            // the table's white.
            if (s->background != list.defaultBackground)
                doc.CelluleTableau(Cell::BackColor, s->background, k, h);
            Qt::Alignment pa = plainAlignment(s->pictureAlignment);
            // A centred picture moves to the left when its cell also holds text.
            if (pa == Qt::AlignHCenter && !cellText(list, k, c).isEmpty()) pa = Qt::AlignLeft;
            if (pa) doc.CelluleTableau(Cell::PictureAlignment, int(pa), k, h);
        }
        // A row highlighted on screen (column 4) is highlighted across the whole printed row.
        const ListCellStyle* marker = styleOf(list, k, 4);
        // The marker is read from list column 4 whatever range is printed, and the highlight spans
        // every printed column.
        if (marker && marker->background == HighlightedRow)
            doc.CelluleTableau(Cell::BackColor, HighlightedRow, k, 1, k, last - first + 1);
    }
    doc.BorduresTableau(list.secondGridMode ? PrintDocument::Borders::Columns : PrintDocument::Borders::Grid);

    const int columns = last - first + 1;
    // Row 0 is the header row: bold, centred, white on blue, 8 points, across every printed
    // column.
    doc.CelluleTableau(Cell::Bold, true, 0, 1, 0, columns);
    doc.CelluleTableau(Cell::Alignment, int(Qt::AlignHCenter), 0, 1, 0, columns);
    doc.CelluleTableau(Cell::BackColor, HeaderBack, 0, 1, 0, columns);
    doc.CelluleTableau(Cell::TextColor, QColor(Qt::white), 0, 1, 0, columns);
    doc.CelluleTableau(Cell::FontSize, 8.0, 0, 1, 0, columns);

    doc.FinTableau();
    // The spacing goes back to zero once the table is finished.
    doc.EspacementTableau(QStringLiteral("0cm"), QStringLiteral("0cm"));
    doc.FinDocument();
    return doc;
}

// Because the clipboard text ends with CR LF, the split leaves an empty last line, and the join
// puts that CR LF back. A row "a;b", TAB, "=1+1 " becomes "a b;'=1+1".
QString csvText(const QString& clipboardText) {
    QStringList lines = clipboardText.split(QStringLiteral("\r\n"));
    for (QString& line : lines) {
        QStringList cells = line.split(QLatin1Char('\t'));
        for (QString& cell : cells) {
            cell.replace(QLatin1Char(';'), QLatin1Char(' '));
            // A spreadsheet reads "=", "+", "-" or "@" at the start of a cell as a formula.
            const QString lead = cell.trimmed().left(1);
            // The lead is read after trimming, so " -5" is also marked and becomes "' -5".
            if (lead == QLatin1String("=") || lead == QLatin1String("+") || lead == QLatin1String("-") ||
                lead == QLatin1String("@"))
                cell.prepend(QLatin1Char('\''));
        }
        line = cells.join(QLatin1Char(';'));
        // Only the end of the whole line is trimmed; spaces inside cells stay.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
    }
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace ListPrint

bool ImprimerListe(AppContext& ctx, const ListSnapshot& list, int first, int last, const QString& title,
                   const ListPrintTargets& targets) {
    // A list with only its title row, or with no column, prints nothing.
    if (list.dataRowCount() <= 0 || list.columnCount() == 0) {
        if (targets.nothing) targets.nothing();
        OutputFiles::showCatalogue(ctx, MsgNothingToPrint, title);
        return false;
    }
    // The cleaned title serves as the preview's caption and as the base name of the ".csv" file.
    const QString caption = OutputFiles::NettoyerNomFichier(title);
    ListPrintPlan plan;
    {
        // The busy scope covers the plan, the clipboard and the document, and ends before any
        // question is asked.
        BusyScope busy(ctx.progress);
        plan = ListPrint::plan(list, first, last);
        // The clipboard is filled only when a GUI application is running; otherwise the cast gives
        // null and this step is skipped.
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QClipboard* clipboard = app->clipboard();
            clipboard->clear();
            clipboard->setText(plan.clipboardText);
        }
        // With `begin`, each page goes to its sink as it is finished and the returned document is
        // dropped; `end` then closes the preview. Without it, the whole document is built and
        // handed to `preview`.
        if (targets.begin) {
            ListPrint::document(list, first, last, title, ctx.config.printFont, plan, targets.begin(caption));
            if (targets.end) targets.end();
        } else {
            const PrintDocument doc = ListPrint::document(list, first, last, title, ctx.config.printFont, plan);
            if (targets.preview) targets.preview(doc, caption);
        }
    }

    // The ".csv" copy, when the export format is "csv".
    if (ctx.optionsText.mid(1, 1) != QLatin1String("C")) return true;
    QDir().mkpath(ctx.outputFolder);
    const QString base = ctx.outputFolder + caption;
    // The proposed name is only shown in the question. `writeNewFile` picks the name again and may
    // take another number if this one gets taken meanwhile, so the file opened afterwards is
    // `written`.
    const QString proposed = OutputFiles::NomFichierLibre(base, QStringLiteral(".csv"));
    // A refusal, or a catalogue without the message, ends the print without a file and still
    // returns true.
    if (!OutputFiles::askCatalogue(ctx, MsgSaveCsv, QDir::toNativeSeparators(proposed))) return true;
    QString reason;
    // The text is encoded as Windows-1252 before it is written.
    const QString written = OutputFiles::writeNewFile(
        base, QStringLiteral(".csv"), Cp1252::encode(ListPrint::csvText(plan.clipboardText)), &reason);
    if (written.isEmpty()) {
        OutputFiles::showNotWritten(ctx, proposed, reason);
        return true;
    }
    if (targets.open) targets.open(written);
    return true;
}
