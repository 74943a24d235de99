// The import into the directory at full size: 32,767 rows into an empty folder, and 5,000 rows
// (half of them persons already there) into a folder of 27,000 persons. Each figure stands beside
// the plain read of the bytes the import deals with (the import file and the member, code and
// index files it leaves: read_ms, ratio) and beside that read plus the least writing the import
// must do: the same three files written once each through the safe replace, fsync included
// (write_ms, ratio_io). parse_ms, rows_ms and store_ms split the import into its three steps.
#include "BenchSupport.h"
#include "common/Cp1252.h"
#include "common/FileOps.h"
#include "directory/DirectoryImport.h"
#include "directory/MemberFiles.h"
#include "directory/MemberRecord.h"

#include <QFile>

#include <algorithm>

namespace Bench {

namespace {

const char* const kMemberFiles[] = {"Membre_5.OVL", "Codes Membres.OVL", "Index Membres.OVL"};

// An export of another program: one line per person of the parish's member file, from `first`,
// `count` lines; the first `renamed` lines get a first name of their own so that they are new persons.
QByteArray importFile(const QByteArray& members, int first, int count, int renamed) {
    QString text = QStringLiteral(
        "Civilité;Nom;Prénom;Adresse;Code postal;Ville;Téléphone;E-mail;Date de naissance\r\n");
    const int records = int(members.size() / MemberRecord::Length);
    for (int i = 0; i < count; ++i) {
        const MemberRecord r = decodeRecord<MemberRecord>(
            members.mid(qsizetype((first + i) % records) * MemberRecord::Length, MemberRecord::Length));
        const QString firstName =
            i < renamed ? r.Prenom.trimmed() + QStringLiteral(" %1").arg(i) : r.Prenom.trimmed();
        text +=
            QStringList{r.Civilite.trimmed(),          r.Nom.trimmed(),        firstName,
                        r.Adresse1.trimmed(),          r.CodePostal.trimmed(), r.Adresse3.trimmed(),
                        r.TelephoneDomicile.trimmed(), r.EMail.trimmed(),      r.Date_de_naissance.trimmed()}
                .join(QLatin1Char(';')) +
            QStringLiteral("\r\n");
    }
    return Cp1252::encode(text);
}

QString importPath() {
    return Bench::parish().dir.filePath(QStringLiteral("import.txt"));
}

struct Steps {
    Seconds parse = 0;
    Seconds rows = 0;
    Seconds store = 0;
};

void runImport(AppContext& ctx, Steps& steps) {
    DirectoryImport::Table table;
    steps.parse += timeOf([&] { DirectoryImport::readFile(importPath(), table, nullptr); });
    std::vector<DirectoryImport::Row> rows;
    steps.rows += timeOf(
        [&] { rows = DirectoryImport::buildRows(table, DirectoryImport::matchColumns(table.headers)); });
    steps.store += timeOf([&] { DirectoryImport::importRows(ctx, rows, {}, false); });
}

// The best of a few rounds writing the files' bytes to names of their own in the same folder,
// each through FileOps' replace (temporary file, fsync, rename): what storing them costs at the least.
Seconds writeFloor(const QStringList& paths) {
    std::vector<QByteArray> contents;
    for (const QString& p : paths)
        contents.push_back(bytesOf(p));
    Seconds best = 1e9;
    for (int round = 0; round < 3; ++round) {
        best = std::min(best, timeOf([&] {
                            for (size_t i = 0; i < contents.size(); ++i)
                                FileOps::replaceWholeFileOrThrow(paths[int(i)] + QStringLiteral(".floor"),
                                                                 contents[i]);
                        }));
    }
    for (const QString& p : paths)
        QFile::remove(p + QStringLiteral(".floor"));
    return best;
}

void setMembers(AppContext& ctx, const QByteArray& members) {
    ctx.files.FermerTousLesFichiers();
    FileOps::replaceWholeFileOrThrow(data("Membre_5.OVL"), members);
    MemberFiles(ctx).ReconstruireCodes();
}

// Runs the import on a folder set up again before each round; `raw` is read once the first round is done.
void measureImport(benchmark::State& state, const QByteArray& startMembers, const QByteArray& file) {
    AppContext& ctx = *Bench::parish().ctx;
    std::vector<QByteArray> saved;
    for (const char* name : kMemberFiles)
        saved.push_back(bytesOf(data(name)));
    FileOps::replaceWholeFileOrThrow(importPath(), file);
    Seconds raw = 0;
    Seconds written = 0;
    Seconds total = 0;
    Steps steps;
    for (auto _ : state) {
        setMembers(ctx, startMembers);
        const Seconds t = timeOf([&] { runImport(ctx, steps); });
        state.SetIterationTime(t);
        total += t;
        if (raw == 0) {
            raw = rawTime([] {
                return readWhole({importPath(), data("Membre_5.OVL"), data("Codes Membres.OVL"),
                                  data("Index Membres.OVL")});
            });
            written =
                writeFloor({data("Membre_5.OVL"), data("Codes Membres.OVL"), data("Index Membres.OVL")});
        }
    }
    const double rounds = double(state.iterations());
    state.counters["read_ms"] = raw * 1e3;
    state.counters["write_ms"] = written * 1e3;
    state.counters["ratio"] = total / rounds / raw;
    state.counters["ratio_io"] = total / rounds / (raw + written);
    state.counters["parse_ms"] = steps.parse / rounds * 1e3;
    state.counters["rows_ms"] = steps.rows / rounds * 1e3;
    state.counters["store_ms"] = steps.store / rounds * 1e3;
    state.counters["members"] = MemberFiles(ctx).count();
    for (size_t i = 0; i < saved.size(); ++i)
        FileOps::replaceWholeFileOrThrow(data(kMemberFiles[i]), saved[i]);
}

void ImportIntoEmptyFolder(benchmark::State& state) {
    const QByteArray members = bytesOf(data("Membre_5.OVL"));
    measureImport(state, QByteArray(), importFile(members, 0, 32767, 32767));
}

void ImportIntoFullFolder(benchmark::State& state) {
    const QByteArray members = bytesOf(data("Membre_5.OVL"));
    const QByteArray full = members.left(qsizetype(27000) * MemberRecord::Length);
    measureImport(state, full, importFile(members, 0, 5000, 2500));
}

} // namespace

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void registerImport() {
    benchmark::RegisterBenchmark("ImportIntoEmptyFolder", ImportIntoEmptyFolder)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ImportIntoFullFolder", ImportIntoFullFolder)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
}

} // namespace Bench
