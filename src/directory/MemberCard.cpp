/*
 * Builds the texts and rows of a member's card for the logged-in user. load reads the record,
 * masks it and keeps it with its number. caption, heading, coordinates, position, followUp and
 * participation return empty results while no person is loaded. Those parts read further files on
 * demand: household members, churches, group and membership files, events, and each permitted
 * user's sheets, plans, reports and plannings. They then sort their rows by key or name. Names of
 * other members are cached in m_names, which each load clears.
 */
#include "directory/MemberCard.h"

#include "common/Cp1252.h"
#include "directory/MemberFiles.h"
#include "directory/MemberOps.h"
#include "events/Events.h"
#include "groups/GroupPlanningRecord.h"
#include "groups/Groups.h"
#include "pastoral/FollowUpRecord.h"
#include "pastoral/Pastoral.h"
#include "reports/GroupReportRecord.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/Catalogue.h"
#include "store/ChurchRecord.h"
#include "store/CoreRecords.h"
#include "store/Dates.h"
#include "store/UserRecord.h"

#include <QFile>
#include <algorithm>

namespace {

// Every multi-line text built here ends its lines with CR LF.
const QString CrLf = QStringLiteral("\r\n");

bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

QString rt(const QString& s) {
    return Basic::rightTrimmed(s);
}

// The sort is stable, so rows with equal keys keep the order they were read in.
template <class Row> void sortOnKey(std::vector<Row>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
}

} // namespace

namespace CardTexts {

namespace {
// The month of a stored date in one of two spellings, and its year.
QString monthYear(const QString& date, const char* const (&months)[12]) {
    const QDate d = Dates::fromStored(date);
    // A stored text that is not a valid date is shown as stored, right-trimmed.
    if (!d.isValid()) return rt(date);
    // The month name comes from the given table, followed by the year on four digits.
    return QString::fromUtf8(months[d.month() - 1]) + QLatin1Char(' ') + Basic::zeroPadded(d.year(), 4);
}
} // namespace

QString moisAnnee(const QString& date) {
    static const char* const months[] = {"janvier",   "février", "mars",     "avril",
                                         "mai",       "juin",    "juillet",  "août",
                                         "septembre", "octobre", "novembre", "décembre"};
    return monthYear(date, months);
}

QString shortMonthYear(const QString& date) {
    static const char* const months[] = {"janv.", "févr.", "mars",  "avr.", "mai",  "juin",
                                         "juil.", "août",  "sept.", "oct.", "nov.", "déc."};
    return monthYear(date, months);
}

} // namespace CardTexts

using CardTexts::moisAnnee;

namespace {
// The age shown on the card: of a real date only, and never of one after today.
std::optional<int> ageOf(const QString& birth, const QString& today) {
    // A blank or invalid birth date gives no age at all rather than 0.
    if (!Dates::fromStored(birth).isValid()) return std::nullopt;
    return Dates::age(birth, today);
}
} // namespace

MemberCard::MemberCard(AppContext& ctx) : m_ctx(ctx) {}

bool MemberCard::load(int member) {
    // Everything is reset first, so a failed load leaves no earlier person or cached names behind.
    m_person.reset();
    m_member = 0;
    m_names.clear();
    if (member <= 0) return false;
    MemberFiles files(m_ctx);
    if (member > files.count()) return false;
    const MemberRecord rec = files.read(member);
    if (!rec.inUse()) return false;
    // The card's own person fields come only from this masked copy.
    m_person = MasquerPourUtilisateur(m_ctx, rec, member);
    m_member = member;
    return true;
}

QString MemberCard::caption() const {
    if (!m_person) return {};
    const QString civility = rt(CiviliteLongue(m_ctx, m_person->Civilite));
    // A blank civility adds no leading space.
    return (civility.isEmpty() ? QString() : civility + QLatin1Char(' ')) +
           NomAffiche(*m_person, NameOrder::SurnameFirst);
}

QString MemberCard::heading() const {
    if (!m_person) return {};
    QString text = caption();
    // "née" only tells a birth name that is not the surname (an import fills it with the surname).
    QString surname = rt(m_person->Nom);
    if (surname.startsWith(QLatin1Char('*'))) surname.remove(0, 1); // the former-member mark
    const QString birthName = rt(m_person->Nom_de_naissance);
    // The names are compared in capitals after trimming, so a difference of case or trailing
    // spaces alone does not show a birth name.
    if (m_person->Sexe == QLatin1String("F") && !blank(birthName) &&
        Cp1252::upper(birthName) != Cp1252::upper(surname.trimmed()))
        text += QStringLiteral(" (née ") + birthName + QLatin1Char(')');
    return text;
}

QString MemberCard::birthText(const MemberFields& m, const QString& today) {
    if (blank(m.Date_de_naissance)) return {};
    // The date is shown as stored; only the age is derived from it.
    QString text = QStringLiteral("Né(e) le ") + rt(m.Date_de_naissance);
    if (!blank(m.Lieu_de_naissance)) text += QStringLiteral(" à ") + rt(m.Lieu_de_naissance);
    // An age is only worked out from a real date not after today; anything else is shown as stored.
    if (const std::optional<int> age = ageOf(m.Date_de_naissance, today))
        text += QStringLiteral(" (") + QString::number(*age) + QStringLiteral(" ans)");
    return text;
}

QString MemberCard::participationText(AppContext& ctx, const MemberFields& m) {
    // The structure kind picks the wording that ChampTexte gives catalogue texts 133 and 134.
    const int k = ctx.structureKind();
    QString text;
    if (!blank(m.Text_date_contact))
        text += QStringLiteral("Premier contact en ") + moisAnnee(m.Text_date_contact) + CrLf;
    if (!blank(m.Particip_Entree) || !blank(m.Particip_Sortie)) {
        // With an exit date, the line runs from the entry month (when known) to the exit month.
        // With only an entry date, text 134 is followed by the entry month.
        if (!blank(m.Particip_Sortie)) {
            text += ChampTexte(ctx.TexteCatalogue(133), k);
            if (!blank(m.Particip_Entree))
                text += QStringLiteral(" de ") + moisAnnee(m.Particip_Entree) + QLatin1Char(' ');
            text += QStringLiteral(" jusqu'à ") + moisAnnee(m.Particip_Sortie);
        } else {
            text += ChampTexte(ctx.TexteCatalogue(134), k) + moisAnnee(m.Particip_Entree);
        }
        text += CrLf;
    }
    return text;
}

QString MemberCard::associationText(AppContext& ctx, const MemberFields& m, int i, const QString& name) {
    QString text;
    const QString entry = m.dateEntree(i);
    const QString exit = m.dateSortie(i);
    if (m.Est_Membre[i]) {
        text += QStringLiteral("Membre de ") + name;
        if (!entry.isEmpty()) text += QStringLiteral(" depuis le ") + entry;
    } else if (!exit.isEmpty()) {
        text += QStringLiteral("A été membre de ") + name;
        if (!entry.isEmpty()) text += QStringLiteral(" du ") + entry + QLatin1Char(' ');
        text += QStringLiteral(" jusqu'au ") + exit;
        const int reason = m.Raison_Sortie[i];
        // Reasons 0 and 99 add no label.
        if (reason != 0 && reason != 99) {
            // A reason no longer in the list has no label: no empty parentheses.
            const QString label = LibelleRaisonSortie(ctx, reason);
            if (!label.isEmpty()) text += QStringLiteral(" (") + label + QLatin1Char(')');
        }
    }
    text += CrLf;
    // The leader line follows the CrLf even when no membership line was written above it.
    if (m.Est_dirigeant[i]) {
        const QString type = m.typeDirigeant(i);
        // An empty leader type falls back to "Dirigeant".
        text += (type.isEmpty() ? QStringLiteral("Dirigeant") : type) + QStringLiteral(" de ") + name;
    }
    return text;
}

// Makes the same checks as load without touching the card's state. A number of 0 or less, one out
// of range or a free record gives nothing.
std::optional<MaskedMember> MemberCard::maskedRelative(int member) const {
    if (member <= 0) return std::nullopt;
    MemberFiles files(m_ctx);
    if (member > files.count()) return std::nullopt;
    const MemberRecord rec = files.read(member);
    if (!rec.inUse()) return std::nullopt;
    return MasquerPourUtilisateur(m_ctx, rec, member);
}

QString MemberCard::memberName(int member) const {
    if (member <= 0) return {};
    // A free record or an out-of-range number is cached as an empty name too, so each number is
    // read at most once per loaded person.
    const auto found = m_names.find(member);
    if (found != m_names.end()) return found->second;
    QString name;
    MemberFiles files(m_ctx);
    if (member <= files.count()) {
        const MemberRecord rec = files.read(member);
        // Unlike the card's own person, this name comes from the stored record without masking.
        if (rec.inUse()) name = NomAffiche(rec, NameOrder::SurnameFirst);
    }
    m_names.emplace(member, name);
    return name;
}

MemberCard::Coordinates MemberCard::coordinates() const {
    Coordinates c;
    if (!m_person) return c;
    const MaskedMember& p = *m_person;
    c.naissance = birthText(p, m_ctx.todayText);
    if (!blank(p.Profession)) c.profession = QStringLiteral("Profession : ") + rt(p.Profession);
    // Two address lines, then the postal code and Adresse3 on the third line.
    c.adresse =
        rt(p.Adresse1) + CrLf + rt(p.Adresse2) + CrLf + rt(p.CodePostal) + QLatin1Char(' ') + rt(p.Adresse3);
    c.domicile = rt(p.TelephoneDomicile);
    c.fax = rt(p.Fax);
    c.portable = rt(p.Portable);
    c.travail = rt(p.TelephoneTravail);
    c.email = rt(p.EMail);
    c.situation = QStringLiteral("Situation familiale : ") + LibelleSituationFamiliale(m_ctx, p);

    auto addRow = [&](const MaskedMember& r) {
        FamilyRow row;
        row.member = r.number();
        row.sex = r.Sexe;
        const std::optional<int> age = ageOf(r.Date_de_naissance, m_ctx.todayText);
        // A relative without a usable birth date keeps age 0 in his row.
        row.age = age.value_or(0);
        // Relatives of the same surname go by their first name.
        if (rt(r.Nom) != rt(p.Nom)) row.name = rt(r.Nom) + QLatin1Char(' ');
        row.name += rt(r.Prenom);
        // A derivable age is shown. A stored text that is not a valid date is shown in parentheses
        // instead, and a blank date adds nothing.
        if (age)
            row.name += QStringLiteral(" (") + QString::number(*age) + QStringLiteral(" ans)");
        else if (!blank(r.Date_de_naissance) && !Dates::fromStored(r.Date_de_naissance).isValid())
            row.name += QStringLiteral(" (") + rt(r.Date_de_naissance) + QLatin1Char(')');
        c.family.push_back(row);
    };
    // A household member lists his head and the head's other members; a head lists his own
    // members. The loaded person is skipped either way, and zero or unreadable numbers add no row.
    if (p.ChefDuFoyer != 0) {
        if (const auto head = maskedRelative(p.ChefDuFoyer)) {
            addRow(*head);
            for (qint16 n : head->MembresDuFoyer) {
                if (n == 0 || n == m_member) continue;
                if (const auto r = maskedRelative(n)) addRow(*r);
            }
        }
    } else {
        c.headOfHousehold = true;
        for (qint16 n : p.MembresDuFoyer) {
            if (n == 0 || n == m_member) continue;
            if (const auto r = maskedRelative(n)) addRow(*r);
        }
    }
    // Rows sort on the shown text, so same-surname relatives (first name first) and others
    // (surname first) mix by their first characters.
    std::stable_sort(c.family.begin(), c.family.end(),
                     [](const FamilyRow& a, const FamilyRow& b) { return a.name < b.name; });
    return c;
}

bool MemberCard::visibleUnderRestriction() const {
    // filtrerGroupeRestreint takes a modifiable record, so it works on a scratch copy and only its
    // result is used. m_person must be loaded.
    MemberFields scratch = *m_person;
    return MemberMask(m_ctx).filtrerGroupeRestreint(scratch, m_member);
}

MemberCard::Position MemberCard::position() const {
    Position pos;
    if (!m_person) return pos;
    const MaskedMember& p = *m_person;
    pos.bapteme = TexteBapteme(m_ctx, p);

    QString names[2];
    const auto churches = readAllRecords<ChurchRecord>(m_ctx.files, Slot::Church);
    // Only the first two church records are used. If there are fewer, the missing names stay
    // empty.
    for (int i = 0; i < 2 && i < static_cast<int>(churches.size()); ++i)
        names[i] = rt(churches[i].Nom);
    // The first-contact and participation lines go with the first church only.
    pos.membre[0] = participationText(m_ctx, p) + associationText(m_ctx, p, 0, names[0]);
    pos.membre[1] = associationText(m_ctx, p, 1, names[1]);

    // Groups: the person's byte in each membership file, read without touching the file.
    const std::vector<GroupRecord> groups = Groups::readAll(m_ctx);
    std::map<QChar, QString> typeNames;
    std::map<QChar, QString> categories;
    const QString stem = FileTable::info(Slot::Membership).stem;
    for (int g = 1; g <= static_cast<int>(groups.size()); ++g) {
        const GroupRecord& group = groups[g - 1];
        if (group.isDeleted()) continue;
        QFile f(m_ctx.dataPath(FileTable::numberedName(stem, g)));
        // The person's byte sits at offset member - 1 in each group's file. A file that cannot be
        // opened or seeked is passed over, and one too short gives an empty read below.
        if (!f.open(QIODevice::ReadOnly) || !f.seek(m_member - 1)) continue;
        const QByteArray byte = f.read(1);
        // A space or a zero byte means no membership.
        if (byte.isEmpty() || byte.at(0) == ' ' || byte.at(0) == '\0') continue;
        const QChar code = Cp1252::decodeChar(static_cast<unsigned char>(byte.at(0)));
        const QChar type = group.typeCode();
        // Type names and category labels are looked up once per distinct code and kept in the
        // maps.
        if (!typeNames.count(type)) typeNames[type] = CoreRecords::NomTypeGroupe(m_ctx, type);
        GroupRow row;
        row.group = g;
        row.type = typeNames[type];
        row.label = rt(group.Libelle);
        // Code O shows no category.
        if (code != QLatin1Char('O')) {
            if (!categories.count(code)) categories[code] = CoreRecords::LibelleCategorie(m_ctx, code);
            row.category = categories[code];
        }
        // Rows sort by type code, then label. The stable sort keeps group-number order among equal
        // keys.
        row.sortKey = QString(type) + row.label;
        pos.groups.push_back(row);
    }
    std::stable_sort(pos.groups.begin(), pos.groups.end(),
                     [](const GroupRow& a, const GroupRow& b) { return a.sortKey < b.sortKey; });

    // Events: right 10, and only for a person the user may see under a restricted group.
    if (m_ctx.user.has(Right::SeeEvents) && visibleUnderRestriction()) {
        const std::vector<EventRecord> events = Events::readAll(m_ctx);
        for (int i = 0; i < static_cast<int>(events.size()); ++i) {
            const EventRecord& e = events[i];
            // Event numbers are 1-based positions in the event file.
            if (e.Membre != m_member) continue;
            pos.events.push_back({i + 1, Dates::CleDate(rt(e.DateEvenement)), rt(e.DateEvenement),
                                  rt(e.TypeEvenement), rt(e.Info), rt(e.Lieu)});
        }
        sortOnKey(pos.events);
        // Event rows link only for a user holding ManageMembers.
        pos.eventLinks = m_ctx.user.has(Right::ManageMembers);
    }
    return pos;
}

std::vector<int> MemberCard::usersShown(Right right) const {
    // Every user whose files the logged-in user may read, always himself; a deleted user's
    // files (which a new user under the same number will not own) are never shown.
    const bool others = m_ctx.user.has(right) && (right != Right::ReadAllSheets || visibleUnderRestriction());
    const auto users = readAllRecords<UserRecord>(m_ctx.files, Slot::Users);
    std::vector<int> out;
    for (int i = 1; i <= static_cast<int>(users.size()); ++i) {
        if (users[i - 1].isDeleted()) continue;
        // The logged-in user is kept even without the right, unless his own user record is
        // deleted.
        if (i == m_ctx.user.number || others) out.push_back(i);
    }
    return out;
}

MemberCard::FollowUp MemberCard::followUp() const {
    FollowUp f;
    if (!m_person) return f;
    if (m_person->ResponsablePastoral > 0) f.pasteur = memberName(m_person->ResponsablePastoral);
    const std::vector<int> users = usersShown(Right::ReadAllSheets);
    std::map<QString, QString> motiveOf, placeOf;
    // Motive and place labels are cached by code across all sheets and plans of this call.
    auto motive = [&](const QString& code) {
        if (!motiveOf.count(code)) motiveOf[code] = Pastoral::LibelleMotif(m_ctx, code);
        return motiveOf[code];
    };
    auto place = [&](const QString& code) {
        if (!placeOf.count(code)) placeOf[code] = Pastoral::LibelleLieu(m_ctx, code);
        return placeOf[code];
    };
    auto rowOf = [&](const FollowUpRecord& r, int user, int number) {
        FollowUpRow row;
        row.responsible = memberName(r.Responsable);
        row.motive = motive(r.Type_Visite);
        row.date = rt(r.Date_Visite);
        row.place = place(r.Lieu_Visite);
        row.duration = Pastoral::duration(r.Duree_visite);
        row.notes = rt(r.Texte);
        row.user = user;
        row.number = number;
        // Rows sort on the CleDate key of the date, while the date text is shown as stored.
        row.key = Dates::CleDate(row.date);
        row.own = user == m_ctx.user.number;
        return row;
    };
    for (int user : users) {
        const auto sheets = readAllRecordsOfUser<FollowUpRecord>(m_ctx, Slot::FollowUpOf, user);
        for (int n = 1; n <= static_cast<int>(sheets.size()); ++n) {
            const FollowUpRecord& s = sheets[n - 1];
            // Sheets without a responsible person are left out.
            if (s.Membre == m_member && s.Responsable > 0) f.rows.push_back(rowOf(s, user, n));
        }
    }
    for (int user : users) {
        const auto plans = readAllRecordsOfUser<VisitPlanRecord>(m_ctx, Slot::VisitPlansOf, user);
        for (int n = 1; n <= static_cast<int>(plans.size()); ++n) {
            const VisitPlanRecord& v = plans[n - 1];
            if (v.Membre != m_member || v.Responsable <= 0) continue;
            FollowUpRow row = rowOf(v, user, n);
            // A planned visit shows its date and meeting time. Its key appends the time to the
            // date key, so visits on one day order by time.
            row.date = rt(rt(v.Date_Visite) + QLatin1Char(' ') + rt(v.HeureRencontre));
            row.key = Dates::CleDate(rt(v.Date_Visite)) + rt(v.HeureRencontre);
            row.planned = true;
            f.rows.push_back(row);
        }
    }
    // Sheets and plans are merged into one list by key. For equal keys, the stable sort keeps
    // sheets before plans and each in user order.
    sortOnKey(f.rows);
    return f;
}

std::vector<MemberCard::ParticipationRow> MemberCard::participation() const {
    std::vector<ParticipationRow> rows;
    if (!m_person) return rows;
    const std::vector<GroupRecord> groups = Groups::readAll(m_ctx);
    const int restricted = m_ctx.user.restrictedGroup;
    // A group number outside 1 to count gets an empty label.
    auto groupLabel = [&](int g) {
        return g >= 1 && g <= static_cast<int>(groups.size()) ? rt(groups[g - 1].Libelle) : QString();
    };
    auto activitiesOf = [&](const QString& flags) { return Groups::activitiesDone(m_ctx, flags).join(CrLf); };
    // A group number past the group count is a group deleted since: its meetings are gone too.
    auto skipped = [&](int group, int leader, int user) {
        // With a restricted group set, another user's meetings count only for that group, while
        // the user's own meetings always count.
        return group <= 0 || group > static_cast<int>(groups.size()) || leader <= 0 ||
               (restricted > 0 && user != m_ctx.user.number && group != restricted);
    };
    const std::vector<int> users = usersShown(Right::ReadAllReports);
    for (int user : users) {
        const auto reports = readAllRecordsOfUser<GroupReportRecord>(m_ctx, Slot::ReportsOf, user);
        for (int n = 1; n <= static_cast<int>(reports.size()); ++n) {
            const GroupReportRecord& r = reports[n - 1];
            if (skipped(r.Groupe, r.leader(), user)) continue;
            // A match in slot 0 marks the row as led. A person found in several slots of one
            // record gives several rows.
            for (int k = 0; k < GroupReportRecord::Slots; ++k) {
                if (r.Presents[k] != m_member) continue;
                ParticipationRow row;
                row.number = n;
                row.user = user;
                row.key = Dates::CleDate(rt(r.DateRencontre));
                row.group = groupLabel(r.Groupe);
                row.date = rt(r.DateRencontre);
                row.leader = memberName(r.leader());
                row.activities = activitiesOf(r.Activites);
                row.own = user == m_ctx.user.number;
                row.led = k == 0;
                rows.push_back(row);
            }
        }
        const auto plannings = readAllRecordsOfUser<GroupPlanningRecord>(m_ctx, Slot::GroupPlanningsOf, user);
        for (int n = 1; n <= static_cast<int>(plannings.size()); ++n) {
            const GroupPlanningRecord& r = plannings[n - 1];
            if (skipped(r.Groupe, r.leader(), user)) continue;
            for (int k = 0; k < GroupPlanningRecord::Slots; ++k) {
                if (r.Intervenants[k] != m_member) continue;
                // The time, fitted to five characters by Basic::fitted, is appended to both the
                // date key and the shown date.
                const QString time = Basic::fitted(r.HeureRencontre, 5);
                ParticipationRow row;
                row.number = n;
                row.user = user;
                row.key = Dates::CleDate(rt(r.DateRencontre)) + time;
                row.group = groupLabel(r.Groupe);
                row.date = rt(rt(r.DateRencontre) + QLatin1Char(' ') + time);
                row.leader = memberName(r.leader());
                row.activities = activitiesOf(r.Activites);
                row.planned = true;
                row.own = user == m_ctx.user.number;
                row.led = k == 0;
                rows.push_back(row);
            }
        }
    }
    // Reports and plannings of all users are ordered together by key. For equal keys, the reading
    // order is kept.
    sortOnKey(rows);
    return rows;
}
