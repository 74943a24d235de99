/*
 * Holds the fields the sheet and planning editors share and moves them between the editor's state
 * and a FollowUpRecord. The motive and place lists are read once at construction, and the
 * selections are indexes into them: showRecord turns stored codes into indexes and fillRecord
 * turns indexes back into one-character codes. The lookup the caller supplies answers every
 * question about a person; without one, every person looks nonexistent. Each check shows its
 * catalogue message and returns the first refusal it finds.
 */
#include "pastoral/SheetFields.h"

#include "pastoral/Pastoral.h"
#include "store/AppContext.h"
#include "store/EditSession.h"
#include "store/Dates.h"
#include "store/RecordNotes.h"

SheetFields::SheetFields(AppContext& ctx, SheetPersonLookup person)
    : m_ctx(ctx), m_person(std::move(person)) {
    motives = Pastoral::RemplirMotifs(ctx);
    places = Pastoral::RemplirLieux(ctx);
}

void SheetFields::clearFields() {
    member = 0;
    memberName.clear();
    responsible = 0;
    responsibleName.clear();
    // The last item is the idle choice; an empty list gives -1, which fillRecord writes as a blank
    // code.
    motive = static_cast<int>(motives.size()) - 1;
    place = static_cast<int>(places.size()) - 1;
    date = m_ctx.todayText;
    duration.clear();
    notes.clear();
}

int SheetFields::indexOfCode(const QStringList& items, const QString& code) const {
    for (int i = 0; i < items.size(); ++i) {
        // An empty code is kept from matching, since every item starts with the empty string, so a
        // blank stored code falls to the last item like an unknown one.
        if (!code.isEmpty() && items[i].startsWith(code)) return i;
    }
    return static_cast<int>(items.size()) - 1;
}

void SheetFields::showRecord(const FollowUpRecord& s) {
    member = s.Membre;
    // Names come from the lookup at display time; with no lookup they are empty.
    memberName = person(member).name;
    responsible = s.Responsable;
    responsibleName = person(responsible).name;
    motive = indexOfCode(motives, s.Type_Visite.trimmed());
    date = s.Date_Visite.trimmed();
    place = indexOfCode(places, s.Lieu_Visite.trimmed());
    duration = Pastoral::duration(s.Duree_visite);
    notes = RecordNotes::typed(s.Texte).trimmed();
}

bool SheetFields::chooseMember(int m) {
    if (!fieldsOpen() || m <= 0) return false;
    const SheetPerson p = person(m);
    if (!p.exists) return false;
    // The warning's text takes the master's name from the settings.
    if (!p.visible) {
        m_ctx.dialogs.message(Dialogs::Icon::Warning, m_ctx.programTitle,
                              m_ctx.TexteCatalogue(342, m_ctx.settings.NomDuMaitre.trimmed()));
        return false;
    }
    member = m;
    memberName = p.name;
    // For example, a person with manager 0 and a user linked to member 15 proposes 15; when both
    // are 0 the current responsible stays.
    const int proposed = p.manager > 0 ? p.manager : m_ctx.user.associatedMember;
    if (proposed > 0) {
        responsible = proposed;
        responsibleName = person(proposed).name;
    }
    return true;
}

bool SheetFields::chooseResponsible(int m) {
    if (!fieldsOpen() || m <= 0) return false;
    const SheetPerson p = person(m);
    // Unlike chooseMember there is no visibility check: any existing person may lead the meeting.
    if (!p.exists) return false;
    responsible = m;
    responsibleName = p.name;
    return true;
}

SheetFields::Refusal SheetFields::checkPersonsAndDate() {
    if (member <= 0) {
        m_ctx.AfficherMessage(22);
        return Refusal::NoMember;
    }
    if (responsible <= 0) {
        m_ctx.AfficherMessage(23);
        return Refusal::NoResponsible;
    }
    // Persons deleted on another computer since they were chosen are not written back.
    if (m_person && !person(member).exists) {
        tellPersonDeleted(m_ctx, QStringLiteral("La personne rencontrée"));
        return Refusal::NoMember;
    }
    if (m_person && !person(responsible).exists) {
        tellPersonDeleted(m_ctx, QStringLiteral("La personne qui a rencontré"));
        return Refusal::NoResponsible;
    }
    if (!Dates::DateValide(date)) {
        m_ctx.AfficherMessage(200);
        return Refusal::BadDate;
    }
    return Refusal::None;
}

SheetFields::Refusal SheetFields::checkDurationAndNotes() {
    const QString minutes = duration.trimmed();
    // Comparing with its own digit filter refuses any non-digit and more than three digits: "90"
    // passes, "1h30" and "1000" do not, and an empty field passes.
    if (Pastoral::typedDuration(minutes) != minutes) {
        m_ctx.AfficherMessage(200);
        return Refusal::BadDuration;
    }
    // The notes must fit within two lines as RecordNotes counts them.
    if (!RecordNotes::fits(notes, 2)) {
        m_ctx.AfficherMessage(24);
        return Refusal::TooManyLines;
    }
    return Refusal::None;
}

void SheetFields::fillRecord(FollowUpRecord& s) const {
    s.Utilisateur = static_cast<qint16>(m_ctx.user.number);
    s.Membre = static_cast<qint16>(member);
    s.Responsable = static_cast<qint16>(responsible);
    // The stored code is the item's first character; an index out of range, such as -1 from an
    // empty list, writes an empty code.
    s.Type_Visite = motive >= 0 && motive < motives.size() ? motives[motive].left(1) : QString();
    s.Date_Visite = Dates::stored(date);
    s.Lieu_Visite = place >= 0 && place < places.size() ? places[place].left(1) : QString();
    // The check allowed at most three digits, so the value fits qint16; an empty duration gives 0,
    // which showRecord shows as empty again.
    s.Duree_visite = static_cast<qint16>(duration.trimmed().toInt());
    s.Texte = RecordNotes::stored(RecordNotes::fitting(notes));
}
