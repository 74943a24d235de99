// Maris Mails' unattended run: 1,000 waiting messages sent to the local test server with no
// pause, the time per message beside a plain smtplib loop sending the same messages in the same
// run, and the resident memory from the 100th message to the last (flat when nothing grows).
#include "common/windows/UnattendedDialogs.h"
#include "mail/handoff/MessageQueue.h"
#include "mail/sender/Mailer.h"
#include "mail/sender/MessageSender.h"
#include "mail/sender/PasswordStore.h"
#include "mail/sender/UnattendedSend.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kMessages = 1000;
const QString kBody = QStringLiteral("Bonjour,\r\nLa kermesse aura lieu samedi à 14 h.\r\nFraternellement");

// Reads the resident set size from the Linux /proc status line, which is given in kB, and returns
// it in MB. For example "VmRSS:   204800 kB" gives "204800", which divided by 1024 is 200. Returns
// 0 when the file cannot be opened or has no such line.
double residentMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// The test server of tests/support, for the whole run.
struct Server {
    QTemporaryDir folder;
    QProcess process;
    int port = 0;
    // Starts the Python test server on a temporary folder and waits up to ten seconds for its
    // first line, which is read as the port. toInt gives 0 when no number comes, and main checks
    // for that.
    Server() {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(OVILIA_SOURCE_DIR "/tests/support/smtp_server.py"), folder.path()});
        process.waitForStarted(5000);
        QElapsedTimer t;
        t.start();
        while (!process.canReadLine() && t.elapsed() < 10000)
            process.waitForReadyRead(200);
        port = process.readLine().trimmed().toInt();
    }
    // Closes the server's input first, then allows five seconds for it to finish before killing
    // it.
    ~Server() {
        process.closeWriteChannel();
        if (!process.waitForFinished(5000)) process.kill();
    }
};

// Points to main's server for the whole run, and is cleared before that server goes out of scope.
Server* server = nullptr;

void UnattendedSendRun(benchmark::State& state) {
    double perMessage = 0, reference = 0, growth = 0;
    for (auto _ : state) {
        QTemporaryDir root;
        // Each round builds its task folder under a fresh temporary root, so the queue, the config
        // and the stored passwords all start empty.
        const QString task = root.filePath(QStringLiteral("data/03-TachesMsg/"));
        QDir().mkpath(task);
        QFile cfg(task + QStringLiteral("Messager.cfg"));
        cfg.open(QIODevice::WriteOnly);
        // The server's port goes into the config between fixed lines, so the mailer sends to the
        // local test server.
        cfg.write("127.0.0.1\r\nparoisse\r\n|Paroisse| <paroisse@example.org>\r\n\r\n" +
                  QByteArray::number(server->port) +
                  "\r\n\r\n\r\n\r\n\r\nTrue\r\n 0 \r\n 0 \r\n\r\n\r\n1\r\n");
        cfg.close();
        MessageQueue queue(task);
        // All 1,000 messages are queued before the timer starts, so the timed run covers only the
        // sending.
        for (int i = 0; i < kMessages; ++i)
            queue.write(
                {{}, QStringLiteral("m%1@example.org").arg(i), QStringLiteral("Kermesse"), {}, kBody});

        UnattendedDialogs dialogs;
        PasswordStore passwords(root.filePath(QStringLiteral(".config/")), false);
        Mailer mailer(CommandLine::parse({QStringLiteral("Bench|") + task}), root.path(),
                      QStringLiteral(OVILIA_PROGRAM_DIR), dialogs, passwords);
        mailer.start();
        MessageSender sender(mailer);
        UnattendedSend run(mailer, sender);
        int sent = 0;
        double at100 = 0, atEnd = 0;
        // Called once per sent line. Any line not ending in " OK" fails the benchmark, and memory
        // is sampled at the 100th and at the last message.
        run.out = [&](const QString& line) {
            if (!line.endsWith(QLatin1String(" OK"))) state.SkipWithError(qPrintable(line));
            ++sent;
            if (sent == 100) at100 = residentMb();
            if (sent == kMessages) atEnd = residentMb();
        };
        run.err = [](const QString&) {};
        run.pause = [](int) {}; // no pause: the cost of sending alone
        QElapsedTimer t;
        t.start();
        run.run();
        const double seconds = t.nsecsElapsed() * 1e-9;
        state.SetIterationTime(seconds);
        // Only the last round's values survive, which is the only round with Iterations(1).
        perMessage = seconds / kMessages;
        growth = atEnd - at100;

        QProcess python;
        // The reference loop gets the same port, count and body, with CRLF turned into <br> so the
        // body passes as one argument. Its printed total in seconds is divided per message below.
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(OVILIA_SOURCE_DIR "/bench/smtplib_loop.py"),
                      QString::number(server->port), QString::number(kMessages),
                      QString(kBody).replace(QLatin1String("\r\n"), QLatin1String("<br>"))});
        // Waits up to ten minutes for the loop to finish.
        python.waitForFinished(600000);
        reference = python.readAllStandardOutput().trimmed().toDouble() / kMessages;
    }
    state.counters["ms_per_message"] = perMessage * 1e3;
    state.counters["smtplib_ms_per_message"] = reference * 1e3;
    // A zero reference, from empty or unreadable Python output, gives a ratio of 0 rather than a
    // division by zero.
    state.counters["ratio"] = reference > 0 ? perMessage / reference : 0;
    state.counters["rss_growth_mb_100_to_1000"] = growth;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The server is started before any benchmark is registered; a port of 0 or less ends the run
    // with an error.
    Server s;
    if (s.port <= 0) {
        std::fprintf(stderr, "Le serveur de messagerie de test n'a pas démarré.\n");
        return 1;
    }
    server = &s;
    benchmark::RegisterBenchmark("UnattendedSend1000", UnattendedSendRun)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Cleared before s is destroyed at return, so the pointer does not outlive it.
    server = nullptr;
    return 0;
}
