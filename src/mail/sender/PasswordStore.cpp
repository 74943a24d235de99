/*
 * Keeps one SMTP password per sender address, keyed by the trimmed, lowercased address. The system
 * keyring is tried first through QtKeychain jobs, each run to its end by run() in a local event
 * loop with a five-second limit. A keyring failure or timeout switches the keyring off for the
 * rest of this object's life, and later calls then use the private file alone. The file is
 * rewritten whole on every change, with its folder and file set to owner-only permissions. A
 * successful keyring write removes the sender's line from the file, so each password is kept in
 * one place only.
 */
#include "mail/sender/PasswordStore.h"

#include "common/FileOps.h"
#include "platform/Paths.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>

namespace {

const QString kService = QStringLiteral("MarisMails");
constexpr int kKeyringWaitMs = 5000;

QString keyOf(const QString& sender) {
    return sender.trimmed().toLower();
}

struct Outcome {
    bool finished = false;
    QKeychain::Error error = QKeychain::NoError;
    QString text;
};

// Runs a keyring job to its end, or gives up after a while (the job then ends on its own).
std::shared_ptr<Outcome> run(QKeychain::Job* job) {
    auto outcome = std::make_shared<Outcome>();
    QEventLoop loop;
    // The lambda holds its own shared pointer to the outcome, and reading textData only applies to
    // read jobs.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [outcome, &loop](QKeychain::Job* j) {
        outcome->finished = true;
        outcome->error = j->error();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(j)) outcome->text = read->textData();
        loop.quit();
    });
    // The timer is tied to the loop, so it cannot fire once this function has returned.
    QTimer::singleShot(kKeyringWaitMs, &loop, &QEventLoop::quit);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->start();
    // A job that finished during start() already set finished, and then exec would wait for the
    // whole timeout.
    if (!outcome->finished) loop.exec();
    // Cuts the job's link to the loop, so a job finishing after the timeout does not reach it.
    QObject::disconnect(job, nullptr, &loop, nullptr);
    return outcome;
}

// The private file: one line per sender, the address, a TAB, the password percent-encoded so
// that any character fits on one line.
QMap<QString, QString> parse(const QByteArray& bytes) {
    QMap<QString, QString> out;
    for (const QByteArray& line : bytes.split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        // Lines with no TAB, with the TAB first, and the empty piece after the last newline are
        // all skipped; for a repeated address the later line wins.
        if (tab <= 0) continue;
        out.insert(QString::fromUtf8(line.left(tab)),
                   QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(tab + 1))));
    }
    return out;
}

} // namespace

PasswordStore::PasswordStore(const QString& folder, bool keyring)
    : m_folder(Paths::withSlash(folder)), m_keyring(keyring) {}

PasswordStore PasswordStore::forUser() {
    // Without a session bus address in the environment the keyring is never tried.
    return PasswordStore(Paths::userConfigFolder() + QStringLiteral("MarisMails/"),
                         !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"));
}

PasswordStore::Keyring PasswordStore::keyringRead(const QString& key, QString& password) {
    if (!m_keyring) return Keyring::Unavailable;
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(key);
    const auto outcome = run(job);
    if (outcome->finished && outcome->error == QKeychain::NoError) {
        password = outcome->text;
        return Keyring::Answered;
    }
    // Missing means the keyring works but holds no entry; this case leaves the keyring on.
    if (outcome->finished && outcome->error == QKeychain::EntryNotFound) return Keyring::Missing;
    m_keyring = false; // no secret service answers: the file serves for the rest of the run
    return Keyring::Unavailable;
}

bool PasswordStore::keyringWrite(const QString& key, const QString& password) {
    if (!m_keyring) return false;
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setKey(key);
    job->setTextData(password);
    const auto outcome = run(job);
    if (outcome->finished && outcome->error == QKeychain::NoError) return true;
    m_keyring = false;
    return false;
}

void PasswordStore::keyringDelete(const QString& key) {
    if (!m_keyring) return;
    auto* job = new QKeychain::DeletePasswordJob(kService);
    job->setKey(key);
    // The outcome is ignored: a failed delete neither reports nor switches the keyring off.
    run(job);
}

std::optional<QString> PasswordStore::fileRead(const QString& key) const {
    QFile f(filePath());
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const auto all = parse(f.readAll());
    const auto it = all.find(key);
    if (it == all.end()) return std::nullopt;
    return *it;
}

bool PasswordStore::fileWrite(const QString& key, const std::optional<QString>& password, QString* error) {
    QMap<QString, QString> all;
    {
        QFile f(filePath());
        // An absent or unreadable file counts as an empty map, so the first write creates the
        // file.
        if (f.open(QIODevice::ReadOnly)) all = parse(f.readAll());
    }
    if (password) {
        // contains is needed because value() returns an empty string for a missing key; without
        // it, a new empty password would be taken as already stored.
        if (all.value(key) == *password && all.contains(key)) return true;
        all.insert(key, *password);
    } else {
        // Removing an absent key writes nothing and still succeeds.
        if (!all.contains(key)) return true;
        all.remove(key);
    }
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The folder is limited to its owner (rwx) before the file is written into it.
    if (!QDir().mkpath(m_folder) || !QFile::setPermissions(m_folder, owner | QFileDevice::ExeOwner)) {
        if (error) *error = QStringLiteral("le dossier %1 ne peut pas être créé").arg(m_folder);
        return false;
    }
    QByteArray bytes;
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        bytes += it.key().toUtf8() + '\t' + it.value().toUtf8().toPercentEncoding() + '\n';
    return FileOps::replaceWholeFile(filePath(), bytes, error, owner);
}

std::optional<QString> PasswordStore::read(const QString& sender) {
    const QString key = keyOf(sender);
    QString password;
    // Both Missing and Unavailable fall back to the file, so a password saved there while the
    // keyring was down is still found.
    if (keyringRead(key, password) == Keyring::Answered) return password;
    return fileRead(key);
}

bool PasswordStore::write(const QString& sender, const QString& password, QString* error) {
    const QString key = keyOf(sender);
    if (keyringWrite(key, password)) {
        // Kept in one place only.
        fileWrite(key, std::nullopt, nullptr);
        return true;
    }
    // The file is only used when the keyring is off or has just failed, and a failure there is
    // reported through error.
    return fileWrite(key, password, error);
}

void PasswordStore::remove(const QString& sender) {
    const QString key = keyOf(sender);
    keyringDelete(key);
    fileWrite(key, std::nullopt, nullptr);
}
