#pragma once
#include "pastoral/SheetFields.h"
#include "store/EditSession.h"

class AppContext;

// The rules of the sheet editor `FrmGestionPastorale`: idle and editing states, adding,
// modifying and deleting the logged-in user's own sheets, the choice of the two persons and
// `Valider`. The window shows this state and forwards the user's actions.
class FollowUpEditor : public SheetFields {
public:
    static constexpr int EditorFlag = 4;

    FollowUpEditor(AppContext& ctx, SheetPersonLookup person);

    bool editing() const { return m_session.editing(); }
    bool adding() const { return m_session.adding(); }
    int number() const { return m_number; }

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

    // Checks, writes and goes idle; on a refusal the message was shown and the edit goes on.
    // `closeAfter` tells whether the window closes now (a sheet asked by another window).
    Refusal validate(bool* closeAfter = nullptr);
    void abandon();

    // Activation of the window with a request, acted on once. Returns whether the state changed.
    bool activate();
    void close() { m_session.clearRequest(); }

private:
    bool fieldsOpen() const override { return m_session.editing(); }
    void goIdle();
    bool load(int number);

    EditSession m_session;
    int m_number = 0;
};
