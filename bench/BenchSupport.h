#pragma once
// What every benchmark shares: the full-size parish, built once per run, and the timing helpers
// that set each figure beside the time to simply read the same bytes.
#include "frame/Startup.h"
#include "store/AppContext.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace Bench {

class NoDialogs : public Dialogs {
public:
    void message(Icon, const QString&, const QString& text) override;
    Answer question(Icon, const QString&, const QString&, bool, bool) override { return Answer::No; }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

struct Parish {
    QTemporaryDir dir;
    NoDialogs dialogs;
    SilentProgress progress;
    SystemClock clock;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<Startup> startup;
};
// The parish of the run, set by main once it is built.
Parish& parish();
void setParish(Parish* parish);

using Seconds = double;
Seconds timeOf(const std::function<void()>& work);
// The best of a few plain reads: what the disk and the page cache cost for these bytes.
Seconds rawTime(const std::function<qint64()>& read);
// Into one buffer kept from read to read: the cost of the bytes themselves, not of fresh memory
// (a new 22 MB buffer each time made the reference swing between 1 and 60 ms).
qint64 readWhole(const QStringList& paths);
// A file of the parish's data folder.
QString data(const char* name);
// Runs `op` as the measured step, and reports it against `raw`: its mean (`ratio`) and its best
// round (`best_ratio`).
void measure(benchmark::State& state, Seconds raw, const std::function<void()>& op);

// The benchmarks of printing and export (print_export_bench.cpp).
void registerPrintAndExport();
// The group overview (groups_bench.cpp).
void registerGroups();
// The benchmarks of the import into the directory (import_bench.cpp); they run last, since they
// change the parish's member files for a while.
void registerImport();
// A whole file's bytes, empty when it cannot be read.
QByteArray bytesOf(const QString& path);
// The latest visits and the event list (pastoral_bench.cpp).
void registerPastoralAndEvents();

} // namespace Bench
