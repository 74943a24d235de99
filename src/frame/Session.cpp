/*
 * Manages the login and the record of connections for this copy. rows and preselectedRow feed the
 * login list. openLoginWindow rereads the settings record and warns when the last connection was
 * never closed. logIn checks the password, counting failures across calls until resetFailures, and
 * takes the access marker. loginWindowClosed finishes the login. recordConnection stamps equal
 * start and end times and remembers the start in m_start. recordEndOfConnection appends this
 * copy's ended line and, when this copy is the last one at work, writes the end time too.
 */
#include "frame/Session.h"

#include "common/Cp1252.h"
#include "frame/AccessMarkers.h"
#include "frame/Users.h"
#include "platform/Paths.h"
#include "store/AppContext.h"
#include "store/Basic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The third wrong password in a row stops the program.
constexpr int kMaxFailures = 3;
const QString kNoRights = QStringLiteral("NNNNNNNNNN");
} // namespace

Session::Session(AppContext& ctx) : m_ctx(ctx) {}

QString Session::typedKeys(const QString& text) {
    // The text is cut to 15 characters before upper-casing, to match the stored password.
    return Cp1252::upper(text.left(15));
}

QString Session::anonymousName() {
    return Paths::userName() + QLatin1Char('/') + Paths::hostName();
}

QList<Session::Row> Session::rows() {
    QList<Row> out;
    QDir folder(m_ctx.dataFolder());
    // A task folder of another case (made on Windows) is the user's.
    auto makeTaskFolder = [&](int user) {
        const QString name = Users::taskFolderName(user);
        if (!QFileInfo(m_ctx.dataPath(name)).isDir()) folder.mkpath(name);
    };
    makeTaskFolder(0);
    for (const Users::Entry& e : Users::listed(m_ctx)) {
        makeTaskFolder(e.number);
        // The password is reduced to whether it is blank once trimmed. User 1 is the master.
        out << Row{e.number, e.record.Pseudo.trimmed(), e.number == 1,
                   !e.record.MotDePasse.trimmed().isEmpty()};
    }
    return out;
}

// Preselection tries the saved last user's name (exact match after trimming), then the first
// master row, then row 0. An empty list gives -1.
int Session::preselectedRow(const QList<Row>& rows) const {
    const QString last = m_ctx.config.lastUser.trimmed();
    for (int i = 0; i < rows.size(); ++i) {
        if (!last.isEmpty() && rows[i].name == last) return i;
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].master) return i;
    }
    return rows.isEmpty() ? -1 : 0;
}

QString Session::lastAccessText() {
    const SettingsRecord& s = m_ctx.settings;
    const QString when =
        Basic::fromStoredDateTime(s.DebutDerniereConnexion).toString(QStringLiteral("dd/MM/yy hh:mm:ss"));
    return m_ctx.TexteCatalogue(101, s.DernierUtilisateur.trimmed(), when);
}

bool Session::openLoginWindow(const std::function<void(const QString&)>& show) {
    // The record is read afresh because other copies may have written it since this copy last read
    // it.
    m_ctx.files.OuvrirFichier(Slot::Settings);
    m_ctx.settings = m_ctx.files.read<SettingsRecord>(Slot::Settings, 1);
    m_ctx.files.close(Slot::Settings);
    if (show) show(lastAccessText());
    const SettingsRecord& s = m_ctx.settings;
    // The end is written only by the last copy at work; a copy that ended while others worked
    // has its end in the file of ended connections.
    if (s.FinDerniereConnexion == s.DebutDerniereConnexion && s.DebutDerniereConnexion != 0 &&
        !endedProperly(s.DernierUtilisateur.trimmed(), s.DebutDerniereConnexion)) {
        const auto answer =
            m_ctx.dialogs.question(Dialogs::Icon::Error, m_ctx.programTitle,
                                   m_ctx.TexteCatalogue(435, s.DernierUtilisateur.trimmed()), true);
        if (answer != Dialogs::Answer::Yes) return false;
    }
    logOut();
    return true;
}

void Session::logOut() {
    if (m_ctx.user.loggedIn()) m_ctx.runHooks(Hook::BeforeLogout);
    // The marker slot is closed and the user reset even when nobody was logged in.
    m_ctx.files.close(Slot::Marker);
    m_ctx.user = LoggedUser{};
}

Session::Outcome Session::logIn(int number, const QString& typedPassword) {
    const UserRecord user = Users::read(m_ctx, number);
    // A deleted user does not count as a failure.
    if (user.isDeleted()) return Outcome::StayLoggedOut;
    const QString stored = Basic::rightTrimmed(Cp1252::upper(user.MotDePasse));
    // Both sides are upper-cased and right-trimmed. The typed text is also cut to 15, so extra
    // typed characters are ignored. Message 9 is shown on every failure.
    if (Basic::rightTrimmed(typedKeys(typedPassword)) != stored) {
        if (++m_failures >= kMaxFailures) {
            m_ctx.AfficherMessage(9);
            return Outcome::Stop;
        }
        m_ctx.AfficherMessage(9);
        return Outcome::WrongPassword;
    }
    // Taking the marker fails when the user is at work in another copy. Yes means choosing another
    // user; any other answer stops the program.
    if (!AccessMarkers::take(m_ctx, number)) {
        m_ctx.user.leave();
        const auto answer =
            m_ctx.dialogs.question(Dialogs::Icon::Question, m_ctx.programTitle,
                                   m_ctx.TexteCatalogue(93, m_ctx.dataParent, user.Pseudo.trimmed()), true);
        return answer == Dialogs::Answer::Yes ? Outcome::StayLoggedOut : Outcome::Stop;
    }
    m_ctx.user.become(number, user);
    // Saved so that preselectedRow picks this user next time.
    m_ctx.config.lastUser = m_ctx.user.name;
    return Outcome::LoggedIn;
}

void Session::loginWindowClosed() {
    if (m_ctx.user.loggedIn()) {
        // The user's personal directory exists from the first login on.
        m_ctx.files.OuvrirFichier(Slot::Contacts);
        m_ctx.files.close(Slot::Contacts);
        m_ctx.runHooks(Hook::AfterLogin);
        return;
    }
    // With nobody logged in, the anonymous name stands in and catalogue message 37 is shown.
    m_ctx.user.leave(anonymousName());
    m_ctx.AfficherMessage(37);
}

void Session::recordConnection() {
    FileTable& files = m_ctx.files;
    files.OuvrirFichier(Slot::Settings);
    SettingsRecord s = files.read<SettingsRecord>(Slot::Settings, 1);
    // Start and end are made equal: the record reads as "never closed" until recordEndOfConnection
    // moves the end.
    const double now = Basic::toStoredDateTime(m_ctx.clock.now());
    s.DebutDerniereConnexion = now;
    s.FinDerniereConnexion = now;
    s.DernierUtilisateur = (m_ctx.user.loggedIn() ? m_ctx.user.name : anonymousName()).left(40);
    files.write(Slot::Settings, 1, s);
    files.close(Slot::Settings);
    m_ctx.settings = s;
    // The start is kept here because other copies may overwrite the settings record's start.
    m_start = now;
}

namespace {

QString endedLine(const QString& user, double start) {
    // 17 significant digits print the double so that it reads back exactly, and the string
    // comparison in endedProperly matches.
    return user.trimmed() + QLatin1Char('\t') + QString::number(start, 'g', 17);
}

} // namespace

bool Session::endedProperly(const QString& user, double start) const {
    QFile file(m_ctx.dataPath(QString::fromLatin1(EndedConnectionsFile)));
    // A missing file counts as not ended, so the warning is shown.
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray wanted = Cp1252::encode(endedLine(user, start));
    // Lines are written ending in "\r\n". Splitting on '\n' and trimming removes the '\r'.
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.trimmed() == wanted) return true;
    }
    return false;
}

void Session::recordEndOfConnection() {
    // A zero start means nothing was recorded or the end is already written, so the line is
    // appended at most once per connection.
    if (m_start != 0) {
        // One whole line in one append, so that copies ending together never mix their lines.
        const QString name = m_ctx.user.loggedIn() ? m_ctx.user.name : anonymousName().left(40);
        QFile file(m_ctx.dataPath(QString::fromLatin1(EndedConnectionsFile)));
        if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            file.write(Cp1252::encode(endedLine(name, m_start)) + "\r\n");
        m_start = 0;
    }
    // While other copies work, the settings record is left to whichever copy ends last.
    if (AccessMarkers::usersAtWork(m_ctx.dataFolder()) > 1) return;
    FileTable& files = m_ctx.files;
    files.OuvrirFichier(Slot::Settings);
    SettingsRecord s = files.read<SettingsRecord>(Slot::Settings, 1);
    const QString name = m_ctx.user.loggedIn() ? m_ctx.user.name : anonymousName().left(40);
    // The end is written only if the record still names this copy's user. Otherwise another copy
    // logged in later and the record is theirs.
    if (s.DernierUtilisateur.trimmed() == name.trimmed()) {
        double end = Basic::toStoredDateTime(m_ctx.clock.now());
        // An end equal to the start reads as "never closed": a session shorter than the stored
        // second would warn the next login for nothing.
        if (end <= s.DebutDerniereConnexion) end = s.DebutDerniereConnexion + 1.0 / 86400.0;
        s.FinDerniereConnexion = end;
        files.write(Slot::Settings, 1, s);
        m_ctx.settings = s;
    }
    files.close(Slot::Settings);
}
