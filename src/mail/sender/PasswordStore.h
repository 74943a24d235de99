#pragma once
#include <QString>
#include <optional>

// Where the SMTP passwords of the senders live, one per sender address: the user's keyring when
// a secret service answers, else a file of the user's own configuration folder that only the user
// can read. Never in the shared data folder, never in a log.
class PasswordStore {
public:
    // `folder`: the user's private folder for the file. `keyring`: try the secret service first.
    PasswordStore(const QString& folder, bool keyring);

    // The store of this computer's user: his configuration folder, and the keyring when a session
    // bus exists (without one no secret service can answer).
    static PasswordStore forUser();

    std::optional<QString> read(const QString& sender);
    bool write(const QString& sender, const QString& password, QString* error = nullptr);
    void remove(const QString& sender);

    QString filePath() const { return m_folder + QStringLiteral("passwords"); }

private:
    enum class Keyring { Answered, Missing, Unavailable };
    Keyring keyringRead(const QString& key, QString& password);
    bool keyringWrite(const QString& key, const QString& password);
    void keyringDelete(const QString& key);

    std::optional<QString> fileRead(const QString& key) const;
    bool fileWrite(const QString& key, const std::optional<QString>& password, QString* error);

    QString m_folder;
    bool m_keyring;
};
