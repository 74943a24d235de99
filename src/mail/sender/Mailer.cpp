/*
 * Holds one sending session. The constructor derives the folders, profiles and queue from the
 * command line. start() must run before messages are taken, so that held files are back in the
 * queue. The other methods serve the window: reading the sender configuration, turning a waiting
 * body into editor HTML, and sorting attachments by whether they lie under the trusted folders.
 */
#include "mail/sender/Mailer.h"

#include "platform/Paths.h"

#include <QFileInfo>
#include <algorithm>

Mailer::Mailer(const CommandLine& line, const QString& systemRoot, const QString& programFolder,
               Dialogs& dialogs, PasswordStore& passwords)
    : dialogs(dialogs), commandLine(line), identification(line.isReload() ? QString() : line.identification),
      folders(SenderFolders::forCommandLine(line, systemRoot)), catalogue(programFolder, dialogs),
      profiles(folders.configFolder, passwords), queue(folders.taskFolder),
      documentsFolder(Paths::documentsFolder()), m_passwords(passwords) {}

bool Mailer::start(QString* error) {
    if (!folders.create(error)) return false;
    // recoverHeld runs before any take, so a message held by a copy that ended comes back into the
    // waiting list instead of staying under its held name.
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
            // A candidate with neither display name nor address is never offered; the answer to
            // catalogue message 65 decides whether it is taken.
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
    // Only the first 14 trimmed characters are examined, enough for "<!DOCTYPE" or "<html"; a body
    // starting with either, in any case, passes through untouched.
    const QString start = body.trimmed().left(14);
    if (start.startsWith(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive) ||
        start.startsWith(QLatin1String("<html"), Qt::CaseInsensitive))
        return body;
    QString lines = body.toHtmlEscaped();
    // Escaping comes first so a text like "<b>" shows as typed; only CR LF becomes <BR>, and a
    // lone LF stays.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
    return catalogue.MessageCatalogue(61) + lines + catalogue.MessageCatalogue(62);
}

QStringList Mailer::trustedFolders() const {
    QStringList list{folders.dataRoot, documentsFolder};
    // chopped(1) drops the task folder's trailing separator, so absolutePath gives the folder
    // holding it rather than the task folder itself.
    if (folders.fromOvilia) list << QFileInfo(folders.taskFolder.chopped(1)).absolutePath();
    return list;
}

QStringList Mailer::untrustedAttachments(const QStringList& attachments) const {
    QStringList roots;
    for (const QString& folder : trustedFolders()) {
        // A trusted folder that does not exist has no canonical path and adds no root.
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        // The trailing slash keeps "/data2/f" from matching a root "/data"; comparing canonical
        // paths follows links on both sides.
        if (!canonical.isEmpty()) roots << Paths::withSlash(canonical);
    }
    QStringList outside;
    for (const QString& file : attachments) {
        const QString canonical = QFileInfo(file).canonicalFilePath();
        if (canonical.isEmpty()) continue;
        const bool inside = std::any_of(roots.begin(), roots.end(),
                                        [&](const QString& root) { return canonical.startsWith(root); });
        if (!inside) outside << file;
    }
    return outside;
}

QStringList Mailer::restartArguments() const {
    // Only the task folder is carried over, not the identification, which is why it reads empty
    // after a restart.
    return CommandLine{CommandLine::reload(), commandLine.taskFolder}.arguments();
}

QString Mailer::caption() {
    return QStringLiteral("MARIS Mails - Version %1.%2.%3")
        .arg(OVILIA_VERSION_MAJOR)
        .arg(OVILIA_VERSION_MINOR)
        .arg(OVILIA_VERSION_PATCH);
}
