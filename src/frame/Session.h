#pragma once
#include <QList>
#include <QString>
#include <functional>

class AppContext;

// Who is at work in this copy: the login and its rules, the access marker, and the recording of
// connections in the settings record. Windows show what it decides; every box goes through the
// context's dialogs.
class Session {
public:
    explicit Session(AppContext& ctx);

    // A user as the login list shows it. The password itself never leaves the user file.
    struct Row {
        int number = 0;
        QString name;
        bool master = false;      // user 1: bold, the master's picture
        bool hasPassword = false; // without one, the name is a link that logs in at once
    };

    // The login window is shown: the users to list (task folders created as needed), the row to
    // preselect, and the end of the previous user's session.
    QList<Row> rows();
    int preselectedRow(const QList<Row>& rows) const;
    // "Dernier accès" text (catalogue text 101), from the settings record as last read.
    QString lastAccessText();
    // Steps at every showing of the login window: the settings record read again (the last
    // connection as every copy left it), `show` given the "Dernier accès" text, the warning of a
    // connection never closed (false: the user chose to stop the program), then the previous
    // user logged out.
    bool openLoginWindow(const std::function<void(const QString& lastAccess)>& show = {});
    void resetFailures() { m_failures = 0; }

    enum class Outcome {
        LoggedIn,
        WrongPassword, // catalogue message 9 shown: try again
        Stop,          // third failure, or the user chose to stop the program
        StayLoggedOut, // the user is at work elsewhere and the user chose another one
    };
    // OK on a user with the typed password (upper-cased here as the keys were).
    Outcome logIn(int number, const QString& typedPassword);

    // After the login window: the menus' state follows `loggedIn()`; a user gets their personal
    // files and notes, nobody gets catalogue message 37.
    void loginWindowClosed();

    // The end of a user's session (change of user, end of the program): the user's own end work,
    // then the marker let go.
    void logOut();

    // The connection in the settings record: its start after each login window, its end when this
    // copy is the last one at work.
    void recordConnection();
    void recordEndOfConnection();

    // Each copy's own end of connection: one line appended to this file of the data folder (the
    // user's name, a TAB and the start of the connection as stored), so that the warning of a
    // connection never closed comes only after a crash, whoever was the last to log in.
    static constexpr const char* EndedConnectionsFile = "Connexions closes.txt";
    bool endedProperly(const QString& user, double start) const;

    // A password as the keys type it: upper case, cut to the stored 15 characters.
    static QString typedKeys(const QString& text);
    // The name shown when nobody is logged in: login name + "/" + computer name.
    static QString anonymousName();

private:
    AppContext& m_ctx;
    int m_failures = 0;
    // The start this copy wrote at its last login window, 0 once its end is recorded: other
    // copies may have written theirs into the settings record since.
    double m_start = 0;
};
