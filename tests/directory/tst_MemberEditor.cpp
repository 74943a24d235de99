/*
 * Drives MemberEditor the way its window does. add, modify, showForDeletion or request opens a
 * person. The tests then set the public form fields or call methods such as chooseHead, addGroup,
 * removeEvent and choosePhoto. validate() either saves or returns a Refusal naming the field and
 * the tab. Each test starts from a fresh TestFolder and logs a user in. People are seeded through
 * addPeople, and households are written straight to the member files through attach. The checks
 * read what lands on disk: member records, the codes file and index, group membership strings,
 * events, notes and photos. The dialog stub must be primed with expectMessage or expectQuestion
 * before the call that shows the dialog; anything unexpected is gathered in problems().
 */
#include "directory/MemberEditor.h"
#include "directory/MemberFixture.h"
#include "directory/Notes.h"
#include "directory/Photos.h"
#include "events/Events.h"
#include "groups/Groups.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

void putFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// Returns empty bytes when the file cannot be opened, so a missing file compares equal to an empty
// expectation.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A folder with a logged-in user holding every right.
void logIn(AppContext& ctx) {
    // Every one of the ten rights positions is 'O'.
    ctx.user.number = 1;
    ctx.user.rights = QStringLiteral("OOOOOOOOOO");
}

// Fills street, town and home telephone, the fields that a household shares.
MemberRecord withAddress(MemberRecord r, const QString& street, const QString& town) {
    r.Adresse1 = street;
    r.Adresse3 = town;
    r.TelephoneDomicile = QStringLiteral("01 02 03 04 05");
    return r;
}

// Writes a household as it would stand on disk: `head` lists `members`, who name it.
void attach(AppContext& ctx, int head, const std::vector<int>& members) {
    // The head's places are filled from index 0. Each member gets the head's number and position 2
    // and is saved before the head. The result therefore stands on disk as saved data without
    // going through the editor. The list must fit in the head's ten places.
    MemberFiles files(ctx);
    bool dirty = false;
    MemberRecord h = files.read(head);
    for (size_t i = 0; i < members.size(); ++i) {
        h.MembresDuFoyer[i] = static_cast<qint16>(members[i]);
        MemberRecord m = files.read(members[i]);
        m.ChefDuFoyer = static_cast<qint16>(head);
        m.PositionFoyer = 2;
        files.EnregistrerMembre(members[i], m, dirty);
    }
    files.EnregistrerMembre(head, h, dirty);
}

// Keeps the non-zero places in order, so the order shows where the editor put a newcomer; for
// example {3, 2} after 2 joins.
std::vector<int> household(AppContext& ctx, int head) {
    std::vector<int> out;
    for (qint16 m : MemberFiles(ctx).read(head).MembresDuFoyer)
        if (m != 0) out.push_back(m);
    return out;
}

} // namespace

class TestMemberEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A new person saved through the form: record, code, number, the man's birth name, the
    // open-editor flag while editing.
    void createsAPerson() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        logIn(ctx);
        // One person already exists, so the new person gets number 2.
        addPeople(ctx, {person("ADAM", "Marie", "F")});
        MemberEditor e(ctx);
        QVERIFY(e.add());
        // add raises the shared editor flag, and a successful validate lowers it again.
        QVERIFY(ctx.editorFlag(MemberEditor::EditorFlag));
        // A surname with leading spaces and lower case is stored trimmed and upper-case, and is
        // also copied as the birth name.
        e.form.Nom = QStringLiteral("  durand");
        e.form.Prenom = QStringLiteral("Luc");
        // A one-digit day and month are padded to two digits when stored.
        e.form.Date_de_naissance = QStringLiteral("3/2/1990");
        e.form.situation = 2;
        // rouge index 2 sets the third character of Confidentialite to 'O', giving
        // "NNONNNNNNNNNNNN".
        e.form.rouge[2] = true; // home telephone confidential
        // validate writes *close. Here it becomes false, while in activationRequests an edit
        // opened by request sets it to true.
        bool close = true;
        QVERIFY(!e.validate(&close).refused);
        QVERIFY(!close);
        QVERIFY(!e.editing());
        QVERIFY(!ctx.editorFlag(MemberEditor::EditorFlag));
        const MemberRecord r = MemberFiles(ctx).read(2);
        QCOMPARE(r.Nom, QStringLiteral("DURAND"));
        QCOMPARE(r.Nom_de_naissance, QStringLiteral("DURAND"));
        QCOMPARE(r.Date_de_naissance, QStringLiteral("03/02/1990"));
        QCOMPARE(r.situationCode(), 2);
        QCOMPARE(r.Confidentialite, QStringLiteral("NNONNNNNNNNNNNN"));
        QCOMPARE(r.DateMaj, ctx.todayText);
        // The second person's code is at offset 10: surname and first name joined, padded with
        // spaces to 10 bytes.
        QCOMPARE(MemberFiles(ctx).readCodes().mid(10, 10), QByteArray("DURANDLUC "));
        // A save leaves the index unsorted and indexModifie reports that; TrierIndexSiModifie
        // sorts it by name.
        QVERIFY(e.indexModifie());
        e.TrierIndexSiModifie();
        QCOMPARE(indexOf(ctx), (std::vector<int>{1, 2}));
        QVERIFY(t.dialogs().problems().isEmpty());
    }

    void refusals() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        ctx.user.number = 1;
        ctx.user.rights = QStringLiteral("OONNNNNNNN");
        MemberEditor e(ctx);
        // An edit open elsewhere.
        ctx.setEditorFlag(2, true);
        t.dialogs().expectMessage(QStringLiteral("modification est en cours"));
        QVERIFY(!e.add());
        ctx.setEditorFlag(2, false);
        // A user restricted to a group adds nobody.
        ctx.user.restrictedGroup = 1;
        t.dialogs().expectMessage(QStringLiteral("pas le droit"));
        QVERIFY(!e.add());
        ctx.user.restrictedGroup = 0;
        // The surname is required.
        QVERIFY(e.add());
        t.dialogs().expectMessage(QStringLiteral("nom de la personne"));
        // A refused validate keeps the edit open and names the field that should take the focus.
        const MemberEditor::Refusal r = e.validate();
        QVERIFY(r.refused);
        QCOMPARE(r.field, QStringLiteral("Nom"));
        QVERIFY(e.editing());
        // abandon closes the edit, so mayAct can then be tried on the weaker rights.
        e.abandon();
        ctx.user.rights = QStringLiteral("ONNNNNNNNN");
        t.dialogs().expectMessage(QStringLiteral("pas le droit"));
        QVERIFY(!e.mayAct());
        QVERIFY(t.dialogs().problems().isEmpty());
    }

    // Names are compared after trimming and upper-casing, so a trailing space and small letters
    // still match. The code keeps 10 characters, so a longer first name can share a code without
    // being a duplicate. A former member's name is stored with a "*" prefix and so matches nobody
    // typed without it.
    void duplicates_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("prenom");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("same person") << "MARTIN"
                                     << "Paul" << true;
        QTest::newRow("typed in small letters") << "martin "
                                                << "paul" << true;
        QTest::newRow("same code, other first name") << "MARTIN"
                                                     << "Pauline" << false;
        QTest::newRow("the former member's name") << "DUPONT"
                                                  << "Jean" << false;
        QTest::newRow("someone else") << "BERNARD"
                                      << "Luc" << false;
    }
    void duplicates() {
        QFETCH(QString, nom);
        QFETCH(QString, prenom);
        QFETCH(bool, duplicate);
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        logIn(ctx);
        MemberRecord former = person("*DUPONT", "Jean");
        former.Particip_Sortie = QStringLiteral("01/01/2020");
        addPeople(ctx, {person("MARTIN", "Paul"), former, person("ADAM", "Eve", "F")});
        MemberEditor e(ctx);
        QVERIFY(e.add());
        e.form.Nom = nom;
        e.form.Prenom = prenom;
        if (duplicate) t.dialogs().expectMessage(QStringLiteral("figure déjà"));
        QCOMPARE(e.validate().refused, duplicate);
        // A refused creation writes nothing; an accepted one adds record 4.
        QCOMPARE(MemberFiles(ctx).count(), duplicate ? 3 : 4);
        QVERIFY(t.dialogs().problems().isEmpty());
    }

    // The person edited is not his own duplicate, and a person saved a moment ago (index not
    // yet sorted) is found.
    void duplicateCheckSortsTheIndexFirst() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        logIn(ctx);
        addPeople(ctx, {person("ADAM", "Eve", "F"), person("MARTIN", "Paul")});
        MemberEditor e(ctx);
        QVERIFY(e.add());
        e.form.Nom = QStringLiteral("BERNARD");
        e.form.Prenom = QStringLiteral("Luc");
        QVERIFY(!e.validate().refused);
        // The person saved a moment ago stays last in the index until it is sorted. The next
        // duplicate check must still find them.
        QCOMPARE(indexOf(ctx), (std::vector<int>{1, 2, 3})); // BERNARD last: unsorted
        QVERIFY(e.add());
        e.form.Nom = QStringLiteral("BERNARD");
        e.form.Prenom = QStringLiteral("Luc");
        t.dialogs().expectMessage(QStringLiteral("BERNARD Luc"));
        QVERIFY(e.validate().refused);
        e.abandon();
        // Reopening number 3 and saving must not report that person as a duplicate of themselves.
        QVERIFY(e.modify(3));
        QVERIFY(!e.validate().refused);
        QVERIFY(t.dialogs().problems().isEmpty());
    }

    void dates_data() {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("joining");
        // The rows below exercise the date forms: separators, one or two digits, a two-digit year,
        // the compact eight-digit form, impossible days, text, and births after today.
        QTest::addColumn<QString>("refusedField"); // empty: accepted
        QTest::addColumn<QString>("storedBirth");
        QTest::addColumn<QString>("message"); // a part of the refusal
        QTest::newRow("stored form") << "05/03/1984"
                                     << ""
                                     << ""
                                     << "05/03/1984"
                                     << "";
        QTest::newRow("one-digit day and month") << "5/3/1984"
                                                 << "1.9.2001"
                                                 << ""
                                                 << "05/03/1984"
                                                 << "";
        QTest::newRow("two-digit year and dashes") << "05-03-84"
                                                   << ""
                                                   << ""
                                                   << "05/03/1984"
                                                   << "";
        QTest::newRow("compact") << "05031984"
                                 << ""
                                 << ""
                                 << "05/03/1984"
                                 << "";
        QTest::newRow("no such day") << "31/02/1984"
                                     << ""
                                     << "Date_de_naissance"
                                     << "31/02/1984"
                                     << "La valeur saisie n'est pas valide";
        QTest::newRow("words") << "hier"
                               << ""
                               << "Date_de_naissance"
                               << "hier"
                               << "La valeur saisie n'est pas valide";
        // The birth date is rewritten before the bad joining date stops the check.
        QTest::newRow("second date wrong") << "5/3/84"
                                           << "32/01/2000"
                                           << "Date_Entree(1)"
                                           << "05/03/1984"
                                           << "La valeur saisie n'est pas valide";
        // Born today is an age of 0; a day later is a wrong entry, named in the refusal.
        QTest::newRow("today") << "13/12/2026"
                               << ""
                               << ""
                               << "13/12/2026"
                               << "";
        QTest::newRow("tomorrow") << "14/12/2026"
                                  << ""
                                  << "Date_de_naissance"
                                  << "14/12/2026"
                                  << "La date de naissance 14/12/2026 est postérieure";
        // A two-digit year is expanded into this century even when that puts the birth after
        // today. The date is stored expanded and then refused.
        QTest::newRow("two-digit year after today") << "1/1/29"
                                                    << ""
                                                    << "Date_de_naissance"
                                                    << "01/01/2029"
                                                    << "date de naissance";
    }
    void dates() {
        QFETCH(QString, birth);
        QFETCH(QString, joining);
        QFETCH(QString, refusedField);
        QFETCH(QString, storedBirth);
        QFETCH(QString, message);
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        logIn(ctx);
        MemberEditor e(ctx);
        QVERIFY(e.add());
        e.form.Nom = QStringLiteral("MARTIN");
        e.form.Date_de_naissance = birth;
        e.form.Date_Entree[1] = joining;
        if (!refusedField.isEmpty()) t.dialogs().expectMessage(message);
        // Only the surname and the dates are set, so any refusal comes from a date.
        const MemberEditor::Refusal r = e.validate();
        QCOMPARE(r.field, refusedField);
        if (r.refused) {
            // A refusal on the birth date points to tab 0 and any other date to tab 1. The form
            // keeps the rewritten birth date even when the save is refused.
            QCOMPARE(r.tab, refusedField == QLatin1String("Date_de_naissance") ? 0 : 1);
            QCOMPARE(e.form.Date_de_naissance, storedBirth);
        } else {
            QCOMPARE(MemberFiles(ctx).read(1).Date_de_naissance, storedBirth);
        }
        QVERIFY(t.dialogs().problems().isEmpty());
    }

    // Attaching copies the head's address into the form; at Valider the person's address goes
    // back to the head and the whole household, with the flags of address, telephone and fax.
    void attachToAHead() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        logIn(ctx);
        MemberRecord head =
            withAddress(person("MARTIN", "Paul"), QStringLiteral("1 rue Haute"), QStringLiteral("LYON"));
        // The head's second Confidentialite flag is set, which the form shows as rouge[1] once the
        // person is attached.
        head.Confidentialite = QStringLiteral("NONNNNNNNNNNNNN");
        addPeople(ctx, {head, person("MARTIN", "Léa", "F"), person("MARTIN", "Anne", "F"),
                        person("DURAND", "Zoé", "F")});
        // Member 3 is attached to 1 on disk; members 2 and 4 are independent.
        attach(ctx, 1, {3});

        MemberEditor e(ctx);
        QVERIFY(e.modify(2));
        // Choosing a person attached to a head takes that head.
        QVERIFY(e.chooseHead(3));
        QCOMPARE(e.head(), 1);
        QCOMPARE(e.form.Adresse1, QStringLiteral("1 rue Haute"));
        QCOMPARE(e.form.position, 1); // spouse: the sexes differ
        QVERIFY(e.form.rouge[1]);
        e.form.Adresse1 = QStringLiteral("2 rue Basse");
        e.form.rouge[3] = true; // fax confidential, for the whole household
        QVERIFY(!e.validate().refused);

        MemberFiles files(ctx);
        // The newcomer goes into the first free place, after the existing member 3.
        QCOMPARE(household(ctx, 1), (std::vector<int>{3, 2}));
        // The address typed on 2 is written to the head and the whole household. confidential()
        // takes a position from 1, so 2 and 4 match rouge[1] and rouge[3].
        for (int n : {1, 2, 3}) {
            const MemberRecord r = files.read(n);
            QCOMPARE(r.Adresse1, QStringLiteral("2 rue Basse"));
            QCOMPARE(r.Adresse3, QStringLiteral("LYON"));
            QVERIFY(r.confidential(2));
            QVERIFY(r.confidential(4));
        }
        QCOMPARE(files.read(2).ChefDuFoyer, qint16(1));
        QCOMPARE(files.read(2).PositionFoyer, qint16(1));
        QCOMPARE(files.read(4).Adresse1, QString()); // not of the household

        // A head with attached persons cannot be attached elsewhere.
        QVERIFY(e.modify(1));
        QVERIFY(e.hasHousehold());
        // A head who already has attached persons cannot choose a head.
        QVERIFY(!e.chooseHead(4));
        e.abandon();

        // Choosing the person himself, or nobody (text 54), leaves no head / changes nothing.
        QVERIFY(e.modify(4));
        t.dialogs().expectMessage(QStringLiteral("ne change pas"));
        // Choosing 0 shows a message and returns false. Choosing the person himself returns true
        // but leaves no head.
        QVERIFY(!e.chooseHead(0));
        QVERIFY(e.chooseHead(4));
        QCOMPARE(e.head(), 0);
        e.abandon();
        QVERIFY(t.dialogs().problems().isEmpty());
    }

    void moveAndDetach() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        logIn(ctx);
        addPeople(ctx,
                  {withAddress(person("MARTIN", "Paul"), "1 rue Haute", "LYON"),
                   withAddress(person("DURAND", "Jean"), "9 quai Bas", "NANTES"), person("MARTIN", "Léo")});
        attach(ctx, 1, {3});
        MemberEditor e(ctx);
        QVERIFY(e.modify(3));
        // Moving to another head copies that head's address into the form, town included.
        QVERIFY(e.chooseHead(2));
        QCOMPARE(e.form.Adresse3, QStringLiteral("NANTES"));
        QVERIFY(!e.validate().refused);
        // The old head's list is emptied and the new head lists the person.
        QCOMPARE(household(ctx, 1), std::vector<int>{});
        QCOMPARE(household(ctx, 2), std::vector<int>{3});
        QCOMPARE(MemberFiles(ctx).read(3).ChefDuFoyer, qint16(2));

        QVERIFY(e.modify(3));
        // Position 0 drops the head at once, before validate.
        e.positionChosen(0); // the first position removes the head
        QCOMPARE(e.head(), 0);
        QVERIFY(!e.validate().refused);
        QCOMPARE(household(ctx, 2), std::vector<int>{});
        QCOMPARE(MemberFiles(ctx).read(3).ChefDuFoyer, qint16(0));
        // Leaving a household keeps the address the person had inside it.
        QCOMPARE(MemberFiles(ctx).read(3).Adresse3, QStringLiteral("NANTES")); // keeps the address
        QCOMPARE(MemberFiles(ctx).read(2).Adresse3, QStringLiteral("NANTES"));
    }

    // Ten persons fill a household: the eleventh is refused, when chosen and at Valider.
    void eleventhPersonIsRefused() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        logIn(ctx);
        std::vector<MemberRecord> people{person("MARTIN", "Paul")};
        // Thirteen people in all: the head 1 and people 2 to 13.
        for (int i = 0; i < 12; ++i)
            people.push_back(person("MARTIN", QStringLiteral("Enfant%1").arg(i)));
        addPeople(ctx, people);
        // Nine attached persons leave one place in the head's ten.
        attach(ctx, 1, {2, 3, 4, 5, 6, 7, 8, 9, 10});

        MemberEditor e(ctx);
        QVERIFY(e.modify(11));
        QVERIFY(e.chooseHead(1)); // one place left
        // Meanwhile someone else takes the last place.
        MemberEditor other(ctx);
        QVERIFY(other.modify(12));
        QVERIFY(other.chooseHead(1));
        QVERIFY(!other.validate().refused);
        QCOMPARE(household(ctx, 1).size(), size_t(10));

        // The member file is read before the refused save so the test can check it is left byte
        // for byte unchanged.
        const QByteArray before = t.readData(QStringLiteral("Membre_5.OVL"));
        t.dialogs().expectMessage(QStringLiteral("compte déjà 10 personnes"));
        // The free place is checked again at validate, not only when the head is chosen.
        QVERIFY(e.validate().refused);
        QCOMPARE(t.readData(QStringLiteral("Membre_5.OVL")), before);
        e.abandon();

        QVERIFY(e.modify(13));
        t.dialogs().expectMessage(QStringLiteral("compte déjà 10 personnes"));
        // With the household full, choosing the head is refused at once and no head is kept.
        QVERIFY(!e.chooseHead(1));
        QCOMPARE(e.head(), 0);
        e.abandon();
        QVERIFY(t.dialogs().problems().isEmpty());
    }

    void groupsAndCategories() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        logIn(ctx);
        addPeople(ctx, {person("MARTIN", "Paul"), person("ADAM", "Eve", "F")});
        GroupRecord g;
        // Group 1 has type "1" and no members. Group 2 has type "0" with member 1 as 'R' and
        // member 2 as 'O'.
        g.TypeGroupe = QStringLiteral("1");
        g.Libelle = QStringLiteral("Chorale");
        Groups::save(ctx, 0, g, nullptr);
        g.TypeGroupe = QStringLiteral("0");
        g.Libelle = QStringLiteral("Conseil");
        const QList<QPair<int, QChar>> members{{1, 'R'}, {2, 'O'}};
        Groups::save(ctx, 0, g, &members);

        MemberEditor e(ctx);
        QVERIFY(e.modify(1));
        // Only groups the person belongs to get a row.
        QCOMPARE(e.groupRows.size(), size_t(1));
        QCOMPARE(e.groupRows[0].group, 2);
        QCOMPARE(e.groupRows[0].code, QChar('R'));
        // addGroup returns the new row's index. Rows sort on type plus label, so "0Conseil" comes
        // before "1Chorale" and the new group takes row 1.
        QCOMPARE(e.addGroup(1), 1); // sorted after "0Conseil"
        t.dialogs().expectMessage(QStringLiteral("Conseil"));
        // Adding a group the person already has shows a message naming it, and here returns 0.
        QCOMPARE(e.addGroup(2), 0);
        // Row 1 gets code 'A', then row 0, Conseil, is removed, which leaves the Chorale at row 0.
        e.setGroupCode(1, 'A');
        e.removeGroupRow(0);
        QVERIFY(!e.validate().refused);
        // One character per member: member 1 becomes 'A' in group 1, and in group 2 member 1 is
        // cleared while member 2 keeps 'O'.
        QCOMPARE(Groups::membership(ctx, 1), QByteArray("A "));
        QCOMPARE(Groups::membership(ctx, 2), QByteArray(" O"));
        QVERIFY(t.dialogs().problems().isEmpty());
    }

    // What another copy gave the person while he was open here (an event, a group, a category
    // changed) stays after this save, which writes only what its user changed; a category both
    // changed is asked about.
    void othersLinksSurviveTheSave() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        logIn(ctx);
        addPeople(ctx, {person("MARTIN", "Paul")});
        GroupRecord g;
        g.TypeGroupe = QStringLiteral("0");
        for (const char* label : {"Chorale", "Conseil", "Jeunes"}) {
            g.Libelle = QString::fromLatin1(label);
            const QList<QPair<int, QChar>> members{{1, 'O'}};
            Groups::save(ctx, 0, g, &members);
        }
        EventRecord baptism;
        baptism.Membre = 1;
        baptism.TypeEvenement = QStringLiteral("BAPTEME");
        baptism.DateEvenement = QStringLiteral("01/01/2001");
        Events::save(ctx, 0, baptism);

        MemberEditor e(ctx);
        // The editor is stubbed to see two users at work, where the events test stubs zero.
        e.usersAtWork = [] { return 2; };
        QVERIFY(e.modify(1));
        // Local changes made while the person is open: the baptism is dropped, the Chorale left,
        // the Conseil set to 'R' and the Jeunes to 'A'.
        e.removeEvent(0);
        e.removeGroupRow(0);    // leaves the Chorale
        e.setGroupCode(0, 'R'); // the Conseil
        e.setGroupCode(1, 'A'); // the Jeunes

        // The other computer: a marriage added, the Conseil and the Jeunes changed.
        EventRecord marriage = baptism;
        marriage.TypeEvenement = QStringLiteral("MARIAGE");
        // Saving with number 0 appends, and the marriage gets number 2.
        QCOMPARE(Events::save(ctx, 0, marriage), 2);
        int changed = 0;
        // The other copy writes member 1's codes directly: the same 'R' in group 2 and a different
        // 'S' in group 3.
        Groups::ModifierAppartenance(ctx, 1, 2, 'R', changed);
        Groups::ModifierAppartenance(ctx, 1, 3, 'S', changed);

        // Only group 3, where both sides changed the code differently, raises a question. The
        // answer Yes keeps this editor's 'A'.
        t.dialogs().expectQuestion(QStringLiteral("Groupe Jeunes : « "), Dialogs::Answer::Yes);
        QVERIFY(!e.validate().refused);
        QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join('\n')));
        const std::vector<EventRecord> all = Events::readAll(ctx);
        // The removed baptism is set to member 0, while the marriage added elsewhere still belongs
        // to member 1.
        QCOMPARE(all.at(0).Membre, qint16(0));
        QCOMPARE(all.at(1).Membre, qint16(1));
        QCOMPARE(Groups::membership(ctx, 1), QByteArray(" "));
        QCOMPARE(Groups::membership(ctx, 2), QByteArray("R"));
        QCOMPARE(Groups::membership(ctx, 3), QByteArray("A"));
    }

    // Deleting an event row rewrites the person's events and compacts the file when that is safe;
    // adding one only appends. The editor holds the event numbers while it shows them.
    void events() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        logIn(ctx);
        addPeople(ctx, {person("MARTIN", "Paul"), person("ADAM", "Eve", "F")});
        auto event = [](int member, const char* date, const char* type) {
            EventRecord r;
            r.Membre = static_cast<qint16>(member);
            r.DateEvenement = QString::fromLatin1(date);
            r.TypeEvenement = QString::fromLatin1(type);
            r.Info = QStringLiteral("info");
            return r;
        };
        // The three events get numbers 1 to 3 in this order; the third is the earliest date.
        Events::save(ctx, 0, event(1, "02/02/2002", "MARIAGE"));
        Events::save(ctx, 0, event(2, "03/03/2003", "BAPTEME"));
        Events::save(ctx, 0, event(1, "01/01/2001", "BAPTEME"));

        MemberEditor e(ctx);
        e.usersAtWork = [] { return 0; };
        QVERIFY(e.modify(1));
        // modify holds the event numbers, so the holders count is 1 while the editor shows them
        // and 0 after validate.
        QCOMPARE(ctx.eventNumberHolders, 1);
        QCOMPARE(e.eventRows.size(), size_t(2));
        QCOMPARE(e.eventRows[0].number, 3); // sorted on the date
        int selected = -1;
        // The new row is saved by appending a fourth record with its date padded.
        QCOMPARE(Events::applyEntry(e.eventRows, selected, "4/4/2004", "CONFIRMATION", "", ""), 0);
        QVERIFY(!e.validate().refused);
        QCOMPARE(ctx.eventNumberHolders, 0);
        std::vector<EventRecord> all = Events::readAll(ctx);
        QCOMPARE(all.size(), size_t(4));
        QCOMPARE(all[3].Membre, qint16(1));
        QCOMPARE(all[3].DateEvenement, QStringLiteral("04/04/2004"));

        QVERIFY(e.modify(1));
        e.removeEvent(0); // the baptism of 2001, event 3
        QVERIFY(e.eventsChanged());
        QVERIFY(!e.validate().refused);
        all = Events::readAll(ctx);
        // With no other holder, the removed event is taken out and the later records move up,
        // leaving three.
        QCOMPARE(all.size(), size_t(3));
        QCOMPARE(all[0].TypeEvenement, QStringLiteral("MARIAGE"));
        QCOMPARE(all[1].Membre, qint16(2));
        QCOMPARE(all[2].TypeEvenement, QStringLiteral("CONFIRMATION"));

        // Another window holding event numbers: the deleted event stays, invisible, until later.
        Events::NumberHold hold(ctx);
        QVERIFY(e.modify(1));
        e.removeEvent(0);
        QVERIFY(!e.validate().refused);
        all = Events::readAll(ctx);
        QCOMPARE(all.size(), size_t(3));
        QCOMPARE(all[0].Membre, qint16(0));
        QVERIFY(ctx.eventCompactionPending);
    }

    // The photo goes only when the user removed it; choosing the person's own photo keeps it.
    void photo() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        logIn(ctx);
        addPeople(ctx, {person("MARTIN", "Paul")});
        const QString stored = Photos::photoPath(ctx, 1);
        const QByteArray unreadable("not a picture");
        // A stored photo that exists but cannot be decoded.
        putFile(stored, unreadable);

        MemberEditor e(ctx);
        QVERIFY(e.modify(1));
        // photoToShow still returns the stored path even though the file cannot be decoded.
        QCOMPARE(e.photoToShow(), stored);
        QVERIFY(!e.validate().refused); // the window could not show it: nothing is deleted
        QCOMPARE(fileBytes(stored), unreadable);

        QVERIFY(e.modify(1));
        // The path is the stored photo reached through "..". The editor treats it as the person's
        // own photo, so validate leaves the file untouched.
        e.choosePhoto(t.dataFile(QStringLiteral("Photos/../Photos/Photo 001.jpg")));
        QVERIFY(!e.validate().refused);
        QCOMPARE(fileBytes(stored), unreadable);

        // A photo chosen from elsewhere is copied over the stored one, and the source file stays.
        const QString other = t.root() + QStringLiteral("portrait.jpg");
        putFile(other, QByteArray("jpeg bytes"));
        QVERIFY(e.modify(1));
        e.choosePhoto(other);
        QVERIFY(!e.validate().refused);
        QCOMPARE(fileBytes(stored), QByteArray("jpeg bytes"));
        QCOMPARE(fileBytes(other), QByteArray("jpeg bytes"));

        QVERIFY(e.modify(1));
        // removePhoto clears the shown path at once; the file itself is deleted at validate.
        e.removePhoto();
        QCOMPARE(e.photoToShow(), QString());
        QVERIFY(!e.validate().refused);
        QVERIFY(!QFileInfo::exists(stored));
        QVERIFY(t.dialogs().problems().isEmpty());
    }

    // The note written while creating follows the new person; an abandoned creation drops it.
    void provisionalNote() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        logIn(ctx);
        MemberEditor e(ctx);
        QVERIFY(e.add());
        // While a person is being created, the note is kept under member number 0 for user 1.
        putFile(Notes::noteFilePath(ctx, 1, 0), "draft\r\n");
        // Abandoning the creation deletes that note.
        e.abandon();
        QVERIFY(!QFileInfo::exists(Notes::noteFilePath(ctx, 1, 0)));

        QVERIFY(e.add());
        putFile(Notes::noteFilePath(ctx, 1, 0), "kept\r\n");
        e.form.Nom = QStringLiteral("MARTIN");
        // Saving moves the note under the new person's number, 1.
        QVERIFY(!e.validate().refused);
        QVERIFY(!QFileInfo::exists(Notes::noteFilePath(ctx, 1, 0)));
        QCOMPARE(fileBytes(Notes::noteFilePath(ctx, 1, 1)), QByteArray("kept\r\n"));
    }

    // A freed number given again shows nothing of the person who had it.
    void reusedNumberStartsClean() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        logIn(ctx);
        addPeople(ctx, {person("MARTIN", "Paul"), person("ADAM", "Eve", "F")});
        MemberEditor e(ctx);
        QVERIFY(e.showForDeletion(1));
        t.dialogs().expectQuestion(QStringLiteral("Paul MARTIN"), Dialogs::Answer::Yes);
        QVERIFY(e.confirmDeletion());
        // Left behind by another copy after the deletion.
        putFile(Photos::photoPath(ctx, 1), "old photo");
        putFile(Notes::noteFilePath(ctx, 1, 1), "old note\r\n");
        putFile(Notes::packFilePath(ctx, 2),
                Notes::writePack({{QStringLiteral("Notes002_00001.txt"), "x\r\n"}}));

        ctx.todayText = QStringLiteral("13/12/2027"); // a year later
        QVERIFY(e.add());
        e.form.Nom = QStringLiteral("NOUVEAU");
        QVERIFY(!e.validate().refused);
        // The count stays 2, so the new person takes the freed number 1.
        QCOMPARE(MemberFiles(ctx).count(), 2); // number 1 given again
        QCOMPARE(MemberFiles(ctx).read(1).Nom, QStringLiteral("NOUVEAU"));
        QVERIFY(e.modify(1));
        // Reusing the number clears what the former holder left: no photo is shown, the loose note
        // is gone, and user 2's pack, whose only entry was about member 1, is deleted.
        QCOMPARE(e.photoToShow(), QString());
        QVERIFY(!QFileInfo::exists(Notes::noteFilePath(ctx, 1, 1)));
        QVERIFY(!QFileInfo::exists(Notes::packFilePath(ctx, 2)));
        e.abandon();
        QVERIFY(t.dialogs().problems().isEmpty());
    }

    void activationRequests() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        logIn(ctx);
        addPeople(ctx, {person("MARTIN", "Paul")});
        MemberEditor e(ctx);
        // A request for member 1 with "<M>" opens that person for modification; one with 0 and
        // "<A>" opens a creation.
        e.request(1, QStringLiteral("<M>"));
        QVERIFY(e.activated());
        QCOMPARE(e.number(), 1);
        bool close = false;
        // Saving an edit opened by request sets close to true.
        QVERIFY(!e.validate(&close).refused);
        QVERIFY(close);
        // activated() reports true only on its first read after a request.
        QVERIFY(!e.activated()); // read once
        e.abandon();
        QCOMPARE(e.requestedMember(), 0);
        e.request(0, QStringLiteral("<A>"));
        QVERIFY(e.activated());
        QVERIFY(e.creating());
        e.abandon();
        // A restricted user asked to open someone outside his group.
        ctx.user.restrictedGroup = 1;
        GroupRecord g;
        g.TypeGroupe = QStringLiteral("0");
        g.Libelle = QStringLiteral("Jeunes");
        const QList<QPair<int, QChar>> none;
        Groups::save(ctx, 0, g, &none);
        e.request(1, QStringLiteral("<M>"));
        t.dialogs().expectMessage(QStringLiteral("pas le droit"));
        QVERIFY(!e.activated());
        QVERIFY(!e.editing());
        QVERIFY(t.dialogs().problems().isEmpty());
    }

    // Reasons for leaving are stored by their item's code and come back on the same item; the
    // former-member mark follows the dates.
    void reasonsAndFormerMark() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        logIn(ctx);
        MemberEditor e(ctx);
        QVERIFY(e.add());
        e.form.Nom = QStringLiteral("MARTIN");
        e.form.Particip_Entree = QStringLiteral("01/01/1990");
        e.form.Date_Entree[0] = QStringLiteral("01/01/1990");
        e.form.Date_Sortie[0] = QStringLiteral("01/01/2000");
        e.form.raison[0] = 3; // after the empty item: "02 - Décès"
        e.form.Date_Sortie[1] = QStringLiteral("01/01/2001");
        // The last item of the reasons list is stored as code 99.
        e.form.raison[1] = static_cast<int>(e.raisons.size()) - 1;
        QVERIFY(!e.validate().refused);
        MemberRecord r = MemberFiles(ctx).read(1);
        QCOMPARE(r.Raison_Sortie[0], qint16(2));
        QCOMPARE(LibelleRaisonSortie(ctx, r.Raison_Sortie[0]), QStringLiteral("Décès"));
        QCOMPARE(r.Raison_Sortie[1], qint16(99));
        // Leaving dates alone do not mark a former member while participation has no end date.
        QCOMPARE(r.Nom, QStringLiteral("MARTIN")); // still taking part: not a former member

        QVERIFY(e.modify(1));
        QCOMPARE(e.form.raison[0], 3);
        QCOMPARE(e.form.raison[1], static_cast<int>(e.raisons.size()) - 1);
        // An end date for participation adds the "*" prefix to the stored surname.
        e.form.Particip_Sortie = QStringLiteral("01/01/2010");
        QVERIFY(!e.validate().refused);
        QCOMPARE(MemberFiles(ctx).read(1).Nom, QStringLiteral("*MARTIN"));
        QVERIFY(e.modify(1));
        QCOMPARE(e.form.Nom, QStringLiteral("*MARTIN"));
        // Clearing both leaving dates and marking the person a member removes the prefix and
        // resets the reason to 0.
        e.form.Particip_Sortie.clear();
        e.form.Date_Sortie[0].clear();
        e.form.Est_Membre[0] = true;
        QVERIFY(!e.validate().refused);
        QCOMPARE(MemberFiles(ctx).read(1).Nom, QStringLiteral("MARTIN"));
        QCOMPARE(MemberFiles(ctx).read(1).Raison_Sortie[0], qint16(0));
    }

    void associationRules() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        MemberEditor e(ctx);
        e.form.Date_Entree[0] = QStringLiteral("01/01/2000");
        // With only an entry date, setAssociation returns false, marks the person a member and
        // sets the reason to 0.
        QVERIFY(!e.setAssociation(0));
        QVERIFY(e.form.Est_Membre[0]);
        QCOMPARE(e.form.raison[0], 0);
        e.form.Date_Sortie[0] = QStringLiteral("01/01/2010");
        // With a leaving date as well, it returns true, clears membership and selects the last
        // reason.
        QVERIFY(e.setAssociation(0));
        QVERIFY(!e.form.Est_Membre[0]);
        QCOMPARE(e.form.raison[0], static_cast<int>(e.raisons.size()) - 1);
        // civiliteTapee upper-cases the first word typed and keeps it followed by a space: "mme x"
        // gives "MME ".
        QCOMPARE(MemberEditor::civiliteTapee(QStringLiteral("mme x")), QStringLiteral("MME "));
        e.form.sexe = 1;
        // The default civility is read from civilites at the index given by sexe.
        QCOMPARE(e.defaultCivility(), e.civilites.at(1));
    }
};

QTEST_GUILESS_MAIN(TestMemberEditor)
#include "tst_MemberEditor.moc"
