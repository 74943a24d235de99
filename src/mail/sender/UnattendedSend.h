#pragma once
#include <QString>
#include <functional>

class Mailer;
class MessageSender;

// MarisMails --send-waiting: every waiting message of the task folder sent through the current
// sender, as the window's run sends it (headers, body, files, pause, success log), with nobody at
// the screen. A message that cannot go stays waiting under its own name.
class UnattendedSend {
public:
    // The program's exit status.
    enum Status { AllSent = 0, SomeFailed = 1, CouldNotStart = 2 };

    UnattendedSend(Mailer& mailer, MessageSender& sender);

    // One line per message: its address, then "OK" or why it did not go.
    std::function<void(const QString&)> out;
    // Warnings, and why the run could not start.
    std::function<void(const QString&)> err;
    // The sender's pause before each message.
    std::function<void(int ms)> pause;

    Status run();

private:
    Mailer& m_mailer;
    MessageSender& m_sender;
};
