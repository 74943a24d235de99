#pragma once
#include "store/Rights.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class AppContext;
class RecordLayout;
struct FieldDef;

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

    // Records are not locked between computers: an edit remembers the record as it loaded it and,
    // before writing, looks at it again, so that no save silently undoes what another copy wrote
    // meanwhile or brings back what it deleted.
    void remember(const QByteArray& loaded) { m_loaded = loaded; }
    const QByteArray& loaded() const { return m_loaded; }

    // A field another copy changed since the load, which this save would write otherwise.
    struct Overwrite {
        QString field;
        QString theirs; // as the other copy left it
        QString mine;   // as this save would write it
    };
    // How a field's value is shown to the user (default: the text `dump` writes, booleans as
    // "oui" / "non").
    using FieldView = std::function<QString(const FieldDef& field, const QByteArray& record)>;
    // The fields of `layout` that differ between the loaded record and `now`, and between `now`
    // and `mine`; reserved fields and the fields named in `ignored` (arrays by their name alone)
    // are not compared.
    std::vector<Overwrite> overwrites(const RecordLayout& layout, const QByteArray& now, const QByteArray& mine,
                                      const QStringList& ignored = {}, const FieldView& view = {}) const;

    enum class Stale {
        Write,         // nothing was overwritten, or the user keeps his version: write it
        TakeTheirs,    // the user leaves the record as the other copy wrote it: write nothing
        BackToEditing, // the user goes on editing
        Deleted,       // another copy deleted the record: the save is refused (message shown)
    };
    // At Valider, before anything is written. `what` names the record in a sentence ("La fiche de
    // Paul MARTIN"). A deleted record is refused; overwrites are listed and the user chooses.
    Stale beforeWriting(const QString& what, bool deletedMeanwhile, const std::vector<Overwrite>& changes);
    // Both steps for an editor of one record: `now` as the file holds it this moment, `mine` as
    // the save would write it. Nothing to check while adding.
    Stale beforeWriting(const QString& what, const RecordLayout& layout, const QByteArray& now, bool deletedMeanwhile,
                        const QByteArray& mine, const QStringList& ignored = {});

private:
    AppContext& m_ctx;
    const int m_flag;
    const std::optional<Right> m_right;
    bool m_editing = false;
    int m_number = 0;
    int m_requestNumber = 0;
    QString m_requestAction;
    QByteArray m_loaded;
};

// A person chosen in an edit was deleted on another computer before Valider: the box that says
// so. `who` names the person's part ("La personne rencontrée").
void tellPersonDeleted(AppContext& ctx, const QString& who);
