#pragma once
#include "pastoral/SheetFields.h"
#include "store/EditSession.h"

class AppContext;

// The rules of the planning entry dialog `FrmGestionPlanningVisite`: one planned visit of the
// logged-in user's own file, new or modified, with its start time. The dialog edits from its
// showing to its closing, holding open-editor flag 7.
class VisitPlanEditor : public SheetFields {
public:
    static constexpr int EditorFlag = 7;
    static constexpr const char* DefaultTime = "10:00";

    VisitPlanEditor(AppContext& ctx, SheetPersonLookup person);

    QString time;

    // The dialog shown: "<M>" loads planning `number` of the user's own file (when live), "<A>"
    // starts a new one led by `responsible` (when that person exists), else by the member linked
    // to the user. False when another window holds an edit: the dialog closes without a word.
    bool open(const QString& action, int number, int responsible);
    bool editing() const { return m_session.editing(); }
    int number() const { return m_number; }

    // Checks and writes; the dialog closes on None. On a refusal the message was shown.
    Refusal validate();
    // The dialog closes without saving.
    void abandon();

private:
    bool fieldsOpen() const override { return m_session.editing(); }

    EditSession m_session;
    int m_number = 0;
};
