// Printing and export at full size: the whole member export beside the plain read of the member
// file, and the whole directory as a PDF with its pages per second, the time to lay it out beside
// the time to draw and write it, and the peak memory of the run.
#include "BenchSupport.h"
#include "directory/print/DirectoryPrint.h"
#include "export/ExportData.h"
#include "printing/ListPrint.h"
#include "printing/OutputFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <ctime>

namespace Bench {

namespace {

// Resident memory in megabytes, from the process's status: "VmRSS" now, "VmHWM" its peak.
double residentMb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field)) + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// Starts a new peak: what the parish's making used before does not count.
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// A new peak from now on; the memory in use now.
double startPeak() {
    resetPeak();
    return residentMb("VmRSS:");
}

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void logInMaster(AppContext& ctx) {
    ctx.user = {1, QStringLiteral("MAÎTRE"), QStringLiteral("OOOOOOOOOO"), 0, 0};
}

// Every member, former members included, with every column.
void FullMemberExport(benchmark::State& state) {
    AppContext& ctx = *parish().ctx;
    logInMaster(ctx);
    const Seconds raw = rawTime([] { return readWhole({data("Membre_5.OVL")}); });
    const QString path = parish().dir.filePath(QStringLiteral("Repertoire.txt"));
    int lines = 0;
    measure(state, raw, [&] {
        QFile::remove(path);
        ExportData::writeFile(ctx, ExportData::DataSet::Members,
                                ExportOptions(QStringLiteral("NOOOO") + QString(25, QLatin1Char('O'))), path,
                                false, false, nullptr, &lines);
    });
    state.counters["lines"] = lines;
}

// The rows of the whole directory, member by member; the document's title.
QString wholeDirectory(AppContext& ctx, DirectoryPrint& print) {
    DirectoryExtract extract;
    extract.categoryCaption = QStringLiteral("Tout le répertoire");
    return DirectoryExtracts::remplir(print, ctx, extract);
}

// The whole directory, member by member, with the default print options, as a PDF file.
void DirectoryPdf(benchmark::State& state) {
    AppContext& ctx = *parish().ctx;
    logInMaster(ctx);
    const QString path = parish().dir.filePath(QStringLiteral("Repertoire.pdf"));
    Seconds rows = 0, wall = 0, layout = 0, writing = 0;
    int pages = 0;
    double before = 0, peak = 0;
    for (auto _ : state) {
        before = startPeak();
        DirectoryPrint print(ctx, DirectoryPrintOptions());
        QString title;
        rows = timeOf([&] { title = wholeDirectory(ctx, print); });
        // Pages go to the file as they are laid out: the drawing is timed inside the whole.
        OutputFiles::PdfStream pdf(path, title);
        const double cpu0 = threadSeconds();
        wall = timeOf([&] {
            const ListPrintPlan plan = ListPrint::plan(print.list(), print.firstColumn(), print.lastColumn());
            ListPrint::document(print.list(), print.firstColumn(), print.lastColumn(), title,
                                ctx.config.printFont, plan, [&pdf](const PrintPage& page) { pdf.add(page); });
            pdf.finish();
        });
        writing = pdf.drawingSeconds();
        layout = threadSeconds() - cpu0 - writing;
        pages = pdf.pageCount();
        peak = residentMb("VmHWM:");
        state.SetIterationTime(rows + wall);
    }
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] = pages / (rows + wall);
    state.counters["rows_ms"] = rows * 1e3;
    // Processor time of the two halves, which run interleaved, page after page.
    state.counters["layout_cpu_ms"] = layout * 1e3;
    state.counters["write_cpu_ms"] = writing * 1e3;
    state.counters["write_vs_layout"] = writing / layout;
    state.counters["peak_mb"] = peak;
    state.counters["peak_growth_mb"] = peak - before;
}

// The whole directory into the preview as the program shows it: pages packed as they are laid
// out, the first drawn at once. Counts the time until the first page is drawn, the pages and the
// peak memory of the run with the whole document held.
void DirectoryPreview(benchmark::State& state) {
    AppContext& ctx = *parish().ctx;
    logInMaster(ctx);
    Seconds rows = 0, total = 0;
    double firstPageCpu = 0, firstPageWall = 0;
    int pages = 0;
    double before = 0, peak = 0, held = 0;
    for (auto _ : state) {
        before = startPeak();
        DirectoryPrint print(ctx, DirectoryPrintOptions());
        QString title;
        rows = timeOf([&] { title = wholeDirectory(ctx, print); });
        PrintDocument shown(ctx.config.printFont);
        shown.setPackedPages(true);
        QImage screen(1100, 1556, QImage::Format_ARGB32_Premultiplied);
        const double cpu0 = threadSeconds();
        QElapsedTimer clock;
        clock.start();
        total = timeOf([&] {
            const ListPrintPlan plan = ListPrint::plan(print.list(), print.firstColumn(), print.lastColumn());
            ListPrint::document(print.list(), print.firstColumn(), print.lastColumn(), title,
                                ctx.config.printFont, plan, [&](const PrintPage& page) {
                                    shown.addFinishedPage(page);
                                    if (shown.pageCount() != 1) return;
                                    QPainter painter(&screen);
                                    painter.fillRect(screen.rect(), Qt::white);
                                    shown.paintPage(painter, 0);
                                    firstPageCpu = threadSeconds() - cpu0;
                                    firstPageWall = clock.nsecsElapsed() * 1e-9;
                                });
            shown.FinDocument();
        });
        pages = shown.pageCount();
        held = residentMb("VmRSS:");
        peak = residentMb("VmHWM:");
        state.SetIterationTime(rows + total);
    }
    state.counters["pages"] = pages;
    state.counters["rows_ms"] = rows * 1e3;
    state.counters["first_page_cpu_ms"] = firstPageCpu * 1e3;
    state.counters["first_page_ms"] = firstPageWall * 1e3;
    state.counters["all_pages_ms"] = total * 1e3;
    state.counters["held_mb"] = held;
    state.counters["peak_mb"] = peak;
    state.counters["peak_growth_mb"] = peak - before;
}

} // namespace

void registerPrintAndExport() {
    benchmark::RegisterBenchmark("FullMemberExport", FullMemberExport)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DirectoryPdf", DirectoryPdf)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("DirectoryPreview", DirectoryPreview)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
}

} // namespace Bench
