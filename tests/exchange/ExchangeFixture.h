/*
 * Shared builders for the exchange tests: sheet, visitPlan, report and groupPlan make records with
 * only the fields the tests check, fileOf turns a list of them into the bytes of a data file, and
 * dataName gives a user's numbered file name for a family. prepareFolder must run first in each
 * test; it initialises the folder, writes the users, church, persons and groups, takes the at-work
 * marker for this copy and logs in user 1, so later imports and compactions see the directory and
 * rights it sets up.
 */
#pragma once
// A data folder for the exchange tests: three users, eight persons of whom 6 and 7 have left the
// directory, groups 1 and 3 alive and group 2 deleted, the church in 75011.
#include "directory/MemberRecord.h"
#include "exchange/Exchange.h"
#include "groups/GroupPlanningRecord.h"
#include "groups/GroupRecord.h"
#include "pastoral/FollowUpRecord.h"
#include "reports/GroupReportRecord.h"
#include "store/ChurchRecord.h"
#include "store/FileTable.h"
#include "store/RecordLayout.h"
#include "store/UserRecord.h"
#include "support/TestFolder.h"

// Every sheet is written by user 1, whichever user's file it is stored in.
inline FollowUpRecord sheet(qint16 member, qint16 responsible, const QString& date) {
    FollowUpRecord s;
    s.Utilisateur = 1;
    s.Membre = member;
    s.Responsable = responsible;
    s.Type_Visite = QStringLiteral("A");
    s.Date_Visite = date;
    s.Lieu_Visite = QStringLiteral("D");
    s.Texte = QStringLiteral("Visite");
    return s;
}

inline VisitPlanRecord visitPlan(qint16 member, qint16 responsible, const QString& date) {
    VisitPlanRecord p;
    // Assigns only the FollowUpRecord part of p, so a visit plan carries the same sheet fields
    // plus its own hour.
    static_cast<FollowUpRecord&>(p) = sheet(member, responsible, date);
    p.HeureRencontre = QStringLiteral("10:00");
    return p;
}

// A report of `group` led by `leader` with the members present, NombrePresents as the editor writes it.
inline GroupReportRecord report(qint16 group, qint16 leader, const QString& date,
                                std::vector<qint16> present = {}) {
    GroupReportRecord r;
    r.Groupe = group;
    r.DateRencontre = date;
    r.Activites = QStringLiteral("ONNNNNNNNN");
    r.Texte = QStringLiteral("Réunion");
    r.NombreVisiteurs = 2;
    // Slot 0 holds the leader, so the count includes the leader: present {3,6,4} gives
    // NombrePresents 4.
    r.Presents[0] = leader;
    for (size_t i = 0; i < present.size(); ++i)
        r.Presents[i + 1] = present[i];
    r.NombrePresents = static_cast<qint16>(present.size() + 1);
    return r;
}

inline GroupPlanningRecord groupPlan(qint16 group, qint16 leader, const QString& date,
                                     std::vector<qint16> persons = {}) {
    GroupPlanningRecord p;
    p.Groupe = group;
    p.DateRencontre = date;
    p.Activites = QStringLiteral("NONNNNNNNN");
    // Slot 0 is the leader with role Responsable; person i goes to slot i+1 with role Rôle i+1, so
    // {6,3,7} puts 3 in slot 2 with Rôle 2 and gives NombrePersonnes 4.
    p.Intervenants[0] = leader;
    p.Roles[0] = QStringLiteral("Responsable");
    for (size_t i = 0; i < persons.size(); ++i) {
        p.Intervenants[i + 1] = persons[i];
        p.Roles[i + 1] = QStringLiteral("Rôle %1").arg(i + 1);
    }
    p.NombrePersonnes = static_cast<qint16>(persons.size() + 1);
    return p;
}

template <class R> QByteArray fileOf(const std::vector<R>& records) {
    // Records are concatenated in order with nothing between them, matching the data files the
    // tests compare against.
    QByteArray out;
    for (const R& r : records)
        out += encodeRecord(r);
    return out;
}

inline QString dataName(Family family, int user) {
    // Built by FileTable::numberedName from the family's stem and the user number.
    return FileTable::numberedName(familyInfo(family).stem, user);
}

// User 1 logged in with `rights`; user 2 "Bernard", user 3 "Alice".
inline void prepareFolder(TestFolder& t, const QString& rights = QStringLiteral("OOOOOOOOOO"),
                          const QString& postcode = QStringLiteral("75011")) {
    t.initialise();
    AppContext& ctx = t.ctx();
    {
        // Users 1 to 3 become Pasteur, Bernard and Alice, so name-sorted lists in the tests put
        // Alice (3) before Bernard (2).
        OpenedSlot o(ctx.files, Slot::Users);
        const char* names[] = {"Pasteur", "Bernard", "Alice"};
        for (int u = 1; u <= 3; ++u)
            ctx.files.write(Slot::Users, u, UserRecord::master(QString::fromUtf8(names[u - 1])));
    }
    {
        OpenedSlot o(ctx.files, Slot::Church);
        // Only the postcode changes; the rest of record 1 stays as initialise left it.
        ChurchRecord church = ctx.files.read<ChurchRecord>(Slot::Church, 1);
        church.CodePostal = postcode;
        ctx.files.write(Slot::Church, 1, church);
    }
    std::vector<MemberRecord> people;
    for (int n = 1; n <= 8; ++n) {
        MemberRecord m = MemberRecord::blank();
        m.Nom = QStringLiteral("NOM%1").arg(n);
        m.Prenom = QStringLiteral("Prénom");
        // Persons 6 and 7 get Actif 0 and the others -1; these two are the ones who left the
        // directory.
        m.Actif = (n == 6 || n == 7) ? 0 : -1;
        people.push_back(m);
    }
    t.writeData(QStringLiteral("Membre_5.OVL"), fileOf(people));
    std::vector<GroupRecord> groups(3);
    for (int g = 0; g < 3; ++g) {
        // Group 2 gets a blank type, the mark of the deleted group; groups 1 and 3 stay alive.
        groups[g].TypeGroupe = g == 1 ? QStringLiteral(" ") : QStringLiteral("0");
        groups[g].Libelle = QStringLiteral("Groupe %1").arg(g + 1);
    }
    t.writeData(QStringLiteral("Groupes 5.OVL"), fileOf(groups));
    // This copy at work, as logged in.
    ctx.marker.take(ctx.dataPath(QStringLiteral("ACCESS001.DND")));
    ctx.user.number = 1;
    ctx.user.name = QStringLiteral("Pasteur");
    // The rights are a text of O and N letters; the tests grant or withhold rights 8 and 9 through
    // its eighth and ninth letters.
    ctx.user.rights = rights;
}

inline const ExchangeFamily& familyOf(bool reports) {
    return reports ? ExchangeFamilies::reports() : ExchangeFamilies::sheets();
}
