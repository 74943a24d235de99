#include "mail/handoff/MailOutlets.h"

#include "mail/handoff/CommandLine.h"
#include "platform/Paths.h"
#include "platform/Programs.h"

#include <QProcess>

namespace {
// How long a mail program is given to refuse a message before it counts as taken.
constexpr int XdgEmailWaitMs = 4000;
} // namespace

MailOutlets MailOutlets::system() {
    MailOutlets o;
    o.openUrl = [](const QUrl& url) {
        QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
    };
    o.startMarisMails = [](const QStringList& arguments) {
        return Programs::startIfPresent(Paths::executableFolder(), QString::fromLatin1(CommandLine::program),
                                        arguments);
    };
    o.startXdgEmail = [](const QStringList& arguments) {
        // xdg-email ends at once with an error when no mail program takes the message; one that
        // does may keep it running a while, which counts as handed over (it is left to finish).
        auto* process = new QProcess;
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start(QStringLiteral("xdg-email"), arguments);
        if (!process->waitForStarted(5000)) {
            delete process;
            return false;
        }
        if (!process->waitForFinished(XdgEmailWaitMs)) return true;
        return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    };
    return o;
}
