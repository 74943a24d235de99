#pragma once
#include "store/Rights.h"

#include <QString>
#include <functional>
#include <optional>

class AppContext;

// What every editing window shares: idle or editing one record (0 while adding), the window's
// character of the open-editor flags while it edits, the right its actions need, and the request
// another window hands over (`ActionImportee`: "<A>" to add, "<M>" and a record to modify),
// acted on once.
class EditSession {
public:
    EditSession(AppContext& ctx, int editorFlag, Right right);
    // A window whose actions need no right (one's own follow-up sheets).
    EditSession(AppContext& ctx, int editorFlag);
    ~EditSession(); // an edit still open when the window goes releases its flag
    EditSession(const EditSession&) = delete;
    EditSession& operator=(const EditSession&) = delete;

    bool editing() const { return m_editing; }
    bool adding() const { return m_editing && m_number == 0; }
    int number() const { return m_number; }

    // Before an action that starts an edit: nothing while this window edits; message 6 while
    // another window holds an edit; text 344 without the right.
    bool mayAct();
    void begin(int number); // 0: adding
    void end();

    // A request of another window, read at the window's next activation.
    void request(int number, const QString& action) {
        m_requestNumber = number;
        m_requestAction = action;
    }
    struct Request {
        enum Kind { None, Add, Modify } kind = None;
        int number = 0;
    };
    // The pending request, taken once: a refused or finished request does not come back with the
    // next activation. Nothing is taken while editing.
    Request takeRequest();
    // The record a pending or taken "<M>" request named (the window closes after its save).
    int requestedNumber() const { return m_requestNumber; }
    void clearRequest() {
        m_requestNumber = 0;
        m_requestAction.clear();
    }
    // The pending request acted on once: "<M>" begins editing its record, then `load` shows it,
    // unless it names none or another window edits (message 6); "<A>" runs `add`. Whether the
    // state changed.
    bool actOnRequest(const std::function<void(int number)>& load, const std::function<bool()>& add);

private:
    AppContext& m_ctx;
    const int m_flag;
    const std::optional<Right> m_right;
    bool m_editing = false;
    int m_number = 0;
    int m_requestNumber = 0;
    QString m_requestAction;
};
