/*
 * Holds the state of one group while it is shown or edited, and moves it between an idle state and
 * an edit held by an EditSession. The constructor reads the member categories and the church's
 * place once. `load` turns a group record and its membership into the editable fields and
 * `m_rows`, and `validate` writes them back. The membership is a byte string in which position k
 * (from 1) holds member k's category code, and a space means "not a member". Saving merges the
 * user's changes with those another copy made since `load`, using the copy kept in
 * `m_loadedMembership`.
 */
#include "groups/GroupEditor.h"

#include "common/Cp1252.h"
#include "groups/Groups.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/ChurchRecord.h"
#include "store/CoreRecords.h"
#include "store/MemberCategoryRecord.h"
#include "store/RecordLayout.h"

#include <algorithm>

// At most `MemberCategoryRecord::Count` categories are read, even when the file holds more. An
// empty code is stored as a space so every pair has a character. The file is closed again before
// the church is read.
GroupEditor::GroupEditor(AppContext& ctx) : m_ctx(ctx), m_session(ctx, EditorFlag, Right::ManageGroups) {
    FileTable& files = ctx.files;
    files.OuvrirFichier(Slot::MemberCategories);
    const qint64 cats = std::min<qint64>(files.count(Slot::MemberCategories), MemberCategoryRecord::Count);
    for (qint64 i = 1; i <= cats; ++i) {
        const auto c = files.read<MemberCategoryRecord>(Slot::MemberCategories, i);
        m_categories << qMakePair(c.CodeCategorie.isEmpty() ? QChar(' ') : c.CodeCategorie.at(0),
                                  c.LibelleCategorie.trimmed());
    }
    files.close(Slot::MemberCategories);
    // The church is read once, for the "in the church" button.
    m_church = Groups::churchPlace(ctx);
    goIdle();
}

GroupEditor::~GroupEditor() = default;

// Linear search over the rows, which are kept in the order they were added and are not sorted by
// member.
int GroupEditor::rowOf(int member) const {
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].member == member) return static_cast<int>(i);
    }
    return -1;
}

// Any open session is ended before the fields are cleared, so no edit outlives its fields.
// `m_closeAfterSave` and the pending request survive this, and only `abandon` clears them.
void GroupEditor::goIdle() {
    if (m_session.editing()) m_session.end();
    m_number = 0;
    typeIndex = 0;
    Libelle.clear();
    Nom.clear();
    Adresse1.clear();
    Adresse2.clear();
    CodePostal.clear();
    Adresse3.clear();
    Date_Reunion.clear();
    m_rows.clear();
    m_loadedMembership.clear();
}

void GroupEditor::startEditing(int group) {
    m_session.begin(group);
    m_number = group;
}

bool GroupEditor::mayAct() {
    return m_session.mayAct();
}

// Refused while an edit is open. The fields are cleared before the rights check, so a refusal
// still leaves an empty form. `startEditing(0)` starts the session as an addition with number 0.
bool GroupEditor::add() {
    if (m_session.editing()) return false;
    goIdle();
    if (!mayAct()) return false;
    startEditing(0);
    return true;
}

// Numbers outside 1..count, and records marked deleted, both count as absent.
bool GroupEditor::exists(int group) const {
    if (group < 1 || group > Groups::count(m_ctx)) return false;
    return !Groups::read(m_ctx, group).isDeleted();
}

// The raw record is remembered so that `validate` can later find fields another copy overwrote.
// The type index is the 1-based type number minus one: type 3 of 5 gives index 2, and type 0 or 7
// falls back to 0.
bool GroupEditor::load(int group) {
    if (!exists(group)) return false;
    const GroupRecord g = Groups::read(m_ctx, group);
    m_session.remember(g.raw);
    const int type = CoreRecords::groupTypeOfCode(g.typeCode());
    const int types = static_cast<int>(Groups::RemplirTypesGroupe(m_ctx, false).size());
    typeIndex = type >= 1 && type <= types ? type - 1 : 0;
    Libelle = g.Libelle.trimmed();
    Nom = g.Nom.trimmed();
    Adresse1 = g.Adresse1.trimmed();
    Adresse2 = g.Adresse2.trimmed();
    CodePostal = g.CodePostal.trimmed();
    Adresse3 = g.Adresse3.trimmed();
    Date_Reunion = g.Date_Reunion.trimmed();
    m_rows.clear();
    const QByteArray bytes = Groups::membership(m_ctx, group);
    m_loadedMembership = bytes;
    // Byte k-1 belongs to member k. For example, "O  A" gives the rows (1,'O') and (4,'A').
    for (qsizetype k = 1; k <= bytes.size(); ++k) {
        const char c = bytes.at(k - 1);
        if (c != ' ')
            m_rows.push_back({static_cast<int>(k), Cp1252::decodeChar(static_cast<unsigned char>(c))});
    }
    m_number = group;
    return true;
}

// The checks run before `goIdle`, so a refused call leaves the shown group untouched. The result
// of `load` can be ignored because `exists` already passed.
bool GroupEditor::modify(int group) {
    if (m_session.editing() || group <= 0 || !mayAct()) return false;
    goIdle();
    if (!exists(group)) return false;
    startEditing(group);
    load(group);
    return true;
}

bool GroupEditor::showForDeletion(int group) {
    if (m_session.editing() || group <= 0) return false;
    goIdle();
    return load(group);
}

// Deletes the group `showForDeletion` left in `m_number`. It goes idle whatever the answer.
bool GroupEditor::confirmDeletion() {
    const int group = m_number;
    if (m_session.editing() || group <= 0) return false;
    const auto answer = m_ctx.dialogs.question(Dialogs::Icon::Question, m_ctx.programTitle,
                                               m_ctx.TexteCatalogue(60, Libelle), true);
    bool removed = false;
    if (answer == Dialogs::Answer::Yes) {
        Groups::remove(m_ctx, group);
        removed = true;
    }
    goIdle();
    return removed;
}

// A request is taken once. A Modify request that fails is cleared so it is not tried again. A
// successful one marks the window to close after Valider.
bool GroupEditor::activated() {
    const EditSession::Request r = m_session.takeRequest();
    if (r.kind == EditSession::Request::Modify) {
        if (r.number != 0 && modify(r.number)) {
            m_closeAfterSave = true;
            return true;
        }
        m_session.clearRequest();
        return false;
    }
    if (r.kind == EditSession::Request::Add) return add();
    return false;
}

// Updating an existing member changes only the code and keeps the row where it is.
GroupEditor::Added GroupEditor::addMember(int member, QChar code) {
    if (member <= 0 || code.isNull() || code == QLatin1Char(' ')) return Added::Nothing;
    const int row = rowOf(member);
    if (row >= 0) {
        m_rows[row].code = code;
        m_ctx.dialogs.message(Dialogs::Icon::Information, m_ctx.programTitle,
                              m_ctx.TexteCatalogue(332, memberName ? memberName(member) : QString()));
        return Added::Updated;
    }
    m_rows.push_back({member, code});
    return Added::Appended;
}

void GroupEditor::removeMember(int member) {
    const int row = rowOf(member);
    if (row >= 0) m_rows.erase(m_rows.begin() + row);
}

void GroupEditor::setCode(int member, QChar code) {
    const int row = rowOf(member);
    if (row >= 0 && !code.isNull() && code != QLatin1Char(' ')) m_rows[row].code = code;
}

// Index 0 is the ordinary category: it is reported as `first` with an empty label.
GroupEditor::Category GroupEditor::category(QChar code) const {
    for (int i = 0; i < m_categories.size(); ++i) {
        if (m_categories[i].first != code) continue;
        return {true, i == 0, i == 0 ? QString() : m_categories[i].second};
    }
    return {};
}

// Only code 'O' counts as a simple member. With 1234 rows, 1000 of them 'O', both numbers go
// through `Basic::thousands`.
QString GroupEditor::countCaption(const QString& typeName) const {
    const auto ordinary =
        std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.code == QLatin1Char('O'); });
    return typeName + QStringLiteral(" (") + Basic::thousands(static_cast<qint64>(m_rows.size())) +
           QStringLiteral(" personnes dont ") + Basic::thousands(ordinary) +
           QStringLiteral(" simples membres)");
}

bool GroupEditor::placeFromChurch() {
    if (!m_church) return false;
    setPlace(*m_church);
    return true;
}

void GroupEditor::setPlace(const MeetingPlace& place) {
    Nom = place.Nom;
    Adresse1 = place.Adresse1;
    Adresse2 = place.Adresse2;
    CodePostal = place.CodePostal;
    Adresse3 = place.Adresse3;
}

// `closeWindow` is set to false first, so every early return leaves it defined.
GroupEditor::Refusal GroupEditor::validate(bool* closeWindow) {
    if (closeWindow) *closeWindow = false;
    if (!m_session.editing()) return Refusal::None;
    if (Libelle.trimmed().isEmpty()) {
        m_ctx.AfficherMessage(8);
        return Refusal::EmptyLabel;
    }
    GroupRecord g = adding() ? GroupRecord{} : Groups::read(m_ctx, m_number);
    // A negative index is clamped to 0 before it becomes the type code. The `left` lengths below
    // cut each text to its field's size.
    g.TypeGroupe = QString(CoreRecords::codeOfGroupType(std::max(0, typeIndex) + 1));
    g.Libelle = Libelle.trimmed().left(40);
    g.Nom = Nom.left(40);
    g.Adresse1 = Adresse1.left(40);
    g.Adresse2 = Adresse2.left(40);
    g.CodePostal = CodePostal.left(9);
    g.Adresse3 = Adresse3.left(35);
    g.Date_Reunion = Date_Reunion.left(40);
    QList<QPair<int, QChar>> members;
    members.reserve(static_cast<qsizetype>(m_rows.size()));
    for (const Row& r : m_rows)
        members << qMakePair(r.member, r.code);
    if (!adding()) {
        const GroupRecord now = Groups::read(m_ctx, m_number);
        // Members the user changed win; the others are as another copy may have left them since
        // (a person added on his own card, a person deleted).
        const QByteArray nowBytes = Groups::membership(m_ctx, m_number);
        // Sized to the longer of the stored and the loaded membership. Rows of members beyond that
        // size are dropped.
        QByteArray mine(std::max(nowBytes.size(), m_loadedMembership.size()), ' ');
        for (const auto& [member, code] : members) {
            if (member > 0 && member <= mine.size()) mine[member - 1] = Cp1252::encodeChar(code);
        }
        std::vector<EditSession::Overwrite> changes =
            m_session.overwrites(layoutOf<GroupRecord>(), now.raw, encodeRecord(g));
        members.clear();
        // A three-way merge for each member, between `before` (as loaded), `theirs` (as stored
        // now) and `wanted` (the user's). For example, ' ', 'A', 'O' is listed as a conflict and
        // 'O' is kept, while ' ', 'A', ' ' keeps 'A', so a member added elsewhere survives.
        for (qsizetype k = 1; k <= mine.size(); ++k) {
            const char before = k <= m_loadedMembership.size() ? m_loadedMembership.at(k - 1) : ' ';
            const char theirs = k <= nowBytes.size() ? nowBytes.at(k - 1) : ' ';
            const char wanted = mine.at(k - 1);
            if (wanted != before && theirs != before && theirs != wanted)
                changes.push_back({memberName ? memberName(static_cast<int>(k)) : QString::number(k),
                                   QString(Cp1252::decodeChar(static_cast<unsigned char>(theirs))),
                                   QString(Cp1252::decodeChar(static_cast<unsigned char>(wanted)))});
            const char kept = wanted != before ? wanted : theirs;
            if (kept != ' ') members << qMakePair(static_cast<int>(k), Cp1252::decodeChar(static_cast<unsigned char>(kept)));
        }
        const QString what = QStringLiteral("La fiche du groupe « %1 »").arg(Libelle.trimmed());
        switch (m_session.beforeWriting(what, now.isDeleted(), changes)) {
        case EditSession::Stale::Write: break;
        // `close` is read before `abandon` resets `m_closeAfterSave`.
        case EditSession::Stale::TakeTheirs: {
            const bool close = m_closeAfterSave || m_session.requestedNumber() != 0;
            abandon();
            if (closeWindow) *closeWindow = close;
            return Refusal::None;
        }
        case EditSession::Stale::BackToEditing:
        case EditSession::Stale::Deleted: return Refusal::OtherCopy;
        }
    }
    // Number 0 makes `Groups::save` add a new group.
    Groups::save(m_ctx, adding() ? 0 : m_number, g, &members);
    const bool close = m_closeAfterSave || m_session.requestedNumber() != 0;
    goIdle();
    if (closeWindow) *closeWindow = close;
    return Refusal::None;
}

// Unlike `goIdle`, this also drops the pending request and the close-after-save flag.
void GroupEditor::abandon() {
    goIdle();
    m_session.clearRequest();
    m_closeAfterSave = false;
}

void GroupEditor::closing() {
    abandon();
}
