/*
 * Checks how MemberCard turns stored member data into the texts a member card shows: heading,
 * birth, participation and association lines, coordinates with the household, group and event
 * position, and follow-up and participation rows. Static text builders are fed a single record
 * directly. Card cases build the parish fixture, log in user 1 with chosen rights and load a
 * member, and load() must succeed before any accessor is read. Several cases check that missing
 * rights or set confidentiality flags blank the same groups of data the masking tests hide.
 */
#include "directory/CardFixture.h"
#include "directory/MemberCard.h"
#include "pastoral/Pastoral.h"
#include "store/Catalogue.h"
#include "store/CoreRecords.h"

#include <QtTest>

using namespace card;

namespace {

// Collects the display names of family rows in the order the card returned them, so a whole list
// can be compared at once.
QStringList names(const std::vector<MemberCard::FamilyRow>& rows) {
    QStringList out;
    for (const auto& r : rows)
        out << r.name;
    return out;
}

} // namespace

class TestMemberCard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void heading_data() {
        QTest::addColumn<QString>("civility");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("birthName");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("caption");
        // The heading is the civility word, surname and first name, with the birth name in
        // brackets only for a woman whose birth name is non-blank; the caption never carries it.
        // MME becomes Madame, and M. and MR become Monsieur. An unknown civility is copied as
        // written, and an empty one leaves no leading space.
        QTest::newRow("woman with a birth name") << "MME"
                                                 << "F"
                                                 << "LAMBERT"
                                                 << "Madame DUPONT Marie (née LAMBERT)"
                                                 << "Madame DUPONT Marie";
        // A man's heading drops the birth name even when one is stored.
        QTest::newRow("man with a birth name") << "M."
                                               << "M"
                                               << "LAMBERT"
                                               << "Monsieur DUPONT Marie"
                                               << "Monsieur DUPONT Marie";
        QTest::newRow("no civility") << ""
                                     << "F"
                                     << ""
                                     << "DUPONT Marie"
                                     << "DUPONT Marie";
        // A birth name made of a single space counts as blank, so no bracket appears.
        QTest::newRow("unknown civility") << "XY"
                                          << "F"
                                          << " "
                                          << "XY DUPONT Marie"
                                          << "XY DUPONT Marie";
        // An import fills the birth name with the surname: nothing to tell then.
        QTest::newRow("birth name is the surname") << "MME"
                                                   << "F"
                                                   << "DUPONT"
                                                   << "Madame DUPONT Marie"
                                                   << "Madame DUPONT Marie";
        QTest::newRow("MR") << "MR"
                            << "M"
                            << ""
                            << "Monsieur DUPONT Marie"
                            << "Monsieur DUPONT Marie";
    }
    void heading() {
        QFETCH(QString, civility);
        QFETCH(QString, sex);
        QFETCH(QString, birthName);
        QFETCH(QString, heading);
        QFETCH(QString, caption);
        TestFolder folder;
        folder.initialise();
        MemberRecord r = person("DUPONT", "Marie", sex);
        r.Civilite = civility;
        r.Nom_de_naissance = birthName;
        // The single added person becomes member 1, which load(1) opens.
        addPeople(folder.ctx(), {r});
        MemberCard card(folder.ctx());
        QVERIFY(card.load(1));
        QCOMPARE(card.heading(), heading);
        QCOMPARE(card.caption(), caption);
    }

    void nobodyToShow() {
        TestFolder folder;
        parish(folder);
        bool dirty = false;
        // LibererMembre releases the member Autre, so the card must refuse it like an unused
        // number.
        MemberFiles(folder.ctx()).LibererMembre(Autre, dirty);
        MemberCard card(folder.ctx());
        // Zero, a negative number, the freed member and a number past the stored members all fail,
        // and each failure must leave loaded() false. The final load shows that a refusal does not
        // block the next one.
        for (int n : {0, -1, int(Autre), 99}) {
            QVERIFY(!card.load(n));
            QVERIFY(!card.loaded());
        }
        QVERIFY(card.load(Paul));
    }

    void associationLines_data() {
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("exit");
        QTest::addColumn<QString>("participation");
        // participationText builds up to two CRLF-ended lines: first the first contact as month
        // and year, then the entry-exit span. The span reads "de X  jusqu'à Y" with two spaces
        // when both dates are set, "depuis X" with only an entry and "jusqu'à Y" with only an
        // exit. No dates at all give an empty string.
        QTest::newRow("first contact, from and to")
            << "10/01/2005"
            << "15/03/2005"
            << "30/06/2010"
            << "Premier contact en janvier 2005\r\nA participé à la vie de la paroisse de mars 2005  jusqu'à "
               "juin 2010\r\n";
        QTest::newRow("since") << ""
                               << "01/08/2019"
                               << ""
                               << "Participe à la vie de la paroisse depuis août 2019\r\n";
        QTest::newRow("only an end") << ""
                                     << ""
                                     << "31/12/1999"
                                     << "A participé à la vie de la paroisse jusqu'à décembre 1999\r\n";
        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << "";
        // Values that are not valid dd/mm/yyyy dates, including an impossible day, are copied as
        // stored rather than turned into month and year.
        QTest::newRow("not dates, shown as stored")
            << "1990"
            << "31/02/2005"
            << "hier"
            << "Premier contact en 1990\r\nA participé à la vie de la paroisse de "
               "31/02/2005  jusqu'à hier\r\n";
    }
    void associationLines() {
        QFETCH(QString, contact);
        QFETCH(QString, entry);
        QFETCH(QString, exit);
        QFETCH(QString, participation);
        TestFolder folder;
        folder.initialise();
        MemberRecord m = person("MARTIN", "Paul");
        m.Text_date_contact = contact;
        m.Particip_Entree = entry;
        m.Particip_Sortie = exit;
        QCOMPARE(MemberCard::participationText(folder.ctx(), m), participation);
    }

    void associations_data() {
        QTest::addColumn<bool>("member");
        QTest::addColumn<bool>("officer");
        QTest::addColumn<QString>("officerType");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("exit");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("text");
        // Expected text for one half of the paired fields. A member reads "Membre de X", and the
        // test adds " depuis le" and the entry when one is given. A former member with an exit
        // date reads "A été membre de X", then "du" with the entry when it is set, then "jusqu'au"
        // with the exit.
        QTest::newRow("member since") << true << false << ""
                                      << "01/01/1991"
                                      << "" << 0 << "Membre de EGLISE\r\n";
        QTest::newRow("member without date") << true << false << ""
                                             << ""
                                             << "" << 0 << "Membre de EGLISE\r\n";
        QTest::newRow("former, reason 99")
            << false << false << ""
            << ""
            << "01/01/2001" << 99 << "A été membre de EGLISE jusqu'au 01/01/2001\r\n";
        // Reason 3 appends its label in brackets, while reasons 0, 99 and 42 add nothing.
        QTest::newRow("former from, with a reason")
            << false << false << ""
            << "01/01/1990"
            << "01/01/2001" << 3
            << "A été membre de EGLISE du 01/01/1990  jusqu'au 01/01/2001 (Démission)\r\n";
        QTest::newRow("former, reason none")
            << false << false << ""
            << ""
            << "01/01/2001" << 0 << "A été membre de EGLISE jusqu'au 01/01/2001\r\n";
        QTest::newRow("former, reason no longer listed")
            << false << false << ""
            << ""
            << "01/01/2001" << 42 << "A été membre de EGLISE jusqu'au 01/01/2001\r\n";
        // The officer line follows a CRLF that is always present, so an officer who is not a
        // member gets a leading line break. An empty officer type falls back to "Dirigeant".
        QTest::newRow("officer without type") << false << true << ""
                                              << ""
                                              << "" << 0 << "\r\nDirigeant de EGLISE";
        QTest::newRow("member and treasurer") << true << true << "TRESORIER"
                                              << ""
                                              << "" << 0 << "Membre de EGLISE\r\nTRESORIER de EGLISE";
        // Without the member flag and without an exit date, a stored entry date alone produces
        // only the separator.
        QTest::newRow("nothing") << false << false << ""
                                 << "01/01/1990"
                                 << "" << 0 << "\r\n";
    }
    void associations() {
        QFETCH(bool, member);
        QFETCH(bool, officer);
        QFETCH(QString, officerType);
        QFETCH(QString, entry);
        QFETCH(QString, exit);
        QFETCH(int, reason);
        QFETCH(QString, text);
        TestFolder folder;
        folder.initialise();
        // Both halves of the paired fields are read apart.
        for (int i = 0; i < 2; ++i) {
            // Only half i is filled and the other half keeps what person() set. That other half
            // must give the bare separator, which proves the index selects the half.
            MemberRecord m = person("MARTIN", "Paul");
            m.Est_Membre[i] = member;
            m.Est_dirigeant[i] = officer;
            m.setTypeDirigeant(i, officerType);
            m.setDateEntree(i, entry);
            m.setDateSortie(i, exit);
            m.Raison_Sortie[i] = static_cast<qint16>(reason);
            QString expected = text;
            // For example, in "member since" the expected text becomes "Membre de EGLISE depuis le
            // " plus the entry and CRLF.
            if (member && !entry.isEmpty())
                expected.replace("EGLISE\r\n", "EGLISE depuis le " + entry + "\r\n");
            QCOMPARE(MemberCard::associationText(folder.ctx(), m, i, "EGLISE"), expected);
            QCOMPARE(MemberCard::associationText(folder.ctx(), m, 1 - i, "EGLISE"), QStringLiteral("\r\n"));
        }
    }

    void months_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("text");
        // moisAnnee turns dd/mm/yyyy into the French month name and the year as written. Any
        // string it cannot read as a real date comes back trimmed but otherwise unchanged, and a
        // blank one comes back empty.
        const char* months[] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
        for (int m = 1; m <= 12; ++m)
            QTest::addRow("%d", m) << QStringLiteral("01/%1/2005").arg(m, 2, 10, QLatin1Char('0'))
                                   << QString::fromUtf8(months[m - 1]) + " 2005";
        // The 29th of February is accepted in year 812, a leap year under the Gregorian rule
        // (divisible by 4, not by 100), and the year keeps its four written digits.
        QTest::newRow("year 812") << "29/02/0812"
                                  << "février 0812";
        // An impossible day fails validation and is returned as it stands.
        QTest::newRow("not a day") << "30/02/2005"
                                   << "30/02/2005";
        QTest::newRow("letters") << "ab/cd/efgh"
                                 << "ab/cd/efgh";
        QTest::newRow("short") << "3/2/2005  "
                               << "3/2/2005";
        QTest::newRow("blank") << "   "
                               << "";
    }
    void months() {
        QFETCH(QString, date);
        QFETCH(QString, text);
        QCOMPARE(CardTexts::moisAnnee(date), text);
    }

    void birth_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("text");
        // birthText appends " à" and the place when one is set, then the age in years at the
        // reference day passed in: 2026 − 1970 = 56, since the March birthday has already passed.
        QTest::newRow("date and place") << "15/03/1970"
                                        << "COLMAR"
                                        << "Né(e) le 15/03/1970 à COLMAR (56 ans)";
        // A birthday falling on the reference day counts the year, and one falling the next day
        // does not yet, giving 26 and then 25.
        QTest::newRow("birthday today") << "13/12/2000"
                                        << ""
                                        << "Né(e) le 13/12/2000 (26 ans)";
        QTest::newRow("tomorrow") << "14/12/2000"
                                  << ""
                                  << "Né(e) le 14/12/2000 (25 ans)";
        // A birth after the reference day shows no age. A blank date gives an empty text even when
        // a place is set, and an unreadable date is copied with no age.
        QTest::newRow("after today: no age") << "14/12/2026"
                                             << "COLMAR"
                                             << "Né(e) le 14/12/2026 à COLMAR";
        QTest::newRow("blank") << ""
                               << "COLMAR"
                               << "";
        QTest::newRow("not a date") << "vers 1970"
                                    << "COLMAR"
                                    << "Né(e) le vers 1970 à COLMAR";
    }
    void birth() {
        QFETCH(QString, date);
        QFETCH(QString, place);
        QFETCH(QString, text);
        MemberRecord m = person("MARTIN", "Paul", "M", date);
        m.Lieu_de_naissance = place;
        // The reference day is fixed in the call, so these ages do not depend on the clock.
        QCOMPARE(MemberCard::birthText(m, "13/12/2026"), text);
    }

    void coordinatesAndHousehold() {
        TestFolder folder;
        parish(folder);
        // User 1 gets rights 4 to 7. The masking rows show these cover the address, telephones and
        // e-mail, and that right 6 sets the confidentiality flags aside.
        logIn(folder.ctx(), 1, "MAÎTRE", rights({4, 5, 6, 7}));
        MemberCard card(folder.ctx());
        QVERIFY(card.load(Paul));
        MemberCard::Coordinates c = card.coordinates();
        QCOMPARE(c.naissance, QStringLiteral("Né(e) le 15/03/1970 (56 ans)"));
        QCOMPARE(c.profession, QStringLiteral("Profession : Menuisier"));
        // The address joins its lines with CRLF: the first line, an empty second line, then the
        // postal code and town separated by a space.
        QCOMPARE(c.adresse, QStringLiteral("3 rue des Tilleuls\r\n\r\n67000 STRASBOURG"));
        QCOMPARE(c.domicile, QStringLiteral("03 88 00 12 34"));
        QCOMPARE(c.email, QStringLiteral("paul.martin@example.org"));
        QVERIFY(c.situation.startsWith("Situation familiale : "));
        // A member with no household has an empty family list.
        QVERIFY(c.family.empty());

        // Attached to a head: the head first, the person left out, same surname by first name.
        QVERIFY(card.load(Marie));
        c = card.coordinates();
        QVERIFY(!c.headOfHousehold);
        // The loaded person never appears in their own list. A relative with another surname shows
        // surname and first name, and the others show their first name and age in brackets.
        QCOMPARE(names(c.family), (QStringList{"LEROY Anne", "Léo (11 ans)", "Pierre (46 ans)"}));
        // Besides the display name, each row keeps the member number, the age as a number and the
        // sex.
        QCOMPARE(c.family[0].member, int(Anne));
        QCOMPARE(c.family[1].age, 11);
        QCOMPARE(c.family[1].sex, QStringLiteral("M"));

        // A head of household: the attached persons.
        QVERIFY(card.load(Pierre));
        c = card.coordinates();
        QVERIFY(c.headOfHousehold);
        // From the head's card the head is absent, and the attached persons, including the person
        // of the previous card, are listed.
        QCOMPARE(names(c.family), (QStringList{"LEROY Anne", "Léo (11 ans)", "Marie (41 ans)"}));

        // A relative stored with a birth date after today shows no age, and the adult picture.
        MemberRecord leo = MemberFiles(folder.ctx()).read(Leo);
        // The future birth date is saved through EnregistrerMembre and the card is reloaded, so
        // the change is read back from storage.
        leo.Date_de_naissance = QStringLiteral("10/10/2035");
        bool sorted = false;
        MemberFiles(folder.ctx()).EnregistrerMembre(Leo, leo, sorted);
        QVERIFY(card.load(Pierre));
        c = card.coordinates();
        QCOMPARE(names(c.family), (QStringList{"LEROY Anne", "Léo", "Marie (41 ans)"}));
        // No age can be computed, so the name carries no bracket and age stays 0.
        QCOMPARE(c.family[1].age, 0);
    }

    void masking() {
        TestFolder folder;
        parish(folder);
        AppContext& ctx = folder.ctx();
        // Without rights 4 to 7 and with every confidentiality flag: the card shows no coordinate.
        MemberRecord rec = MemberFiles(ctx).read(Paul);
        // Ten 'O' characters set every confidentiality flag, and the trailing characters are 'N'.
        rec.Confidentialite = QString(10, 'O') + "NNNNN";
        bool dirty = false;
        MemberFiles(ctx).EnregistrerMembre(Paul, rec, dirty);
        // With no rights at all, neither the rights nor the flags leave any coordinate to show.
        logIn(ctx, 1, "MAÎTRE", rights({}));
        MemberCard card(ctx);
        QVERIFY(card.load(Paul));
        const MemberCard::Coordinates c = card.coordinates();
        QCOMPARE(c.naissance, QString());
        QCOMPARE(c.profession, QString());
        // The address keeps its two line breaks and the space before the town even with every
        // field blanked.
        QCOMPARE(c.adresse, QStringLiteral("\r\n\r\n "));
        QCOMPARE(c.domicile + c.fax + c.portable + c.travail + c.email, QString());
        const MemberCard::Position p = card.position();
        QCOMPARE(p.bapteme, QString());
        // With the church data hidden, the membership line shrinks to its separator and the
        // pastor's name is empty too.
        QCOMPARE(p.membre[0], QStringLiteral("\r\n"));
        QCOMPARE(card.followUp().pasteur, QString());
        // The name stays.
        QCOMPARE(card.heading(), QStringLiteral("Monsieur MARTIN Paul"));
    }

    void position() {
        TestFolder folder;
        parish(folder);
        AppContext& ctx = folder.ctx();
        // The rights include 2 and 10, which the visibleRows cases show are needed for the event
        // and its links.
        logIn(ctx, 1, "MAÎTRE", rights({2, 4, 5, 6, 7, 10}));
        MemberCard card(ctx);
        QVERIFY(card.load(Pasteur));
        MemberCard::Position p = card.position();
        // Pasteur's two groups come in the order Chorale then Jeunes. Their type and category are
        // compared with the CoreRecords labels for codes '0' and '1'.
        QCOMPARE(p.groups.size(), size_t(2));
        QCOMPARE(p.groups[0].group, int(Chorale));
        QCOMPARE(p.groups[0].label, QStringLiteral("Chorale"));
        QCOMPARE(p.groups[0].type, CoreRecords::NomTypeGroupe(ctx, '0'));
        QCOMPARE(p.groups[0].category, CoreRecords::LibelleCategorie(ctx, '1'));
        QCOMPARE(p.groups[1].label, QStringLiteral("Jeunes"));
        QCOMPARE(p.groups[1].category, QString()); // the plain member mark
        // Reading the memberships writes nothing.
        const QByteArray before = folder.readData("Appartenance 001.OVL");
        // Anne belongs to no group. The group file's bytes must be identical after loading, so
        // building the position never saves anything.
        QVERIFY(card.load(Anne));
        QVERIFY(card.position().groups.empty());
        QCOMPARE(folder.readData("Appartenance 001.OVL"), before);

        QVERIFY(card.load(Paul));
        p = card.position();
        // The baptism line is the catalogue label, shaped for the structure kind, followed by "
        // le" and the date.
        QCOMPARE(p.bapteme, ChampTexte(ctx.TexteCatalogue(132), ctx.structureKind()) + " le 01/06/1970");
        QVERIFY(p.membre[0].startsWith("Membre de "));
        QVERIFY(p.membre[0].endsWith(" depuis le 01/01/1991\r\n"));
        QCOMPARE(p.membre[1], QStringLiteral("\r\n"));
        QCOMPARE(p.events.size(), size_t(1));
        QCOMPARE(p.events[0].event, 1);
        // The event key is the date rewritten as yyyymmdd, so keys sort by date when compared as
        // strings.
        QCOMPARE(p.events[0].key, QStringLiteral("19700601"));
        QCOMPARE(p.events[0].type, QStringLiteral("BAPTEME"));
        QCOMPARE(p.events[0].info, QStringLiteral("Au temple"));
        QCOMPARE(p.events[0].place, QStringLiteral("COLMAR"));
    }

    // Which rows each tab shows to the logged-in user (user 1), by his rights and restricted group.
    void visibleRows_data() {
        QTest::addColumn<QString>("granted");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("followUp");      // user/number of each row, "p" for planned
        QTest::addColumn<QString>("participation"); // user/number of each row, "p" for planned
        QTest::addColumn<int>("events");
        QTest::addColumn<bool>("eventLinks");
        // Rows are written user/number with "p" for planned, in the card's order. User 1's own
        // rows show in every case. Right 8 adds user 2's follow-up rows, right 9 adds user 2's
        // participation rows, right 10 adds the event, and eventLinks needs both 2 and 10.
        QTest::newRow("none") << rights({}) << 0 << "1/1 1/1p"
                              << "1/1" << 0 << false;
        QTest::newRow("8") << rights({8}) << 0 << "2/1 1/1 1/1p 2/1p"
                           << "1/1" << 0 << false;
        QTest::newRow("9") << rights({9}) << 0 << "1/1 1/1p"
                           << "1/1 2/1 2/1p" << 0 << false;
        QTest::newRow("10") << rights({10}) << 0 << "1/1 1/1p"
                            << "1/1" << 1 << false;
        QTest::newRow("2 and 10") << rights({2, 10}) << 0 << "1/1 1/1p"
                                  << "1/1" << 1 << true;
        QTest::newRow("2 without 10") << rights({2}) << 0 << "1/1 1/1p"
                                      << "1/1" << 0 << false;
        // With restricted group Chorale, user 2's follow-up rows and the event show, but only user
        // 2's planned participation does. With Jeunes, none of those show except user 2's
        // unplanned participation.
        QTest::newRow("8 9 10, his group") << rights({8, 9, 10}) << int(Chorale) << "2/1 1/1 1/1p 2/1p"
                                           << "1/1 2/1p" << 1 << false;
        QTest::newRow("8 9 10, another group") << rights({8, 9, 10}) << int(Jeunes) << "1/1 1/1p"
                                               << "1/1 2/1" << 0 << false;
    }
    void visibleRows() {
        QFETCH(QString, granted);
        QFETCH(int, group);
        QFETCH(QString, followUp);
        QFETCH(QString, participation);
        QFETCH(int, events);
        QFETCH(bool, eventLinks);
        TestFolder folder;
        parish(folder);
        logIn(folder.ctx(), 1, "MAÎTRE", granted, group);
        MemberCard card(folder.ctx());
        QVERIFY(card.load(Paul));
        QStringList rows;
        const MemberCard::FollowUp f = card.followUp();
        for (const auto& r : f.rows) {
            rows << QStringLiteral("%1/%2%3").arg(r.user).arg(r.number).arg(r.planned ? "p" : "");
            // The logged-in user is 1, so a row is own exactly when its user is 1.
            QCOMPARE(r.own, r.user == 1);
        }
        QCOMPARE(rows.join(' '), followUp);
        rows.clear();
        for (const auto& r : card.participation()) {
            rows << QStringLiteral("%1/%2%3").arg(r.user).arg(r.number).arg(r.planned ? "p" : "");
            QCOMPARE(r.own, r.user == 1);
        }
        QCOMPARE(rows.join(' '), participation);
        const MemberCard::Position p = card.position();
        QCOMPARE(int(p.events.size()), events);
        QCOMPARE(p.eventLinks, eventLinks);
    }

    void followUpRows() {
        TestFolder folder;
        parish(folder);
        AppContext& ctx = folder.ctx();
        logIn(ctx, 1, "MAÎTRE", rights({4, 5, 6, 7, 8}));
        MemberCard card(ctx);
        QVERIFY(card.load(Paul));
        const MemberCard::FollowUp f = card.followUp();
        // The pastor is shown as surname then first name. The four rows are two sheets followed by
        // two planned visits.
        QCOMPARE(f.pasteur, QStringLiteral("BERGER Jean"));
        QCOMPARE(f.rows.size(), size_t(4));
        const MemberCard::FollowUpRow& theirs = f.rows[0];
        QCOMPARE(theirs.date, QStringLiteral("05/01/2026"));
        QCOMPARE(theirs.duration, QStringLiteral("45"));
        QCOMPARE(theirs.notes, QStringLiteral("Chez lui"));
        QCOMPARE(theirs.responsible, QStringLiteral("BERGER Jean"));
        // Motive and place are labels looked up for the code "A". The non-empty check keeps the
        // comparison from passing with both sides empty.
        QCOMPARE(theirs.motive, Pastoral::LibelleMotif(ctx, "A"));
        QCOMPARE(theirs.place, Pastoral::LibelleLieu(ctx, "A"));
        QVERIFY(!theirs.motive.isEmpty());
        // A sheet's key is its date as yyyymmdd.
        QCOMPARE(theirs.key, QStringLiteral("20260105"));
        // A sheet of 0 minutes shows no duration.
        QCOMPARE(f.rows[1].duration, QString());
        QCOMPARE(f.rows[1].key, QStringLiteral("20260210"));
        // Planned visits: the date with the time, the time in the key.
        QCOMPARE(f.rows[2].date, QStringLiteral("20/12/2026 10:00"));
        // A planned visit with a time shows the time after the date and appends it as HH:MM to the
        // key, so visits on the same day sort by hour.
        QCOMPARE(f.rows[2].key, QStringLiteral("2026122010:00"));
        QVERIFY(f.rows[2].planned && f.rows[2].own);
        // A planned visit without a time shows the date alone. It belongs to another user, so own
        // is false.
        QCOMPARE(f.rows[3].date, QStringLiteral("21/12/2026"));
        QVERIFY(f.rows[3].planned && !f.rows[3].own);
    }

    void participationRows() {
        TestFolder folder;
        parish(folder);
        AppContext& ctx = folder.ctx();
        logIn(ctx, 1, "MAÎTRE", rights({9}));
        MemberCard card(ctx);
        QVERIFY(card.load(Paul));
        const auto rows = card.participation();
        // With right 9 the three rows are two meetings followed by one planning.
        QCOMPARE(rows.size(), size_t(3));
        const QStringList activities = Groups::activityNames(ctx);
        // The meeting he led.
        QCOMPARE(rows[0].group, QStringLiteral("Chorale"));
        QCOMPARE(rows[0].date, QStringLiteral("03/03/2026"));
        // led is set when the meeting's leader is the loaded member.
        QCOMPARE(rows[0].leader, QStringLiteral("MARTIN Paul"));
        QVERIFY(rows[0].led);
        // Activities are joined with CRLF, and the indices pick names from Groups::activityNames.
        QCOMPARE(rows[0].activities, activities[0] + "\r\n" + activities[2]);
        QCOMPARE(rows[1].leader, QStringLiteral("BERGER Jean"));
        QVERIFY(!rows[1].led);
        // The planning: date and time, time in the key.
        QCOMPARE(rows[2].date, QStringLiteral("06/06/2026 20:30"));
        QCOMPARE(rows[2].key, QStringLiteral("2026060620:30"));
        QCOMPARE(rows[2].activities, activities[3]);
        QVERIFY(rows[2].planned && !rows[2].own);
        // The responsible person of a planning counts as its leader.
        QVERIFY(card.load(Pasteur));
        // Scans every row of the Pasteur card for a planning marked led.
        bool ledPlanning = false;
        for (const auto& r : card.participation())
            ledPlanning = ledPlanning || (r.planned && r.led);
        QVERIFY(ledPlanning);
    }
};

QTEST_GUILESS_MAIN(TestMemberCard)
#include "tst_MemberCard.moc"
