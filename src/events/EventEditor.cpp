/*
 * Keeps the state of the event manager window: either idle, or an edit held through an EditSession
 * that is begun with an event number (0 for a new event). add, modify and activate start an edit,
 * and load fills the fields from the event file. validate checks the entry and, for a
 * modification, compares it with the file's current copy before saving and going idle. Deletion
 * happens in two steps, and close compacts the event file when a deletion makes that necessary.
 */
#include "events/EventEditor.h"

#include "events/EventEntry.h"
#include "events/Events.h"
#include "store/AppContext.h"
#include "store/Dates.h"
#include "store/RecordLayout.h"

#include <algorithm>

EventEditor::EventEditor(AppContext& ctx, PersonLookup person)
    : m_ctx(ctx), m_person(std::move(person)), m_session(ctx, EditorFlag, Right::ManageMembers) {
    // The types list is filled once here; validate adds each saved type and keeps the list sorted.
    types = Events::RemplirTypesEvenement(ctx);
    goIdle();
}

EventEditor::~EventEditor() = default;

// The session is ended before the fields are cleared, so going idle never leaves an edit held. The
// date starts again at today's text.
void EventEditor::goIdle() {
    if (m_session.editing()) m_session.end();
    m_number = 0;
    member = 0;
    personName.clear();
    spouseLine.clear();
    type.clear();
    date = m_ctx.todayText;
    info.clear();
    place.clear();
}

void EventEditor::startEditing(int number) {
    m_session.begin(number);
}

bool EventEditor::mayAct() {
    return m_session.mayAct();
}

bool EventEditor::add() {
    if (m_session.editing()) return false;
    // Going idle first clears any event still shown from showForDeletion. If mayAct refuses, the
    // editor stays idle.
    goIdle();
    if (!mayAct()) return false;
    m_number = 0;
    startEditing(0);
    return true;
}

bool EventEditor::modify(int number) {
    if (m_session.editing() || number <= 0) return false;
    startEditing(number);
    load(number);
    return true;
}

void EventEditor::load(int number) {
    const std::vector<EventRecord> events = Events::readAll(m_ctx);
    // Event numbers start at 1, so event 1 is events[0]. A number past the end leaves the fields
    // and m_number unchanged.
    if (number < 1 || number > static_cast<int>(events.size())) return;
    const EventRecord& e = events[number - 1];
    // The raw record read now is kept by the session for the comparison made in validate before
    // writing.
    m_session.remember(e.raw);
    m_number = number;
    type = e.TypeEvenement.trimmed();
    date = e.DateEvenement.trimmed();
    info = e.Info.trimmed();
    place = e.Lieu.trimmed();
    if (e.Membre != 0) setPerson(e.Membre);
}

void EventEditor::setPerson(int m) {
    // Without a lookup, a default EventPerson gives an empty name and no spouse line.
    const EventPerson p = m_person ? m_person(m) : EventPerson{};
    member = m;
    personName = p.name;
    spouseLine = p.spouse.isEmpty() ? QString() : QStringLiteral("Marié(e) avec ") + p.spouse;
}

bool EventEditor::showForDeletion(int number) {
    if (m_session.editing() || number <= 0) return false;
    goIdle();
    load(number);
    // This is true only when load found the event. Otherwise m_number is still 0 from goIdle.
    return m_number == number;
}

bool EventEditor::confirmDeletion() {
    // This works only from the idle state left by showForDeletion, where m_number still names the
    // event shown.
    const int number = m_number;
    if (m_session.editing() || number <= 0) return false;
    const auto answer = m_ctx.dialogs.question(Dialogs::Icon::Question, m_ctx.programTitle,
                                               m_ctx.TexteCatalogue(65, date, personName), true);
    bool removed = false;
    if (answer == Dialogs::Answer::Yes) {
        Events::remove(m_ctx, number);
        // This flag makes close compact the event file.
        m_deleted = true;
        removed = true;
    }
    // Both answers go idle, so No also clears the event shown.
    goIdle();
    return removed;
}

bool EventEditor::choosePerson(int m) {
    if (!m_session.editing() || m <= 0) return false;
    const EventPerson p = m_person ? m_person(m) : EventPerson{};
    // A member that does not exist is refused without a message.
    if (!p.exists) return false;
    if (!p.visible) {
        m_ctx.dialogs.message(Dialogs::Icon::Warning, m_ctx.programTitle,
                              m_ctx.TexteCatalogue(342, m_ctx.settings.NomDuMaitre.trimmed()));
        return false;
    }
    setPerson(m);
    return true;
}

void EventEditor::placeInChurch() {
    const QString church = Events::churchPlace(m_ctx);
    // An empty church file leaves the current place as it is.
    if (!church.isEmpty()) place = church;
}

EventEditor::Refusal EventEditor::validate(bool* closeAfter) {
    // closeAfter is cleared first, so every early return leaves it false.
    if (closeAfter) *closeAfter = false;
    if (!m_session.editing()) return Refusal::None;
    // checkEntry answers with a message number. Each refusal shows that message and leaves the
    // edit running.
    switch (Events::checkEntry(member, date, type)) {
    case 22:
        m_ctx.AfficherMessage(22);
        return Refusal::NoPerson;
    case 200:
        m_ctx.AfficherMessage(200);
        return Refusal::BadDate;
    case 135:
        m_ctx.AfficherMessage(135);
        return Refusal::NoType;
    default:
        break;
    }
    EventRecord e;
    e.TypeEvenement = Events::typedType(type);
    e.Membre = static_cast<qint16>(member);
    e.DateEvenement = Dates::stored(date);
    e.Info = Events::typedInfo(info);
    e.Lieu = Events::typedPlace(place);
    // Only a modification has a file copy to compare with; a new event is written directly.
    if (!adding()) {
        const std::vector<EventRecord> events = Events::readAll(m_ctx);
        // A number past the end of the file compares against an empty record.
        const EventRecord now = m_number <= static_cast<int>(events.size()) ? events[m_number - 1] : EventRecord{};
        const QString what = QStringLiteral("La fiche de l'événement du %1").arg(Dates::stored(date));
        switch (m_session.beforeWriting(what, layoutOf<EventRecord>(), now.raw, !now.isLive(), encodeRecord(e))) {
        case EditSession::Stale::Write: break;
        case EditSession::Stale::TakeTheirs: {
            // This is read before abandon, which clears the request.
            const bool fromList = m_session.requestedNumber() != 0;
            abandon();
            if (closeAfter) *closeAfter = fromList;
            return Refusal::None;
        }
        case EditSession::Stale::BackToEditing:
        case EditSession::Stale::Deleted: return Refusal::OtherCopy;
        }
    }
    // The person may have been deleted on another computer since he was chosen.
    if (m_person && !m_person(member).exists) {
        tellPersonDeleted(m_ctx, QStringLiteral("La personne de l'événement"));
        return Refusal::NoPerson;
    }
    // Number 0 makes save store a new event; the number it returns becomes m_number.
    m_number = Events::save(m_ctx, adding() ? 0 : m_number, e);
    Events::addType(types, e.TypeEvenement.trimmed());
    // The sort is locale-aware, so a new type falls into its place in the offered list.
    std::sort(types.begin(), types.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    const bool fromList = m_session.requestedNumber() != 0;
    goIdle();
    if (closeAfter) *closeAfter = fromList;
    return Refusal::None;
}

void EventEditor::abandon() {
    goIdle();
    m_session.clearRequest();
}

bool EventEditor::activate() {
    // takeRequest hands the request over once, so activating the window again does nothing.
    const EditSession::Request r = m_session.takeRequest();
    if (r.kind == EditSession::Request::Modify) {
        if (r.number == 0 || !mayAct()) {
            m_session.clearRequest();
            return false;
        }
        startEditing(r.number);
        load(r.number);
        return true;
    }
    if (r.kind == EditSession::Request::Add) return add();
    return false;
}

bool EventEditor::close(int usersAtWork) {
    m_session.clearRequest();
    // Compaction is tried only after a deletion in this window or when one is pending. m_deleted
    // is reset before the attempt.
    if (!m_deleted && !m_ctx.eventCompactionPending) return false;
    m_deleted = false;
    return Events::compactWhenSafe(m_ctx, usersAtWork);
}
