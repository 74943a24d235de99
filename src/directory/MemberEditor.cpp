/*
 * Drives the member form: it loads one person into `form`, `groupRows` and `eventRows`, lets the
 * user change the household head, pastoral manager, groups, events and photo, and on validation
 * writes the record, the household lists, the memberships, the photo and the events. `m_session`
 * gates every change: `add`, `modify` or `activated` call `load` (modification only) and then
 * `startEditing`, while `validate` or `abandon` end in `goIdle`, which resets all state. Snapshots
 * taken at load (`m_loaded`, `m_loadedGroups`, `m_loadedEvents`) are compared with the form and
 * with a fresh read of the files. This way only what this user changed is written over what
 * another copy wrote meanwhile. Deleting goes through `showForDeletion` then `confirmDeletion`,
 * without an edit session.
 */
#include "directory/MemberEditor.h"

#include "common/Cp1252.h"
#include "common/FileOps.h"
#include "directory/MemberDeletion.h"
#include "directory/MemberFiles.h"
#include "directory/MemberMask.h"
#include "directory/MemberOps.h"
#include "directory/Notes.h"
#include "directory/Photos.h"
#include "events/Events.h"
#include "frame/AccessMarkers.h"
#include "groups/Groups.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/CoreRecords.h"
#include "store/Dates.h"
#include "store/MemberCategoryRecord.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace {

// Items are the catalogue's fields 1 to `max`, read in order; the first empty field ends the list,
// so any field after a blank one is dropped.
QStringList catalogueList(AppContext& ctx, int text, int max) {
    const QString all = ctx.TexteCatalogue(text);
    QStringList out;
    for (int i = 1; i <= max; ++i) {
        const QString field = ChampTexte(all, i);
        if (field.isEmpty()) break;
        out << field;
    }
    return out;
}

// The two-digit code at the front of a list item ("02 - Marié(e)").
int itemCode(const QStringList& items, int index) {
    // An index outside the list gives code 0; otherwise the first two characters are read as a
    // number, so "02 - Marié(e)" gives 2.
    if (index < 0 || index >= items.size()) return 0;
    return static_cast<int>(Basic::val(items[index].left(2)));
}

// The item of a stored code: 99 and codes beyond the list the last item (`outside`), others by
// their code.
int itemOf(const QStringList& items, int code, int outside) {
    // An empty list gives item 0. The first non-empty item whose code matches wins. With no match,
    // a negative `outside` picks the last item: with items coded 00, 01, 02, a stored 7 gives item
    // 2.
    if (items.isEmpty()) return 0;
    for (int i = 0; i < items.size(); ++i) {
        if (!items[i].isEmpty() && itemCode(items, i) == code) return i;
    }
    return outside < 0 ? static_cast<int>(items.size()) - 1 : outside;
}

QString upper(const QString& s) {
    return Cp1252::upper(s);
}

// `n` counts from 1. A flags text too short to hold position `n` reads as not set, as does any
// character other than "O".
bool flag(const QString& flags, int n) {
    return flags.mid(n - 1, 1) == QLatin1String("O");
}

// The flags go through `Basic::fitted` with width 15 and filler 'N' before position `n` is
// written, so `n` must stay within 1 to 15.
void setFlag(QString& flags, int n, bool on) {
    flags = Basic::fitted(flags, 15, QLatin1Char('N'));
    flags[n - 1] = on ? QLatin1Char('O') : QLatin1Char('N');
}

// What a household shares: the address, the home telephone and fax, and their flags.
void copyShared(const MemberFields& from, MemberFields& to) {
    // The four confidentiality flags copied here (2, 3, 4 and 14) travel with the shared data, so
    // every member of a household hides or shows it alike.
    to.Adresse1 = from.Adresse1;
    to.Adresse2 = from.Adresse2;
    to.CodePostal = from.CodePostal;
    to.Adresse3 = from.Adresse3;
    to.TelephoneDomicile = from.TelephoneDomicile;
    to.Fax = from.Fax;
    for (int n : {2, 3, 4, 14})
        setFlag(to.Confidentialite, n, flag(from.Confidentialite, n));
}

// True when `member` appears among the head's ten household slots.
bool listed(const MemberFields& head, int member) {
    return std::find(head.MembresDuFoyer.begin(), head.MembresDuFoyer.end(), member) !=
           head.MembresDuFoyer.end();
}

} // namespace

// `raisons` gets an empty item in front. Form index 0 then means "no reason", and form index i is
// catalogue item i-1. The catalogue texts of the leader types and reasons depend on the structure
// kind.
MemberEditor::MemberEditor(AppContext& ctx) : m_ctx(ctx), m_session(ctx, EditorFlag, Right::ManageMembers) {
    const int kind = ctx.structureKind();
    civilites = catalogueList(ctx, 96, 10);
    situations = catalogueList(ctx, 53, 100);
    positions = catalogueList(ctx, 70, 20);
    typesDirigeant = catalogueList(ctx, 189 + kind, 20);
    raisons = QStringList{QString()} + catalogueList(ctx, 147 + kind, 20);
    // `usersAtWork` is only called at the end of `validate`, to tell event compaction how many
    // users are at work.
    usersAtWork = [&ctx] { return AccessMarkers::usersAtWork(ctx.dataFolder()); };

    FileTable& files = ctx.files;
    OpenedSlot opened(files, Slot::MemberCategories);
    // At most `MemberCategoryRecord::Count` categories are kept. A blank code is stored as a
    // space, and the category at index 0 is the one `category` reports as the first.
    const qint64 cats = std::min<qint64>(files.count(Slot::MemberCategories), MemberCategoryRecord::Count);
    for (qint64 i = 1; i <= cats; ++i) {
        const auto c = files.read<MemberCategoryRecord>(Slot::MemberCategories, i);
        m_categories << qMakePair(c.CodeCategorie.isEmpty() ? QChar(' ') : c.CodeCategorie.at(0),
                                  c.LibelleCategorie.trimmed());
    }
    // The constructor ends with the editor idle, with a blank record and empty rows.
    goIdle();
}

MemberEditor::~MemberEditor() = default;

MemberRecord MemberEditor::readMember(int member) const {
    return MemberFiles(m_ctx).read(member);
}

int MemberEditor::memberCount() const {
    return MemberFiles(m_ctx).count();
}

QString MemberEditor::headName() const {
    // Surname first, or empty when the form has no head.
    return m_head > 0 ? NomAffiche(readMember(m_head), NameOrder::SurnameFirst) : QString();
}

QString MemberEditor::pastorName() const {
    // Surname first, or empty when the form names no pastoral manager.
    return m_pastor > 0 ? NomAffiche(readMember(m_pastor), NameOrder::SurnameFirst) : QString();
}

bool MemberEditor::hasHousehold() const {
    // True only for a saved person whose record, as loaded, lists at least one household member,
    // i.e. the head of a household. `chooseHead` refuses such a person, since a head cannot join
    // another household.
    if (m_creating || m_number == 0) return false;
    return std::any_of(m_loaded.MembresDuFoyer.begin(), m_loaded.MembresDuFoyer.end(),
                       [](qint16 m) { return m != 0; });
}

void MemberEditor::TrierIndexSiModifie() {
    // Runs before the duplicate search and on closing, with the editor's dirty-index flag.
    MemberFiles(m_ctx).TrierIndexMembres(m_indexModifie, MemberFiles::SortPresent);
}

void MemberEditor::goIdle() {
    // The session is ended before the fields are cleared.
    if (m_session.editing()) m_session.end();
    m_creating = false;
    m_number = 0;
    m_head = m_loadedHead = m_pastor = 0;
    m_loaded = MemberRecord::blank();
    m_chosenPhoto.clear();
    m_photoRemoved = false;
    m_eventsChanged = false;
    form = Form{};
    groupRows.clear();
    eventRows.clear();
    m_loadedGroups.clear();
    m_loadedEvents.clear();
    // Releasing the hold taken in `loadEvents` lets event compaction renumber events again;
    // `validate` relies on this happening before it compacts.
    m_hold.reset();
}

void MemberEditor::startEditing() {
    // A creation starts the session on number 0, since it has no record yet; `m_eventsChanged`
    // restarts so only this session's removals trigger compaction.
    m_session.begin(m_creating ? 0 : m_number);
    m_eventsChanged = false;
}

void MemberEditor::refuseTo(const QString& text, bool warning) {
    m_ctx.dialogs.message(warning ? Dialogs::Icon::Warning : Dialogs::Icon::Information, m_ctx.programTitle,
                          text);
}

bool MemberEditor::mayAct(bool adding) {
    // The session's own check comes first. The group restriction is only tested when adding, and
    // it refuses with catalogue text 344.
    if (!m_session.mayAct()) return false;
    // A restricted user sees only his group: he does not add persons outside it.
    if (adding && m_ctx.user.restrictedGroup > 0) {
        refuseTo(m_ctx.TexteCatalogue(344, m_ctx.settings.NomDuMaitre.trimmed()), false);
        return false;
    }
    return true;
}

bool MemberEditor::visible(int member) {
    // The filter works on a copy of the fields, not on the record the editor keeps. False means
    // the logged-in user may not see this person.
    MemberFields copy = readMember(member);
    return FiltrerGroupeRestreint(m_ctx, copy, member);
}

bool MemberEditor::add() {
    // No new creation while a form is being edited. `goIdle` drops anything shown before, such as
    // a person loaded for deletion.
    if (m_session.editing()) return false;
    goIdle();
    if (!mayAct(true)) return false;
    m_creating = true;
    // Marks the blank record as in use, as `recordFromForm` does for every record it builds.
    m_loaded.Actif = -1;
    // A note left by an abandoned creation does not follow the new person.
    FileOps::SupprimerFichier(Notes::noteFilePath(m_ctx, m_ctx.user.number, 0));
    startEditing();
    return true;
}

bool MemberEditor::loadVisible(int member) {
    // Refused while editing or for a number outside 1 to the member count. A freed record is
    // refused silently, while a person hidden by the group restriction gets warning text 342.
    if (m_session.editing() || member <= 0 || member > memberCount()) return false;
    goIdle();
    if (!readMember(member).inUse()) return false;
    if (!visible(member)) {
        refuseTo(m_ctx.TexteCatalogue(342, m_ctx.settings.NomDuMaitre.trimmed()), true);
        return false;
    }
    load(member);
    return true;
}

bool MemberEditor::modify(int member) {
    // Loading and starting the session are separate so that `showForDeletion` can load without
    // editing.
    if (!loadVisible(member)) return false;
    startEditing();
    return true;
}

bool MemberEditor::activated() {
    // The request comes from elsewhere in the program and is taken once. Every refusal below
    // clears it so it is not replayed.
    const EditSession::Request r = m_session.takeRequest();
    if (r.kind == EditSession::Request::Modify) {
        const int member = r.number;
        if (member <= 0) return false;
        // Another edit in progress elsewhere refuses with message 6.
        if (m_ctx.editInProgress()) {
            m_ctx.AfficherMessage(6);
            m_session.clearRequest();
            return false;
        }
        // Missing right, a number past the member file or a hidden person all refuse with
        // catalogue text 344.
        if (!m_ctx.user.has(Right::ManageMembers) || member > memberCount() || !visible(member)) {
            refuseTo(m_ctx.TexteCatalogue(344, m_ctx.settings.NomDuMaitre.trimmed()), false);
            m_session.clearRequest();
            return false;
        }
        goIdle();
        if (!readMember(member).inUse()) {
            m_session.clearRequest();
            return false;
        }
        load(member);
        startEditing();
        // A form opened on request closes once it is saved.
        m_closeAfterSave = true;
        return true;
    }
    if (r.kind == EditSession::Request::Add) return add();
    return false;
}

void MemberEditor::load(int member) {
    // Fills the form from the record as stored, trimming text fields on the right, and remembers
    // the raw bytes. `checkOtherCopies` later compares them with the disk to find what another
    // copy changed.
    const MemberRecord r = readMember(member);
    m_loaded = r;
    m_session.remember(r.raw);
    m_number = member;
    m_head = m_loadedHead = r.ChefDuFoyer;
    m_pastor = r.ResponsablePastoral;
    Form f;
    // Any value other than "M" loads as a woman (1).
    f.sexe = r.Sexe == QLatin1String("M") ? 0 : 1;
    f.Civilite = r.Civilite.trimmed();
    f.Nom = Basic::rightTrimmed(r.Nom);
    f.Nom_de_naissance = Basic::rightTrimmed(r.Nom_de_naissance);
    f.Prenom = Basic::rightTrimmed(r.Prenom);
    f.Date_de_naissance = Basic::rightTrimmed(r.Date_de_naissance);
    f.Lieu_de_naissance = Basic::rightTrimmed(r.Lieu_de_naissance);
    f.Etranger = r.Etranger;
    f.Nationalite = Basic::rightTrimmed(r.Nationalite);
    f.Profession = Basic::rightTrimmed(r.Profession);
    // Family situation: 99 the last item, codes within the list their item, others the first.
    const int lastSituation = static_cast<int>(situations.size()) - 1;
    const int sit = r.situationCode();
    // Unlike other lists, the situation code is used directly as an item index. With five items
    // (last index 4): code 99 gives 4, code 2 gives 2, and code 4 or -1 gives 0.
    f.situation = sit == 99 ? std::max(0, lastSituation) : (sit >= 0 && sit <= lastSituation - 1 ? sit : 0);
    // A household position is shown only when the person has a head; `itemOf` falls back to the
    // last item for an unknown code.
    f.position = r.ChefDuFoyer > 0 ? itemOf(positions, r.PositionFoyer, -1) : 0;
    f.Adresse1 = Basic::rightTrimmed(r.Adresse1);
    f.Adresse2 = Basic::rightTrimmed(r.Adresse2);
    f.CodePostal = Basic::rightTrimmed(r.CodePostal);
    f.Adresse3 = Basic::rightTrimmed(r.Adresse3);
    f.TelephoneDomicile = Basic::rightTrimmed(r.TelephoneDomicile);
    f.Fax = Basic::rightTrimmed(r.Fax);
    f.Portable = Basic::rightTrimmed(r.Portable);
    f.TelephoneTravail = Basic::rightTrimmed(r.TelephoneTravail);
    f.EMail = Basic::rightTrimmed(r.EMail);
    f.positionConfidentielle = r.confidential(10);
    f.Text_date_contact = Basic::rightTrimmed(r.Text_date_contact);
    f.Date_de_bapteme = Basic::rightTrimmed(r.Date_de_bapteme);
    f.Baptiseur = Basic::rightTrimmed(r.Baptiseur);
    f.Lieu_de_bapteme = Basic::rightTrimmed(r.Lieu_de_bapteme);
    f.Bapteme_dans_eglise = r.Bapteme_dans_eglise;
    f.Particip_Entree = Basic::rightTrimmed(r.Particip_Entree);
    f.Particip_Sortie = Basic::rightTrimmed(r.Particip_Sortie);
    for (int i = 0; i < 2; ++i) {
        f.Est_Membre[i] = r.Est_Membre[i];
        f.Est_dirigeant[i] = r.Est_dirigeant[i];
        f.Date_Entree[i] = r.dateEntree(i);
        f.Date_Sortie[i] = r.dateSortie(i);
        f.Type_dirigeant[i] = r.typeDirigeant(i);
        // Reasons are stored by the code of their item, as their labels are read back; a
        // leaving date with no reason shows the item of code 0.
        const int reason = r.Raison_Sortie[i];
        if (f.Date_Sortie[i].isEmpty())
            f.raison[i] = 0;
        else
            f.raison[i] = itemOf(raisons, reason, -1);
    }
    // Red marks 0 to 8 of the form are confidentiality flags 1 to 9.
    for (int i = 0; i < 9; ++i)
        f.rouge[i] = r.confidential(i + 1);
    form = f;
    // Groups and events are read before the snapshots are taken, so `m_loadedGroups` and
    // `m_loadedEvents` equal the rows as first shown.
    loadGroups(member);
    loadEvents(member);
    m_loadedGroups = groupRows;
    m_loadedEvents = eventRows;
}

void MemberEditor::loadGroups(int member) {
    // Each membership file holds one byte per member, at offset member - 1. A space, a missing
    // file or a file too short to reach the person means no membership. The byte is the category
    // code, decoded from Windows-1252.
    groupRows.clear();
    const std::vector<GroupRecord> groups = Groups::readAll(m_ctx);
    for (size_t g = 0; g < groups.size(); ++g) {
        const int number = static_cast<int>(g) + 1;
        if (!Groups::hasMembershipFile(m_ctx, number)) continue;
        const QByteArray bytes = Groups::membership(m_ctx, number);
        if (member > bytes.size() || bytes.at(member - 1) == ' ') continue;
        const GroupRecord& rec = groups[g];
        groupRows.push_back({number, Cp1252::decodeChar(static_cast<unsigned char>(bytes.at(member - 1))),
                             rec.typeCode(), CoreRecords::NomTypeGroupe(m_ctx, rec.typeCode()),
                             rec.Libelle.trimmed()});
    }
    // A stable sort on type code, then label, keeps groups with equal keys in group-number order.
    std::stable_sort(groupRows.begin(), groupRows.end(),
                     [](const GroupRow& a, const GroupRow& b) { return a.sortKey() < b.sortKey(); });
}

void MemberEditor::loadEvents(int member) {
    // An event's number is its position in the event file plus one. Only events whose `Membre` is
    // this person are listed, sorted on the date key.
    eventRows.clear();
    const std::vector<EventRecord> events = Events::readAll(m_ctx);
    for (size_t i = 0; i < events.size(); ++i) {
        const EventRecord& e = events[i];
        if (e.Membre != member) continue;
        const QString date = e.DateEvenement.trimmed();
        eventRows.push_back({static_cast<int>(i) + 1, Dates::CleDate(date), date, e.TypeEvenement.trimmed(),
                             e.Lieu.trimmed(), e.Info.trimmed()});
    }
    sortEvents();
    // The list shows event numbers: no compaction may renumber them meanwhile.
    m_hold = std::make_unique<Events::NumberHold>(m_ctx);
}

bool MemberEditor::showForDeletion(int member) {
    // Loads the person without starting a session, which `confirmDeletion` requires.
    return loadVisible(member);
}

bool MemberEditor::confirmDeletion() {
    // Works only on a person shown for deletion and not being edited.
    const int member = m_number;
    if (m_session.editing() || member <= 0) return false;
    const QString name = NomAffiche(m_loaded, NameOrder::FirstNameFirst);
    const auto answer = m_ctx.dialogs.question(Dialogs::Icon::Question, m_ctx.programTitle,
                                               m_ctx.TexteCatalogue(78, name), true);
    // Whatever the answer, the editor goes idle, releasing its event-number hold, before any
    // deletion runs.
    goIdle();
    if (answer != Dialogs::Answer::Yes) return false;
    // The deletion sets `m_indexModifie`; the index is sorted later by `TrierIndexSiModifie`.
    MemberDeletion::SupprimerMembre(m_ctx, member, m_indexModifie);
    return true;
}

bool MemberEditor::householdHasRoom(int head) const {
    // A person already listed by the head keeps their slot. Otherwise the ten slots need a zero to
    // take one more.
    const MemberRecord h = readMember(head);
    if (m_number > 0 && listed(h, m_number)) return true;
    return std::find(h.MembresDuFoyer.begin(), h.MembresDuFoyer.end(), 0) != h.MembresDuFoyer.end();
}

void MemberEditor::refuseFullHousehold(const MemberRecord& head) {
    refuseTo(
        QStringLiteral("Le foyer de %1 compte déjà %2 personnes : on ne peut pas y en rattacher une de plus.")
            .arg(NomAffiche(head, NameOrder::FirstNameFirst).trimmed())
            .arg(HouseholdSlots),
        true);
}

bool MemberEditor::chooseHead(int picked) {
    // Only while editing, and never for the head of a household, who cannot join another.
    if (!m_session.editing() || hasHousehold()) return false;
    if (picked <= 0) {
        // A pick of nobody shows catalogue text 54 with the current head's name and changes
        // nothing.
        const QString current =
            m_head > 0 ? NomAffiche(readMember(m_head), NameOrder::FirstNameFirst) : QString();
        refuseTo(m_ctx.TexteCatalogue(54, current), false);
        return false;
    }
    // Households are one level deep: picking oneself means no head. Picking B whose head is A
    // makes A the head, and if A is this person, no head.
    int head = picked == m_number ? 0 : picked;
    if (head > 0) {
        const MemberRecord chosen = readMember(head);
        if (!chosen.inUse()) return false;
        if (chosen.ChefDuFoyer > 0) head = chosen.ChefDuFoyer == m_number ? 0 : chosen.ChefDuFoyer;
    }
    if (head == 0) {
        removeHead();
        return true;
    }
    const MemberRecord h = readMember(head);
    // A full household refuses before any form field changes.
    if (!householdHasRoom(head)) {
        refuseFullHousehold(h);
        return false;
    }
    m_head = head;
    // With more than two positions and none chosen yet, a head of the other sex suggests item 1,
    // of the same sex item 2.
    if (form.position == 0 && positions.size() > 2) {
        const int headSex = h.Sexe == QLatin1String("M") ? 0 : 1;
        form.position = headSex != form.sexe ? 1 : 2;
    }
    // The head's address, telephones and flags 2 to 4 (red marks 1 to 3) replace the form's;
    // `saveHousehold` spreads them to the household on saving.
    form.Adresse1 = Basic::rightTrimmed(h.Adresse1);
    form.Adresse2 = Basic::rightTrimmed(h.Adresse2);
    form.CodePostal = Basic::rightTrimmed(h.CodePostal);
    form.Adresse3 = Basic::rightTrimmed(h.Adresse3);
    form.TelephoneDomicile = Basic::rightTrimmed(h.TelephoneDomicile);
    form.Fax = Basic::rightTrimmed(h.Fax);
    for (int i = 1; i <= 3; ++i)
        form.rouge[i] = h.confidential(i + 1);
    return true;
}

void MemberEditor::removeHead() {
    // Clearing the head also clears the position, which has no meaning without one.
    m_head = 0;
    form.position = 0;
}

void MemberEditor::choosePastor(int picked) {
    // A pick of 0 or less keeps the current pastoral manager.
    if (picked > 0) m_pastor = picked;
}

void MemberEditor::removePastor() {
    m_pastor = 0;
}

QString MemberEditor::civiliteTapee(const QString& text) {
    // A civility typed freely keeps only its first four characters, uppercased.
    return Cp1252::upper(text.left(4));
}

QString MemberEditor::defaultCivility() const {
    // Item 0 for a man, item 1 for a woman; empty when the catalogue has fewer than two
    // civilities.
    if (civilites.size() <= 1) return QString();
    return civilites.at(form.sexe == 0 ? 0 : 1);
}

bool MemberEditor::setAssociation(int i) {
    // True when a leaving date is filled, so the caller can offer the reason. Leaving clears the
    // membership and, with no reason chosen, picks the last item, which is saved as 99. An entry
    // date alone sets the membership. With neither date, the membership stays as it is and the
    // reason is cleared.
    const bool entree = !form.Date_Entree[i].trimmed().isEmpty();
    const bool sortie = !form.Date_Sortie[i].trimmed().isEmpty();
    if (entree && !sortie) form.Est_Membre[i] = true;
    if (sortie) {
        form.Est_Membre[i] = false;
        if (form.raison[i] == 0) form.raison[i] = static_cast<int>(raisons.size()) - 1;
        return true;
    }
    form.raison[i] = 0;
    return false;
}

void MemberEditor::positionChosen(int index) {
    // Position 0 means no household, so the head goes with it.
    form.position = index;
    if (index == 0) m_head = 0;
}

QString MemberEditor::GroupRow::sortKey() const {
    return QString(typeCode) + label;
}

int MemberEditor::addGroup(int group) {
    // Returns the group's row, or -1 when not editing, the number is outside the group file, or
    // the group is deleted.
    if (!m_session.editing() || group <= 0 || group > Groups::count(m_ctx)) return -1;
    for (size_t i = 0; i < groupRows.size(); ++i) {
        if (groupRows[i].group != group) continue;
        // A group already present is not added twice: the user is told its label and category
        // (text 339), and its row is returned.
        const Category c = category(groupRows[i].code);
        m_ctx.dialogs.message(Dialogs::Icon::Information, m_ctx.programTitle,
                              m_ctx.TexteCatalogue(339, groupRows[i].label, c.known ? c.label : QString()));
        return static_cast<int>(i);
    }
    const GroupRecord g = Groups::read(m_ctx, group);
    if (g.isDeleted()) return -1;
    // A new row starts with the plain member mark "O".
    GroupRow row{group, QLatin1Char('O'), g.typeCode(), CoreRecords::NomTypeGroupe(m_ctx, g.typeCode()),
                 g.Libelle.trimmed()};
    groupRows.push_back(row);
    std::stable_sort(groupRows.begin(), groupRows.end(),
                     [](const GroupRow& a, const GroupRow& b) { return a.sortKey() < b.sortKey(); });
    // The row is looked up again after sorting because its place depends on its type and label.
    for (size_t i = 0; i < groupRows.size(); ++i) {
        if (groupRows[i].group == group) return static_cast<int>(i);
    }
    return -1;
}

void MemberEditor::removeGroupRow(int row) {
    if (row >= 0 && row < static_cast<int>(groupRows.size())) groupRows.erase(groupRows.begin() + row);
}

void MemberEditor::setGroupCode(int row, QChar code) {
    // A null or space code is ignored; leaving a group goes through `removeGroupRow`.
    if (row >= 0 && row < static_cast<int>(groupRows.size()) && !code.isNull() && code != QLatin1Char(' '))
        groupRows[row].code = code;
}

MemberEditor::Category MemberEditor::category(QChar code) const {
    // Unknown codes give a default `Category`, which has `known` false. The second field is true
    // only for the category at index 0.
    for (int i = 0; i < m_categories.size(); ++i) {
        if (m_categories[i].first != code) continue;
        return {true, i == 0, m_categories[i].second};
    }
    return {};
}

void MemberEditor::sortEvents() {
    // Stable on the date key, so events of one day keep their order.
    std::stable_sort(eventRows.begin(), eventRows.end(),
                     [](const EventRow& a, const EventRow& b) { return a.cleDate < b.cleDate; });
}

void MemberEditor::removeEvent(int row) {
    if (row < 0 || row >= static_cast<int>(eventRows.size())) return;
    eventRows.erase(eventRows.begin() + row);
    // A removal triggers event compaction after a successful save of an existing person.
    m_eventsChanged = true;
}

QString MemberEditor::eventPersonName() const {
    return form.Prenom.trimmed() + QLatin1Char(' ') + form.Nom.trimmed();
}

QString MemberEditor::storedPhoto() const {
    // A creation has no stored photo, nor has a person whose photo file is absent.
    if (m_number <= 0) return QString();
    const QString path = Photos::photoPath(m_ctx, m_number);
    return QFileInfo(path).isFile() ? path : QString();
}

void MemberEditor::choosePhoto(const QString& path) {
    m_chosenPhoto = path;
    m_photoRemoved = false;
}

void MemberEditor::removePhoto() {
    m_chosenPhoto.clear();
    m_photoRemoved = true;
}

QString MemberEditor::photoToShow() const {
    // A photo chosen in this session shows first; a removed one shows nothing; otherwise the
    // stored file, if any.
    if (!m_chosenPhoto.isEmpty()) return m_chosenPhoto;
    return m_photoRemoved ? QString() : storedPhoto();
}

bool MemberEditor::duplicate() {
    // The walk relies on the index order: a dirty index is sorted first.
    TrierIndexSiModifie();
    // Builds the 10-byte member code from the uppercased surname and the first name, then walks
    // the index. The walk stops at the first code greater than this one, so only equal codes are
    // compared on full name. The person itself is skipped when modifying.
    MemberFields values;
    values.Actif = -1;
    values.Nom = upper(form.Nom.trimmed());
    values.Prenom = form.Prenom;
    const QByteArray code = Cp1252::encode(CodeMembre(values));
    const QString key = upper(Basic::rightTrimmed(values.Nom) + Basic::rightTrimmed(values.Prenom));
    MemberFiles files(m_ctx);
    const QByteArray codes = files.readCodes();
    const int count = static_cast<int>(codes.size() / 10);
    // Index entries outside 1 to the number of codes are ignored.
    for (const qint16 n : files.readIndex()) {
        if (n < 1 || n > count) continue;
        const QByteArray other = codes.mid((n - 1) * 10, 10);
        const int cmp = std::memcmp(other.constData(), code.constData(), 10);
        if (cmp > 0) break;
        if (cmp != 0 || n == m_number) continue;
        const MemberRecord r = files.read(n);
        if (upper(Basic::rightTrimmed(r.Nom) + Basic::rightTrimmed(r.Prenom)) == key) {
            refuseTo(m_ctx.TexteCatalogue(79, NomAffiche(values, NameOrder::SurnameFirst)), true);
            // True, after warning with text 79, when another person has the same uppercased
            // surname and first name.
            return true;
        }
    }
    return false;
}

MemberEditor::Refusal MemberEditor::checkDates() {
    // Each refusal names the tab and the field so the window can focus it.
    struct DateField {
        QString* value;
        int tab;
        QString name;
    };
    std::vector<DateField> fields{{&form.Date_de_naissance, 0, QStringLiteral("Date_de_naissance")},
                                  {&form.Date_de_bapteme, 1, QStringLiteral("Date_de_bapteme")},
                                  {&form.Text_date_contact, 1, QStringLiteral("Text_date_contact")},
                                  {&form.Particip_Entree, 1, QStringLiteral("Particip_Entree")},
                                  {&form.Particip_Sortie, 1, QStringLiteral("Particip_Sortie")}};
    for (int i = 0; i < 2; ++i) {
        fields.push_back({&form.Date_Entree[i], 1, QStringLiteral("Date_Entree(%1)").arg(i)});
        fields.push_back({&form.Date_Sortie[i], 1, QStringLiteral("Date_Sortie(%1)").arg(i)});
    }
    for (const DateField& f : fields) {
        if (f.value->trimmed().isEmpty()) continue;
        // A non-empty date that `Dates::stored` cannot read refuses with message 200. A readable
        // one is rewritten in its stored form, so later checks and the record use that form.
        const QString stored = Dates::stored(*f.value);
        if (stored.isEmpty()) {
            m_ctx.AfficherMessage(200);
            return {true, f.tab, f.name};
        }
        *f.value = stored;
    }
    // Nobody is born after today: such a date is a typing error that would show a negative age.
    if (!form.Date_de_naissance.isEmpty() &&
        Dates::CleDate(form.Date_de_naissance) > Dates::CleDate(m_ctx.todayText)) {
        refuseTo(QStringLiteral("La date de naissance %1 est postérieure à la date du jour (%2).\n"
                                "Corrigez la date de naissance avant de valider.")
                     .arg(form.Date_de_naissance, m_ctx.todayText),
                 true);
        return {true, 0, QStringLiteral("Date_de_naissance")};
    }
    return {};
}

MemberRecord MemberEditor::recordFromForm() const {
    // Field by field from the form. Surnames, places, postcode and town are uppercased; a man's
    // birth name is his surname; nationality is kept only for a person marked foreign.
    MemberRecord r; // made from scratch: the reserved bytes are spaces
    const Form& f = form;
    r.Actif = -1;
    r.Sexe = f.sexe == 1 ? QStringLiteral("F") : QStringLiteral("M");
    r.Civilite = civiliteTapee(f.Civilite.trimmed());
    r.Nom = upper(f.Nom.trimmed());
    r.Nom_de_naissance = f.sexe == 1 ? upper(f.Nom_de_naissance.trimmed()) : r.Nom;
    r.Prenom = f.Prenom.trimmed();
    // A household position code is stored only when the person has a head.
    r.PositionFoyer = static_cast<qint16>(m_head > 0 ? itemCode(positions, f.position) : 0);
    r.ChefDuFoyer = static_cast<qint16>(m_head);
    r.Adresse1 = f.Adresse1;
    r.Adresse2 = f.Adresse2;
    r.CodePostal = upper(f.CodePostal);
    r.Adresse3 = upper(f.Adresse3);
    r.TelephoneDomicile = f.TelephoneDomicile;
    r.Fax = f.Fax;
    r.Etranger = f.Etranger;
    r.Nationalite = f.Etranger ? upper(f.Nationalite) : QString();
    r.Date_de_naissance = f.Date_de_naissance;
    r.Lieu_de_naissance = upper(f.Lieu_de_naissance);
    r.Profession = f.Profession;
    r.Date_de_bapteme = f.Date_de_bapteme;
    r.Bapteme_dans_eglise = f.Bapteme_dans_eglise;
    r.Lieu_de_bapteme = upper(f.Lieu_de_bapteme);
    r.TelephoneTravail = f.TelephoneTravail;
    r.Portable = f.Portable;
    r.EMail = f.EMail;
    for (int i = 0; i < 2; ++i) {
        r.Est_Membre[i] = f.Est_Membre[i];
        r.Est_dirigeant[i] = f.Est_dirigeant[i];
        r.setTypeDirigeant(i, f.Est_dirigeant[i] ? f.Type_dirigeant[i] : QString());
        r.setDateEntree(i, f.Date_Entree[i]);
        r.setDateSortie(i, f.Date_Sortie[i]);
        const int last = static_cast<int>(raisons.size()) - 1;
        // No leaving date, no reason.
        const int reason = f.Date_Sortie[i].trimmed().isEmpty() ? 0 : f.raison[i];
        // Form index 0 stores 0, the last item stores 99, any other its catalogue code. With items
        // ["", "01 - Décès", "02 - Départ", "99 - Autre"], index 3 stores 99 and index 1 stores 1.
        r.Raison_Sortie[i] = static_cast<qint16>(reason <= 0      ? 0
                                                 : reason == last ? 99
                                                                  : itemCode(raisons, reason));
    }
    // A creation lists nobody. For a modification this is replaced in `validate` by the list on
    // disk.
    r.MembresDuFoyer = m_creating ? std::array<qint16, 10>{} : m_loaded.MembresDuFoyer;
    r.ResponsablePastoral = static_cast<qint16>(m_pastor);
    r.Particip_Entree = f.Particip_Entree;
    r.Particip_Sortie = f.Particip_Sortie;
    r.Baptiseur = upper(f.Baptiseur);
    r.Text_date_contact = f.Text_date_contact;
    const int situation = itemCode(situations, f.situation);
    r.SituationFamiliale = static_cast<qint8>(situation);
    AppliquerMarqueAncien(r);
    r.DateMaj = m_ctx.todayText;
    // Flags 1 to 9 come from the red marks and flag 10 from the confidential position; all others
    // are written "N".
    r.Confidentialite = QString(15, QLatin1Char('N'));
    for (int i = 0; i < 9; ++i)
        setFlag(r.Confidentialite, i + 1, f.rouge[i]);
    setFlag(r.Confidentialite, 10, f.positionConfidentielle);
    return r;
}

MemberEditor::Refusal MemberEditor::validate(bool* closeWindow) {
    // Order matters: the name, the duplicate check, the dates and household room are all checked
    // before anything is read back or written.
    if (closeWindow) *closeWindow = false;
    if (!m_session.editing()) return {};
    if (form.Nom.trimmed().isEmpty()) {
        m_ctx.AfficherMessage(7);
        return {true, 0, QStringLiteral("Nom")};
    }
    if (duplicate()) return {true, 0, QStringLiteral("Nom")};
    if (const Refusal r = checkDates(); r.refused) return r;
    // A household holds ten persons: no one is saved pointing to a head that cannot list him.
    if (m_head > 0 && !householdHasRoom(m_head)) {
        refuseFullHousehold(readMember(m_head));
        return {true, 0, QStringLiteral("InterroMembre")};
    }

    MemberRecord rec = recordFromForm();
    MemberFiles files(m_ctx);
    int headOnDisk = 0;
    if (m_creating) {
        // A creation has no record on disk, so its links are checked against a blank one.
        if (!linksStillHold(MemberRecord::blank())) return {true, 0, QStringLiteral("InterroMembre")};
    } else {
        const MemberRecord now = files.read(m_number);
        headOnDisk = now.ChefDuFoyer;
        // A record freed elsewhere is reported through the session and nothing is written.
        if (!now.inUse()) {
            m_session.beforeWriting(recordSentence(), true, {});
            return {true, 0, QStringLiteral("Nom")};
        }
        if (!linksStillHold(now)) return {true, 0, QStringLiteral("InterroMembre")};
        // The household list is written by whoever attaches or detaches a person: it is taken as
        // it is now, never as it was loaded.
        rec.MembresDuFoyer = now.MembresDuFoyer;
        switch (checkOtherCopies(now, rec)) {
        case EditSession::Stale::Write: break;
        case EditSession::Stale::TakeTheirs: {
            // The close decision is read before `abandon`, which clears both the request and
            // `m_closeAfterSave`.
            const bool close = m_closeAfterSave || m_session.requestedNumber() != 0;
            // Taking the other copy drops this user's changes, including a creation's note file.
            abandon();
            if (closeWindow) *closeWindow = close;
            return {};
        }
        case EditSession::Stale::BackToEditing:
        case EditSession::Stale::Deleted: return {true, 0, QStringLiteral("Nom")};
        }
    }
    int number = m_number;
    if (m_creating) {
        // The number comes from `AjouterMembre`. The note written during the creation (number 0)
        // then moves to that number, unless a note with that number already exists.
        number = files.AjouterMembre(rec, m_indexModifie);
        const QString provisional = Notes::noteFilePath(m_ctx, m_ctx.user.number, 0);
        const QString final = Notes::noteFilePath(m_ctx, m_ctx.user.number, number);
        if (QFileInfo(provisional).isFile() && !QFileInfo(final).exists())
            FileOps::RenommerFichier(provisional, final);
    } else {
        files.EnregistrerMembre(number, rec, m_indexModifie);
    }
    // Household, groups, photo and events need the final number, so they follow the record write.
    saveHousehold(number, rec, headOnDisk);
    saveGroups(number);
    savePhoto(number);
    saveEvents(number);

    const bool close = m_closeAfterSave || m_session.requestedNumber() != 0;
    const bool compact = !m_creating && m_eventsChanged;
    // Going idle releases the event-number hold; compaction could not renumber events while it was
    // held.
    goIdle(); // releases the event numbers before any compaction
    // Without a `usersAtWork` function, 100 is passed as the user count.
    if (compact) Events::compactWhenSafe(m_ctx, usersAtWork ? usersAtWork() : 100);
    if (closeWindow) *closeWindow = close;
    return {};
}

bool MemberEditor::linksStillHold(const MemberRecord& now) {
    // Each refusal keeps the session open, so the user can check the form and validate again.
    auto refuse = [&](const QString& text) {
        refuseTo(text + QStringLiteral("\nVérifiez la fiche, puis validez de nouveau."), true);
        return false;
    };
    // The chosen head may have been deleted or attached to another household on another
    // workstation. Either way the head is removed from the form.
    if (m_head > 0) {
        const MemberRecord h = readMember(m_head);
        const QString name = NomAffiche(h, NameOrder::FirstNameFirst).trimmed();
        if (!h.inUse()) {
            removeHead();
            return refuse(QStringLiteral("Le chef du foyer choisi a été supprimé sur un autre poste : la fiche "
                                         "n'a plus de chef du foyer."));
        }
        if (h.ChefDuFoyer > 0) {
            removeHead();
            return refuse(QStringLiteral("%1 a été rattaché(e) à un autre foyer sur un autre poste : choisissez "
                                         "de nouveau le chef du foyer.")
                              .arg(name));
        }
        // Persons attached to this one meanwhile make it a head, and a head cannot join another
        // household. For a creation `now` is blank, so this never refuses.
        if (std::any_of(now.MembresDuFoyer.begin(), now.MembresDuFoyer.end(), [](qint16 m) { return m != 0; }))
            return refuse(QStringLiteral("Des personnes ont été rattachées au foyer de %1 sur un autre poste : "
                                         "la fiche ne peut plus être rattachée au foyer de %2.")
                              .arg(NomAffiche(now, NameOrder::FirstNameFirst).trimmed(), name));
    }
    // A pastoral manager deleted elsewhere is dropped from the form.
    if (m_pastor > 0 && !readMember(m_pastor).inUse()) {
        removePastor();
        return refuse(QStringLiteral("Le responsable du suivi pastoral choisi a été supprimé sur un autre "
                                     "poste : la fiche n'a plus de responsable."));
    }
    return true;
}

EditSession::Stale MemberEditor::checkOtherCopies(const MemberRecord& now, const MemberRecord& rec) {
    // Persons by their names, lists by their items: what the user sees in the form.
    const EditSession::FieldView view = [this](const FieldDef& f, const QByteArray& bytes) -> QString {
        if (f.name == QLatin1String("ChefDuFoyer") || f.name == QLatin1String("ResponsablePastoral")) {
            const int n = RecordBytes::int16(bytes, f.offset);
            return n > 0 ? NomAffiche(readMember(n), NameOrder::SurnameFirst).trimmed() : QString();
        }
        if (f.type == FieldType::Bool)
            return RecordBytes::int16(bytes, f.offset) != 0 ? QStringLiteral("oui") : QStringLiteral("non");
        return RecordLayout::fieldText(bytes, f);
    };
    // `DateMaj` changes on every save, and `MembresDuFoyer` is always taken from disk, so neither
    // counts as a conflict.
    std::vector<EditSession::Overwrite> changes =
        m_session.overwrites(layoutOf<MemberRecord>(), now.raw, encodeRecord(rec),
                             {QStringLiteral("DateMaj"), QStringLiteral("MembresDuFoyer")}, view);
    // Memberships the user changed which the other copy changed otherwise.
    for (const Membership& m : memberships(m_number)) {
        // A group conflicts only when this user changed it, the other copy changed it, and the two
        // results differ. For example, loaded "O", this user a space, the disk a category code.
        if (m.mine == m.before || m.now == m.before || m.now == m.mine) continue;
        const QString label = Groups::read(m_ctx, m.group).Libelle.trimmed();
        auto shown = [&](QChar code) {
            // A space shows as "absent", a known code by its category label, an unknown code as
            // the character itself.
            if (code == QLatin1Char(' ')) return QStringLiteral("absent");
            const Category c = category(code);
            return c.known ? c.label : QString(code);
        };
        changes.push_back({QStringLiteral("Groupe %1").arg(label), shown(m.now), shown(m.mine)});
    }
    // The session decides whether to write, take the other copy, go back to editing, or treat the
    // record as deleted.
    return m_session.beforeWriting(recordSentence(), false, changes);
}

QString MemberEditor::recordSentence() const {
    return QStringLiteral("La fiche de %1").arg(NomAffiche(m_loaded, NameOrder::FirstNameFirst).trimmed());
}

std::vector<MemberEditor::Membership> MemberEditor::memberships(int number) const {
    // For each group in the file: the code as loaded, as now on disk, and as in the form, with a
    // space for absence. Number 0 reads nothing from disk, so every disk code is a space.
    auto codeIn = [](const std::vector<GroupRow>& rows, int group) {
        for (const GroupRow& r : rows) {
            if (r.group == group) return r.code;
        }
        return QChar(QLatin1Char(' '));
    };
    std::vector<Membership> out;
    const int groups = Groups::count(m_ctx);
    for (int g = 1; g <= groups; ++g) {
        QChar now = QLatin1Char(' ');
        if (number > 0 && Groups::hasMembershipFile(m_ctx, g)) {
            const QByteArray bytes = Groups::membership(m_ctx, g);
            if (number <= bytes.size())
                now = Cp1252::decodeChar(static_cast<unsigned char>(bytes.at(number - 1)));
        }
        out.push_back({g, codeIn(m_loadedGroups, g), now, codeIn(groupRows, g)});
    }
    return out;
}

void MemberEditor::saveHousehold(int number, const MemberRecord& rec, int headOnDisk) {
    MemberFiles files(m_ctx);
    const int count = files.count();
    auto write = [&](int n, const MemberRecord& r) { files.EnregistrerMembre(n, r, m_indexModifie); };
    // The persons of a household: those listed by the head who still name it as their head.
    auto shareWith = [&](int headNumber, MemberRecord& head, const MemberFields& shared) {
        bool headChanged = false;
        for (qint16& slot : head.MembresDuFoyer) {
            if (slot == 0 || slot == number) continue;
            if (slot < 0 || slot > count) {
                slot = 0;
                headChanged = true;
                continue;
            }
            MemberRecord m = files.read(slot);
            if (!m.inUse() || m.ChefDuFoyer != headNumber) {
                slot = 0; // a stale link: the person left or was deleted
                headChanged = true;
                continue;
            }
            copyShared(shared, m);
            write(slot, m);
        }
        return headChanged;
    };

    // With no head, the person may be a head: its members take its address, and its record is
    // written again only if stale slots were cleared.
    if (m_head == 0) {
        MemberRecord self = rec;
        if (shareWith(number, self, rec)) write(number, self);
    } else {
        // With a head, the person's shared data goes to the head and the rest of the household.
        // The person takes the first free slot if not listed; with no free slot it stays unlisted.
        MemberRecord head = files.read(m_head);
        copyShared(rec, head);
        if (!listed(head, number)) {
            auto free = std::find(head.MembresDuFoyer.begin(), head.MembresDuFoyer.end(), 0);
            if (free != head.MembresDuFoyer.end()) *free = static_cast<qint16>(number);
        }
        shareWith(m_head, head, rec);
        write(m_head, head);
    }
    // The person leaves the household he had when loaded, and the one another copy may have
    // attached him to meanwhile.
    for (const int old : {m_loadedHead, headOnDisk == m_loadedHead ? 0 : headOnDisk}) {
        if (old <= 0 || old == m_head || old > count) continue;
        MemberRecord former = files.read(old);
        if (!listed(former, number)) continue;
        for (qint16& slot : former.MembresDuFoyer) {
            if (slot == number) slot = 0;
        }
        write(old, former);
    }
}

void MemberEditor::saveGroups(int number) {
    // A creation reads no disk codes and compares nothing. Every group is written unless it is a
    // space with no membership file, which would create a file just to record absence.
    for (const Membership& m : memberships(m_creating ? 0 : number)) {
        // A group the user left as loaded keeps what another copy may have written there since.
        if (!m_creating && m.mine == m.before) continue;
        if (m.mine == QLatin1Char(' ') && !Groups::hasMembershipFile(m_ctx, m.group)) continue;
        int changed = 0;
        Groups::ModifierAppartenance(m_ctx, number, m.group, m.mine, changed);
    }
}

void MemberEditor::savePhoto(int number) {
    // A chosen photo is copied to the person's photo path, creating the folder if needed.
    if (!m_chosenPhoto.isEmpty()) {
        const QString target = Photos::photoPath(m_ctx, number);
        const QFileInfo chosen(m_chosenPhoto), stored(target);
        // The person's own photo chosen again: nothing to copy, and nothing may be deleted.
        if (stored.exists() && chosen.canonicalFilePath() == stored.canonicalFilePath()) return;
        QDir().mkpath(QFileInfo(target).absolutePath());
        FileOps::CopierFichier(m_chosenPhoto, target, m_ctx.progress, m_ctx.dialogs);
        m_ctx.progress.reset();
        return;
    }
    // Only a photo the user removed goes; one that merely failed to show stays.
    if (m_photoRemoved) Photos::deletePhoto(m_ctx, number);
}

void MemberEditor::saveEvents(int number) {
    // Two rows are the same when number, date, type, place and info all match.
    auto same = [](const EventRow& a, const EventRow& b) {
        return a.number == b.number && a.date == b.date && a.type == b.type && a.place == b.place &&
               a.info == b.info;
    };
    auto loadedRow = [&](int event) -> const EventRow* {
        for (const EventRow& r : m_loadedEvents) {
            if (r.number == event) return &r;
        }
        return nullptr;
    };
    FileTable& files = m_ctx.files;
    OpenedSlot opened(files, Slot::Events);
    // Only the events the user removed leave the person: one another copy gave him meanwhile stays.
    for (const EventRow& was : m_loadedEvents) {
        const bool kept = std::any_of(eventRows.begin(), eventRows.end(),
                                      [&](const EventRow& r) { return r.number == was.number; });
        if (kept || was.number > files.count(Slot::Events)) continue;
        EventRecord e = files.read<EventRecord>(Slot::Events, was.number);
        if (e.Membre != number) continue;
        e.Membre = 0;
        e.Info.clear();
        files.write(Slot::Events, was.number, e);
    }
    for (const EventRow& row : eventRows) {
        // An event as loaded is not written back over what another copy made of it.
        if (const EventRow* was = row.number > 0 ? loadedRow(row.number) : nullptr; was && same(*was, row))
            continue;
        EventRecord e;
        e.TypeEvenement = row.type;
        e.Membre = static_cast<qint16>(number);
        e.DateEvenement = row.date;
        e.Info = row.info;
        e.Lieu = row.place;
        const qint64 count = files.count(Slot::Events);
        // A row with a number inside the file is rewritten there. Others are appended at count +
        // 1, and count is reread each time, so appended rows get consecutive numbers.
        const qint64 at = row.number > 0 && row.number <= count ? row.number : count + 1;
        files.write(Slot::Events, at, e);
    }
}

void MemberEditor::abandon() {
    // A creation never saved loses its provisional note (number 0); a modification's note stays.
    if (m_creating) {
        // The note of a person never saved goes with the creation.
        FileOps::SupprimerFichier(Notes::noteFilePath(m_ctx, m_ctx.user.number, 0));
    }
    goIdle();
    // The pending request and the close flag are cleared so they do not apply to the next form.
    m_session.clearRequest();
    m_closeAfterSave = false;
}

void MemberEditor::closing() {
    abandon();
    // Sorting after `abandon` covers index changes left by earlier saves and deletions in this
    // window.
    TrierIndexSiModifie();
}
