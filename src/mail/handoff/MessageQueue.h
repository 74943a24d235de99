#pragma once
#include "mail/handoff/WaitingMessage.h"

#include <QString>
#include <QStringList>
#include <optional>

// The waiting messages of a task folder: "Message" + a number on at least four digits + ".txt".
// Ovilia writes them, Maris Mails takes them in number order. A file appears only once it is
// complete (written under a temporary name, then given its name without replacing any file),
// and a message taken into the window stays on disk under another name until it is sent or put
// back, so that a crash loses nothing.
class MessageQueue {
public:
    explicit MessageQueue(const QString& folder);

    const QString& folder() const { return m_folder; }

    // "Message0000.txt" ... "Message9999.txt", then "Message10000.txt" and on.
    static QString fileName(int number);
    // The number of a waiting message's file name, -1 for any other name.
    static int numberOf(const QString& fileName);

    // The waiting files, in the order they are taken.
    QStringList waitingFiles() const;
    int count() const { return static_cast<int>(waitingFiles().size()); }

    // EcrireMessageMaris: writes the message under the first free name. Several messages written
    // by one queue keep their order. False with the reason when the message cannot be written.
    bool write(const WaitingMessage& message, QString* error = nullptr, QString* path = nullptr);

    // ChargerMessageSuivant: takes the first waiting message. Nothing when none is waiting.
    std::optional<WaitingMessage> takeNext(QString* error = nullptr);
    // Takes one waiting file by its name; nothing when another reader took it first or it went.
    std::optional<WaitingMessage> take(const QString& name, QString* error = nullptr);
    bool hasLoaded() const { return !m_loaded.isEmpty(); }
    // The file of the message taken, while it is held.
    const QString& loadedPath() const { return m_loaded; }

    // The message taken has been sent or dropped: its file goes. False when it could not be
    // deleted (it would wait again at the next start).
    bool discardLoaded();
    // The message taken, unchanged, waits again under its own name (the first free one when
    // another file took it meanwhile); `name` tells which.
    bool release(QString* name = nullptr);
    // RemettreEnFile: the message as the user changed it goes back as a new waiting message (the
    // first free name, given in `name`); the held file goes only once the new one is written.
    bool putBack(const WaitingMessage& message, QString* error = nullptr, QString* name = nullptr);

    // Held files left by a copy that ended without sending or putting them back wait again.
    // Returns how many came back.
    int recoverHeld();

    // Deletes every waiting message and the one held; returns how many could not be deleted.
    int deleteAll();

private:
    bool restoreHeld(const QString& heldPath, QString* name = nullptr);
    bool publish(const QString& temp, QString* error, QString* path);

    QString m_folder;
    QString m_loaded;
    int m_next = -1; // the next number to try; -1 until the folder has been listed
};
