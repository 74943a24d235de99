/*
 * Runs one planning edit for the planning dialog. open loads a live planning of the user's own
 * file, or fills a new one with a responsible, then begins the edit session. validate checks the
 * fields, merges them into the record as it was read, lets the session decide whether another copy
 * changed it, and then writes. abandon ends the session. validate does nothing until open has
 * begun a session.
 */
#include "pastoral/VisitPlanEditor.h"

#include "pastoral/Pastoral.h"
#include "pastoral/VisitPlans.h"
#include "store/AppContext.h"
#include "store/RecordLayout.h"

VisitPlanEditor::VisitPlanEditor(AppContext& ctx, SheetPersonLookup person)
    : SheetFields(ctx, std::move(person)), m_session(ctx, EditorFlag) {
    clearFields();
    // The time is set after clearFields, so a fresh editor always starts at DefaultTime.
    time = QString::fromLatin1(DefaultTime);
}

bool VisitPlanEditor::open(const QString& action, int number, int proposed) {
    // A repeated open during an edit keeps the current session and fields untouched.
    if (m_session.editing()) return true;
    clearFields();
    time = QString::fromLatin1(DefaultTime);
    m_number = 0;
    if (action == QLatin1String("<M>")) {
        const std::vector<VisitPlanRecord> plans = VisitPlans::own(m_ctx);
        // Planning numbers are 1-based file positions, so number 3 reads plans[2]. A number out of
        // range, or one naming a deleted planning, leaves m_number at 0, and validate later
        // appends a new record.
        if (number >= 1 && number <= static_cast<int>(plans.size()) && plans[number - 1].isLive()) {
            showRecord(plans[number - 1]);
            m_session.remember(plans[number - 1].raw);
            time = plans[number - 1].HeureRencontre.trimmed();
            m_number = number;
        }
    } else {
        // A proposed person who does not exist falls back to the user's linked member. When the
        // result is 0 or less, the responsible stays empty.
        const int chosen = person(proposed).exists ? proposed : m_ctx.user.associatedMember;
        if (chosen > 0) {
            responsible = chosen;
            responsibleName = person(chosen).name;
        }
    }
    // The fields are loaded first, but when another window holds an edit the session is never
    // begun and the dialog closes.
    if (m_ctx.editInProgress()) return false;
    m_session.begin(m_number);
    return true;
}

SheetFields::Refusal VisitPlanEditor::validate() {
    if (!m_session.editing()) return Refusal::None;
    if (const Refusal r = checkPersonsAndDate(); r != Refusal::None) return r;
    const std::optional<QString> stored = Pastoral::storedTime(time);
    if (!stored) {
        m_ctx.AfficherMessage(200);
        return Refusal::BadTime;
    }
    if (const Refusal r = checkDurationAndNotes(); r != Refusal::None) return r;
    VisitPlanRecord plan;
    // With m_number 0 the record stays default-built, and save later appends it.
    if (m_number > 0) {
        const std::vector<VisitPlanRecord> plans = VisitPlans::own(m_ctx);
        if (m_number <= static_cast<int>(plans.size())) plan = plans[m_number - 1];
    }
    // `now` keeps the record as read, before the form's fields are merged in. It goes to the
    // session's stale check together with the new encoding.
    const VisitPlanRecord now = plan;
    fillRecord(plan);
    // fillRecord writes the shared sheet fields. The time is written afterwards in the stored form
    // returned by Pastoral::storedTime.
    plan.HeureRencontre = *stored;
    switch (m_session.beforeWriting(QStringLiteral("La fiche de la visite prévue le %1").arg(date),
                                    layoutOf<VisitPlanRecord>(), now.raw, m_number > 0 && !now.isLive(),
                                    encodeRecord(plan))) {
    case EditSession::Stale::Write: break;
    // Taking the other copy's version ends the session without writing, and the dialog then closes
    // as on a success.
    case EditSession::Stale::TakeTheirs: abandon(); return Refusal::None;
    case EditSession::Stale::BackToEditing:
    case EditSession::Stale::Deleted: return Refusal::OtherCopy;
    }
    // save returns the record number. For a new planning this is the appended position, so a
    // second validate would rewrite that record rather than append again.
    m_number = VisitPlans::save(m_ctx, m_number, plan);
    m_session.end();
    return Refusal::None;
}

void VisitPlanEditor::abandon() {
    if (m_session.editing()) m_session.end();
}
