/*
 * Runs the sheet editor's states on top of the shared sheet fields. An EditSession tells whether
 * an edit is open and for which record, and m_number holds the sheet shown. add and modify open
 * the session. load copies a sheet of the user's own file into the fields and hands the session
 * its bytes as read. validate checks the fields, has the session compare the file's current record
 * with those bytes, then writes and goes idle. Deletion asks its question after showForDeletion
 * has loaded the sheet, and every path out ends in goIdle.
 */
#include "pastoral/FollowUpEditor.h"

#include "pastoral/Pastoral.h"
#include "store/AppContext.h"
#include "store/RecordLayout.h"
#include "store/Dates.h"

FollowUpEditor::FollowUpEditor(AppContext& ctx, SheetPersonLookup person)
    : SheetFields(ctx, std::move(person)), m_session(ctx, EditorFlag) {
    goIdle();
}

void FollowUpEditor::goIdle() {
    // Ending only an open session lets goIdle run from any state, the constructor included.
    if (m_session.editing()) m_session.end();
    m_number = 0;
    clearFields();
}

bool FollowUpEditor::mayAct() {
    return m_session.mayAct();
}

bool FollowUpEditor::add() {
    if (m_session.editing()) return false;
    goIdle();
    // The fields are cleared before the check, so a refused add leaves the window idle rather than
    // still showing the previous sheet.
    if (!mayAct()) return false;
    m_session.begin(0);
    return true;
}

bool FollowUpEditor::modify(int number) {
    if (m_session.editing() || number <= 0) return false;
    // modify does not clear the fields first, and load fills them only for a live sheet.
    m_session.begin(number);
    load(number);
    return true;
}

bool FollowUpEditor::load(int number) {
    const std::vector<FollowUpRecord> sheets = Pastoral::ownSheets(m_ctx);
    if (number < 1 || number > static_cast<int>(sheets.size())) return false;
    const FollowUpRecord& s = sheets[number - 1];
    // The bytes are remembered even for a deleted sheet, so validate can tell whether another
    // computer changed the record since.
    m_session.remember(s.raw);
    m_number = number;
    if (!s.isLive()) return true;
    showRecord(s);
    return true;
}

bool FollowUpEditor::showForDeletion(int number) {
    if (m_session.editing() || number <= 0) return false;
    goIdle();
    // goIdle set member to 0 and load leaves it there for a deleted sheet, so only a live sheet
    // goes on to the question.
    return load(number) && member > 0;
}

bool FollowUpEditor::confirmDeletion() {
    const int number = m_number;
    if (m_session.editing() || number <= 0 || member <= 0) return false;
    const auto answer = m_ctx.dialogs.question(Dialogs::Icon::Question, m_ctx.programTitle,
                                               m_ctx.TexteCatalogue(56, memberName, date), true);
    bool removed = false;
    if (answer == Dialogs::Answer::Yes) {
        std::vector<FollowUpRecord> sheets = Pastoral::ownSheets(m_ctx);
        FollowUpRecord s = sheets[number - 1];
        // Emptying both persons makes isLive false; the record stays in the file under its number.
        s.Membre = 0;
        s.Responsable = 0;
        Pastoral::saveOwnSheet(m_ctx, number, s);
        removed = true;
    }
    // Whatever the answer, the editor goes idle, so a No also clears the sheet that showed behind
    // the question.
    goIdle();
    return removed;
}

FollowUpEditor::Refusal FollowUpEditor::validate(bool* closeAfter) {
    if (closeAfter) *closeAfter = false;
    if (!m_session.editing()) return Refusal::None;
    if (const Refusal r = checkPersonsAndDate(); r != Refusal::None) return r;
    if (const Refusal r = checkDurationAndNotes(); r != Refusal::None) return r;
    FollowUpRecord s;
    if (!adding()) {
        const std::vector<FollowUpRecord> sheets = Pastoral::ownSheets(m_ctx);
        if (m_number >= 1 && m_number <= static_cast<int>(sheets.size())) s = sheets[m_number - 1];
    }
    // now is the file's current copy before the fields go into s: its raw bytes and liveness let
    // the session compare it with what load remembered.
    const FollowUpRecord now = s;
    fillRecord(s);
    switch (m_session.beforeWriting(QStringLiteral("La fiche de suivi du %1").arg(date), layoutOf<FollowUpRecord>(),
                                    now.raw, !adding() && !now.isLive(), encodeRecord(s))) {
    // Write goes on to save; TakeTheirs drops the edit without writing; BackToEditing and Deleted
    // keep the edit open and refuse with OtherCopy.
    case EditSession::Stale::Write: break;
    case EditSession::Stale::TakeTheirs: {
        // Read before abandon clears the request, since it tells whether this edit came from
        // another window.
        const bool fromElsewhere = m_session.requestedNumber() != 0;
        abandon();
        if (closeAfter) *closeAfter = fromElsewhere;
        return Refusal::None;
    }
    case EditSession::Stale::BackToEditing:
    case EditSession::Stale::Deleted: return Refusal::OtherCopy;
    }
    m_number = Pastoral::saveOwnSheet(m_ctx, adding() ? 0 : m_number, s);
    const bool fromElsewhere = m_session.requestedNumber() != 0;
    goIdle();
    if (closeAfter) *closeAfter = fromElsewhere;
    return Refusal::None;
}

void FollowUpEditor::abandon() {
    goIdle();
    // Unlike goIdle, this also forgets a pending request from another window.
    m_session.clearRequest();
}

bool FollowUpEditor::activate() {
    // The session calls the first callback with a requested sheet's number and the second for an
    // add; only add's result is passed back through it.
    return m_session.actOnRequest([this](int number) { load(number); }, [this] { return add(); });
}
