#pragma once
#include "mail/handoff/MailOutlets.h"
#include "reports/GroupReportRecord.h"
#include "store/EditSession.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class AppContext;

// A person as the report editor shows and mails him, masked for the logged-in user.
struct ReportPerson {
    bool exists = false;  // a person in use under that number
    bool visible = false; // the logged-in user may choose him (restricted group)
    QString name;         // surname first
    QString mailName;     // first name first
    QString sex;
    int age = 0;
    QString email; // his own address, trimmed
};
using ReportPersonLookup = std::function<ReportPerson(int member)>;
// The lookup of the program: the member file through the logged-in user's masking.
ReportPersonLookup reportPeople(AppContext& ctx);

// The rules of the report editor `FrmGestionRapports`: idle and editing states, adding,
// modifying and deleting the logged-in user's own reports, the group, the leader, the members
// present and the visitors, the checks of Valider, the mail of the report. The window shows this
// state and forwards the user's actions.
class ReportEditor {
public:
    static constexpr int EditorFlag = 5;
    static constexpr int MaxPresent = GroupReportRecord::Slots - 1;

    ReportEditor(AppContext& ctx, ReportPersonLookup person);

    // What the fields show.
    int group = 0;
    QString groupLabel;
    int leader = 0;
    QString leaderName;
    QString date;
    QStringList activityNames; // the ten captions, empty ones disabled
    std::array<bool, 10> activities{};
    QString notes;    // as typed, "\n" between lines
    QString visitors; // as typed
    struct Present {
        int member = 0;
        QString name;
        QString sex;
        int age = 0;
    };
    // In list order: by name, as the list shows them.
    const std::vector<Present>& presents() const { return m_presents; }

    bool editing() const { return m_session.editing(); }
    bool adding() const { return m_session.adding(); }
    int number() const { return m_number; }

    // A request of another window, read at the next activation: "<M>" with a report, or "<A>".
    void request(int report, const QString& action) { m_session.request(report, action); }

    // No other window holds an edit (message 6).
    bool mayAct();
    // A new report, led by the member linked to the user when there is one.
    bool add();
    // The report chosen in the picker (0: none); the caller checks `mayAct` before the picker.
    bool modify(int number);
    // Deletion in two steps, so that the report shows behind the question (text 57).
    bool showForDeletion(int number);
    bool confirmDeletion();
    bool remove(int number) { return showForDeletion(number) && confirmDeletion(); }

    // The group chosen in the picker: an empty list of present members is filled with the group's
    // members, the leader excepted, lowest numbers first, 25 at most.
    bool chooseGroup(int group);
    // The leader chosen in the picker; he leaves the members present. A person outside the
    // user's restricted group is refused (text 342).
    bool chooseLeader(int member);
    enum class Added { Nothing, AlreadyThere, Leader, Refused, Appended };
    // A member present: one already listed is only selected, the leader is refused (message 30),
    // so is a person outside the restricted group (text 342); nothing past 25. `row` is where he
    // stands.
    Added addPresent(int member, int* row = nullptr);
    bool mayAddPresent() const { return static_cast<int>(m_presents.size()) < MaxPresent; }
    void removePresent(int row);

    // The three ways to validate: save only, save and send to one person, save and send to the
    // group's members.
    enum class Send { None, ToPerson, ToGroup };
    // OtherCopy: another computer changed the report meanwhile (a person present deleted) and the
    // user goes back to editing, or deleted it (its leader or its group deleted).
    enum class Refusal { None, NoGroup, NoLeader, BadDate, TooManyLines, BadVisitors, OtherCopy };
    // Checks (27, 28, 200, 24, 200), writes, mails as asked and goes idle; on a refusal the
    // message was shown and the edit goes on. `pickRecipient` is the member picker of
    // `Send::ToPerson`; a recipient without an address gets message 68, the report being saved.
    // `closeAfter` tells whether the window closes now (a report asked by another window).
    Refusal validate(Send send, const std::function<int()>& pickRecipient, const MailOutlets& outlets,
                     bool* closeAfter = nullptr);
    void abandon();

    // The mail text of the report: date, leader, activities, members present, visitors, notes;
    // CR LF between lines.
    QString TexteRapport() const;

    // Activation of the window with a request, acted on once. Returns whether the state changed.
    bool activate();
    void close() { m_session.clearRequest(); }

private:
    void goIdle();
    bool load(int number);
    void sortPresents();
    Present present(int member) const;
    bool refuseHidden(const ReportPerson& p) const;
    void mail(Send send, const std::function<int()>& pickRecipient, const MailOutlets& outlets);

    AppContext& m_ctx;
    ReportPersonLookup m_person;
    EditSession m_session;
    int m_number = 0;
    std::vector<Present> m_presents;
};
