/*
 * Holds the fields of one group planning while it is edited and turns them into a
 * GroupPlanningRecord. open either loads one of the user's own plannings (action "<M>") or starts
 * a new one for a group, with the group's members as participants. After that it begins an edit
 * session and takes a snapshot of the fields, which changed compares against. validate refuses bad
 * input, builds the record, lets the session settle a concurrent change, then saves and keeps the
 * resulting number. close ends the session. TextePlanning gives a plain-text summary of the
 * current fields.
 */
#include "groups/PlanningEditor.h"

#include "groups/GroupPlannings.h"
#include "groups/Groups.h"
#include "store/AppContext.h"
#include "store/Dates.h"
#include "store/RecordLayout.h"
#include "store/RecordNotes.h"

#include <algorithm>

PlanningEditor::PlanningEditor(AppContext& ctx, NameLookup name)
    : m_ctx(ctx), m_name(std::move(name)), m_session(ctx, EditorFlag) {
    m_activityNames = Groups::activityNames(ctx);
    // A new planning starts on today's date at 20:30.
    date = ctx.todayText;
    time = QStringLiteral("20:30");
}

QString PlanningEditor::caption() const {
    return QStringLiteral("Planning - ") + groupLabel;
}

bool PlanningEditor::open(int g, const QString& action, int planning) {
    // While a session is open, a second open changes nothing and reports success.
    if (m_session.editing()) return true;
    if (action == QLatin1String("<M>")) {
        // load sets the group and number from the stored planning, and a missing or deleted
        // planning fails here.
        if (!load(planning)) return false;
    } else {
        group = g;
        m_number = 0;
    }
    // The group is checked in both cases, and nothing opens while another edit is in progress.
    if (group <= 0 || group > Groups::count(m_ctx) || m_ctx.editInProgress()) return false;
    const GroupRecord record = Groups::read(m_ctx, group);
    groupLabel = record.Libelle.trimmed();
    if (action != QLatin1String("<M>")) {
        place = {record.Nom.trimmed(), record.Adresse1.trimmed(), record.Adresse2.trimmed(),
                 record.CodePostal.trimmed(), record.Adresse3.trimmed()};
        // Members are added only when there are no participants yet, and the group's members are
        // added only until mayAddParticipant refuses. Any byte other than a blank or NUL means
        // membership, and byte k is member k + 1.
        if (m_participants.empty()) {
            const QByteArray bytes = Groups::membership(m_ctx, group);
            for (int k = 0; k < bytes.size() && mayAddParticipant(); ++k) {
                if (bytes.at(k) != ' ' && bytes.at(k) != '\0')
                    m_participants.push_back({k + 1, m_name ? m_name(k + 1) : QString(), QString()});
            }
            sortParticipants();
            if (!m_participants.empty()) m_ctx.AfficherMessage(69);
        }
    }
    // A new planning begins its session as number 0. The snapshot is taken after loading, so
    // changed is false until the user edits something.
    m_session.begin(m_number);
    m_opened = fields();
    return true;
}

PlanningEditor::Fields PlanningEditor::fields() const {
    // Notes compare as stored: a line end typed one way or the other is no change.
    return {responsible, date.trimmed(), time.trimmed(), place, activities,
            RecordNotes::shown(RecordNotes::stored(notes)), m_participants};
}

bool PlanningEditor::changed() const {
    // Outside a session, nothing counts as changed.
    return m_session.editing() && !(fields() == m_opened);
}

bool PlanningEditor::load(int planning) {
    const std::vector<GroupPlanningRecord> plans = GroupPlannings::own(m_ctx);
    if (planning < 1 || planning > static_cast<int>(plans.size())) return false;
    const GroupPlanningRecord& p = plans[planning - 1];
    // The raw record is remembered, and the number and group are set, before the live check. This
    // happens even when load returns false for a deleted planning.
    m_session.remember(p.raw);
    m_number = planning;
    group = p.Groupe;
    if (!p.isLive()) return false;
    responsible = p.leader();
    responsibleName = m_name ? m_name(responsible) : QString();
    date = p.DateRencontre.trimmed();
    time = p.HeureRencontre.trimmed();
    place = {p.Nom.trimmed(), p.Adresse1.trimmed(), p.Adresse2.trimmed(), p.CodePostal.trimmed(),
             p.Adresse3.trimmed()};
    notes = RecordNotes::typed(p.Texte);
    for (int i = 0; i < 10; ++i)
        activities[i] = p.Activites.mid(i, 1) == QLatin1String("O");
    m_participants.clear();
    // Slot 0 is the responsible, read above. Empty slots are skipped, so gaps in the record close
    // up in the list.
    for (int i = 1; i < GroupPlanningRecord::Slots; ++i) {
        const int m = p.Intervenants[i];
        if (m > 0) m_participants.push_back({m, m_name ? m_name(m) : QString(), p.Roles[i].trimmed()});
    }
    sortParticipants();
    return true;
}

void PlanningEditor::sortParticipants() {
    std::stable_sort(m_participants.begin(), m_participants.end(),
                     [](const Participant& a, const Participant& b) {
                         // The comparison ignores case, and because the sort is stable, equal
                         // names keep their previous order.
                         return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
                     });
}

bool PlanningEditor::chooseResponsible(int member) {
    if (member <= 0) return false;
    responsible = member;
    responsibleName = m_name ? m_name(member) : QString();
    // The new responsible leaves the participant list, so a person is never both.
    std::erase_if(m_participants, [member](const Participant& p) { return p.member == member; });
    return true;
}

PlanningEditor::Added PlanningEditor::addParticipant(int member, int* row) {
    if (member <= 0) return Added::Nothing;
    // The checks run in order: a duplicate, then the responsible (message 30), then the limit.
    // Only a person passing all three is appended, and `row` gets the new index.
    for (const Participant& p : m_participants) {
        if (p.member == member) return Added::AlreadyThere;
    }
    if (member == responsible) {
        m_ctx.AfficherMessage(30);
        return Added::Responsible;
    }
    if (!mayAddParticipant()) return Added::Nothing;
    // A new row goes last, as the list shows it until the next opening sorts it.
    m_participants.push_back({member, m_name ? m_name(member) : QString(), QString()});
    if (row) *row = static_cast<int>(m_participants.size()) - 1;
    return Added::Appended;
}

void PlanningEditor::removeParticipant(int row) {
    // A row outside the list is ignored, here and in setRole.
    if (row < 0 || row >= static_cast<int>(m_participants.size())) return;
    m_participants.erase(m_participants.begin() + row);
}

void PlanningEditor::setRole(int row, const QString& role) {
    if (row < 0 || row >= static_cast<int>(m_participants.size())) return;
    m_participants[row].role = GroupPlannings::storedRole(role);
}

bool PlanningEditor::placeFromChurch() {
    const std::optional<MeetingPlace> church = Groups::churchPlace(m_ctx);
    if (!church) return false;
    place = *church;
    return true;
}

PlanningEditor::Refusal PlanningEditor::validate() {
    // The checks run in order and stop at the first failure; a bad date or a bad time both show
    // message 200.
    if (responsible <= 0) {
        m_ctx.AfficherMessage(28);
        return Refusal::NoResponsible;
    }
    if (!Dates::DateValide(date)) {
        m_ctx.AfficherMessage(200);
        return Refusal::BadDate;
    }
    const std::optional<QString> hour = GroupPlannings::storedTime(time);
    if (!hour) {
        m_ctx.AfficherMessage(200);
        return Refusal::BadTime;
    }
    if (!RecordNotes::fits(notes, 2)) {
        m_ctx.AfficherMessage(24);
        return Refusal::TooManyLines;
    }
    GroupPlanningRecord p;
    // A saved planning starts from its stored record, and `now` keeps that unchanged state for the
    // session's stale check.
    if (m_number > 0) {
        const std::vector<GroupPlanningRecord> plans = GroupPlannings::own(m_ctx);
        if (m_number <= static_cast<int>(plans.size())) p = plans[m_number - 1];
    }
    const GroupPlanningRecord now = p;
    p.Groupe = static_cast<qint16>(group);
    // The normalized date and time are written back into the editor, so what it shows matches what
    // is stored.
    date = Dates::stored(date);
    time = *hour;
    p.DateRencontre = date;
    p.HeureRencontre = time;
    p.Activites.clear();
    for (const bool on : activities)
        p.Activites += on ? QLatin1Char('O') : QLatin1Char('N');
    p.Texte = RecordNotes::stored(RecordNotes::fitting(notes));
    // Every slot is cleared first, so a participant removed from the list does not linger in the
    // record.
    p.Intervenants.fill(0);
    for (QString& r : p.Roles)
        r.clear();
    p.Intervenants[0] = static_cast<qint16>(responsible);
    p.Roles[0] = QStringLiteral("Responsable");
    int written = 0;
    for (const Participant& row : m_participants) {
        if (row.member == responsible) continue;
        // Participants past MaxParticipants are dropped with message 29.
        if (written == MaxParticipants) {
            m_ctx.AfficherMessage(29);
            break;
        }
        ++written;
        p.Intervenants[written] = static_cast<qint16>(row.member);
        p.Roles[written] = GroupPlannings::storedRole(row.role);
    }
    // The count includes the responsible; for example, three participants give 4.
    p.NombrePersonnes = static_cast<qint16>(written + 1);
    p.Nom = place.Nom;
    p.Adresse1 = place.Adresse1;
    p.Adresse2 = place.Adresse2;
    p.CodePostal = place.CodePostal;
    p.Adresse3 = place.Adresse3;
    // Deleted meanwhile: its responsible person or its group was deleted on another computer.
    switch (m_session.beforeWriting(QStringLiteral("La fiche du planning du %1").arg(date),
                                    layoutOf<GroupPlanningRecord>(), now.raw, m_number > 0 && !now.isLive(),
                                    encodeRecord(p),
                                    {QStringLiteral("Intervenants"), QStringLiteral("Roles"),
                                     QStringLiteral("NombrePersonnes")})) {
    // Only Write goes on to save. Keeping the other copy's version, or any other outcome, returns
    // without writing.
    case EditSession::Stale::Write: break;
    case EditSession::Stale::TakeTheirs: return Refusal::TheirsKept;
    case EditSession::Stale::BackToEditing:
    case EditSession::Stale::Deleted: return Refusal::OtherCopy;
    }
    // The saved number is kept, so validating a new planning again rewrites the same record
    // instead of appending another one.
    m_number = GroupPlannings::save(m_ctx, m_number, p);
    return Refusal::None;
}

QString PlanningEditor::TextePlanning() const {
    QStringList lines;
    lines << QStringLiteral("Date et heure : ") + date + QStringLiteral(" - ") + time;
    lines << QStringLiteral("Responsable : ") + responsibleName;
    lines << QStringLiteral("Lieu : ");
    lines << place.Nom.trimmed() << place.Adresse1.trimmed() << place.Adresse2.trimmed();
    QString town = place.CodePostal + QLatin1Char(' ');
    // The postal code gets a space and then loses any leading spaces. A blank code gives just
    // Adresse3; "75001" gives "75001 " followed by Adresse3.
    while (town.startsWith(QLatin1Char(' ')))
        town.remove(0, 1);
    lines << town + place.Adresse3;
    lines << QString() << QStringLiteral("Activités :");
    for (int i = 0; i < 10; ++i) {
        // value returns an empty name when fewer than ten names were read.
        if (activities[i]) lines << m_activityNames.value(i);
    }
    lines << QString() << QStringLiteral("Intervenants :");
    for (const Participant& p : m_participants)
        lines << p.name + QStringLiteral(" - ") + p.role;
    lines << QString() << RecordNotes::stored(notes).trimmed();
    return lines.join(QStringLiteral("\r\n"));
}

void PlanningEditor::close() {
    // Ending the session only while editing makes repeated close calls harmless.
    if (m_session.editing()) m_session.end();
}
