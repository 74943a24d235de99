/*
 * Keeps a folder's sender configurations and moves their passwords into the PasswordStore. read
 * turns the file into a SenderConfiguration and moves any password it still holds. save writes the
 * store first, then "Messager.cfg" and the saved copy. choose copies a saved file over the current
 * one, and remove deletes a saved file and its password.
 */
#include "mail/sender/SenderProfiles.h"

#include "common/FileOps.h"
#include "mail/sender/PasswordStore.h"

#include <QDir>
#include <QFile>

// The folder always ends with '/', so paths are built by appending names.
SenderProfiles::SenderProfiles(const QString& configFolder, PasswordStore& passwords)
    : m_folder(configFolder.endsWith(QLatin1Char('/')) ? configFolder : configFolder + QLatin1Char('/')),
      m_passwords(passwords) {}

QString SenderProfiles::savedPath(const QString& sender) const {
    return m_folder + sender.trimmed().toLower() + QStringLiteral(".cfg");
}

QStringList SenderProfiles::savedSenders() const {
    QStringList out;
    for (const QString& name : QDir(m_folder).entryList({QStringLiteral("*@*.cfg")}, QDir::Files, QDir::Name))
        out << name.chopped(4);
    return out;
}

std::optional<SenderConfiguration> SenderProfiles::read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    SenderConfiguration c = SenderConfiguration::fromBytes(f.readAll());
    f.close();
    if (c.passwordInFile) {
        // The password leaves the file only when both the store write and the rewrite succeed;
        // otherwise passwordInFile stays set and the password read from the file is kept.
        if (m_passwords.write(c.address, c.password) && FileOps::replaceWholeFile(path, c.toBytes(), nullptr))
            c.passwordInFile = false;
    } else {
        // A sender with nothing in the store gets an empty password.
        c.password = m_passwords.read(c.address).value_or(QString());
    }
    return c;
}

void SenderProfiles::movePasswords() {
    // The results are dropped; each read is made for its side effect of moving a password.
    read(currentPath());
    for (const QString& sender : savedSenders())
        read(savedPath(sender));
}

bool SenderProfiles::save(const SenderConfiguration& c, bool passwordChanged, QString* error) {
    if (!QDir().mkpath(m_folder)) {
        if (error) *error = m_folder;
        return false;
    }
    // The store is written before any file, so a store failure leaves both files unchanged.
    if (passwordChanged) {
        if (c.password.isEmpty())
            m_passwords.remove(c.address);
        else if (!m_passwords.write(c.address, c.password, error))
            return false;
    }
    const QByteArray bytes = c.toBytes();
    if (!FileOps::replaceWholeFile(currentPath(), bytes, error)) return false;
    // The saved copy gets the same bytes as "Messager.cfg", and only for a confirmed sender with
    // an address.
    if (c.confirmed && !c.address.trimmed().isEmpty())
        return FileOps::replaceWholeFile(savedPath(c.address), bytes, error);
    return true;
}

bool SenderProfiles::choose(const QString& sender, QString* error) {
    QFile f(savedPath(sender));
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    // The saved file's bytes are copied unparsed, so any password still in it moves along with
    // them.
    return FileOps::replaceWholeFile(currentPath(), f.readAll(), error);
}

bool SenderProfiles::remove(const QString& sender) {
    if (!FileOps::SupprimerFichier(savedPath(sender))) return false;
    // The password is removed only once the file is gone.
    m_passwords.remove(sender);
    return true;
}
