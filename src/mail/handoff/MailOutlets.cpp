#include "mail/handoff/MailOutlets.h"

#include "mail/handoff/CommandLine.h"
#include "platform/Paths.h"
#include "platform/Programs.h"

#include <QProcess>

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
        return QProcess::startDetached(QStringLiteral("xdg-email"), arguments);
    };
    return o;
}
