#pragma once
#include "events/EventPeople.h"
#include "store/EditSession.h"

#include <QString>
#include <QStringList>

class AppContext;

// The rules of the event manager `FrmGestionEvenements`: idle and editing states, the checks of
// every action, loading, `Valider`, deletion and what closing does. The window shows this state
// and forwards the user's actions; the person lookup comes from the directory.
class EventEditor {
public:
    static constexpr int EditorFlag = 8;

    EventEditor(AppContext& ctx, PersonLookup person);
    ~EventEditor();

    bool editing() const { return m_session.editing(); }
    bool adding() const { return m_session.adding(); }
    int number() const { return m_number; }
    bool deletedSinceOpening() const { return m_deleted; }

    // What the fields show.
    int member = 0;
    QString personName;
    QString spouseLine; // "Marié(e) avec …" or empty
    QString date;
    QString type;
    QString place;
    QString info;
    // The types offered (`RemplirTypesEvenement`), grown by each event saved.
    QStringList types;

    // Requests handed over by the event list before the window is activated: "<M>" with an
    // event, or "<A>".
    void request(int event, const QString& action) { m_session.request(event, action); }

    // No other window holds an edit (message 6) and the user holds right 2 (text 344).
    bool mayAct();
    bool add();
    // The event chosen in the picker (0: none); checks are made by the caller before the picker.
    bool modify(int number);
    // Deletion in two steps, so that the window shows the chosen event behind the question (two
    // events of one person on one day differ only by what is shown): `showForDeletion` loads it
    // for display and stays idle; `confirmDeletion` asks text 65, Yes marks it deleted, and goes
    // back to the empty idle state. `remove` does both.
    bool showForDeletion(int number);
    bool confirmDeletion();
    bool remove(int number) { return showForDeletion(number) && confirmDeletion(); }
    // The person chosen in the member picker (0: none). A person the user may not see is refused
    // with text 342. Returns whether the person was taken.
    bool choosePerson(int member);
    // `Cmd_DansEglise`: the church's name as the place (nothing when the church file is empty).
    void placeInChurch();

    // OtherCopy: another computer changed the event meanwhile and the user goes back to editing,
    // or deleted it.
    enum class Refusal { None, NoPerson, BadDate, NoType, OtherCopy };
    // Checks, writes and goes idle; on a refusal the message was shown and the edit goes on.
    // `closeAfter` tells whether the window closes now (a modification asked by the event list).
    Refusal validate(bool* closeAfter = nullptr);
    void abandon();

    // Activation of the window with a request, acted on once: "<M>" loads the event, "<A>" adds.
    // Returns whether the state changed.
    bool activate();

    // Closing: compacts the event file after a deletion when that is safe (see
    // `Events::compactWhenSafe`), clears the requests. Returns whether the file was compacted.
    bool close(int usersAtWork);

private:
    void goIdle();
    void startEditing(int number);
    void load(int number);
    void setPerson(int member);

    AppContext& m_ctx;
    PersonLookup m_person;
    EditSession m_session;
    bool m_deleted = false;
    int m_number = 0;
};
