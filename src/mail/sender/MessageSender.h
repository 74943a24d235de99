#pragma once
#include "mail/sender/MimeMessage.h"
#include "mail/sender/SenderConfiguration.h"
#include "mail/sender/SmtpClient.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class Mailer;

// The message in the window, as the user left it.
struct ComposedMessage {
    QString recipientName;
    QString recipientAddress;
    QString copies;      // as typed
    QString blindCopies; // as typed
    QString subject;
    QString bodyHtml;
    QString bodyText; // the body's plain text: the test message is recognised by it
    // The waiting message's files first, then the user's.
    QStringList attachments;
    // Loaded from the task folder with both a name and an address: its recipient is not recorded.
    bool queuedWithName = false;
};

struct SendReport {
    bool sent = false;
    bool test = false;      // the test message went: the sender is confirmed
    QString toValue;        // the To value as logged
    QString error;          // why it failed (the server's or the library's words)
    bool permanent = false; // a failure the server gave as final, or settings that cannot work
    int attempts = 0;
    // The message went, but the log or the recipients file could not be written.
    QStringList warnings;
    bool recipientAdded = false; // a new name went into the recipient names
};

// "Name" <address>, or the bare address when the name is blank.
QString toValue(const QString& name, const QString& address);

// RemplacementsHTML: CR LF become "<br>", then each "text|replacement" entry of `table` (TAB
// between entries, at most 100, an empty entry ends it) replaces every occurrence, in order.
QString RemplacementsHTML(const QString& text, const QString& table);

// AjouterDestinataire: names compare trimmed, in capitals, without accents (Cp1252). A known
// name is replaced by its new form (false); a new one is appended (true); a blank one is ignored.
bool AjouterDestinataire(const QString& name, QStringList& names);

// A line of "Reussies.csv": date "dd-mm-yyyy hh:mm", To, copies, subject, attachments ("|"
// between), blind copies, sender, separated by ";". TABs become ";", line breaks spaces.
QString successLogLine(const QDateTime& when, const QString& to, const QString& copies,
                       const QString& subject, const QStringList& attachments, const QString& blindCopies,
                       const QString& sender);

// Appends a line to a Windows-1252 text file of the task folder, `header` first when the file is
// empty or missing. False with the reason.
bool appendLine(const QString& path, const QString& header, const QString& line, QString* error = nullptr);

// EnvoyerMessage without its window: builds the message from the sender configuration and sends
// it, retrying transient failures; then logs it and records its recipient. The pause before the
// message and the boxes belong to the caller.
class MessageSender {
public:
    explicit MessageSender(Mailer& mailer);

    // The recipient names offered in the window, read from "Destinataires.txt" before the first
    // send; a sent message adds its own.
    QStringList recipientNames;
    void readRecipientNames();
    // The header lines of "Destinataires.txt", this version's and the older one.
    QStringList recipientHeaders();
    // Tries of a message whose failure may pass (a 4xx reply, a network failure), and the pause
    // between two tries. `wait` makes the pause; by default it sleeps.
    int attempts = 3;
    int retryPauseMs = 5000;
    std::function<void(int ms)> wait;
    std::function<QDateTime()> clock;
    // Called while the SMTP transfer runs.
    std::function<void()> tick;
    // Authorities that replace the system's for certificate checks (tests only).
    QString caFile;

    // `waiting`: the messages waiting, the one in the window included (its rank in the subject).
    SendReport EnvoyerMessage(const SenderConfiguration& sender, const ComposedMessage& message, int waiting);

    // The test message's body, recognised by its text.
    bool isTestBody(const QString& bodyText);
    // The test message to `address`: it carries the sender's settings and, once sent, confirms
    // the sender.
    ComposedMessage testMessage(const QString& address);
    // The settings of a connection for this sender.
    SmtpSettings settingsFor(const SenderConfiguration& sender) const;
    // The mail as it leaves (without sending it). False with the reason.
    bool compose(const SenderConfiguration& sender, const ComposedMessage& message, int waiting,
                 OutgoingMail& mail, QString* error);

    QString successLogPath() const;
    QString recipientsPath() const;

private:
    Mailer& m_mailer;
    bool m_namesRead = false;
};
