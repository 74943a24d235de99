/*
 * Tests the personal contact directory of user 1 through its editor, file layer, transfer of
 * members and row builders, each test on a fresh data folder. Contacts are saved as typed through
 * ContactEditor and read back through ContactFiles. The checks cover stored names, ten-character
 * codes and their index, households, and reuse of deleted records. They also cover range cleaning
 * on read, the copy of members with its duplicate checks and questions, and the text of view and
 * print rows. Expected messages and questions are announced to the folder's scripted dialogs
 * before the call that raises them.
 */
#include "directory/MemberFixture.h"
#include "frame/Users.h"
#include "personal/ContactEditor.h"
#include "personal/ContactFiles.h"
#include "personal/ContactFixture.h"
#include "personal/ContactRows.h"
#include "personal/ContactTransfer.h"
#include "personal/Contacts.h"
#include "support/TestFolder.h"

#include <QTest>

namespace {

// A data folder with user 1 logged in and his personal directory checked, as after a login.
struct Folder {
    // Declared before ctx, so the folder exists when the reference below is bound from it.
    TestFolder folder;
    AppContext& ctx = folder.ctx();
    // Each test starts from the state after a login: user 1 current and his contact files checked,
    // which is what creates the default categories counted in the first test.
    Folder() {
        folder.initialise();
        ctx.user.become(1, Users::read(ctx, 1));
        ContactFiles(ctx).checkAtLogin();
    }
    // Contacts saved through the editor, as the user types them; returns their numbers.
    int save(const ContactRecord& form, int head = 0) {
        // A failed start, or a head that is refused, returns 0, so callers can tell that nothing
        // was written. A number above 0 is the record the editor wrote.
        ContactEditor editor(ctx);
        if (!editor.startAdd()) return 0;
        editor.form = form;
        // A refused head leaves the editor started, so it is abandoned before returning.
        if (head > 0 && !editor.chooseHead(head)) {
            editor.abandon();
            return 0;
        }
        const int n = editor.validate();
        // The index may need sorting after the write. deletedContactIsReused relies on a free
        // record being found before any sort.
        editor.sortIfNeeded();
        return n;
    }
    ContactRecord read(int n) { return ContactFiles(ctx).read(n); }
};

} // namespace

class TestPersonalDirectory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Checks the ten categories the login check writes. The first six labels are compared, with
    // the first and sixth blank. The fourth comes from catalogue text 131 passed through
    // ChampTexte for the folder's structure kind, so its label is only checked for being
    // non-empty. It has a white background and colour 0 for its text.
    void firstLoginGivesDefaultCategories() {
        Folder f;
        const std::vector<ContactCategoryRecord> c = ContactFiles(f.ctx).categories();
        QCOMPARE(int(c.size()), 10);
        QStringList names;
        for (const auto& r : c)
            names << r.Libelle;
        QCOMPARE(names.mid(0, 6), (QStringList{"", "Famille", "Ami(e)",
                                               ChampTexte(f.ctx.TexteCatalogue(131), f.ctx.structureKind()),
                                               "Professionnel", ""}));
        QCOMPARE(c[3].CouleurFond, qint32(0xFFFFFF));
        QCOMPARE(c[3].CouleurEcriture, qint32(0));
        QVERIFY(!names[3].isEmpty());
    }

    // Names as stored and coded, and the two orders of a person's name.
    void namesAndCodes_data() {
        QTest::addColumn<QString>("sexe");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("prenom");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("storedPrenom");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("listName");
        // The 30 typed characters keep their first 25 in Nom and the last five in Prenom. The code
        // is the first ten capitals of the name, and the list name joins both parts again without
        // a space.
        QTest::newRow("organisation of 30") << " "
                                            << "Association des amis du Temple"
                                            << ""
                                            << "Association des amis du T"
                                            << "emple"
                                            << "ASSOCIATIO"
                                            << "Association des amis du Temple";
        // Leading blanks are trimmed from the surname. The code is six characters of surname and
        // four of the capitalised first name: DURAND plus ÉLIS.
        QTest::newRow("person") << "F"
                                << "  DURAND"
                                << "Élise"
                                << "DURAND"
                                << "Élise"
                                << "DURANDÉLIS"
                                << "DURAND Élise";
        // A short surname is padded with blanks to its six places and the first name to its four,
        // so the code stays ten characters long.
        QTest::newRow("short surname") << "M"
                                       << "LY"
                                       << "Jo"
                                       << "LY"
                                       << "Jo"
                                       << "LY    JO  "
                                       << "LY Jo";
    }
    void namesAndCodes() {
        QFETCH(QString, sexe);
        QFETCH(QString, typed);
        QFETCH(QString, prenom);
        Folder f;
        ContactRecord form = contact(typed, prenom, sexe);
        const int n = f.save(form);
        QCOMPARE(n, 1);
        const ContactRecord c = f.read(n);
        QTEST(c.Nom, "nom");
        QTEST(c.Prenom, "storedPrenom");
        QTEST(Contacts::CodeContact(c), "code");
        QTEST(Contacts::NomListe(c), "listName");
        // The code file holds ten characters per contact, so after one save it holds exactly this
        // contact's code.
        QTEST(QString::fromLatin1(ContactFiles(f.ctx).readCodes()), "code");
        // For a person the contact name puts the first name first, unlike the list name.
        if (c.isPerson()) QCOMPARE(Contacts::NomContact(c), c.Prenom + QLatin1Char(' ') + c.Nom);
    }

    // A civility left blank: the first of text 96 for a man, the second for a woman, none for an
    // organisation; a typed one is kept.
    void blankCivility_data() {
        QTest::addColumn<QString>("sexe");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Civility is compared after trimming, so any padding in the stored field does not count.
        // A typed value is kept in capitals.
        QTest::newRow("man") << "M" << "" << "M.";
        QTest::newRow("woman") << "F" << "" << "MME";
        QTest::newRow("organisation") << " " << "" << "";
        QTest::newRow("typed") << " " << "sté" << "STÉ";
    }
    void blankCivility() {
        QFETCH(QString, sexe);
        QFETCH(QString, typed);
        Folder f;
        ContactRecord c = contact(QStringLiteral("ASSOCIATION DES AMIS DE LA CHAPELLE"), QString(), sexe);
        c.Civilite = typed;
        const int n = f.save(c);
        QVERIFY(n > 0);
        QTEST(f.read(n).Civilite.trimmed(), "stored");
    }

    // Eight contacts are saved, so GARNIER is record 7 and its code sits at characters 60 to 69 of
    // the code file ((7 - 1) * 10). The deletion first asks a question naming the contact,
    // answered Yes here.
    void deletedContactIsReused() {
        Folder f;
        for (const char* name :
             {"ARNAUD", "BLANC", "CHEVALIER", "DUBOIS", "ETIENNE", "FABRE", "GARNIER", "HUBERT"})
            QVERIFY(f.save(contact(QString::fromLatin1(name), QStringLiteral("Jean"))) > 0);
        ContactEditor editor(f.ctx);
        f.folder.dialogs().expectQuestion(QStringLiteral("GARNIER Jean"), Dialogs::Answer::Yes);
        QVERIFY(editor.remove(7));
        QVERIFY(f.read(7).isDeleted());
        // Deleting blanks the contact's ten code characters while the record itself is only marked
        // deleted.
        QCOMPARE(ContactFiles(f.ctx).readCodes().mid(60, 10), QByteArray(10, ' '));
        // Not sorted yet: the free record is found all the same.
        QCOMPARE(f.save(contact(QStringLiteral("ZOLA"), QStringLiteral("Émile"))), 7);
        // The count stays 8 because ZOLA took record 7 instead of adding a ninth.
        QCOMPARE(ContactFiles(f.ctx).count(), 8);
        QCOMPARE(f.folder.dialogs().problems(), QStringList());
    }

    // A household: the head's address block reaches every attached contact of a person head, and
    // a contact of an organisation keeps its own.
    void householdAddress_data() {
        QTest::addColumn<QString>("headSexe");
        QTest::addColumn<bool>("shared");
        QTest::newRow("person head") << "M" << true;
        QTest::newRow("organisation") << " " << false;
    }
    // Anne and Luc are attached to head h in that order, filling the head's member slots 0 and 1.
    // Anne's own address at attach time is then replaced by an edit. The new address and postcode
    // spread to the head and to Luc only when the head is a person. An organisation head and its
    // other member keep what they had, and Luc's postcode stays empty.
    void householdAddress() {
        QFETCH(QString, headSexe);
        QFETCH(bool, shared);
        Folder f;
        ContactRecord head = contact(QStringLiteral("MARTIN"), QStringLiteral("Paul"), headSexe);
        head.Adresse1 = QStringLiteral("1 rue Haute");
        const int h = f.save(head);
        ContactRecord a = contact(QStringLiteral("MARTIN"), QStringLiteral("Anne"), QStringLiteral("F"));
        a.Adresse1 = QStringLiteral("9 rue Basse");
        const int first = f.save(a, h);
        const int second = f.save(contact(QStringLiteral("MARTIN"), QStringLiteral("Luc")), h);
        QCOMPARE(f.read(h).MembresDuFoyer[0], qint16(first));
        QCOMPARE(f.read(h).MembresDuFoyer[1], qint16(second));
        // Anne moves: as a member of a person's household the whole household moves with her.
        ContactEditor editor(f.ctx);
        QVERIFY(editor.startModify(first));
        editor.form.Adresse1 = QStringLiteral("5 place Neuve");
        editor.form.CodePostal = QStringLiteral("75001");
        QCOMPARE(editor.validate(), first);
        QCOMPARE(f.read(first).Adresse1, QStringLiteral("5 place Neuve"));
        QCOMPARE(f.read(h).Adresse1,
                 shared ? QStringLiteral("5 place Neuve") : QStringLiteral("1 rue Haute"));
        QCOMPARE(f.read(second).Adresse1,
                 shared ? QStringLiteral("5 place Neuve") : QStringLiteral("1 rue Haute"));
        QCOMPARE(f.read(second).CodePostal, shared ? QStringLiteral("75001") : QString());
    }

    // Moving x from head four to head nine clears four's first member slot and fills nine's. Nine
    // more members then bring nine's household to ten, x included. Both later attempts must fail
    // with a message naming 10 contacts and write nothing, and the contact count is compared
    // before and after to prove it.
    void headChangedAndFullHousehold() {
        Folder f;
        const int four = f.save(contact(QStringLiteral("QUATRE"), QStringLiteral("Jean")));
        const int nine = f.save(contact(QStringLiteral("NEUF"), QStringLiteral("Jean")));
        const int x = f.save(contact(QStringLiteral("QUATRE"), QStringLiteral("Léa")), four);
        ContactEditor editor(f.ctx);
        QVERIFY(editor.startModify(x));
        QVERIFY(editor.chooseHead(nine));
        QCOMPARE(editor.validate(), x);
        QCOMPARE(f.read(four).MembresDuFoyer[0], qint16(0));
        QCOMPARE(f.read(nine).MembresDuFoyer[0], qint16(x));
        for (int i = 1; i < 10; ++i)
            QVERIFY(f.save(contact(QStringLiteral("NEUF"), QStringLiteral("Enfant %1").arg(i)), nine) > 0);
        // An eleventh is refused with a message, and nothing is written.
        const int before = ContactFiles(f.ctx).count();
        f.folder.dialogs().expectMessage(QStringLiteral("10 contacts"));
        QCOMPARE(f.save(contact(QStringLiteral("NEUF"), QStringLiteral("Onzième")), nine), 0);
        ContactEditor late(f.ctx);
        QVERIFY(late.startAdd());
        late.form = contact(QStringLiteral("NEUF"), QStringLiteral("Onzième"));
        f.folder.dialogs().expectMessage(QStringLiteral("10 contacts"));
        // x is not a head, but choosing it leads to its head nine, whose household is already
        // full.
        QVERIFY(!late.chooseHead(x)); // a member of the household leads to its full head
        late.abandon();
        QCOMPARE(ContactFiles(f.ctx).count(), before);
        QCOMPARE(f.folder.dialogs().problems(), QStringList());
    }

    // Stored values outside their ranges read as nothing.
    void outOfRangeValuesReadSafely() {
        Folder f;
        const int a = f.save(contact(QStringLiteral("A"), QStringLiteral("Un")));
        ContactRecord bad = f.read(a);
        bad.Categorie = 77;
        bad.ChefDuFoyer = 300;
        bad.MembresDuFoyer = {-4, 2, qint16(a), 999, 0, 0, 0, 0, 0, 0};
        bool dirty = false;
        ContactFiles(f.ctx).write(a, bad, dirty);
        f.save(contact(QStringLiteral("B"), QStringLiteral("Deux")));
        const ContactRecord c = f.read(a);
        QCOMPARE(c.Categorie, qint16(0));
        QCOMPARE(c.ChefDuFoyer, qint16(0));
        QCOMPARE(c.MembresDuFoyer, (std::array<qint16, 10>{0, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(ContactFiles(f.ctx).readAll().at(0).MembresDuFoyer, c.MembresDuFoyer);
    }

    // Members copied: a duplicate of a contact or of another member of the same selection is
    // skipped, whatever the order of the index.
    void transfer_data() {
        QTest::addColumn<QList<int>>("members");
        QTest::addColumn<int>("added");
        QTest::addColumn<QStringList>("duplicates");
        QTest::newRow("one new") << QList<int>{2} << 1 << QStringList{};
        QTest::newRow("already a contact") << QList<int>{1} << 0 << QStringList{"DUPONT Marie"};
        QTest::newRow("twice in one selection")
            << QList<int>{3, 2, 3, 2} << 2 << QStringList{"ABEL Zoé", "MARTIN Luc"};
    }
    // Members 1 to 3 are DUPONT Marie, MARTIN Luc and ABEL Zoé. Contact 1 is typed as Dupont
    // MARIE, so member 1 still counts as already present. With {3, 2, 3, 2} the first two are
    // added and the repeats are reported, in the order met. The first contact copied becomes
    // record 2.
    void transfer() {
        QFETCH(QList<int>, members);
        Folder f;
        addPeople(f.ctx, {person(QStringLiteral("DUPONT"), QStringLiteral("Marie"), QStringLiteral("F")),
                          person(QStringLiteral("MARTIN"), QStringLiteral("Luc")),
                          person(QStringLiteral("ABEL"), QStringLiteral("Zoé"), QStringLiteral("F"))});
        QVERIFY(f.save(contact(QStringLiteral("Dupont"), QStringLiteral("MARIE"), QStringLiteral("F"))) > 0);
        const ContactTransfer::Report r =
            ContactTransfer::transfer(f.ctx, std::vector<int>(members.begin(), members.end()));
        QTEST(int(r.added.size()), "added");
        QTEST(r.duplicates, "duplicates");
        QCOMPARE(ContactFiles(f.ctx).count(), 1 + r.added.size());
        if (!r.added.isEmpty()) {
            const ContactRecord c = f.read(2);
            // A copied contact starts with no head and category 0, and is dated today.
            QCOMPARE(c.ChefDuFoyer, qint16(0));
            QCOMPARE(c.Categorie, qint16(0));
            QCOMPARE(c.DateMaj, f.ctx.todayText);
        }
        // The index is sorted afterwards.
        const QByteArray codes = ContactFiles(f.ctx).readCodes();
        QByteArray previous;
        for (const qint16 n : ContactFiles(f.ctx).readIndex()) {
            // Each code is ten characters at (n - 1) * 10 of the code file, so walking the index
            // must give non-decreasing codes.
            QVERIFY(codes.mid((n - 1) * 10, 10) >= previous);
            previous = codes.mid((n - 1) * 10, 10);
        }
    }

    // One question per person, in selection order; a duplicate is reported without a question.
    void transferAsksEachPerson_data() {
        using A = SeriesQuestions::Answer;
        QTest::addColumn<QList<int>>("answers"); // SeriesQuestions::Answer, in the order asked
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<bool>("cancelled");
        const QStringList everyone{"MARTIN Luc", "ABEL Zoé", "ROY Olivier"};
        QTest::newRow("yes, no, yes") << QList<int>{int(A::Yes), int(A::No), int(A::Yes)} << everyone
                                      << QStringList{"MARTIN Luc", "ROY Olivier"} << false;
        QTest::newRow("yes to all asks no more")
            << QList<int>{int(A::No), int(A::YesToAll)} << QStringList{"MARTIN Luc", "ABEL Zoé"}
            << QStringList{"ABEL Zoé", "ROY Olivier"} << false;
        QTest::newRow("cancel keeps what was copied")
            << QList<int>{int(A::Yes), int(A::Cancel)} << QStringList{"MARTIN Luc", "ABEL Zoé"}
            << QStringList{"MARTIN Luc"} << true;
    }
    // The question callback keeps only the person's name, taken between "copier " and " dans", and
    // answers No once the scripted answers run out. DUPONT Marie is already a contact, so she is
    // reported as a duplicate and never asked about. After YesToAll no further question is asked
    // and ROY is still copied. Cancel stops the series but keeps what was already copied.
    void transferAsksEachPerson() {
        QFETCH(QList<int>, answers);
        Folder f;
        addPeople(f.ctx, {person(QStringLiteral("DUPONT"), QStringLiteral("Marie"), QStringLiteral("F")),
                          person(QStringLiteral("MARTIN"), QStringLiteral("Luc")),
                          person(QStringLiteral("ABEL"), QStringLiteral("Zoé"), QStringLiteral("F")),
                          person(QStringLiteral("ROY"), QStringLiteral("Olivier"))});
        QVERIFY(f.save(contact(QStringLiteral("DUPONT"), QStringLiteral("Marie"), QStringLiteral("F"))) > 0);
        QStringList asked;
        const ContactTransfer::Report r = ContactTransfer::transfer(
            f.ctx, {1, 2, 3, 4}, [&](const QString& question) {
                const int n = static_cast<int>(asked.size());
                asked << question.section(QStringLiteral("copier "), 1).section(QStringLiteral(" dans"), 0, 0);
                return n < answers.size() ? SeriesQuestions::Answer(answers[n]) : SeriesQuestions::Answer::No;
            });
        QTEST(asked, "asked");
        QTEST(r.added, "added");
        QTEST(r.cancelled, "cancelled");
        QCOMPARE(r.duplicates, QStringList{"DUPONT Marie"});
        QCOMPARE(ContactFiles(f.ctx).count(), 1 + r.added.size());
    }

    // A code that does not begin with a capital A-Z: "ZZ" at the end of its sort key, and the
    // "*" tab of the picker.
    void initialOutsideTheAlphabet_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("tab");
        QTest::newRow("É") << "ÉVRARD"
                           << "ÉVRARDJEZZ" << ContactRows::StarTab;
        QTest::newRow("digit") << "3F SERVICES"
                               << "3F SERJEZZ" << ContactRows::StarTab;
        QTest::newRow("letter") << "EVRARD"
                                << "EVRARDJEAN" << 5;
    }
    // ALLARD and ZAHIR are saved first as records 1 and 2. In these rows tab 5 holds E and tab 26
    // holds Z. A code starting with É or a digit has its last two characters replaced by ZZ in the
    // sort key (ÉVRARDJEAN becomes ÉVRARDJEZZ) and is listed only on the star tab. That tab must
    // not take ZAHIR from tab 26.
    void initialOutsideTheAlphabet() {
        QFETCH(QString, nom);
        QFETCH(int, tab);
        Folder f;
        f.save(contact(QStringLiteral("ALLARD"), QStringLiteral("Jean")));
        f.save(contact(QStringLiteral("ZAHIR"), QStringLiteral("Jean")));
        const int n = f.save(contact(nom, QStringLiteral("Jean")));
        QTEST(Contacts::sortKey(Contacts::CodeContact(f.read(n))), "key");
        ContactFiles files(f.ctx);
        auto listed = [&](int t) {
            QList<int> out;
            for (const auto& r : ContactRows::pickerRows(files, t))
                out << r.number;
            return out;
        };
        QCOMPARE(listed(tab), QList<int>{n});
        if (tab == ContactRows::StarTab) QCOMPARE(listed(26), QList<int>{2});
    }

    // The address column of the view: a member of a person's household refers to the head.
    void addressColumn_data() {
        QTest::addColumn<QString>("headNom");
        QTest::addColumn<QString>("headSexe");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("home");
        QTest::newRow("same surname") << "MARTIN"
                                      << "M"
                                      << "(Voir Paul)"
                                      << "";
        QTest::newRow("other surname") << "DURAND"
                                       << "M"
                                       << "(Voir DURAND Paul)"
                                       << "";
        QTest::newRow("organisation") << "CHORALE"
                                      << " "
                                      << "2 rue Basse\r\n75002 PARIS"
                                      << "Tél. : 01 02";
    }
    // The head lookup returns the given head for any number. For a person head the address column
    // refers to the head: by first name alone when the surname matches, otherwise by full list
    // name, and the home phone is left empty. For an organisation head it shows the contact's own
    // address lines, joined by CRLF, with the home phone.
    void addressColumn() {
        QFETCH(QString, headNom);
        QFETCH(QString, headSexe);
        ContactRecord head = contact(headNom, QStringLiteral("Paul"), headSexe);
        ContactRecord c = contact(QStringLiteral("MARTIN"), QStringLiteral("Anne"), QStringLiteral("F"));
        c.ChefDuFoyer = 1;
        c.Adresse1 = QStringLiteral("2 rue Basse");
        c.CodePostal = QStringLiteral("75002");
        c.Adresse3 = QStringLiteral("PARIS");
        c.TelephoneDomicile = QStringLiteral("01 02");
        c.EMail = QStringLiteral("anne@example.org");
        const ContactRows::ViewRow r =
            ContactRows::viewRow(2, c, Contacts::CodeContact(c), [&](int) { return head; });
        QTEST(r.address, "address");
        QTEST(r.home, "home");
        QCOMPARE(r.personal, QStringLiteral("Mail : anne@example.org"));
        QCOMPARE(r.name, QStringLiteral("MARTIN Anne"));
        // Printed, the contact's own address always.
        QCOMPARE(ContactRows::printRow(c).details,
                 QStringLiteral("2 rue Basse\r\n75002 PARIS\r\nTél. dom. : 01 02"));
        QCOMPARE(ContactRows::printRow(c).phones, QStringLiteral("E-mail : anne@example.org"));
    }
};

QTEST_MAIN(TestPersonalDirectory)
#include "tst_PersonalDirectory.moc"
