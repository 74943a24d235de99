#include "pastoral/FollowUpEditor.h"

#include "pastoral/Pastoral.h"
#include "store/AppContext.h"
#include "store/Dates.h"

FollowUpEditor::FollowUpEditor(AppContext& ctx, SheetPersonLookup person)
    : m_ctx(ctx), m_person(std::move(person)), m_session(ctx, EditorFlag) {
    motives = Pastoral::RemplirMotifs(ctx);
    places = Pastoral::RemplirLieux(ctx);
    goIdle();
}

void FollowUpEditor::goIdle() {
    if (m_session.editing()) m_session.end();
    m_number = 0;
    member = 0;
    memberName.clear();
    responsible = 0;
    responsibleName.clear();
    motive = static_cast<int>(motives.size()) - 1;
    place = static_cast<int>(places.size()) - 1;
    date = m_ctx.todayText;
    duration.clear();
    notes.clear();
}

bool FollowUpEditor::mayAct() {
    return m_session.mayAct();
}

bool FollowUpEditor::add() {
    if (m_session.editing()) return false;
    goIdle();
    if (!mayAct()) return false;
    m_session.begin(0);
    return true;
}

bool FollowUpEditor::modify(int number) {
    if (m_session.editing() || number <= 0) return false;
    m_session.begin(number);
    load(number);
    return true;
}

int FollowUpEditor::indexOfCode(const QStringList& items, const QString& code) const {
    for (int i = 0; i < items.size(); ++i) {
        if (!code.isEmpty() && items[i].startsWith(code)) return i;
    }
    return static_cast<int>(items.size()) - 1;
}

bool FollowUpEditor::load(int number) {
    const std::vector<FollowUpRecord> sheets = Pastoral::ownSheets(m_ctx);
    if (number < 1 || number > static_cast<int>(sheets.size())) return false;
    const FollowUpRecord& s = sheets[number - 1];
    m_number = number;
    if (!s.isLive()) return true;
    member = s.Membre;
    memberName = m_person ? m_person(member).name : QString();
    responsible = s.Responsable;
    responsibleName = m_person ? m_person(responsible).name : QString();
    motive = indexOfCode(motives, s.Type_Visite.trimmed());
    date = s.Date_Visite.trimmed();
    place = indexOfCode(places, s.Lieu_Visite.trimmed());
    duration = Pastoral::duration(s.Duree_visite);
    notes = s.Texte.trimmed();
    return true;
}

bool FollowUpEditor::showForDeletion(int number) {
    if (m_session.editing() || number <= 0) return false;
    goIdle();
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
        s.Membre = 0;
        s.Responsable = 0;
        Pastoral::saveOwnSheet(m_ctx, number, s);
        removed = true;
    }
    goIdle();
    return removed;
}

bool FollowUpEditor::chooseMember(int m) {
    if (!m_session.editing() || m <= 0) return false;
    const SheetPerson p = m_person ? m_person(m) : SheetPerson{};
    if (!p.exists) return false;
    if (!p.visible) {
        m_ctx.dialogs.message(Dialogs::Icon::Warning, m_ctx.programTitle,
                              m_ctx.TexteCatalogue(342, m_ctx.settings.NomDuMaitre.trimmed()));
        return false;
    }
    member = m;
    memberName = p.name;
    const int proposed = p.manager > 0 ? p.manager : m_ctx.user.associatedMember;
    if (proposed > 0) {
        responsible = proposed;
        responsibleName = m_person(proposed).name;
    }
    return true;
}

bool FollowUpEditor::chooseResponsible(int m) {
    if (!m_session.editing() || m <= 0) return false;
    const SheetPerson p = m_person ? m_person(m) : SheetPerson{};
    if (!p.exists) return false;
    responsible = m;
    responsibleName = p.name;
    return true;
}

FollowUpEditor::Refusal FollowUpEditor::validate(bool* closeAfter) {
    if (closeAfter) *closeAfter = false;
    if (!m_session.editing()) return Refusal::None;
    if (member <= 0) {
        m_ctx.AfficherMessage(22);
        return Refusal::NoMember;
    }
    if (responsible <= 0) {
        m_ctx.AfficherMessage(23);
        return Refusal::NoResponsible;
    }
    if (!Dates::DateValide(date)) {
        m_ctx.AfficherMessage(200);
        return Refusal::BadDate;
    }
    const QString minutes = duration.trimmed();
    if (Pastoral::typedDuration(minutes) != minutes) {
        m_ctx.AfficherMessage(200);
        return Refusal::BadDuration;
    }
    if (!Pastoral::notesFit(notes)) {
        m_ctx.AfficherMessage(24);
        return Refusal::TooManyLines;
    }
    FollowUpRecord s;
    if (!adding()) {
        const std::vector<FollowUpRecord> sheets = Pastoral::ownSheets(m_ctx);
        if (m_number >= 1 && m_number <= static_cast<int>(sheets.size())) s = sheets[m_number - 1];
    }
    s.Utilisateur = static_cast<qint16>(m_ctx.user.number);
    s.Membre = static_cast<qint16>(member);
    s.Responsable = static_cast<qint16>(responsible);
    s.Type_Visite = motive >= 0 && motive < motives.size() ? motives[motive].left(1) : QString();
    s.Date_Visite = Dates::stored(date);
    s.Lieu_Visite = place >= 0 && place < places.size() ? places[place].left(1) : QString();
    s.Duree_visite = static_cast<qint16>(minutes.toInt());
    s.Texte = notes;
    m_number = Pastoral::saveOwnSheet(m_ctx, adding() ? 0 : m_number, s);
    const bool fromElsewhere = m_session.requestedNumber() != 0;
    goIdle();
    if (closeAfter) *closeAfter = fromElsewhere;
    return Refusal::None;
}

void FollowUpEditor::abandon() {
    goIdle();
    m_session.clearRequest();
}

bool FollowUpEditor::activate() {
    const EditSession::Request r = m_session.takeRequest();
    if (r.kind == EditSession::Request::Modify) {
        if (r.number == 0 || !mayAct()) {
            m_session.clearRequest();
            return false;
        }
        m_session.begin(r.number);
        load(r.number);
        return true;
    }
    if (r.kind == EditSession::Request::Add) return add();
    return false;
}
