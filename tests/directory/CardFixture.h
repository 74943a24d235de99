/*
 * Builds a small shared folder for the member card tests. parish() initialises the folder, adds
 * seven persons through addPeople, saves two groups with their members, saves two users and
 * removes the third, writes per-user follow-up, visit-plan, report and planning files straight
 * from encoded records, and saves two events. The record builders fill fixed type, place and
 * activity strings, so a call names only the member, the responsible, the date and the numbers a
 * test checks. rights() builds the ten-character access strings that logIn() puts, with the user
 * number, name and restricted group, into the context's current user.
 */
#pragma once
// A small parish for the member card's tests (header only): a household, a pastor, two groups,
// three users (the third deleted), follow-up sheets, planned visits, reports, group plannings
// and an event, spread over the users' files.
#include "directory/MemberFixture.h"
#include "events/Events.h"
#include "frame/Users.h"
#include "groups/GroupPlanningRecord.h"
#include "groups/Groups.h"
#include "pastoral/FollowUpRecord.h"
#include "reports/GroupReportRecord.h"
#include "store/FileTable.h"
#include "support/TestFolder.h"

namespace card {

// Member numbers.
enum : int { Paul = 1, Pasteur = 2, Marie = 3, Autre = 4, Pierre = 5, Leo = 6, Anne = 7 };
// Group numbers.
enum : int { Chorale = 1, Jeunes = 2 };

// "O" at each given position of ten rights.
inline QString rights(std::initializer_list<int> granted) {
    // Starts from ten 'N' and turns each given position, counted from 1, into 'O', so rights({1,
    // 8}) gives "ONNNNNNONN"; positions must lie in 1..10.
    QString r(10, QLatin1Char('N'));
    for (int n : granted)
        r[n - 1] = QLatin1Char('O');
    return r;
}

// The file name comes from the slot's stem numbered with the user, and its bytes are the records
// encoded one after the other, so a test finds exactly these records in this order without any
// save function being involved.
template <class R> void writeUserFile(TestFolder& folder, int slot, int user, const std::vector<R>& records) {
    QByteArray bytes;
    for (const R& r : records)
        bytes += encodeRecord(r);
    folder.writeData(FileTable::numberedName(FileTable::info(slot).stem, user), bytes);
}

// Utilisateur is always 1, whatever user file the sheet is written to; type and place are fixed to
// "A".
inline FollowUpRecord sheet(int member, int responsible, const QString& date, int minutes,
                            const QString& text) {
    FollowUpRecord s;
    s.Utilisateur = 1;
    s.Membre = static_cast<qint16>(member);
    s.Responsable = static_cast<qint16>(responsible);
    s.Type_Visite = QStringLiteral("A");
    s.Date_Visite = date;
    s.Lieu_Visite = QStringLiteral("A");
    s.Duree_visite = static_cast<qint16>(minutes);
    s.Texte = text;
    return s;
}

// Fills the follow-up part by assigning sheet() to the base-class slice, with 30 minutes and fixed
// text, then adds the time; an empty time is allowed.
inline VisitPlanRecord plan(int member, int responsible, const QString& date, const QString& time) {
    VisitPlanRecord v;
    static_cast<FollowUpRecord&>(v) = sheet(member, responsible, date, 30, QStringLiteral("Prévue"));
    v.HeureRencontre = time;
    return v;
}

// Each pair writes a member number at one position of Presents; positions not named keep their
// default, and {0, 0} writes member 0 at the first position.
inline GroupReportRecord report(int group, const QString& date,
                                std::initializer_list<std::pair<int, int>> present) {
    GroupReportRecord r;
    r.Groupe = static_cast<qint16>(group);
    r.DateRencontre = date;
    r.Activites = QStringLiteral("ONONNNNNNN");
    for (auto [k, member] : present)
        r.Presents[k] = static_cast<qint16>(member);
    return r;
}

// Speakers are placed as in report(); only Roles[0] is filled, whatever the number of pairs.
inline GroupPlanningRecord planning(int group, const QString& date, const QString& time,
                                    std::initializer_list<std::pair<int, int>> people) {
    GroupPlanningRecord r;
    r.Groupe = static_cast<qint16>(group);
    r.DateRencontre = date;
    r.HeureRencontre = time;
    r.Activites = QStringLiteral("NNNONNNNNN");
    for (auto [k, member] : people)
        r.Intervenants[k] = static_cast<qint16>(member);
    r.Roles[0] = QStringLiteral("Responsable");
    return r;
}

inline void parish(TestFolder& folder) {
    // Comes first: every later save and write goes into this folder's context.
    folder.initialise();
    AppContext& ctx = folder.ctx();

    // Paul carries every contact field, a pastoral responsible, a baptism date and membership of
    // association 0 only, so each section of his card has data.
    MemberRecord paul = person("MARTIN", "Paul", "M", "15/03/1970");
    paul.Civilite = "M.";
    paul.Adresse1 = "3 rue des Tilleuls";
    paul.CodePostal = "67000";
    paul.Adresse3 = "STRASBOURG";
    paul.TelephoneDomicile = "03 88 00 12 34";
    paul.Portable = "06 39 98 12 34";
    paul.EMail = "paul.martin@example.org";
    paul.Profession = "Menuisier";
    paul.ResponsablePastoral = Pasteur;
    paul.Date_de_bapteme = "01/06/1970";
    paul.Est_Membre = {true, false};
    paul.setDateEntree(0, "01/01/1991");
    MemberRecord pasteur = person("BERGER", "Jean", "M", "01/01/1960");
    MemberRecord marie = person("DUPONT", "Marie", "F", "02/02/1985");
    marie.Civilite = "MME";
    marie.Nom_de_naissance = "LAMBERT";
    marie.ChefDuFoyer = Pierre;
    marie.PositionFoyer = 1;
    // Pierre is head of the household: his list names Marie, Leo and Anne, and each of them points
    // back to him through ChefDuFoyer.
    MemberRecord pierre = person("DUPONT", "Pierre", "M", "01/01/1980");
    pierre.MembresDuFoyer = {Marie, Leo, Anne};
    MemberRecord leo = person("DUPONT", "Léo", "M", "10/10/2015");
    leo.ChefDuFoyer = Pierre;
    MemberRecord anne = person("LEROY", "Anne", "F");
    anne.ChefDuFoyer = Pierre;
    // The member enum follows this order: persons are added one by one, so Paul gets 1 and Anne 7;
    // reordering this list breaks every number used below.
    addPeople(ctx, {paul, pasteur, marie, person("AUTRE", "Luc"), pierre, leo, anne});

    // Save order gives the numbers Chorale = 1 and Jeunes = 2 expected by the group enum.
    GroupRecord chorale;
    chorale.TypeGroupe = "0";
    chorale.Libelle = "Chorale";
    const QList<QPair<int, QChar>> choraleMembers = {{Paul, QLatin1Char('O')}, {Pasteur, QLatin1Char('1')}};
    Groups::save(ctx, 0, chorale, &choraleMembers);
    GroupRecord jeunes;
    jeunes.TypeGroupe = "1";
    jeunes.Libelle = "Jeunes";
    const QList<QPair<int, QChar>> jeunesMembers = {{Pasteur, QLatin1Char('O')}};
    Groups::save(ctx, 0, jeunes, &jeunesMembers);

    UserRecord bernard;
    bernard.Pseudo = "BERNARD";
    bernard.Acces = rights({});
    Users::save(ctx, 0, bernard);
    UserRecord claire;
    claire.Pseudo = "CLAIRE";
    claire.Acces = rights({});
    Users::save(ctx, 0, claire);
    // With the folder's first user, the two saves give users 2 and 3; removing 3 leaves files
    // below that belong to a deleted user.
    Users::remove(ctx, 3);

    // User 1: a sheet of 0 minutes, another person's sheet, a deleted sheet; a planned visit.
    writeUserFile<FollowUpRecord>(folder, Slot::FollowUpOf, 1,
                                  {sheet(Paul, Pasteur, "10/02/2026", 0, "Première visite"),
                                   sheet(Autre, Pasteur, "11/02/2026", 20, "Autre"),
                                   sheet(Paul, 0, "12/02/2026", 20, "Supprimée")});
    writeUserFile<VisitPlanRecord>(folder, Slot::VisitPlansOf, 1,
                                   {plan(Paul, Pasteur, "20/12/2026", "10:00")});
    // User 2: a sheet of 45 minutes and a planned visit.
    writeUserFile<FollowUpRecord>(folder, Slot::FollowUpOf, 2,
                                  {sheet(Paul, Pasteur, "05/01/2026", 45, "Chez lui")});
    // Plan with an empty time, for the case of a visit without an hour.
    writeUserFile<VisitPlanRecord>(folder, Slot::VisitPlansOf, 2, {plan(Paul, Pasteur, "21/12/2026", "")});
    // The deleted user 3 left files behind.
    writeUserFile<FollowUpRecord>(folder, Slot::FollowUpOf, 3,
                                  {sheet(Paul, Pasteur, "01/01/2026", 10, "Ancien")});
    writeUserFile<VisitPlanRecord>(folder, Slot::VisitPlansOf, 3,
                                   {plan(Paul, Pasteur, "22/12/2026", "09:00")});

    // Reports: Paul led a meeting of the choir (user 1); user 2 saw him at the youth group, and
    // at a meeting of group 9, a group this folder no longer has.
    writeUserFile<GroupReportRecord>(folder, Slot::ReportsOf, 1,
                                     {report(Chorale, "03/03/2026", {{0, Paul}, {1, Pasteur}})});
    // The second report puts member 0 at the first position; the third names group 9, which has no
    // group record.
    writeUserFile<GroupReportRecord>(folder, Slot::ReportsOf, 2,
                                     {report(Jeunes, "04/04/2026", {{0, Pasteur}, {3, Paul}}),
                                      report(Jeunes, "05/04/2026", {{0, 0}, {3, Paul}}),
                                      report(9, "06/04/2026", {{0, Pasteur}, {3, Paul}})});
    // The only planning, in user 2's file: the choir with Paul as second speaker.
    writeUserFile<GroupPlanningRecord>(folder, Slot::GroupPlanningsOf, 2,
                                       {planning(Chorale, "06/06/2026", "20:30", {{0, Pasteur}, {1, Paul}})});
    writeUserFile<GroupReportRecord>(folder, Slot::ReportsOf, 3,
                                     {report(Chorale, "07/07/2026", {{0, Paul}})});

    // The same event saved twice, the copy moved to Autre, so a card must show only its own
    // member's event.
    EventRecord baptism;
    baptism.TypeEvenement = "BAPTEME";
    baptism.Membre = Paul;
    baptism.DateEvenement = "01/06/1970";
    baptism.Info = "Au temple";
    baptism.Lieu = "COLMAR";
    Events::save(ctx, 0, baptism);
    EventRecord other = baptism;
    other.Membre = Autre;
    Events::save(ctx, 0, other);
}

// Logs user `number` in with the given rights and restricted group (no marker, no notes).
inline void logIn(AppContext& ctx, int number, const QString& name, const QString& r, int group = 0) {
    // Only these four fields change; the rest of the context's user keeps its earlier values.
    ctx.user.number = number;
    ctx.user.name = name;
    ctx.user.rights = r;
    ctx.user.restrictedGroup = group;
}

} // namespace card
