#pragma once
#include "groups/GroupEditor.h"
#include "groups/GroupPlanningRecord.h"
#include "store/EditSession.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class AppContext;

// The rules of the planning editor `FrmGestionPlanningsGroupes`: one planning of the logged-in
// user's file, new or modified, from the window's activation to its closing (open-editor flag 6
// meanwhile); the responsible person, the participants and their roles, the checks of Valider and
// the text mailed to the group. The window shows this state and forwards the user's actions.
class PlanningEditor {
public:
    static constexpr int EditorFlag = 6;
    static constexpr int MaxParticipants = GroupPlanningRecord::Slots - 1;

    // The member's name surname first; empty for nobody (handed in by the window, since the
    // groups core sits below the directory).
    using NameLookup = std::function<QString(int member)>;
    PlanningEditor(AppContext& ctx, NameLookup name);

    // What the fields show.
    int group = 0;
    QString groupLabel;
    int responsible = 0;
    QString responsibleName;
    QString date;
    QString time;
    MeetingPlace place;
    std::array<bool, 10> activities{};
    QString notes; // as typed, "\n" between lines
    struct Participant {
        int member = 0;
        QString name;
        QString role;
        bool operator==(const Participant&) const = default;
    };
    // In list order: by name, as the list shows them.
    const std::vector<Participant>& participants() const { return m_participants; }
    int number() const { return m_number; } // 0 for a new planning

    // The activation: "<A>" a new planning of `group` (the group's members as participants, at
    // most 25, then message 69), "<M>" the planning `planning` of the user's file. False when the
    // window must close at once, silently: no group, or an edit open elsewhere.
    bool open(int group, const QString& action, int planning);
    // "Planning - " and the group's label.
    QString caption() const;

    // The responsible person, chosen in the picker (0: none); he leaves the participants.
    bool chooseResponsible(int member);
    enum class Added { Nothing, AlreadyThere, Responsible, Appended };
    // A participant: one already listed is ignored, the responsible is refused (message 30),
    // nothing past 25. `row` is where the new one stands.
    Added addParticipant(int member, int* row = nullptr);
    bool mayAddParticipant() const { return static_cast<int>(m_participants.size()) < MaxParticipants; }
    void removeParticipant(int row);
    void setRole(int row, const QString& role);

    // The church or a member's address as place.
    bool placeFromChurch();

    // Another computer changed the planning meanwhile (its responsible person or its group
    // deleted): OtherCopy, the edit goes on; TheirsKept, the user keeps the other's version and
    // nothing is written.
    enum class Refusal { None, NoResponsible, BadDate, BadTime, TooManyLines, OtherCopy, TheirsKept };
    // The checks (messages 28, 200, 24), then the planning written (appended when new). Past 25
    // participants message 29 is shown and the others are dropped. The editor stays open: the
    // window closes after the mail, if any.
    Refusal validate();
    // The text mailed to the group: date and time, responsible, place, activities, participants,
    // notes; CR LF between lines.
    QString TextePlanning() const;

    // Whether the planning differs from what the window showed when it opened (asked before it
    // is abandoned).
    bool changed() const;

    // The window closes: flag 6 goes back to "N".
    void close();

private:
    // What the user can change, to compare with the planning as opened.
    struct Fields {
        int responsible = 0;
        QString date, time;
        MeetingPlace place;
        std::array<bool, 10> activities{};
        QString notes;
        std::vector<Participant> participants;
        bool operator==(const Fields&) const = default;
    };
    Fields fields() const;

    void sortParticipants();
    bool load(int planning);

    AppContext& m_ctx;
    NameLookup m_name;
    EditSession m_session;
    int m_number = 0;
    std::vector<Participant> m_participants;
    QStringList m_activityNames;
    Fields m_opened;
};
