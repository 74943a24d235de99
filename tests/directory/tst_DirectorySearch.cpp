/*
 * Tests the member search: the accent- and ligature-folding text match RechercheSouple, and the
 * searches over the member file (free text, group, age and sex, family situation, event,
 * category), each returning member numbers in ascending order. Rights mask fields before matching,
 * so each test logs a user in through loginAs before searching and logs in again to see the effect
 * of a different right. ScanCache keeps a scan for reuse and rebuilds it when the rights or the
 * member file change.
 */
#include "directory/DirectorySearch.h"
#include "directory/MemberFixture.h"
#include "directory/Notes.h"
#include "events/Events.h"
#include "groups/Groups.h"
#include "support/TestFolder.h"

#include <QtTest>

using namespace DirectorySearch;

namespace {
// Sets only the user fields the searches read. A restrictedGroup of 0 means no group limit.
void loginAs(AppContext& ctx, const QString& rights, int restrictedGroup = 0) {
    ctx.user.number = 1;
    ctx.user.name = QStringLiteral("MAÎTRE");
    ctx.user.rights = rights;
    ctx.user.restrictedGroup = restrictedGroup;
}
// Builds a former member with the membership flags off and the exit dates set, then marks it with
// AppliquerMarqueAncien. Free-text search lists it only when asked for former members.
MemberRecord former(const QString& nom, const QString& prenom) {
    MemberRecord r = person(nom, prenom);
    r.Est_Membre = {false, false};
    r.setDateSortie(0, QStringLiteral("01/01/2000"));
    r.Particip_Entree = QStringLiteral("01/01/1990");
    r.Particip_Sortie = QStringLiteral("01/01/2000");
    AppliquerMarqueAncien(r);
    return r;
}
} // namespace

class TestDirectorySearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void flexibleSearch_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("found");
        // Tab-separated fields stand in for a member's searchable text. The typed words may match
        // in either order, as the next two cases show.
        const QString dupont =
            QStringLiteral("DUPONT Jean\tJean DUPONT\tDUPONT\t\tJean\t3 rue Hélène Boucher");
        QTest::newRow("surname then first name") << dupont << "DUP JE" << true;
        QTest::newRow("first name then surname") << dupont << "jean dup" << true;
        QTest::newRow("E finds É") << QStringLiteral("ÉMILE") << "emile" << true;
        QTest::newRow("E finds È and Ê") << QStringLiteral("HÈLÊNE") << "HELENE" << true;
        QTest::newRow("accents typed are folded too")
            << QStringLiteral("HELENE") << QStringLiteral("Hélène") << true;
        QTest::newRow("A and O") << QStringLiteral("À CÔTÉ") << "A COTE" << true;
        // Names as French people write them, found as they are typed on a plain keyboard.
        QTest::newRow("oe finds Œ") << QStringLiteral("ŒHLER Marc") << "oehler" << true;
        QTest::newRow("oe finds œ inside") << QStringLiteral("BŒUF Anne") << "BOEUF" << true;
        QTest::newRow("Œ typed finds oe") << QStringLiteral("OEHLER Marc") << QStringLiteral("Œhler") << true;
        QTest::newRow("ae finds Æ") << QStringLiteral("LÆTITIA") << "laetitia" << true;
        QTest::newRow("c finds Ç") << QStringLiteral("FRANÇOIS Luc") << "francois" << true;
        QTest::newRow("e finds Ë") << QStringLiteral("NOËL Marie") << "noel" << true;
        QTest::newRow("i finds Ï and Î") << QStringLiteral("LOÏC BENOÎT") << "loic benoit" << true;
        QTest::newRow("u finds Û Ù Ü") << QStringLiteral("BRÛLÉ OÙ MÜLLER") << "brule ou muller" << true;
        QTest::newRow("y finds ÿ") << QStringLiteral("FAÿ") << "fay" << true;
        QTest::newRow("lower case accents in the text") << QStringLiteral("Hélène Cœur") << "HELENE COEUR" << true;
        QTest::newRow("not there") << dupont << "MARTIN" << false;
        // A search of only blanks matches any text.
        QTest::newRow("empty search finds everyone") << dupont << "  " << true;
        // Each # matches one digit, so 750## matches 75001.
        QTest::newRow("digit pattern") << QStringLiteral("75001 PARIS") << "750##" << true;
        // An unclosed bracket is matched as a literal character rather than as a pattern.
        QTest::newRow("unclosed bracket searched as text") << QStringLiteral("LOT [B] 3") << "[B" << true;
        QTest::newRow("unclosed bracket not there") << QStringLiteral("LOT B 3") << "[B" << false;
    }
    void flexibleSearch() {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(bool, found);
        QCOMPARE(RechercheSouple(text, search), found);
    }

    void searchHonoursFormersAndRights() {
        TestFolder t;
        t.initialise();
        loginAs(t.ctx(), QStringLiteral("OOOOOOOOOO"));
        MemberRecord dupont = person(QStringLiteral("DUPONT"), QStringLiteral("Jean"));
        dupont.Adresse3 = QStringLiteral("VERSAILLES");
        addPeople(t.ctx(), {dupont, former(QStringLiteral("DUPUIS"), QStringLiteral("Anne"))});
        // The third argument adds former members, so member 2 appears only in the second search.
        QCOMPARE(rechercher(t.ctx(), QStringLiteral("DUP"), false, false), (std::vector<int>{1}));
        QCOMPARE(rechercher(t.ctx(), QStringLiteral("DUP"), true, false), (std::vector<int>{1, 2}));
        QCOMPARE(rechercher(t.ctx(), QStringLiteral("versailles"), false, false), (std::vector<int>{1}));
        // Without right 4 the address is not searched.
        loginAs(t.ctx(), QStringLiteral("OOONOOOOOO"));
        // Once right 4 is withdrawn, the town is masked before matching and the same search finds
        // nothing.
        QVERIFY(rechercher(t.ctx(), QStringLiteral("versailles"), false, false).empty());
        // A former member is still listed by group.
        const QList<QPair<int, QChar>> members{{2, 'O'}};
        // The first group saved becomes group 1, which parGroupe asks for below.
        Groups::save(t.ctx(), 0, GroupRecord{}, &members);
        // A group search lists member 2 even though that member has left.
        QCOMPARE(parGroupe(t.ctx(), 1), (std::vector<int>{2}));
    }

    void searchInTheUsersNotes() {
        TestFolder t;
        t.initialise();
        loginAs(t.ctx(), QStringLiteral("OOOOOOOOOO"));
        addPeople(t.ctx(), {person(QStringLiteral("MARTIN"), QStringLiteral("Paul"))});
        QVERIFY(Notes::saveNote(Notes::noteFilePath(t.ctx(), 1, 1), QStringLiteral("aime la chorale")));
        // Notes are searched only when the fourth argument is true, and here the note belongs to
        // the logged-in user 1.
        QVERIFY(rechercher(t.ctx(), QStringLiteral("chorale"), false, false).empty());
        QCOMPARE(rechercher(t.ctx(), QStringLiteral("chorale"), false, true), (std::vector<int>{1}));
    }

    void agesAndSexes() {
        TestFolder t; // today: 13/12/2026
        t.initialise();
        loginAs(t.ctx(), QStringLiteral("OOOOOOOOOO"));
        addPeople(t.ctx(),
                  {person("BEBE", "Léa", "F", "01/06/2026"), person("SANS", "Date", "M"),
                   person("ADO", "Tom", "M", "13/12/2010"), person("ADULTE", "Eve", "F", "01/01/1980"),
                   person("FUTUR", "Max", "M", "01/02/2027")});
        // A birth date after today is no age at all, not an age of 0 or below.
        QCOMPARE(parAgeEtSexe(t.ctx(), 0, 0, true, true, false), (std::vector<int>{1}));
        // A minimum of 18 and a maximum of 0 are swapped to 0 to 18. With neither sex chosen, both
        // are kept. Member 2 has no birth date and member 5's lies in the future, so both are left
        // out.
        QCOMPARE(parAgeEtSexe(t.ctx(), 18, 0, false, false, false),
                 (std::vector<int>{1, 3})); // swapped; both sexes
        // Member 3 turns 16 on the fixture's today and is kept, so the lower bound is inclusive.
        // Member 4 is left out because only males are asked for.
        QCOMPARE(parAgeEtSexe(t.ctx(), 16, 99, true, false, false), (std::vector<int>{3}));
    }

    void familySituations() {
        TestFolder t;
        t.initialise();
        loginAs(t.ctx(), QStringLiteral("OOOOOOOOOO"));
        std::vector<MemberRecord> people;
        // The loop order fixes the member numbers: codes 0, 2, 6, 7, 99 become members 1 to 5.
        for (int code : {0, 2, 6, 7, 99}) {
            MemberRecord r = person(QStringLiteral("P%1").arg(code), QStringLiteral("x"));
            r.SituationFamiliale = qint8(code);
            people.push_back(r);
        }
        addPeople(t.ctx(), people);
        // A list of 8 items: codes 0 to 6, then the last item for 99. Code 7 is beyond the list's
        // codes and counts with the first item rather than with none.
        QCOMPARE(parSituation(t.ctx(), 0, 8, false), (std::vector<int>{1, 4}));
        // Codes 2 and 6 each select exactly the member with that code.
        QCOMPARE(parSituation(t.ctx(), 2, 8, false), (std::vector<int>{2}));
        QCOMPARE(parSituation(t.ctx(), 6, 8, false), (std::vector<int>{3}));
        // Item 7, the last of 8 items, stands for code 99 and finds member 5.
        QCOMPARE(parSituation(t.ctx(), 7, 8, false), (std::vector<int>{5}));
    }

    void eventsAndRestrictedGroups() {
        TestFolder t;
        t.initialise();
        loginAs(t.ctx(), QStringLiteral("OOOOOOOOOO"));
        addPeople(t.ctx(), {person("A", "a"), person("B", "b"), person("C", "c")});
        // Builds an event record for member m. Info defaults to empty, so events without it do not
        // match the "civil" filter.
        auto ev = [](qint16 m, const char* type, const char* date, const char* info = "") {
            EventRecord e;
            e.Membre = m;
            e.TypeEvenement = QString::fromUtf8(type);
            e.DateEvenement = QString::fromUtf8(date);
            e.Info = QString::fromUtf8(info);
            return e;
        };
        Events::save(t.ctx(), 0, ev(2, "MARIAGE", "01/05/2001", "civil"));
        Events::save(t.ctx(), 0, ev(1, "MARIAGE", "01/05/1990"));
        Events::save(t.ctx(), 0, ev(3, "MARIAGE", "01/05/2010"));
        Events::save(t.ctx(), 0, ev(2, "MARIAGE", "01/05/2002"));
        // The years 2010 and 1995 are swapped into a range. Member 2 has two weddings inside it
        // but is listed once, member 3's wedding in 2010 shows the upper bound is inclusive, and
        // member 1's wedding in 1990 is outside.
        QCOMPARE(parEvenement(t.ctx(), QStringLiteral("MARIAGE"), {}, 2010, 1995), (std::vector<int>{2, 3}));
        // The info filter keeps only member 2's event marked civil.
        QCOMPARE(parEvenement(t.ctx(), QStringLiteral("MARIAGE"), QStringLiteral("civil"), 1900, 2100),
                 (std::vector<int>{2}));
        // A user restricted to a group finds only its members.
        const QList<QPair<int, QChar>> members{{3, 'O'}};
        Groups::save(t.ctx(), 0, GroupRecord{}, &members);
        // The last argument limits this user to group 1, which holds only member 3.
        loginAs(t.ctx(), QStringLiteral("OOOOOOOOOO"), 1);
        QCOMPARE(parEvenement(t.ctx(), QStringLiteral("MARIAGE"), {}, 1900, 2100), (std::vector<int>{3}));
    }

    void categories() {
        TestFolder t;
        t.initialise();
        loginAs(t.ctx(), QStringLiteral("OOOOOOOOOO"));
        MemberRecord head = person("CHEF", "Marc", "M", "01/01/1970");
        // The first membership flag is what Membres1905 selects.
        head.Est_Membre[0] = true;
        MemberRecord child = person("CHEF", "Lou", "F", "01/01/2015");
        child.ChefDuFoyer = 1;
        MemberRecord adult = person("SEUL", "Max", "M");
        adult.Bapteme_dans_eglise = true;
        MemberRecord secret = person("SECRET", "Ana", "F", "01/01/1960");
        // The tenth confidentiality character marks the church position as confidential.
        secret.Confidentialite[9] = QLatin1Char('O');
        MemberRecord followed = person("SUIVI", "Léo", "M", "01/01/1950");
        followed.ResponsablePastoral = 1;
        addPeople(t.ctx(), {head, child, adult, secret, followed});
        QCOMPARE(parCategorie(t.ctx(), Categorie::Membres1905, false), (std::vector<int>{1}));
        // Every person without a ChefDuFoyer counts as a head, so only member 2 is missing.
        QCOMPARE(parCategorie(t.ctx(), Categorie::ChefsDeFoyer, false), (std::vector<int>{1, 3, 4, 5}));
        QCOMPARE(parCategorie(t.ctx(), Categorie::Contacts, false), (std::vector<int>{3, 4, 5}));
        QCOMPARE(parCategorie(t.ctx(), Categorie::BaptisesDansEglise, false), (std::vector<int>{3}));
        QCOMPARE(parCategorie(t.ctx(), Categorie::NonBaptises, false), (std::vector<int>{1, 2, 5}));
        // The extra argument gives the responsible person's number, and member 5 names responsible
        // 1.
        QCOMPARE(parCategorie(t.ctx(), Categorie::SuivisPar, false, 1), (std::vector<int>{5}));
        // Member 5 has a responsible, so it is left out, and member 2 is not listed either.
        QCOMPARE(parCategorie(t.ctx(), Categorie::SansResponsable, false), (std::vector<int>{1, 3, 4}));
        // Without right 6 a person whose church position is confidential is no contact.
        loginAs(t.ctx(), QStringLiteral("OOOOONOOOO"));
        // Without right 6, member 4's confidential position excludes it from contacts, while
        // members 3 and 5 stay.
        QCOMPARE(parCategorie(t.ctx(), Categorie::Contacts, false), (std::vector<int>{3, 5}));
    }
    void theLastScanIsKeptWhileNothingChanges() {
        TestFolder t;
        t.initialise();
        loginAs(t.ctx(), QStringLiteral("OOOOOOOOOO"));
        MemberRecord dupont = person(QStringLiteral("DUPONT"), QStringLiteral("Jean"));
        dupont.Adresse3 = QStringLiteral("VERSAILLES");
        addPeople(t.ctx(), {dupont});
        ScanCache cache;
        // Comparing addresses shows the second request returns the very same Scan object rather
        // than a new one.
        const Scan* first = &cache.get(t.ctx());
        QCOMPARE(&cache.get(t.ctx()), first);
        QCOMPARE(cache.get(t.ctx()).member(1).Adresse3, QStringLiteral("VERSAILLES"));

        // Another right: the masking differs, so the scan is made again.
        loginAs(t.ctx(), QStringLiteral("OOONOOOOOO"));
        // The cache notices the change of rights and rebuilds the scan, and the town is now
        // masked.
        QVERIFY(cache.get(t.ctx()).member(1).Adresse3.isEmpty());

        // A change to the member file (by this copy or another) is seen at the next request.
        addPeople(t.ctx(), {person(QStringLiteral("MARTIN"), QStringLiteral("Paul"))});
        // Adding a member changes the member file, so the next request scans again and counts 2.
        QCOMPARE(cache.get(t.ctx()).count(), 2);
        MemberFiles files(t.ctx());
        MemberRecord paul = files.read(2);
        // The new first name has the same length, so the record size does not change and the cache
        // must spot the change from the file's content.
        paul.Prenom = QStringLiteral("Pierre"); // same size, new bytes
        bool dirty = false;
        files.EnregistrerMembre(2, paul, dirty);
        QCOMPARE(cache.get(t.ctx()).member(2).Prenom, QStringLiteral("Pierre"));
    }
};

QTEST_GUILESS_MAIN(TestDirectorySearch)
#include "tst_DirectorySearch.moc"
