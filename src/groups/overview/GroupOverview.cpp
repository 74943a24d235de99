/*
 * Builds the rows, texts and address lists that the group overview and the selection print use, as
 * free functions that read the store through the AppContext and keep no state between calls.
 * Member rows and mail recipients walk the directory order and pass each record through MemberMask
 * before anything is shown. Report and planning rows name leaders and participants through a
 * per-call Names cache that reads the member file without masking. Group membership comes from
 * Groups::readMembership as one byte per member: a space or zero byte means outside the group, and
 * any other byte is the member's category code in it.
 */
#include "groups/overview/GroupOverview.h"

#include "directory/ListOrder.h"
#include "directory/MemberCard.h"
#include "directory/MemberFileView.h"
#include "directory/MemberFiles.h"
#include "directory/MemberMask.h"
#include "directory/MemberOps.h"
#include "frame/AccessMarkers.h"
#include "groups/Groups.h"
#include "mail/MailHandOff.h"
#include "reports/GroupReportRecord.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/CoreRecords.h"
#include "store/Dates.h"
#include "store/FileTable.h"
#include "store/MemberCategoryRecord.h"
#include "store/UserRecord.h"
#include "store/RecordNotes.h"

#include <algorithm>
#include <map>

namespace GroupOverview {

namespace {

// The separator of every multi-line text built here, so the rows, the mail and the print share one
// line ending.
const QString CrLf = QStringLiteral("\r\n");

// A field of spaces counts as empty, so padded values never produce a line or a prefix of their
// own.
bool blank(const QString& text) {
    return text.trimmed().isEmpty();
}

// Member n's byte is at index n-1. Numbers below 1 or past the end of the array read as outside
// the group. For example, with marks "O C", member 2 reads ' ' and is out, member 3 reads 'C' and
// is in, and member 4 is out.
bool inGroup(const QByteArray& marks, int member) {
    if (member < 1 || member > marks.size()) return false;
    const char c = marks.at(member - 1);
    return c != ' ' && c != '\0';
}

// The member file read once, names without masking (leaders and participants are only named).
class Names {
public:
    // The file view is opened once for each Names object, and each member is decoded only the
    // first time he is asked for.
    explicit Names(AppContext& ctx) : m_view(ctx) {}
    QString operator()(int member) {
        // An out-of-range number gives an empty name and is not cached.
        if (member < 1 || member > m_view.count()) return QString();
        auto it = m_cache.find(member);
        if (it != m_cache.end()) return it->second;
        const auto rec = decodeRecord<MemberRecord>(QByteArray(m_view.record(member), MemberRecord::Length));
        // A record not in use caches an empty name, so the record is not decoded again on the next
        // lookup.
        return m_cache[member] = rec.inUse() ? NomAffiche(rec, NameOrder::SurnameFirst) : QString();
    }

private:
    MemberFileView m_view;
    std::map<int, QString> m_cache;
};

// Keys are the first character of each category code, and labels are trimmed. Empty codes are
// skipped, and when two records share a first character the earlier record keeps the label.
std::map<QChar, QString> categoryLabels(AppContext& ctx) {
    std::map<QChar, QString> labels;
    for (const auto& c : readAllRecords<MemberCategoryRecord>(ctx.files, Slot::MemberCategories)) {
        if (!c.CodeCategorie.isEmpty() && !labels.count(c.CodeCategorie.at(0)))
            labels[c.CodeCategorie.at(0)] = c.LibelleCategorie.trimmed();
    }
    return labels;
}

// User numbers are 1-based positions in the users file. Deleted records are skipped but still use
// up their number, so each number returned matches that user's own files.
std::vector<int> liveUsers(AppContext& ctx) {
    const auto users = readAllRecords<UserRecord>(ctx.files, Slot::Users);
    std::vector<int> out;
    for (int u = 1; u <= static_cast<int>(users.size()); ++u) {
        if (!users[u - 1].isDeleted()) out.push_back(u);
    }
    return out;
}

// Each item ends with CR LF; at most two final ones go.
QString commitmentsOf(AppContext& ctx, const MemberFields& m, const QString (&positions)[2],
                      const QString& baptism) {
    QString text;
    if (!blank(m.Date_de_naissance)) {
        text += QStringLiteral("Né(e) le ") + m.Date_de_naissance.trimmed() + QStringLiteral(" (") +
                QString::number(AgeEnAnnees(m.Date_de_naissance, ctx.todayText)) + QStringLiteral(" ans)") +
                CrLf;
    }
    // The baptism line is followed by a blank line, the only item that ends with two CR LF.
    if (!blank(m.Date_de_bapteme))
        text += baptism + QLatin1Char(' ') + m.Date_de_bapteme.trimmed() + CrLf + CrLf;
    // "Participant depuis" is written only for someone who is not of the first kind, has no exit
    // date for it, and has an entry date but no exit date of participation.
    if (!m.Est_Membre[0] && m.dateSortie(0).isEmpty() && !blank(m.Particip_Entree) &&
        blank(m.Particip_Sortie))
        text += QStringLiteral("Participant depuis ") + CardTexts::moisAnnee(m.Particip_Entree) + CrLf;
    // One line for each of the two positions while it is current: the flag is set or an entry date
    // exists, and there is no exit date. The date follows only when one is known.
    for (int a = 0; a < 2; ++a) {
        const QString since = m.dateEntree(a);
        if ((m.Est_Membre[a] || !since.isEmpty()) && m.dateSortie(a).isEmpty())
            text +=
                positions[a] + (since.isEmpty() ? QString() : QStringLiteral(" depuis le ") + since) + CrLf;
    }
    // Trailing separators are cut off, up to two of them. For example, a text made of the baptism
    // line alone ends in "\r\n\r\n" and loses both, while a birth line alone loses its single CR
    // LF.
    for (int i = 0; i < 2 && text.endsWith(CrLf); ++i)
        text.chop(2);
    return text;
}

QString joinLines(const QStringList& lines) {
    return lines.join(CrLf);
}

} // namespace

// A group number of 0 or less, or a group without membership data, gives no rows.
std::vector<MemberRow> memberRows(AppContext& ctx, int group, const QString& label) {
    std::vector<MemberRow> rows;
    const QByteArray marks = Groups::readMembership(ctx, group);
    if (group <= 0 || marks.isEmpty()) return rows;
    const std::map<QChar, QString> categories = categoryLabels(ctx);
    const int kind = ctx.structureKind();
    // The two position captions and the baptism caption are read from the catalogue once per call,
    // adapted to the structure kind, and shared by every row.
    const QString positions[2] = {ChampTexte(ctx.TexteCatalogue(129), kind),
                                  ChampTexte(ctx.TexteCatalogue(130), kind)};
    const QString baptism = ChampTexte(ctx.TexteCatalogue(128), kind);
    const MemberMask mask(ctx);
    MemberFileView view(ctx);
    for (const qint16 n : ListOrder::members(ctx)) {
        // Members outside the group, or numbered past the end of the member file, are skipped
        // before their record is read.
        if (!inGroup(marks, n) || n > view.count()) continue;
        const char* bytes = view.record(n);
        if (bytes[0] == 0 && bytes[1] == 0) continue; // a free record
        const MaskedMember m =
            mask.mask(decodeRecord<MemberRecord>(QByteArray(bytes, MemberRecord::Length)), n);
        MemberRow r;
        r.member = n;
        r.code = QLatin1Char(marks.at(n - 1));
        r.sex = m.Sexe;
        r.age = AgeEnAnnees(m.Date_de_naissance, ctx.todayText);
        r.icon = iconeSexeAge(r.sex, r.age);
        r.name = NomAffiche(m, NameOrder::SurnameFirst);
        // The address is the first line, then the second line only when it is not blank, then the
        // postal code, a space and the third line.
        r.address = m.Adresse1.trimmed() + CrLf;
        if (!blank(m.Adresse2)) r.address += m.Adresse2.trimmed() + CrLf;
        r.address += m.CodePostal.trimmed() + QLatin1Char(' ') + m.Adresse3.trimmed();
        QStringList contacts;
        // Contacts appear in this fixed order, each with its prefix. The e-mail has no prefix, and
        // blank values are left out.
        const std::pair<const char*, const QString*> phones[] = {{"Dom. : ", &m.TelephoneDomicile},
                                                                 {"Fax : ", &m.Fax},
                                                                 {"Prt : ", &m.Portable},
                                                                 {"Trv : ", &m.TelephoneTravail},
                                                                 {"", &m.EMail}};
        for (const auto& [prefix, value] : phones) {
            if (!blank(*value)) contacts << QString::fromUtf8(prefix) + value->trimmed();
        }
        r.contacts = joinLines(contacts);
        r.commitments = commitmentsOf(ctx, m, positions, baptism);
        // For any category other than "O", a line of the group label and the category label goes
        // in front, with a blank line before the commitments. For example, with label "Jeunes" and
        // code 'A' labelled "Animateur", the text starts "Jeunes : Animateur". An unknown code
        // leaves the text after " : " empty.
        if (!r.ordinary()) {
            const auto c = categories.find(r.code);
            const QString line =
                label + QStringLiteral(" : ") + (c == categories.end() ? QString() : c->second);
            r.commitments = r.commitments.isEmpty() ? line : line + CrLf + CrLf + r.commitments;
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<ReportRow> reportRows(AppContext& ctx, int group) {
    std::vector<ReportRow> rows;
    if (group <= 0) return rows;
    Names names(ctx);
    // The user's own file is always read. Other users' files are read only with this right.
    const bool all = ctx.user.has(Right::ReadAllReports);
    for (const int u : liveUsers(ctx)) {
        const bool mine = u == ctx.user.number;
        if (!mine && !all) continue;
        // A user restricted to a group reads only that group in others' reports.
        if (!mine && ctx.user.restrictedGroup != 0 && ctx.user.restrictedGroup != group) continue;
        const auto reports = readAllRecordsOfUser<GroupReportRecord>(ctx, Slot::ReportsOf, u);
        // The row number n+1 is the report's 1-based position in that user's file, which is how
        // the row points back to the record.
        for (size_t n = 0; n < reports.size(); ++n) {
            const GroupReportRecord& r = reports[n];
            // Reports of other groups, and reports whose leader is 0 or less, give no row.
            if (r.Groupe != group || r.leader() <= 0) continue;
            const QString date = r.DateRencontre.trimmed();
            // The count shown is the people present plus the visitors, written as text.
            rows.push_back({u, static_cast<int>(n) + 1, mine, date, names(r.leader()),
                            joinLines(Groups::activitiesDone(ctx, r.Activites)),
                            QString::number(r.NombrePresents + r.NombreVisiteurs),
                            RecordNotes::shown(r.Texte), Dates::CleDate(date)});
        }
    }
    // A stable sort on the date key only. Reports of the same date stay in reading order, that is
    // by user number and then by position in the file.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ReportRow& a, const ReportRow& b) { return a.sortKey < b.sortKey; });
    return rows;
}

// Rows keep the order GroupPlannings::ofGroup returns. The sort key is the date key with the
// trimmed time appended.
std::vector<PlanningRow> planningRows(AppContext& ctx, int group) {
    std::vector<PlanningRow> rows;
    Names names(ctx);
    for (const GroupPlannings::Listed& l : GroupPlannings::ofGroup(ctx, group)) {
        const GroupPlanningRecord& p = l.planning;
        PlanningRow r;
        r.user = l.user;
        r.number = l.number;
        r.own = l.own;
        r.when = p.DateRencontre.trimmed() + QLatin1Char(' ') + p.HeureRencontre.trimmed();
        r.activities = joinLines(Groups::activitiesDone(ctx, p.Activites));
        QStringList persons;
        // Slot 0 is the responsible person, shown with "Responsable". The other filled slots show
        // their role after " - " when one is set, and slots of 0 or less are skipped.
        for (int i = 0; i < GroupPlanningRecord::Slots; ++i) {
            if (p.Intervenants[i] <= 0) continue;
            const QString role = i == 0 ? QStringLiteral("Responsable") : p.Roles[i].trimmed();
            persons << names(p.Intervenants[i]) + (role.isEmpty() ? QString() : QStringLiteral(" - ") + role);
        }
        r.persons = joinLines(persons);
        QString place = p.Nom.trimmed();
        // Each address part goes on its own line below the name. Once the text is not empty, an
        // empty part still adds a line break. When the name is empty, the first non-empty part
        // starts the text without a leading CR LF.
        for (const QString& part : {p.Adresse1.trimmed(), p.Adresse2.trimmed(),
                                    (p.CodePostal + QLatin1Char(' ') + p.Adresse3).trimmed()}) {
            if (!place.isEmpty()) place += CrLf;
            place += part;
        }
        r.place = place;
        r.notes = RecordNotes::shown(p.Texte);
        r.sortKey = Dates::CleDate(p.DateRencontre.trimmed()) + p.HeureRencontre.trimmed();
        rows.push_back(std::move(r));
    }
    return rows;
}

// The label line comes first, then one block per planning ending with three CR LF. Place,
// activities and notes are written only when they are not empty; the persons section is always
// written.
QString planningListText(const QString& label, const std::vector<PlanningRow>& rows) {
    QString body = QStringLiteral("Planning ") + label + CrLf + CrLf;
    for (const PlanningRow& r : rows) {
        body += QStringLiteral("Date : ") + r.when + CrLf;
        if (!r.place.isEmpty()) body += QStringLiteral("Lieu : ") + r.place + CrLf;
        body += CrLf + QStringLiteral("Intervenants et rôles : ") + CrLf + r.persons + CrLf + CrLf;
        if (!r.activities.isEmpty())
            body += QStringLiteral("Activités prévues : ") + CrLf + r.activities + CrLf + CrLf;
        if (!r.notes.isEmpty()) body += r.notes + CrLf;
        body += CrLf + CrLf + CrLf;
    }
    return body;
}

// Only members with a non-empty masked e-mail are returned, in directory order, with a trimmed
// name given first name first.
std::vector<MailRecipient> groupRecipients(AppContext& ctx, int group) {
    std::vector<MailRecipient> out;
    const QByteArray marks = Groups::readMembership(ctx, group);
    if (group <= 0 || marks.isEmpty()) return out;
    const MemberMask mask(ctx);
    MemberFileView view(ctx);
    for (const qint16 n : ListOrder::members(ctx)) {
        if (!inGroup(marks, n) || n > view.count()) continue;
        const auto rec = decodeRecord<MemberRecord>(QByteArray(view.record(n), MemberRecord::Length));
        if (!rec.inUse()) continue;
        const MaskedMember m = mask.mask(rec, n);
        const QString address = m.EMail.trimmed();
        if (!address.isEmpty()) out.push_back({address, NomAffiche(m, NameOrder::FirstNameFirst).trimmed()});
    }
    return out;
}

// The recipients are worked out when the mail is sent, and the mail goes without attachments.
void mailToGroup(AppContext& ctx, int group, const QString& subject, const QString& body,
                 const MailOutlets& outlets) {
    MailHandOff::EnvoyerMessage(ctx, groupRecipients(ctx, group), subject, body, {}, outlets);
}

// Numbers of 0 or less are skipped and empty addresses are dropped. The input order and any
// repeated members are kept.
std::vector<MailRecipient> memberAddresses(AppContext& ctx, const std::vector<int>& members) {
    std::vector<MailRecipient> out;
    for (const int m : members) {
        if (m <= 0) continue;
        const MailRecipient r = AdresseMembre(ctx, m);
        if (!r.isEmpty()) out.push_back(r);
    }
    return out;
}

// The marks are indexed by group position. Deleted groups, and groups of another type, keep an
// empty array, which inGroup reads as belonging to no one. typeIndex is 0-based against 1-based
// group types, so index 0 matches type 1.
std::vector<int> selection(AppContext& ctx, QChar category, int typeIndex) {
    const std::vector<GroupRecord> groups = Groups::readAll(ctx);
    std::vector<QByteArray> marks(groups.size());
    for (size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].isDeleted()) continue;
        if (typeIndex >= 0 && CoreRecords::groupTypeOfCode(groups[g].typeCode()) != typeIndex + 1) continue;
        marks[g] = Groups::readMembership(ctx, static_cast<int>(g) + 1);
    }
    std::vector<int> out;
    // The loop follows the directory order, and the break after the first matching group keeps
    // each member from being listed twice. A null category accepts any code.
    for (const qint16 n : ListOrder::members(ctx)) {
        for (const QByteArray& m : marks) {
            if (!inGroup(m, n)) continue;
            if (!category.isNull() && QLatin1Char(m.at(n - 1)) != category) continue;
            out.push_back(n);
            break;
        }
    }
    return out;
}

QString selectionTitle(const QString& categoryItem, const QString& typeName) {
    QString title;
    // mid(4) drops a one-character code and the " - " that follows it. For example, "A -
    // Animateur" with type "Cellule" gives "Animateur - Cellule", and an empty item gives just the
    // type name.
    if (!categoryItem.isEmpty()) title = categoryItem.mid(4) + QStringLiteral(" - ");
    return title + typeName;
}

// Returns false without compacting unless plannings changed here or a compaction is already
// pending. Otherwise the result of compactWhenSafe is returned, with the users currently at work
// taken from the access markers.
bool compactOnClose(AppContext& ctx, bool planningsChanged) {
    if (!planningsChanged && !ctx.planningCompactionPending) return false;
    return GroupPlannings::compactWhenSafe(ctx, AccessMarkers::usersAtWork(ctx.dataFolder()));
}

} // namespace GroupOverview
