#pragma once
#include "mail/handoff/WaitingMessage.h"
#include "mail/sender/MessageSender.h"
#include "mail/sender/SenderConfiguration.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Mailer;

// What a run adds to every waiting message: the copies, the user's own files, and the text the
// user wrote for the messages that come without one (an e-mailing). With nobody at the screen
// only the sender's default copies apply.
struct RunExtras {
    QString copies;
    QString blindCopies;
    QStringList userAttachments;
    QString subject;
    QString bodyHtml;
    QString bodyText;

    static RunExtras defaultsOf(const SenderConfiguration& sender);
};

// The message in the window when a run starts. A waiting message the user changed carries the
// version that goes back to the queue when it is not sent; one left as it came goes back as it
// came (its held file returns to its name).
struct HandMessage {
    ComposedMessage message;
    bool fromQueue = false;
    std::optional<WaitingMessage> changed;
};

// One message of a run and what became of it.
struct RunStep {
    enum class Result { Sent, Failed, Refused };
    Result result = Result::Sent;
    QString address; // the recipient's address, or the file's name when it could not be read
    QString toValue;
    QString why; // the failure or the refusal
    SendReport report;
    bool fromQueue = false;
    bool first = false; // the first message of the run
    bool test = false;  // the test message
};

// The send run, one piece for the window and for `--send-waiting`: the message in hand (if any),
// then every waiting message in number order, each with the sender's pause before it, its rank
// in the subject, the run's copies and files; what is sent is logged; a sent message's file goes,
// any other waits again (as it came, unless the user changed it) and is not tried twice in the run.
class SendRun {
public:
    SendRun(Mailer& mailer, MessageSender& sender, SenderConfiguration config, RunExtras extras);

    // The pause before each message (the sender's, unless the window's field says otherwise),
    // and how it is made; by default it sleeps.
    int pauseMs;
    std::function<void(int ms)> pause;
    // Files of a waiting message from outside the trusted folders: true when they may go. By
    // default they may not.
    std::function<bool(const QStringList& files)> allowFiles;
    // Told before the pause of each message, with its rank (the window shows it).
    std::function<void(const ComposedMessage& message, int rank)> starting;
    // Told after each message; false ends the run. By default the run goes on.
    std::function<bool(const RunStep& step)> finished;

    // The message that goes for a waiting one.
    ComposedMessage compose(const WaitingMessage& waiting) const;
    // Why a message cannot go as it stands, empty when it can. The test text never goes to a
    // waiting message's recipient, and a message without subject or text waits for one.
    QString refusal(const ComposedMessage& message, bool fromQueue);

    struct Result {
        int sent = 0;
        int tried = 0;
        bool stopped = false; // `finished` ended the run
        QStringList notSent;  // "To : why", for each message that waits again
    };
    // `hand`: the message in the window, sent first. The test message goes alone; otherwise the
    // waiting messages follow.
    Result run(const std::optional<HandMessage>& hand);

private:
    // Sends one message, decides the fate of its held file. False when the run ends.
    // `after`: the messages still to send behind this one.
    bool step(const ComposedMessage& message, bool fromQueue, const std::optional<WaitingMessage>& changed,
              int after, Result& result);
    int remaining() const;
    void keepWaiting(RunStep& step, const std::optional<WaitingMessage>& changed);

    Mailer& m_mailer;
    MessageSender& m_sender;
    const SenderConfiguration m_config;
    const RunExtras m_extras;
    QSet<QString> m_passedOver; // files of this run that wait again: not tried twice
};
