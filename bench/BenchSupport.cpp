/*
 * Holds the parish pointer that main sets once the data is built, and the timing helpers every
 * benchmark calls. parish() and data() dereference that pointer, so setParish must run before any
 * benchmark does. rawTime takes the best of seven plain reads, usually made through readWhole.
 * measure then times the step in each round through timeOf, hands that time to the framework as
 * manual time, and reports the step's mean and best against the read.
 */
#include "BenchSupport.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace Bench {

namespace {
Parish* g_parish = nullptr;
} // namespace

void NoDialogs::message(Icon, const QString&, const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

Parish& parish() {
    return *g_parish;
}
void setParish(Parish* p) {
    g_parish = p;
}

Seconds timeOf(const std::function<void()>& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

Seconds rawTime(const std::function<qint64()>& read) {
    // Starts far above any real read, so the first round always replaces it.
    Seconds best = 1e9;
    for (int i = 0; i < 7; ++i) {
        qint64 bytes = 0;
        best = std::min(best, timeOf([&] { bytes = read(); }));
        benchmark::DoNotOptimize(bytes);
    }
    return best;
}

qint64 readWhole(const QStringList& paths) {
    // Static, so it is kept across calls; it is only ever grown, never shrunk, and so reaches the
    // size of the largest file once.
    static QByteArray buffer;
    qint64 total = 0;
    for (const QString& p : paths) {
        QFile f(p);
        if (!f.open(QIODevice::ReadOnly)) continue;
        if (buffer.size() < f.size()) buffer.resize(f.size());
        // Files that fail to open add nothing, and a short read adds only the bytes it got.
        total += f.read(buffer.data(), f.size());
    }
    return total;
}

QString data(const char* name) {
    return g_parish->ctx->dataPath(QLatin1String(name));
}

void measure(benchmark::State& state, Seconds raw, const std::function<void()>& op) {
    Seconds total = 0;
    Seconds best = 1e9;
    for (auto _ : state) {
        const Seconds t = timeOf(op);
        state.SetIterationTime(t);
        total += t;
        best = std::min(best, t);
    }
    const double mean = total / static_cast<double>(state.iterations());
    state.counters["read_ms"] = raw * 1e3;
    state.counters["ratio"] = mean / raw;
    // The read is the best of its rounds: the step's best beside it, as the machine is shared.
    state.counters["best_ratio"] = best / raw;
}

} // namespace Bench
