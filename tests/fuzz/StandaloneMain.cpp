// Replays a fuzz target's seed inputs and saved crashes, then a fixed number of mutations of them,
// without libFuzzer: the short run `make test` makes with the compiler of the main build. The
// long runs use the same targets built with clang's libFuzzer (`make fuzz`).
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

// Defined by the fuzz target that is linked with this main; each target file provides its own.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void run(const QByteArray& input) {
    // The target's return value is ignored; a broken promise aborts the process instead.
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()),
                           static_cast<size_t>(input.size()));
}

// One of the simple mutations libFuzzer also makes: flip, insert, erase, repeat, cut, splice.
QByteArray mutate(QByteArray in, const std::vector<QByteArray>& pool, std::mt19937& rng) {
    // Picks an index in [0, n), or 0 when n is 0 or less; callers pass size()+1 where the end
    // itself is a valid position.
    auto pick = [&](qsizetype n) { return n <= 0 ? qsizetype(0) : qsizetype(rng() % quint64(n)); };
    // Separators, quotes, line ends, digits and high bytes, the kind the parsers under test react
    // to.
    static const char interesting[] = {'\0', '\t', '\r',       '\n',       '|',        ';', '"', '<', '/',
                                       '\\', '.',  char(0xC9), char(0xFF), char(0x80), ' ', '0', '9', '-'};
    // Each mutation applies one to four of the steps below.
    const int steps = 1 + int(rng() % 4);
    for (int s = 0; s < steps; ++s) {
        switch (rng() % 7) {
        case 0:
            if (!in.isEmpty()) in[pick(in.size())] = char(rng());
            break;
        case 1:
            in.insert(pick(in.size() + 1), interesting[rng() % sizeof interesting]);
            break;
        case 2:
            if (!in.isEmpty()) {
                const qsizetype at = pick(in.size());
                // Removes at most min(16, size−at) bytes: with size 10 and at 7, between 1 and 3
                // bytes, never past the end.
                in.remove(at, 1 + pick(std::min<qsizetype>(16, in.size() - at)));
            }
            break;
        case 3:
            if (!in.isEmpty()) {
                const qsizetype at = pick(in.size());
                // Copies up to 32 bytes from a random place; mid stops at the end, so the copied
                // part may be shorter.
                const QByteArray part = in.mid(at, 1 + pick(32));
                in.insert(pick(in.size() + 1), part);
            }
            break;
        case 4:
            // pick(size+1) lets the cut keep the whole input, or leave it empty.
            in.truncate(pick(in.size() + 1));
            break;
        case 5:
            if (!pool.empty()) {
                const QByteArray& other = pool[rng() % pool.size()];
                in = in.left(pick(in.size() + 1)) + other.mid(pick(other.size() + 1));
            }
            break;
        default:
            // Both sides call pick separately, so the flipped bit can come from one position and
            // be written at another.
            if (!in.isEmpty()) in[pick(in.size())] = char(in[pick(in.size())] ^ (1 << (rng() % 8)));
            break;
        }
    }
    return in;
}

} // namespace

int main(int argc, char** argv) {
    int mutations = 1000;
    QStringList folders;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // A "--mutations" given as the last argument has no value, so it is taken as a folder;
        // text that is not a number gives 0 mutations.
        if (arg == QLatin1String("--mutations") && i + 1 < argc)
            mutations = QString::fromLocal8Bit(argv[++i]).toInt();
        else
            folders << arg;
    }
    std::vector<QByteArray> pool;
    for (const QString& folder : folders) {
        // Reads every file below each folder, in subfolders too, as one input.
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly)) pool.push_back(f.readAll());
        }
    }
    // Saved inputs are replayed unchanged first, so a stored crash shows before any mutation runs.
    for (const QByteArray& input : pool)
        run(input);
    // A fixed seed makes every run produce the same mutations, so a crash can be repeated.
    std::mt19937 rng(20261213);
    for (int i = 0; i < mutations; ++i)
        run(mutate(pool.empty() ? QByteArray() : pool[rng() % pool.size()], pool, rng));
    // Reached only if no input aborted the process.
    std::printf("%s: %zu saved inputs and %d mutations run, no crash\n", argv[0], pool.size(), mutations);
    return 0;
}
