// The member paths a user meets, on a parish of 32,767 records built by the demo generator.
// Every figure comes with the time to simply read the same bytes in the same run, and their
// ratio, so that the figures mean something on a busy machine.
#include "BenchSupport.h"
#include "admin/Assembly.h"
#include "admin/demo/DemoParish.h"
#include "directory/DirectoryRows.h"
#include "directory/DirectorySearch.h"
#include "directory/MemberFileView.h"
#include "directory/MemberFiles.h"
#include "directory/MemberMask.h"
#include "directory/MemberPicker.h"
#include "frame/Backup.h"
#include "frame/Restore.h"
#include "frame/Session.h"
#include "frame/Startup.h"
#include "store/AppContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using namespace Bench;

void DataInitialisation(benchmark::State& state) {
    AppContext& ctx = *Bench::parish().ctx;
    QStringList everything;
    const QDir folder(ctx.dataFolder());
    for (const QString& name : folder.entryList(QDir::Files))
        everything << folder.filePath(name);
    const Seconds raw = rawTime([&] { return readWhole(everything); });
    measure(state, raw, [&] { Bench::parish().startup->initialiseData(); });
}

void IndexRebuild(benchmark::State& state) {
    AppContext& ctx = *Bench::parish().ctx;
    const Seconds raw = rawTime([] { return readWhole({data("Membre_5.OVL"), data("Codes Membres.OVL")}); });
    measure(state, raw, [&] { MemberFiles(ctx).ReconstruireCodes(); });
}

void IndexSortAfterASave(benchmark::State& state) {
    AppContext& ctx = *Bench::parish().ctx;
    MemberFiles files(ctx);
    const Seconds raw = rawTime([] {
        return readWhole({data("Codes Membres.OVL"), data("Index Membres.OVL")});
    });
    int round = 0;
    measure(state, raw, [&] {
        // One person renamed by the editor, then the sort that follows it.
        MemberRecord r = files.read(4000);
        r.Nom = (++round % 2) ? QStringLiteral("AAABBB") : QStringLiteral("ZZZYYY");
        bool dirty = false;
        files.EnregistrerMembre(4000, r, dirty);
        files.TrierIndexMembres(dirty, MemberFiles::SortPresent);
    });
}

void PickerTab(benchmark::State& state) {
    AppContext& ctx = *Bench::parish().ctx;
    const int tab = static_cast<int>(state.range(0));
    const auto rows = MemberPicker::tabRows(ctx, tab);
    const Seconds raw = rawTime([&] {
        qint64 total = readWhole({data("Index Membres.OVL"), data("Codes Membres.OVL")});
        QFile f(data("Membre_5.OVL"));
        if (!f.open(QIODevice::ReadOnly)) return total;
        char rec[673];
        for (const auto& row : rows) {
            f.seek(qint64(row.number - 1) * 673);
            total += f.read(rec, 673);
        }
        return total;
    });
    measure(state, raw, [&] { benchmark::DoNotOptimize(MemberPicker::tabRows(ctx, tab)); });
    state.counters["persons"] = static_cast<double>(rows.size());
}

void MaskedScan(benchmark::State& state) {
    AppContext& ctx = *Bench::parish().ctx;
    ctx.user.number = 2;
    ctx.user.rights = QStringLiteral("OONONNNOOO");
    ctx.user.restrictedGroup = 1;
    {
        // Every third person belongs to the user's group.
        QByteArray membership(32767, ' ');
        for (int i = 0; i < membership.size(); i += 3)
            membership[i] = 'O';
        QFile f(data("Appartenance 001.OVL"));
        if (f.open(QIODevice::WriteOnly)) f.write(membership);
    }
    const Seconds raw = rawTime([] { return readWhole({data("Membre_5.OVL")}); });
    measure(state, raw, [&] {
        const MemberMask mask(ctx);
        const MemberFileView view(ctx);
        int shown = 0;
        for (int n = 1; n <= view.count(); ++n) {
            const auto rec =
                decodeRecord<MemberRecord>(QByteArray::fromRawData(view.record(n), MemberRecord::Length));
            if (!rec.inUse()) continue;
            shown += !mask.mask(rec, n).Adresse1.isEmpty();
        }
        benchmark::DoNotOptimize(shown);
    });
}

// The directory as its window fills it: one scan of the masked member file, the list's rule, then
// the rows (with groups and notes shown, as the preferences are by default).
void DirectoryList(benchmark::State& state,
                   const std::function<std::vector<int>(const DirectorySearch::Scan&)>& find) {
    AppContext& ctx = *Bench::parish().ctx;
    ctx.user = {1, QStringLiteral("MAÎTRE"), QStringLiteral("OOOOOOOOOO"), 0, 0};
    const Seconds raw = rawTime([] { return readWhole({data("Membre_5.OVL")}); });
    size_t rows = 0;
    // The window keeps its last scan while the member file is unchanged: the first list of the
    // window reads the directory, each keystroke or filter change after it does not.
    DirectorySearch::ScanCache scans;
    scans.get(ctx);
    measure(state, raw, [&] {
        const DirectorySearch::Scan& scan = scans.get(ctx);
        const DirectoryRows::RowBuilder builder(scan, {true, true});
        rows = builder.rows(find(scan)).size();
        benchmark::DoNotOptimize(rows);
    });
    state.counters["persons"] = static_cast<double>(rows);
}

// Enter in the search box: two words, in the names, the addresses and the user's notes.
void DirectorySearchKeystroke(benchmark::State& state) {
    DirectoryList(state, [](const DirectorySearch::Scan& scan) {
        return DirectorySearch::rechercher(scan, QStringLiteral("MAR JE"), false, true);
    });
}

// "Lister" on the age tab after changing the ages.
void DirectoryFilterChange(benchmark::State& state) {
    DirectoryList(state, [](const DirectorySearch::Scan& scan) {
        return DirectorySearch::parAgeEtSexe(scan, 0, 17, true, true, false);
    });
}

// Runs a program of the system, the reference for the backups; its time in seconds, or -1.
Seconds timeOfProgram(const QString& program, const QStringList& arguments, const QString& folder,
                      const QByteArray& input = {}) {
    QProcess p;
    p.setWorkingDirectory(folder);
    const Seconds t = timeOf([&] {
        p.start(program, arguments);
        p.waitForStarted();
        p.write(input);
        p.closeWriteChannel();
        p.waitForFinished(-1);
    });
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? t : -1;
}

// Runs `op` as the measured step (after `before`, outside the time) against a program's best time
// in the same run; the ratio compares best with best, as the machine is shared.
void measureAgainst(benchmark::State& state, const char* referenceName, Seconds reference,
                    const std::function<void()>& op, const std::function<void()>& before = {}) {
    Seconds best = 1e9;
    for (auto _ : state) {
        if (before) before();
        const Seconds t = timeOf(op);
        state.SetIterationTime(t);
        best = std::min(best, t);
    }
    state.counters[referenceName] = reference * 1e3;
    state.counters["ratio"] = best / reference;
}

// The common backup with the photos against Info-ZIP's `zip -9` of the same files, from the same
// folder, in the same run (zip_ms); sizes in bytes and their ratio.
void CommonBackup(benchmark::State& state) {
    AppContext& ctx = *Bench::parish().ctx;
    const QString archive = Bench::parish().dir.path() + QStringLiteral("/commun.zip");
    const QString reference = Bench::parish().dir.path() + QStringLiteral("/reference.zip");
    const QStringList entries = Backup::entries(ctx, Backup::Kind::Common, true);
    Seconds zipTime = 1e9;
    for (int i = 0; i < 3; ++i) {
        QFile::remove(reference);
        zipTime = std::min(zipTime,
                           timeOfProgram(QStringLiteral("zip"),
                                         {QStringLiteral("-9q"), reference, QStringLiteral("-@")},
                                         ctx.dataFolder(), entries.join(QLatin1Char('\n')).toUtf8() + '\n'));
    }
    measureAgainst(state, "zip_ms", zipTime, [&] {
        QString error;
        if (!Backup::write(ctx, Backup::Kind::Common, archive, true, &error))
            state.SkipWithError(qPrintable(error));
    });
    state.counters["bytes"] = static_cast<double>(QFileInfo(archive).size());
    state.counters["zip_bytes"] = static_cast<double>(QFileInfo(reference).size());
    state.counters["size_ratio"] = double(QFileInfo(archive).size()) / double(QFileInfo(reference).size());
}

// The common restore of that archive (checked whole, staged, then replaced) against `unzip` of
// the same archive into an empty folder (unzip_ms).
void CommonRestore(benchmark::State& state) {
    AppContext& ctx = *Bench::parish().ctx;
    const QString archive = Bench::parish().dir.path() + QStringLiteral("/commun.zip");
    if (!QFileInfo::exists(archive)) Backup::write(ctx, Backup::Kind::Common, archive, true);
    Seconds unzipTime = 1e9;
    for (int i = 0; i < 3; ++i) {
        QTemporaryDir out(Bench::parish().dir.path() + QStringLiteral("/unzip-XXXXXX"));
        unzipTime = std::min(unzipTime,
                             timeOfProgram(QStringLiteral("unzip"),
                                           {QStringLiteral("-qo"), archive, QStringLiteral("-d"), out.path()},
                                           Bench::parish().dir.path()));
    }
    // A restore logs the user out: each round logs in again first, outside the time.
    measureAgainst(
        state, "unzip_ms", unzipTime,
        [&] {
            const Restore::Result r = Restore::restore(ctx, Backup::Kind::Common, archive);
            if (!r.done()) state.SkipWithError(qPrintable(r.error));
        },
        [&] { Session(ctx).logIn(1, QString()); });
}

} // namespace

int main(int argc, char** argv) {
    // The directory's PDF needs fonts: a GUI application, on the offscreen platform without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    Bench::Parish parish;
    qputenv("OVILIA_ROOT", parish.dir.path().toLocal8Bit());
    parish.ctx = std::make_unique<AppContext>(parish.dialogs, parish.progress, parish.clock,
                                              QStringLiteral(OVILIA_PROGRAM_DIR), parish.dir.path());
    Assembly::installSubsystems(*parish.ctx);
    parish.startup = std::make_unique<Startup>(*parish.ctx);
    parish.startup->computerSetup(1 << 30, 1 << 30);
    parish.startup->openDataFolder();
    parish.startup->initialiseData();
    DemoParish::Summary summary;
    QString error;
    std::fprintf(stderr, "Paroisse de 32 767 fiches en préparation...\n");
    if (DemoParish::generate(*parish.ctx, {32767, 2026}, &summary, &error) != DemoParish::Result::Made) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::fprintf(stderr, "%d personnes, %d foyers, %d fiches libérées.\n", summary.persons,
                 summary.households, summary.freed);
    setParish(&parish);

    benchmark::RegisterBenchmark("DataInitialisation", DataInitialisation)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("IndexRebuild", IndexRebuild)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("IndexSortAfterASave", IndexSortAfterASave)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    // Tab "A" stops early in the index; "M" is a long letter; "*" reads the whole index.
    benchmark::RegisterBenchmark("PickerTab", PickerTab)
        ->Arg(1)
        ->Arg(13)
        ->Arg(27)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MaskedScan", MaskedScan)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DirectorySearchKeystroke", DirectorySearchKeystroke)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DirectoryFilterChange", DirectoryFilterChange)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CommonBackup", CommonBackup)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CommonRestore", CommonRestore)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    Bench::registerPrintAndExport();
    Bench::registerGroups();
    Bench::registerPastoralAndEvents();
    Bench::registerImport();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    setParish(nullptr);
    return 0;
}
