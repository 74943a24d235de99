#pragma once
#include <QStringList>
#include <QUrl>
#include <functional>

// Where mail leaves ovilia: the system's "open" (mailto: links), Maris Mails beside ovilia, and
// the system's mail hand-off. Programs start with an argument list, never through a shell.
// Windows get them from their `Navigator`; tests record what would have been opened or started.
struct MailOutlets {
    std::function<void(const QUrl&)> openUrl;
    // True once started; a Maris Mails that is not beside ovilia is skipped.
    std::function<bool(const QStringList& arguments)> startMarisMails;
    // True when the mail program took the message; false when none answered.
    std::function<bool(const QStringList& arguments)> startXdgEmail;

    // The real ones; links go through "xdg-open" (windows give the desktop's own "open").
    static MailOutlets system();
};
