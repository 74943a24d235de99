#pragma once
#include "printing/ListSnapshot.h"
#include "printing/OutputFiles.h"
#include "printing/PrintDocument.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class AppContext;

// How a list prints: what ImprimerListe computes from the list before drawing anything.
struct ListPrintPlan {
    QString clipboardText;         // titles and rows, TAB between cells, CR LF after each row
    std::vector<int> countedTwips; // each printed column's on-screen width, at most 3600
    int sumTwips = 0;              // the sum of (width + 100)
    bool portrait = true;          // sum below 10501
    QString format;                // "^3.2cm|^5.15cm"...
    QString header;                // titles joined by "|"
    std::vector<QStringList> body; // rows 1..N, texts as they are
};

namespace ListPrint {

constexpr int MaxColumnTwips = 3600;
constexpr int PortraitLimitTwips = 10500;

// Columns first..last (numbered from 1) of the list. The list itself is not changed.
ListPrintPlan plan(const ListSnapshot& list, int first, int last);

// The printed document of a list (program font for the table and its titles). With a sink, each
// page goes to it as soon as it is finished and the document keeps none (a whole directory).
PrintDocument document(const ListSnapshot& list, int first, int last, const QString& title,
                       const QString& programFont, const ListPrintPlan& plan,
                       const PrintDocument::PageSink& sink = {});

// The ".csv" copy of the clipboard text: ";" becomes a space, TAB becomes ";", trailing spaces
// go; a cell a spreadsheet would take for a formula gets a leading "'" so it shows as text.
QString csvText(const QString& clipboardText);

} // namespace ListPrint

// Where a printed list goes: the preview window, and the system's "open" for the ".csv" copy.
struct ListPrintTargets {
    std::function<void(const PrintDocument& document, const QString& caption)> preview;
    // Or page by page: `begin` opens the preview under the caption and gives where each page
    // goes as soon as it is laid out; `end` closes the document.
    std::function<PrintDocument::PageSink(const QString& caption)> begin;
    std::function<void()> end;
    // A list without rows: the preview drops what it showed, so that an older document is never
    // taken for the answer.
    std::function<void()> nothing;
    OutputFiles::OpenDocument open = OutputFiles::openWithSystem;
};

// Prints columns first..last of an on-screen list: copy to the clipboard, the table into the
// preview, then (export format "csv") the offer to save it as a ".csv" file. A list without rows
// says so (message 1512), empties the preview and returns false.
bool ImprimerListe(AppContext& ctx, const ListSnapshot& list, int first, int last, const QString& title,
                   const ListPrintTargets& targets);
