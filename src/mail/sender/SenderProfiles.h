#pragma once
#include "mail/sender/SenderConfiguration.h"

#include <QString>
#include <QStringList>
#include <optional>

class PasswordStore;

// The sender configurations of a configuration folder: the current one, "Messager.cfg", and one
// saved file per confirmed sender (its address in lower case + ".cfg"), with the passwords kept
// apart in the user's `PasswordStore`.
class SenderProfiles {
public:
    SenderProfiles(const QString& configFolder, PasswordStore& passwords);

    QString currentPath() const { return m_folder + QStringLiteral("Messager.cfg"); }
    QString savedPath(const QString& sender) const;
    // The saved senders ("*@*.cfg" without ".cfg"), in name order.
    QStringList savedSenders() const;

    // A configuration file with its sender's password. A password the file still holds (an older
    // version wrote it in clear or scrambled) is moved to the store and the file written again
    // without it; the file keeps it only while the store cannot take it. Nothing when the file
    // cannot be read.
    std::optional<SenderConfiguration> read(const QString& path);

    // Every file of the folder read once, so that no password stays in any of them.
    void movePasswords();

    // EnregistrerConfiguration: "Messager.cfg", then, once the sender is confirmed, the same
    // lines as the sender's saved file. The password goes to the store when it was changed (an
    // empty one removes it). False with the reason when a file cannot be written.
    bool save(const SenderConfiguration& configuration, bool passwordChanged, QString* error = nullptr);

    // A change of sender: his saved file becomes "Messager.cfg".
    bool choose(const QString& sender, QString* error = nullptr);

    // The sender's saved file and password go. False when the file stays.
    bool remove(const QString& sender);

private:
    QString m_folder;
    PasswordStore& m_passwords;
};
