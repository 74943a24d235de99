// The group overview's member tab on a group of 2,000 members in the full-size parish, beside
// the plain read of the member file.
#include "BenchSupport.h"
#include "directory/MemberFileView.h"
#include "directory/MemberFiles.h"
#include "groups/Groups.h"
#include "groups/overview/GroupOverview.h"

#include <benchmark/benchmark.h>

namespace Bench {

namespace {

int bigGroup() {
    static int group = 0;
    if (group > 0) return group;
    AppContext& ctx = *parish().ctx;
    // 2,000 persons spread over the whole directory (free records skipped), a tenth of them in
    // another category.
    const std::vector<qint16> index = MemberFiles(ctx).readIndex();
    const MemberFileView view(ctx);
    QList<QPair<int, QChar>> members;
    const size_t step = std::max<size_t>(1, index.size() / 2200);
    for (size_t i = 0; i < index.size() && members.size() < 2000; i += step) {
        const char* rec = view.record(index[i]);
        if (rec[0] == 0 && rec[1] == 0) continue;
        members << qMakePair(int(index[i]), QChar(members.size() % 10 ? 'O' : 'A'));
    }
    GroupRecord g;
    g.TypeGroupe = QStringLiteral("0");
    g.Libelle = QStringLiteral("Grand groupe");
    group = Groups::save(ctx, 0, g, &members);
    return group;
}

void GroupOverviewMembers(benchmark::State& state) {
    AppContext& ctx = *parish().ctx;
    const int group = bigGroup();
    const Seconds raw = rawTime([] { return readWhole({data("Membre_5.OVL")}); });
    size_t rows = 0;
    measure(state, raw,
            [&] { rows = GroupOverview::memberRows(ctx, group, QStringLiteral("Grand groupe")).size(); });
    state.counters["rows"] = double(rows);
}

} // namespace

void registerGroups() {
    benchmark::RegisterBenchmark("GroupOverviewMembers", GroupOverviewMembers)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace Bench
