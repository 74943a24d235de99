// The lists that read every user's follow-up files or the whole event file, on the full-size
// parish: the latest visit of each of 32,767 persons among 50,000 sheets of 20 users, and the
// event list of one type among 100,000 events, and the latest participation of each person among
// 20,000 reports of ten persons, each beside the plain read of the same files.
#include "BenchSupport.h"
#include "directory/EventPeople.h"
#include "directory/PeopleScan.h"
#include "directory/SheetPeople.h"
#include "events/Events.h"
#include "groups/Groups.h"
#include "pastoral/FollowUpRecord.h"
#include "reports/GroupReportRecord.h"
#include "reports/editor/Participations.h"
#include "store/FileTable.h"
#include "store/RecordLayout.h"
#include "store/UserRecord.h"

#include <QFile>
#include <QRandomGenerator>

namespace Bench {

namespace {

// The sheets and reports are split evenly over the users: 50,000 / 20 gives 2,500 sheets per user
// file, and 20,000 / 20 gives 1,000 reports per user file.
constexpr int Users = 20;
constexpr int Sheets = 50000;
constexpr int EventCount = 100000;
constexpr int ReportCount = 20000;

// Produces a date as dd/mm/yyyy. bounded's upper end is exclusive, so days run 1 to 28 (valid in
// every month), months 1 to 12, and years 2020 to 2026.
QString day(QRandomGenerator& random) {
    return QStringLiteral("%1/%2/%3")
        .arg(random.bounded(1, 29), 2, 10, QLatin1Char('0'))
        .arg(random.bounded(1, 13), 2, 10, QLatin1Char('0'))
        .arg(random.bounded(2020, 2027));
}

// Truncates the file and writes it whole. A failed open or a short write stops the process through
// qFatal rather than let the benchmarks time missing data.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Twenty users; the master reads every one's files.
void makeUsers(AppContext& ctx) {
    // Logs in as user 1 with every right set, so the lists read every user's files.
    ctx.user = {1, QStringLiteral("MAÎTRE"), QStringLiteral("OOOOOOOOOO"), 0, 0};
    OpenedSlot o(ctx.files, Slot::Users);
    // Adds users only from the current count up to 20, so later calls write nothing more.
    for (int u = ctx.files.count(Slot::Users) + 1; u <= Users; ++u)
        ctx.files.write(Slot::Users, u, UserRecord::master(QStringLiteral("PASTEUR %1").arg(u)));
}

// The users' sheets spread evenly, written once.
void makeSheets(AppContext& ctx) {
    // The flag keeps the sheet files to one write per run. makeUsers still runs on every call, so
    // the login is restored even after another benchmark has changed ctx.user.
    static bool made = false;
    makeUsers(ctx);
    if (made) return;
    made = true;
    // A fixed seed gives the same sheets on every run, so figures compare from run to run.
    QRandomGenerator random(2026);
    for (int u = 1; u <= Users; ++u) {
        QByteArray bytes;
        for (int i = 0; i < Sheets / Users; ++i) {
            FollowUpRecord s;
            s.Utilisateur = qint16(u);
            // Member numbers run from 1 to 32,767, the full size of the parish.
            s.Membre = qint16(random.bounded(1, 32768));
            s.Responsable = qint16(random.bounded(1, 200));
            s.Type_Visite = QStringLiteral("A");
            s.Date_Visite = day(random);
            s.Lieu_Visite = QStringLiteral("D");
            s.Duree_visite = qint16(random.bounded(0, 120));
            s.Texte = QStringLiteral("Visite à domicile");
            bytes += encodeRecord(s);
        }
        writeFile(ctx.dataPath(ctx.files.fileName(Slot::FollowUpOf, u)), bytes);
    }
}

// The users' reports spread evenly, each with a leader and nine members present, written once.
void makeReports(AppContext& ctx) {
    static bool made = false;
    makeUsers(ctx);
    if (made) return;
    made = true;
    // Groups are drawn from 1 to the current group count, or from group 1 alone when there are
    // none.
    const int groups = std::max(1, Groups::count(ctx));
    QRandomGenerator random(2026);
    for (int u = 1; u <= Users; ++u) {
        QByteArray bytes;
        for (int i = 0; i < ReportCount / Users; ++i) {
            GroupReportRecord r;
            r.Groupe = qint16(random.bounded(1, groups + 1));
            r.DateRencontre = day(random);
            r.Activites = QStringLiteral("OONNNNNNNN");
            r.Texte = QStringLiteral("Rencontre du groupe");
            // Ten people are present at each meeting; the same person may be drawn twice within a
            // report.
            for (int k = 0; k < 10; ++k)
                r.Presents[k] = qint16(random.bounded(1, 32768));
            r.NombrePresents = 10;
            bytes += encodeRecord(r);
        }
        writeFile(ctx.dataPath(ctx.files.fileName(Slot::ReportsOf, u)), bytes);
    }
}

// Unlike the sheets and reports, events go into a single file for all users, which is replaced
// whole.
void makeEvents(AppContext& ctx) {
    static bool made = false;
    ctx.user = {1, QStringLiteral("MAÎTRE"), QStringLiteral("OOOOOOOOOO"), 0, 0};
    if (made) return;
    made = true;
    const QStringList types{"BAPTÊME", "MARIAGE", "CONFIRMATION", "ENGAGEMENT", "OBSÈQUES", "OBJECTIF"};
    QRandomGenerator random(2026);
    QByteArray bytes;
    for (int i = 0; i < EventCount; ++i) {
        EventRecord e;
        // Each of the six types is equally likely, so about a sixth of the 100,000 events, near
        // 16,700, are BAPTÊME for EventList.
        e.TypeEvenement = types[random.bounded(int(types.size()))];
        e.Membre = qint16(random.bounded(1, 32768));
        e.DateEvenement = day(random);
        e.Lieu = QStringLiteral("Église");
        e.Info = QStringLiteral("Célébration");
        bytes += encodeRecord(e);
    }
    writeFile(ctx.dataPath(ctx.files.fileName(Slot::Events)), bytes);
}

// What a list window works out when it opens: the texts of the lines it shows first.
constexpr int Screenful = 40;
// Formats at most the first 40 lines. DoNotOptimize keeps the otherwise unused texts from being
// optimised away.
void showScreenful(const LatestByMember::Lines& lines) {
    for (size_t i = 0; i < lines.lines.size() && i < Screenful; ++i)
        benchmark::DoNotOptimize(lines.show(lines.lines[i]));
}

void LatestVisits(benchmark::State& state) {
    AppContext& ctx = *parish().ctx;
    makeSheets(ctx);
    QStringList files{data("Membre_5.OVL"), data("Index Membres.OVL")};
    for (int u = 1; u <= Users; ++u)
        files << ctx.dataPath(ctx.files.fileName(Slot::FollowUpOf, u));
    // raw covers the member and index files plus all 20 sheet files.
    const Seconds raw = rawTime([&] { return readWhole(files); });
    size_t visited = 0;
    measure(state, raw, [&] {
        // Reset inside the step, so the counter holds one round's count rather than a sum over
        // rounds.
        visited = 0;
        const LatestByMember::Lines lines = latestVisitLines(ctx, 0);
        for (const LatestByMember::Line& line : lines.lines)
            visited += line.user > 0;
        showScreenful(lines);
    });
    state.counters["visited"] = double(visited);
}

void LatestParticipations(benchmark::State& state) {
    AppContext& ctx = *parish().ctx;
    makeReports(ctx);
    QStringList files{data("Membre_5.OVL"), data("Index Membres.OVL")};
    for (int u = 1; u <= Users; ++u)
        files << ctx.dataPath(ctx.files.fileName(Slot::ReportsOf, u));
    const Seconds raw = rawTime([&] { return readWhole(files); });
    size_t taking = 0;
    measure(state, raw, [&] {
        taking = 0;
        const LatestByMember::Lines lines = latestParticipationLines(ctx, 0);
        for (const LatestByMember::Line& line : lines.lines)
            taking += line.user > 0;
        showScreenful(lines);
    });
    state.counters["took part"] = double(taking);
}

void EventList(benchmark::State& state) {
    AppContext& ctx = *parish().ctx;
    makeEvents(ctx);
    const QStringList files{data("Membre_5.OVL"), ctx.dataPath(ctx.files.fileName(Slot::Events))};
    const Seconds raw = rawTime([&] { return readWhole(files); });
    size_t rows = 0;
    measure(state, raw, [&] {
        const Events::ListRows found =
            Events::listing(ctx, QStringLiteral("BAPTÊME"), Events::Moment::All,
                            [&ctx] { return eventListPeople(std::make_shared<const PeopleScan>(ctx)); });
        rows = found.rows.size();
        for (size_t i = 0; i < found.rows.size() && i < Screenful; ++i)
            benchmark::DoNotOptimize(found.show(found.rows[i]));
    });
    state.counters["rows"] = double(rows);
}


} // namespace

// All three benchmarks report the manual time from measure, in milliseconds.
void registerPastoralAndEvents() {

    benchmark::RegisterBenchmark("LatestVisits", LatestVisits)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LatestParticipations", LatestParticipations)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("EventList", EventList)->UseManualTime()->Unit(benchmark::kMillisecond);
}

} // namespace Bench
