/*
 * Holds the state behind the report window and turns it into stored group reports. The editor
 * stays idle until add, modify or a request read by activate begins an EditSession. While editing,
 * the window writes typed values into the public fields and calls chooseGroup, chooseLeader,
 * addPresent and removePresent. validate then checks everything, rebuilds a GroupReportRecord over
 * the stored copy, lets the session settle any change made meanwhile, saves, mails and goes idle.
 * Every person comes through the ReportPersonLookup, so names, ages and visibility follow the
 * logged-in user's masking. In a record, slot 0 of Presents holds the leader and slots 1 onward
 * hold the members present.
 */
#include "reports/editor/ReportEditor.h"

#include "directory/MemberOps.h"
#include "directory/PeopleScan.h"
#include "groups/GroupPlannings.h"
#include "groups/Groups.h"
#include "groups/overview/GroupOverview.h"
#include "mail/MailHandOff.h"
#include "reports/Reports.h"
#include "store/AppContext.h"
#include "store/RecordLayout.h"
#include "store/Dates.h"
#include "store/RecordNotes.h"

#include <algorithm>
#include <memory>

namespace {
// Separates the lines of the mailed report text; it also replaces each newline typed in the notes.
const QString CrLf = QStringLiteral("\r\n");
} // namespace

// Each call reads one person through the reader made once by onePerson. A number with no person
// gives a default ReportPerson whose exists is false and whose other fields stay empty. The lambda
// keeps a reference to ctx, so ctx must outlive the lookup. Ages are counted against
// ctx.todayText.
ReportPersonLookup reportPeople(AppContext& ctx) {
    return [&ctx, read = onePerson(ctx)](int member) {
        const OnePerson one = read(member);
        ReportPerson p;
        if (!one.exists) return p;
        const MaskedMember& m = *one.shown;
        p.exists = true;
        p.visible = one.visible;
        p.name = NomAffiche(m, NameOrder::SurnameFirst);
        p.mailName = NomAffiche(m, NameOrder::FirstNameFirst).trimmed();
        p.sex = m.Sexe;
        p.age = AgeEnAnnees(m.Date_de_naissance, ctx.todayText);
        p.email = m.EMail.trimmed();
        return p;
    };
}

ReportEditor::ReportEditor(AppContext& ctx, ReportPersonLookup person)
    : m_ctx(ctx), m_person(std::move(person)), m_session(ctx, EditorFlag) {
    activityNames = Groups::activityNames(ctx);
    goIdle();
}

// Returns to the idle state: it ends any edit, forgets the report number and clears every field,
// and the date restarts at today's text. It runs before each new edit and after each save,
// deletion or abandon, so nothing of one report leaks into the next.
void ReportEditor::goIdle() {
    if (m_session.editing()) m_session.end();
    m_number = 0;
    group = 0;
    groupLabel.clear();
    leader = 0;
    leaderName.clear();
    date = m_ctx.todayText;
    activities.fill(false);
    notes.clear();
    visitors.clear();
    m_presents.clear();
}

bool ReportEditor::mayAct() {
    return m_session.mayAct();
}

// Refused while an edit is open, and refused when mayAct says no; the fields are reset before that
// check. Beginning with number 0 marks the session as adding, which validate reads through
// adding().
bool ReportEditor::add() {
    if (m_session.editing()) return false;
    goIdle();
    if (!mayAct()) return false;
    m_session.begin(0);
    const int own = m_ctx.user.associatedMember;
    if (own > 0) {
        leader = own;
        leaderName = m_person(own).name;
    }
    return true;
}

// Unlike add, this neither resets the fields nor asks mayAct. It relies on the fields being idle
// already, since load appends to the present list without clearing it.
bool ReportEditor::modify(int number) {
    if (m_session.editing() || number <= 0) return false;
    m_session.begin(number);
    load(number);
    return true;
}

// Builds a list entry from the lookup. A number with no person gives an empty name and sex and an
// age of 0.
ReportEditor::Present ReportEditor::present(int member) const {
    const ReportPerson p = m_person(member);
    return {member, p.name, p.sex, p.age};
}

// Sorts by name, ignoring case. The sort is stable, so equal names keep their earlier order; for a
// group's members that is lowest number first.
void ReportEditor::sortPresents() {
    std::stable_sort(m_presents.begin(), m_presents.end(), [](const Present& a, const Present& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
}

// Takes the number-th of the user's own reports, counted from 1. Out of range gives false and
// changes nothing. A report that is not shown still sets the number and the session's copy, but
// leaves every field idle, so group stays 0; showForDeletion checks that.
bool ReportEditor::load(int number) {
    const std::vector<GroupReportRecord> reports = Reports::own(m_ctx);
    if (number < 1 || number > static_cast<int>(reports.size())) return false;
    const GroupReportRecord& r = reports[number - 1];
    // Hands the raw stored bytes to the session at load time. validate later passes the copy
    // stored at save time to beforeWriting.
    m_session.remember(r.raw);
    m_number = number;
    // A deleted report, or one of a group deleted since, shows nothing.
    if (!Reports::isShown(r, Groups::count(m_ctx))) return true;
    group = r.Groupe;
    groupLabel = Groups::read(m_ctx, group).Libelle.trimmed();
    date = r.DateRencontre.trimmed();
    leader = r.leader();
    leaderName = m_person(leader).name;
    // Activites holds one character per activity, and "O" checks it: "ONNONNNNNN" checks the first
    // and fourth boxes.
    for (int i = 0; i < 10; ++i)
        activities[i] = r.Activites.mid(i, 1) == QLatin1String("O");
    notes = RecordNotes::typed(r.Texte);
    // Starts at 1 because slot 0 is the leader, shown apart. Empty slots hold 0 and are skipped.
    for (int k = 1; k < GroupReportRecord::Slots; ++k) {
        if (r.Presents[k] > 0) m_presents.push_back(present(r.Presents[k]));
    }
    sortPresents();
    // No visitors shows as an empty field rather than "0".
    visitors = r.NombreVisiteurs == 0 ? QString() : QString::number(r.NombreVisiteurs);
    return true;
}

// First step of a deletion: loads the report into the idle fields. It succeeds only when the
// report has a group, that is when it is shown.
bool ReportEditor::showForDeletion(int number) {
    if (m_session.editing() || number <= 0) return false;
    goIdle();
    return load(number) && group > 0;
}

// Second step: asks catalogue question 57 with the group and date. On Yes, the stored record keeps
// its number but loses its group and its leader slot. Either answer ends in the idle state.
bool ReportEditor::confirmDeletion() {
    const int number = m_number;
    if (m_session.editing() || number <= 0 || group <= 0) return false;
    const auto answer = m_ctx.dialogs.question(Dialogs::Icon::Question, m_ctx.programTitle,
                                               m_ctx.TexteCatalogue(57, groupLabel, date), true);
    bool removed = false;
    if (answer == Dialogs::Answer::Yes) {
        GroupReportRecord r = Reports::own(m_ctx).at(number - 1);
        r.Groupe = 0;
        r.Presents[0] = 0;
        Reports::saveOwn(m_ctx, number, r);
        removed = true;
    }
    goIdle();
    return removed;
}

// Lets a visible person through. Otherwise it warns with text 342, naming the settings'
// NomDuMaitre, and returns true so the caller stops.
bool ReportEditor::refuseHidden(const ReportPerson& p) const {
    if (p.visible) return false;
    m_ctx.dialogs.message(Dialogs::Icon::Warning, m_ctx.programTitle,
                          m_ctx.TexteCatalogue(342, m_ctx.settings.NomDuMaitre.trimmed()));
    return true;
}

// A group out of range or deleted is refused and the fields stay unchanged. An empty present list
// is filled from the group's membership bytes, one per member number from 1, where a space means
// not a member. For example, marks "X X" with leader 3 take only member 1. Filling stops at
// MaxPresent persons.
bool ReportEditor::chooseGroup(int g) {
    if (!editing() || g <= 0 || g > Groups::count(m_ctx)) return false;
    const GroupRecord rec = Groups::read(m_ctx, g);
    if (rec.isDeleted()) return false;
    group = g;
    groupLabel = rec.Libelle.trimmed();
    if (!m_presents.empty()) return true;
    const QByteArray marks = Groups::readMembership(m_ctx, g);
    for (int n = 1; n <= marks.size() && static_cast<int>(m_presents.size()) < MaxPresent; ++n) {
        if (marks.at(n - 1) == ' ' || n == leader) continue;
        const ReportPerson p = m_person(n);
        // A user restricted to a group never gets persons he may not see.
        if (!p.exists || !p.visible) continue;
        m_presents.push_back({n, p.name, p.sex, p.age});
    }
    sortPresents();
    return true;
}

bool ReportEditor::chooseLeader(int member) {
    if (!editing() || member <= 0) return false;
    const ReportPerson p = m_person(member);
    if (!p.exists || refuseHidden(p)) return false;
    leader = member;
    leaderName = p.name;
    // The new leader leaves the members present, since slot 0 alone holds him in the record.
    std::erase_if(m_presents, [member](const Present& r) { return r.member == member; });
    return true;
}

// Returns which case happened. row receives the list index of the member found or appended, read
// after the sort, and is left alone otherwise. A member already listed is found before the leader
// and limit checks, so he is selected even when the list is full.
ReportEditor::Added ReportEditor::addPresent(int member, int* row) {
    if (!editing() || member <= 0) return Added::Nothing;
    for (size_t i = 0; i < m_presents.size(); ++i) {
        if (m_presents[i].member != member) continue;
        if (row) *row = static_cast<int>(i);
        return Added::AlreadyThere;
    }
    if (member == leader) {
        m_ctx.AfficherMessage(30);
        return Added::Leader;
    }
    if (!mayAddPresent()) return Added::Nothing;
    const ReportPerson p = m_person(member);
    if (!p.exists) return Added::Nothing;
    if (refuseHidden(p)) return Added::Refused;
    m_presents.push_back({member, p.name, p.sex, p.age});
    sortPresents();
    for (size_t i = 0; i < m_presents.size(); ++i) {
        if (m_presents[i].member == member && row) *row = static_cast<int>(i);
    }
    return Added::Appended;
}

// row is an index in presents(), the order the window lists them in. Bad indexes are ignored.
void ReportEditor::removePresent(int row) {
    if (!editing() || row < 0 || row >= static_cast<int>(m_presents.size())) return;
    m_presents.erase(m_presents.begin() + row);
}

// Checks run in this order: group, leader, date, notes, visitors. The first failure returns with
// its message shown and the edit still open. Before the date check, persons deleted since being
// chosen are dropped from the list. The date is replaced by its stored form, so a later refusal
// leaves it in that form.
ReportEditor::Refusal ReportEditor::validate(Send send, const std::function<int()>& pickRecipient,
                                             const MailOutlets& outlets, bool* closeAfter) {
    if (closeAfter) *closeAfter = false;
    if (!editing()) return Refusal::None;
    if (group <= 0) {
        m_ctx.AfficherMessage(27);
        return Refusal::NoGroup;
    }
    if (leader <= 0) {
        m_ctx.AfficherMessage(28);
        return Refusal::NoLeader;
    }
    // Persons deleted on another computer since they were chosen are not written back.
    if (!m_person(leader).exists) {
        tellPersonDeleted(m_ctx, QStringLiteral("La personne qui a dirigé la rencontre"));
        return Refusal::NoLeader;
    }
    std::erase_if(m_presents, [this](const Present& p) { return !m_person(p.member).exists; });
    if (!Dates::DateValide(date)) {
        m_ctx.AfficherMessage(200);
        return Refusal::BadDate;
    }
    date = Dates::stored(date);
    if (!RecordNotes::fits(notes, 2)) {
        m_ctx.AfficherMessage(24);
        return Refusal::TooManyLines;
    }
    // Empty means no visitors. Otherwise the trimmed text must be a whole number from 0 to 9999:
    // "12" passes, while "-1" and "abc" fail with message 200.
    const QString typedVisitors = visitors.trimmed().isEmpty() ? QStringLiteral("0") : visitors.trimmed();
    bool numeric = false;
    const int visitorCount = typedVisitors.toInt(&numeric);
    if (!numeric || visitorCount < 0 || visitorCount > 9999) {
        m_ctx.AfficherMessage(200);
        return Refusal::BadVisitors;
    }

    // When modifying, the new record starts from the stored one, so fields this editor does not
    // set keep their values. When adding, or when the number is out of range, it starts from a
    // default record.
    GroupReportRecord r;
    if (!adding()) {
        const std::vector<GroupReportRecord> reports = Reports::own(m_ctx);
        if (m_number >= 1 && m_number <= static_cast<int>(reports.size())) r = reports[m_number - 1];
    }
    r.Groupe = static_cast<qint16>(group);
    r.DateRencontre = date;
    // The slots are rebuilt from scratch: the leader goes in 0, then members present from slot 1
    // in list order, skipping the leader. With leader 12 and presents 5, 12 and 9, the slots read
    // 12, 5, 9 and NombrePresents is 3, counting the leader. A list longer than MaxPresent is cut
    // with message 29.
    r.Presents.fill(0);
    r.Presents[0] = static_cast<qint16>(leader);
    int written = 0;
    for (const Present& p : m_presents) {
        if (p.member == leader) continue;
        if (written == MaxPresent) {
            m_ctx.AfficherMessage(29);
            break;
        }
        r.Presents[++written] = static_cast<qint16>(p.member);
    }
    r.NombrePresents = static_cast<qint16>(written + 1);
    r.NombreVisiteurs = static_cast<qint16>(visitorCount);
    r.Texte = RecordNotes::stored(RecordNotes::fitting(notes));
    QString flags(10, QLatin1Char('N'));
    for (int i = 0; i < 10; ++i) {
        if (activities[i]) flags[i] = QLatin1Char('O');
    }
    r.Activites = flags;
    // The persons present were looked at above, person by person, rather than slot by slot.
    const GroupReportRecord now = adding() ? GroupReportRecord{} : Reports::own(m_ctx).at(m_number - 1);
    // The session gets a caption, the record layout, the copy now stored, whether that copy is no
    // longer shown, the new bytes and two field names. Write goes on to save. TakeTheirs drops
    // this edit and closes the window when a request from another window opened it. BackToEditing
    // and Deleted return OtherCopy with the edit still open.
    switch (m_session.beforeWriting(QStringLiteral("La fiche du rapport du %1").arg(date), layoutOf<GroupReportRecord>(),
                                    now.raw, !adding() && !Reports::isShown(now, Groups::count(m_ctx)),
                                    encodeRecord(r), {QStringLiteral("Presents"), QStringLiteral("NombrePresents")})) {
    case EditSession::Stale::Write: break;
    case EditSession::Stale::TakeTheirs: {
        // Read before abandon, because abandon clears the request.
        const bool fromElsewhere = m_session.requestedNumber() != 0;
        abandon();
        if (closeAfter) *closeAfter = fromElsewhere;
        return Refusal::None;
    }
    case EditSession::Stale::BackToEditing:
    case EditSession::Stale::Deleted: return Refusal::OtherCopy;
    }
    // Passing 0 when adding lets saveOwn choose the place of a new record.
    m_number = Reports::saveOwn(m_ctx, adding() ? 0 : m_number, r);
    visitors = visitorCount == 0 ? QString() : QString::number(visitorCount);

    // Mailing comes after the save, so the report is stored even when no mail goes out.
    mail(send, pickRecipient, outlets);
    // Taken before clearRequest, which forgets it.
    const bool fromElsewhere = m_session.requestedNumber() != 0;
    goIdle();
    m_session.clearRequest();
    if (closeAfter) *closeAfter = fromElsewhere;
    return Refusal::None;
}

// ToPerson asks pickRecipient for a member; a missing picker or an answer of 0 sends nothing, and
// a person without an address gets message 68. ToGroup sends to GroupOverview's recipients for the
// group. None sends nothing. The subject is "Rapport " followed by the group label.
void ReportEditor::mail(Send send, const std::function<int()>& pickRecipient, const MailOutlets& outlets) {
    const QString subject = QStringLiteral("Rapport ") + groupLabel;
    if (send == Send::ToPerson) {
        const int chosen = pickRecipient ? pickRecipient() : 0;
        if (chosen <= 0) return;
        const ReportPerson p = m_person(chosen);
        if (p.email.isEmpty()) {
            m_ctx.AfficherMessage(68);
            return;
        }
        MailHandOff::EnvoyerMessage(m_ctx, {{p.email, p.mailName}}, subject, TexteRapport(), {}, outlets,
                                    false);
    } else if (send == Send::ToGroup) {
        MailHandOff::EnvoyerMessage(m_ctx, GroupOverview::groupRecipients(m_ctx, group), subject,
                                    TexteRapport(), {}, outlets);
    }
}

// Built from the fields at call time, which is why validate mails before goIdle clears them. With
// two activities checked, two persons present and 0 visitors, the lines are: date, leader, blank,
// "Activités :", two captions, blank, "Présents :", two names, then the notes. The visitor line
// and its blank appear only for a nonzero count.
QString ReportEditor::TexteRapport() const {
    QStringList lines;
    lines << QStringLiteral("Date : ") + date << QStringLiteral("Responsable : ") + leaderName << QString()
          << QStringLiteral("Activités :");
    // activityNames may hold fewer than ten captions; a checked box beyond them prints nothing.
    for (int i = 0; i < 10 && i < activityNames.size(); ++i) {
        if (activities[i]) lines << activityNames[i];
    }
    lines << QString() << QStringLiteral("Présents :");
    for (const Present& p : m_presents)
        lines << p.name;
    const int count = visitors.trimmed().toInt();
    if (count != 0) lines << QString() << QStringLiteral("Nombre de visiteurs : ") + QString::number(count);
    QString text = notes.trimmed();
    text.replace(QLatin1Char('\n'), CrLf);
    lines << text;
    return lines.join(CrLf);
}

void ReportEditor::abandon() {
    goIdle();
    m_session.clearRequest();
}

bool ReportEditor::activate() {
    // The session calls load with the requested report number, or add for a new report. The result
    // tells the window whether to redraw.
    return m_session.actOnRequest([this](int number) { load(number); }, [this] { return add(); });
}
