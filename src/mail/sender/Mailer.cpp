#include "mail/sender/Mailer.h"

#include <QFileInfo>

Mailer::Mailer(const CommandLine& line, const QString& systemRoot, const QString& programFolder,
               Dialogs& dialogs, PasswordStore& passwords)
    : dialogs(dialogs), commandLine(line), identification(line.isReload() ? QString() : line.identification),
      folders(SenderFolders::forCommandLine(line, systemRoot)), catalogue(programFolder, dialogs),
      profiles(folders.configFolder, passwords), queue(folders.taskFolder), m_passwords(passwords) {}

bool Mailer::start(QString* error) {
    if (!folders.create(error)) return false;
    queue.recoverHeld();
    profiles.movePasswords();
    return true;
}

SenderConfiguration Mailer::LireConfiguration(bool* read) {
    if (read) *read = false;
    std::optional<SenderConfiguration> c;
    if (QFileInfo(profiles.currentPath()).isFile()) {
        c = profiles.read(profiles.currentPath());
    } else if (!commandLine.isReload() && folders.configFolder != folders.dataRoot) {
        SenderProfiles alone(folders.dataRoot, m_passwords);
        if (QFileInfo(alone.currentPath()).isFile()) {
            const auto candidate = alone.read(alone.currentPath());
            if (candidate && !(candidate->displayName.isEmpty() && candidate->address.isEmpty()) &&
                catalogue.ask(65, true, candidate->senderText()))
                c = candidate;
        }
    }
    if (!c) return SenderConfiguration();
    if (read) *read = true;
    return *c;
}

QString Mailer::bodyHtml(const QString& body) {
    if (body.isEmpty()) return QString();
    const QString start = body.trimmed().left(14);
    if (start.startsWith(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive) ||
        start.startsWith(QLatin1String("<html"), Qt::CaseInsensitive))
        return body;
    QString lines = body.toHtmlEscaped();
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
    return catalogue.MessageCatalogue(61) + lines + catalogue.MessageCatalogue(62);
}

QStringList Mailer::restartArguments() const {
    return CommandLine{CommandLine::reload(), commandLine.taskFolder}.arguments();
}

QString Mailer::caption() {
    return QStringLiteral("MARIS Mails - Version %1.%2.%3")
        .arg(OVILIA_VERSION_MAJOR)
        .arg(OVILIA_VERSION_MINOR)
        .arg(OVILIA_VERSION_PATCH);
}
