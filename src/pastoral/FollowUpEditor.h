#pragma once
#include "store/EditSession.h"

#include <QString>
#include <QStringList>
#include <functional>

class AppContext;

// What the follow-up windows show of a person. The pastoral core does not read the member file
// itself: the directory hands in a lookup.
struct SheetPerson {
    bool exists = false;  // a person in use under that number
    bool visible = false; // the logged-in user may see that person (restricted group)
    QString name;         // display name, surname first
    int manager = 0;      // `ResponsablePastoral`
};
using SheetPersonLookup = std::function<SheetPerson(int member)>;

// The rules of the sheet editor `FrmGestionPastorale`: idle and editing states, adding,
// modifying and deleting the logged-in user's own sheets, the choice of the two persons and
// `Valider`. The window shows this state and forwards the user's actions.
class FollowUpEditor {
public:
    static constexpr int EditorFlag = 4;

    FollowUpEditor(AppContext& ctx, SheetPersonLookup person);

    bool editing() const { return m_session.editing(); }
    bool adding() const { return m_session.adding(); }
    int number() const { return m_number; }

    // The motive and place items offered, whole ("C - label"); the selections index them.
    QStringList motives;
    QStringList places;

    // What the fields show.
    int member = 0;
    QString memberName;
    int responsible = 0;
    QString responsibleName;
    int motive = -1; // index in `motives`
    QString date;
    int place = -1; // index in `places`
    QString duration;
    QString notes;

    // Requests of another window, read at the next activation: "<M>" with a sheet, or "<A>".
    void request(int sheet, const QString& action) { m_session.request(sheet, action); }

    // No other window holds an edit (message 6).
    bool mayAct();
    bool add();
    // The sheet chosen in the picker (0: none); the caller checks `mayAct` before the picker.
    bool modify(int number);
    // Deletion in two steps, so that the sheet shows behind the question: text 56, Yes empties
    // both persons of the sheet. `remove` does both.
    bool showForDeletion(int number);
    bool confirmDeletion();
    bool remove(int number) { return showForDeletion(number) && confirmDeletion(); }

    // The person met, chosen in the member picker (0: none). A person the user may not see is
    // refused with text 342. The responsible person is then proposed: the person's pastoral
    // manager, else the member linked to the logged-in user, else the choice stays.
    bool chooseMember(int member);
    bool chooseResponsible(int member);

    enum class Refusal { None, NoMember, NoResponsible, BadDate, BadDuration, TooManyLines };
    // Checks, writes and goes idle; on a refusal the message was shown and the edit goes on.
    // `closeAfter` tells whether the window closes now (a sheet asked by another window).
    Refusal validate(bool* closeAfter = nullptr);
    void abandon();

    // Activation of the window with a request, acted on once. Returns whether the state changed.
    bool activate();
    void close() { m_session.clearRequest(); }

private:
    void goIdle();
    bool load(int number);
    int indexOfCode(const QStringList& items, const QString& code) const;

    AppContext& m_ctx;
    SheetPersonLookup m_person;
    EditSession m_session;
    int m_number = 0;
};
