/*
 * Drives EventEditor, the Events store functions and the demo generators against a fresh
 * TestFolder, with fakePerson passed as the person lookup and scripted dialogs answering every
 * message and question. Each case logs in with a rights string, queues the messages or questions
 * it expects before the action that shows them, then checks what the editor returned, what
 * Events::readAll finds on disk and that the scripted dialogs reported no problems. The editor's
 * flag in the context, its editing() state and the pending-compaction flag are the shared state
 * the cases follow across add, validate, remove and close.
 */
#include "admin/demo/DemoEvents.h"
#include "admin/demo/DemoParish.h"
#include "directory/EventPeople.h"
#include "events/EventEditor.h"
#include "events/EventEntry.h"
#include "events/Events.h"
#include "store/Dates.h"
#include "support/TestFolder.h"

#include <QtTest>
#include <map>
#include <optional>

namespace {
// Builds an EventRecord from UTF-8 literals; info defaults to empty, so records saved without it
// carry an empty Info.
EventRecord ev(const char* type, qint16 member, const char* date, const char* info = "") {
    EventRecord e;
    e.TypeEvenement = QString::fromUtf8(type);
    e.Membre = member;
    e.DateEvenement = QString::fromUtf8(date);
    e.Info = QString::fromUtf8(info);
    return e;
}

// Persons 1 to 9 exist; 7 is outside the restricted user's group; 2 is married to 1.
EventPerson fakePerson(int member) {
    // A default EventPerson is returned for any member outside 1 to 9, so member 0 or 10 reads as
    // not existing.
    EventPerson p;
    if (member < 1 || member > 9) return p;
    p.exists = true;
    // Only member 7 is hidden, which makes choosePerson refuse it and keeps its events out of the
    // picker.
    p.visible = member != 7;
    p.name = QStringLiteral("NOM%1 Prénom").arg(member);
    // Only member 1 has a spouse, which is what spouseLine shows after choosePerson(1).
    if (member == 1) p.spouse = QStringLiteral("NOM2 Prénom");
    // Odd numbers give "M", even numbers give "F".
    p.sex = member % 2 ? QStringLiteral("M") : QStringLiteral("F");
    return p;
}

// Each character of rights is one right; the tests withdraw right 2 or right 10 by putting 'N' at
// the second or tenth position.
void logIn(AppContext& ctx, const QString& rights = QStringLiteral("OOOOOOOOOO")) {
    ctx.user.number = 1;
    ctx.user.name = QStringLiteral("MAÎTRE");
    ctx.user.rights = rights;
}
} // namespace

class TestEventEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // head fills ChefDuFoyer, position fills PositionFoyer and household fills MembresDuFoyer;
    // spouse is what Conjoint must return.
    void spouseFollowsTheHouseholdLinks_data() {
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("position");
        QTest::addColumn<QList<int>>("household");
        QTest::addColumn<int>("spouse");
        // Positions of the others: 11 is a child (2), 12 and 13 spouses (1).
        QTest::newRow("spouse of a head") << 10 << 1 << QList<int>{} << 10;
        QTest::newRow("child of a head") << 10 << 2 << QList<int>{} << 0;
        // A head (head 0) gets the first household member whose position is 1: in {11, 12, 13}, 11
        // is a child at position 2 and is skipped, so 12 wins over 13.
        QTest::newRow("head: first spouse of the household") << 0 << 0 << QList<int>{11, 12, 13} << 12;
        QTest::newRow("head without spouse") << 0 << 0 << QList<int>{11} << 0;
        QTest::newRow("nobody") << 0 << 0 << QList<int>{} << 0;
    }
    void spouseFollowsTheHouseholdLinks() {
        QFETCH(int, head);
        QFETCH(int, position);
        QFETCH(QList<int>, household);
        QFETCH(int, spouse);
        MemberFields m;
        m.ChefDuFoyer = qint16(head);
        m.PositionFoyer = qint16(position);
        // Written in order from the first slot, since the head case depends on that order.
        for (int i = 0; i < household.size(); ++i)
            m.MembresDuFoyer[i] = qint16(household[i]);
        const std::map<int, int> positions{{11, 2}, {12, 1}, {13, 1}};
        // The lambda gives Conjoint each member's household position from the map, and 0 for
        // anyone not in it.
        QCOMPARE(Conjoint(m, [&](int n) { return positions.count(n) ? positions.at(n) : 0; }), spouse);
    }

    // otherFlag sets another editor's flag in the context; shown is the message add() must raise,
    // empty when add is allowed.
    void everyActionChecksFlagsAndRight_data() {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("otherFlag");
        QTest::addColumn<QString>("shown");
        QTest::newRow("allowed") << "OOOOOOOOOO" << 0 << "";
        QTest::newRow("another editor is editing") << "OOOOOOOOOO" << 3 << "modification est en cours";
        QTest::newRow("no right 2") << "ONOOOOOOOO" << 0 << "pas le droit";
    }
    void everyActionChecksFlagsAndRight() {
        QFETCH(QString, rights);
        QFETCH(int, otherFlag);
        QFETCH(QString, shown);
        TestFolder t;
        t.initialise();
        logIn(t.ctx(), rights);
        // Set before the editor exists, so add() finds the other editor already at work.
        if (otherFlag) t.ctx().setEditorFlag(otherFlag, true);
        if (!shown.isEmpty()) t.dialogs().expectMessage(shown);
        EventEditor editor(t.ctx(), fakePerson);
        // add() returns true only when allowed, and only then does the editor's own flag go up in
        // the context.
        QCOMPARE(editor.add(), shown.isEmpty());
        QCOMPARE(t.ctx().editorFlag(EventEditor::EditorFlag), shown.isEmpty());
        QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join('\n')));
    }

    void addModifyAndTheirRefusals() {
        TestFolder t;
        t.initialise();
        logIn(t.ctx());
        EventEditor editor(t.ctx(), fakePerson);
        QCOMPARE(editor.date, QStringLiteral("13/12/2026")); // idle: today

        QVERIFY(editor.add());
        // A date typed without leading zeros, used later to check that it is stored padded.
        editor.date = QStringLiteral("5/3/2024");
        editor.type = QStringLiteral("RETRAITE");
        // With date and type filled but no person chosen, validate refuses with NoPerson.
        t.dialogs().expectMessage(QStringLiteral("personne concernée")); // 22
        QCOMPARE(editor.validate(), EventEditor::Refusal::NoPerson);

        t.dialogs().expectMessage(QStringLiteral("groupe auquel votre accès est limité")); // 342
        // Member 7 is hidden from this user, so the choice is refused and member stays 0.
        QVERIFY(!editor.choosePerson(7));
        QCOMPARE(editor.member, 0);
        QVERIFY(editor.choosePerson(1));
        QCOMPARE(editor.spouseLine, QStringLiteral("Marié(e) avec NOM2 Prénom"));

        editor.date = QStringLiteral("31/02/2024");
        // An impossible day in a valid-looking date is refused as BadDate once a person is chosen.
        t.dialogs().expectMessage(QStringLiteral("La valeur saisie n'est pas valide")); // 200
        QCOMPARE(editor.validate(), EventEditor::Refusal::BadDate);
        editor.date = QStringLiteral("5/3/2024");
        // A type of spaces only counts as empty, so validate refuses with NoType.
        editor.type = QStringLiteral("  ");
        t.dialogs().expectMessage(QStringLiteral("type de l'événement")); // 135
        QCOMPARE(editor.validate(), EventEditor::Refusal::NoType);
        // After each refusal the editor stays in editing mode so the user can correct the entry.
        QVERIFY(editor.editing());

        editor.type = QStringLiteral("RETRAITE");
        editor.place = QStringLiteral("Au bord du lac de Gérardmer, chalet des Vosges, salle 2");
        // Once accepted, editing ends, the editor's flag is cleared and the new type joins the
        // editor's list of types.
        QCOMPARE(editor.validate(), EventEditor::Refusal::None);
        QVERIFY(!editor.editing());
        QVERIFY(!t.ctx().editorFlag(EventEditor::EditorFlag));
        QVERIFY(editor.types.contains(QStringLiteral("RETRAITE")));
        auto stored = Events::readAll(t.ctx());
        QCOMPARE(int(stored.size()), 1);
        QCOMPARE(stored[0].DateEvenement, QStringLiteral("05/03/2024")); // typed short, stored long
        QCOMPARE(stored[0].Lieu, QStringLiteral("AU BORD DU LAC DE GÉRARDMER, CHALET DES")); // capitals, 40

        // A modification asked by the event list closes the window after saving, at the same number.
        editor.request(1, QStringLiteral("<M>"));
        // After request(1, "<M>"), activate loads event 1 for modification and fills personName
        // through the lookup.
        QVERIFY(editor.activate());
        QCOMPARE(editor.personName, QStringLiteral("NOM1 Prénom"));
        editor.info = QStringLiteral("Départ en retraite");
        bool closeAfter = false;
        // Because this modification came through request, validate sets closeAfter, and the event
        // is rewritten at the same number rather than added.
        QCOMPARE(editor.validate(&closeAfter), EventEditor::Refusal::None);
        QVERIFY(closeAfter);
        stored = Events::readAll(t.ctx());
        QCOMPARE(int(stored.size()), 1);
        QCOMPARE(stored[0].Info, QStringLiteral("Départ en retraite"));
        QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join('\n')));
    }

    // Another computer changes or deletes the event while it is open here, or deletes its person:
    // the user is asked before his save overwrites a change, and nothing deleted comes back.
    void anotherCopyMeanwhile_data() {
        QTest::addColumn<int>("otherChange"); // 0 the place, 1 the event deleted, 2 its person deleted
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("info");
        QTest::addColumn<int>("member");
        // Answer Yes keeps the local entry: the question names the changed field with the other
        // computer's value and "(vide)" for the empty local one.
        QTest::newRow("changed: mine kept") << 0 << int(Dialogs::Answer::Yes) << int(EventEditor::Refusal::None)
                                           << "Lieu : « TEMPLE » sur l'autre poste, (vide) dans votre saisie"
                                           << "Mon information" << 1;
        // Answer No takes the other computer's record, so the local Info is dropped.
        QTest::newRow("changed: theirs taken") << 0 << int(Dialogs::Answer::No) << int(EventEditor::Refusal::None)
                                               << "Lieu : « TEMPLE »" << "" << 1;
        // answer -1 means a message is expected instead of a question; the event stays deleted
        // with member 0.
        QTest::newRow("deleted") << 1 << -1 << int(EventEditor::Refusal::OtherCopy)
                                 << "supprimée sur un autre poste" << "" << 0;
        // The refusal leaves the stored record as the other computer wrote it, with its member
        // unchanged.
        QTest::newRow("its person deleted") << 2 << -1 << int(EventEditor::Refusal::NoPerson)
                                            << "La personne de l'événement a été supprimée" << "" << 1;
    }
    void anotherCopyMeanwhile() {
        QFETCH(int, otherChange);
        QFETCH(int, answer);
        QFETCH(int, refusal);
        QFETCH(QString, told);
        QFETCH(QString, info);
        QFETCH(int, member);
        TestFolder t;
        t.initialise();
        logIn(t.ctx());
        // Saving with number 0 appends and returns the new event number, 1 in an empty file.
        QCOMPARE(Events::save(t.ctx(), 0, ev("BAPTEME", 1, "01/02/2020")), 1);
        bool personDeleted = false;
        // The lookup reports member 1 as gone only once personDeleted is set, after modify has
        // already loaded the event.
        EventEditor editor(t.ctx(), [&](int m) { return m == 1 && personDeleted ? EventPerson{} : fakePerson(m); });
        QVERIFY(editor.modify(1));
        editor.info = QStringLiteral("Mon information");

        // The record is read, changed and saved at number 1 behind the open editor, as another
        // computer would do.
        EventRecord other = Events::readAll(t.ctx()).at(0);
        if (otherChange == 0) other.Lieu = QStringLiteral("TEMPLE");
        // Member 0 marks the event as deleted, the same convention the picker test relies on.
        if (otherChange == 1) other.Membre = 0;
        if (otherChange == 2) personDeleted = true;
        Events::save(t.ctx(), 1, other);

        if (answer >= 0)
            t.dialogs().expectQuestion(told, Dialogs::Answer(answer));
        else
            t.dialogs().expectMessage(told);
        QCOMPARE(int(editor.validate()), refusal);
        // Editing ends only on success; every refusal leaves the editor open.
        QCOMPARE(editor.editing(), refusal != int(EventEditor::Refusal::None));
        QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join('\n')));
        const EventRecord stored = Events::readAll(t.ctx()).at(0);
        QCOMPARE(stored.Info.trimmed(), info);
        QCOMPARE(int(stored.Membre), member);
    }

    // Deleting two events then closing: the file loses them, the others keep their order, but
    // only while nobody else is at work and no window holds event numbers.
    void closingAfterDeletionsCompactsOnlyWhenSafe_data() {
        // usersAtWork is passed to close; holder takes an Events::NumberHold for the whole
        // remove-and-close sequence.
        QTest::addColumn<int>("usersAtWork");
        QTest::addColumn<bool>("holder");
        QTest::addColumn<bool>("compacted");
        QTest::newRow("alone") << 0 << false << true;
        QTest::newRow("another copy at work") << 1 << false << false;
        QTest::newRow("a window holds event numbers") << 0 << true << false;
    }
    void closingAfterDeletionsCompactsOnlyWhenSafe() {
        QFETCH(int, usersAtWork);
        QFETCH(bool, holder);
        QFETCH(bool, compacted);
        TestFolder t;
        t.initialise();
        logIn(t.ctx());
        for (int i = 1; i <= 4; ++i)
            Events::save(t.ctx(), 0, ev("MARIAGE", qint16(i), "01/06/2000"));
        const QByteArray second = t.readData(QStringLiteral("Events11.OVL")).mid(112, 112);
        const QByteArray fourth = t.readData(QStringLiteral("Events11.OVL")).mid(3 * 112, 112);
        std::optional<Events::NumberHold> hold;
        // Kept in an optional so that it can be released with reset before the second close.
        if (holder) hold.emplace(t.ctx());
        {
            EventEditor editor(t.ctx(), fakePerson);
            for (int n : {1, 3}) {
                // Each removal question mentions the event's date; Yes confirms it.
                t.dialogs().expectQuestion(QStringLiteral("01/06/2000"), Dialogs::Answer::Yes);
                QVERIFY(editor.remove(n));
            }
            // The question for event 2 shows its person's name; answering No keeps it and remove
            // returns false.
            t.dialogs().expectQuestion(QStringLiteral("NOM2"), Dialogs::Answer::No); // default No keeps it
            QVERIFY(!editor.remove(2));
            QCOMPARE(t.dialogs().asked().last().defaultNo, true);
            // close returns true only when it compacted the file.
            QCOMPARE(editor.close(usersAtWork), compacted);
        }
        const QByteArray after = t.readData(QStringLiteral("Events11.OVL"));
        // Without compaction the file keeps all four records, the deleted ones in place.
        QCOMPARE(after.size(), (compacted ? 2 : 4) * 112);
        QCOMPARE(t.ctx().eventCompactionPending, !compacted);
        if (compacted) QCOMPARE(after, second + fourth);
        // Deleted events offer nothing meanwhile.
        QCOMPARE(Events::pickerRows(t.ctx(), QStringLiteral("MARIAGE"), fakePerson).size(), size_t(2));

        // The next close of the manager, once it is safe, does what was left.
        hold.reset();
        // A new editor's close(0) does the compaction left pending and returns true; when nothing
        // was pending it returns false and the file is already in its final form.
        EventEditor later(t.ctx(), fakePerson);
        QCOMPARE(later.close(0), !compacted);
        QCOMPARE(t.readData(QStringLiteral("Events11.OVL")), second + fourth);
        QVERIFY(!t.ctx().eventCompactionPending);
        QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join('\n')));
    }

    // With right 10 the events are listed by date, the one without a date last; without right 10
    // the list is empty.
    void pickerListsVisibleLiveEventsByDate_data() {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("right 10") << "OOOOOOOOOO" << QList<int>{4, 1, 5};
        QTest::newRow("without right 10: nothing") << "OOOOOOOOON" << QList<int>{};
    }
    void pickerListsVisibleLiveEventsByDate() {
        QFETCH(QString, rights);
        QFETCH(QList<int>, numbers);
        TestFolder t;
        t.initialise();
        logIn(t.ctx(), rights);
        Events::save(t.ctx(), 0, ev("BAPTÊME", 1, "02/03/2001", "adulte")); // 1
        Events::save(t.ctx(), 0, ev("BAPTÊME", 0, "01/01/1990"));           // 2 deleted
        Events::save(t.ctx(), 0, ev("BAPTÊME", 7, "01/01/1991"));           // 3 not visible
        Events::save(t.ctx(), 0, ev("BAPTÊME ", 3, "31/12/1999"));          // 4 trailing space
        Events::save(t.ctx(), 0, ev("BAPTÊME", 2, ""));                     // 5 no date: last
        Events::save(t.ctx(), 0, ev("MARIAGE", 2, "01/01/1980"));           // 6 other type
        QList<int> listed;
        // Event 4's type has a trailing space and is still listed, so the type comparison ignores
        // trailing spaces.
        for (const auto& r : Events::pickerRows(t.ctx(), QStringLiteral("BAPTÊME"), fakePerson))
            listed << r.number;
        QCOMPARE(listed, numbers);
        if (!numbers.isEmpty()) {
            const auto rows = Events::pickerRows(t.ctx(), QStringLiteral("BAPTÊME"), fakePerson);
            // rows[1] is event 1: its sort key is its date rewritten year, month, day, followed by
            // the person's name.
            QCOMPARE(rows[1].sortKey, QStringLiteral("20010302NOM1 Prénom"));
            QCOMPARE(rows[1].info, QStringLiteral("adulte"));
        }
    }

    // selected -1 asks for a new row, otherwise the index of the row to rewrite; message is the
    // text number applyEntry returns, 0 on success.
    void entryDialogWritesTheEditorsRow_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("message");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("new row") << -1 << "7/8/2021"
                                 << "mariage" << 0 << 2;
        // Dots and a two-digit year are accepted: both this and the previous row end as the same
        // padded date and date key.
        QTest::newRow("selected row rewritten") << 0 << "07.08.21"
                                                << "MARIAGE" << 0 << 1;
        // Month 13 is refused with text 200 and no row is added.
        QTest::newRow("bad date") << -1 << "7/13/2021"
                                  << "MARIAGE" << 200 << 1;
        QTest::newRow("no type") << 0 << "07/08/2021"
                                 << " " << 135 << 1;
    }
    void entryDialogWritesTheEditorsRow() {
        QFETCH(int, selected);
        QFETCH(QString, date);
        QFETCH(QString, type);
        QFETCH(int, message);
        QFETCH(int, rowsAfter);
        std::vector<EventRow> rows{{12, "19991231", "31/12/1999", "BAPTÊME", "ICI", "adulte"}};
        const auto before = rows;
        // applyEntry receives sel by reference and moves it to the written row on success.
        int sel = selected;
        QCOMPARE(Events::applyEntry(rows, sel, date, type, QStringLiteral("temple neuf"),
                                    QStringLiteral("Religieux")),
                 message);
        QCOMPARE(int(rows.size()), rowsAfter);
        // On any refusal the existing row and the selection are left as they were.
        if (message != 0) {
            QCOMPARE(rows[0].date, before[0].date);
            QCOMPARE(sel, selected);
            return;
        }
        const EventRow& r = rows[sel];
        QCOMPARE(r.number, selected < 0 ? 0 : 12); // a new row has no event number yet
        QCOMPARE(r.date, QStringLiteral("07/08/2021"));
        QCOMPARE(r.cleDate, QStringLiteral("20210807"));
        // Type and place are stored in capitals, whatever case was typed.
        QCOMPARE(r.type, QStringLiteral("MARIAGE"));
        QCOMPARE(r.place, QStringLiteral("TEMPLE NEUF"));
        QCOMPARE(r.info, QStringLiteral("Religieux"));
    }

    // Generates the demo parish and its events twice in separate folders; every event must be
    // live, written in date order, of at least five types, and both runs must give the same bytes.
    void demoParishHasEventsOfSeveralTypes() {
        QByteArray files[2];
        for (QByteArray& bytes : files) {
            TestFolder t;
            t.initialise();
            QCOMPARE(DemoParish::generate(t.ctx(), {300, 5}, nullptr, nullptr), DemoParish::Result::Made);
            const int n = DemoEvents::generate(t.ctx(), 5);
            QVERIFY(n > 50);
            bytes = t.readData(QStringLiteral("Events11.OVL"));
            QCOMPARE(bytes.size(), n * 112);
            QSet<QString> types;
            // A key of zeros sorts before any date key, so the first record always passes the
            // order check.
            QString last = QStringLiteral("00000000");
            for (const EventRecord& e : Events::readAll(t.ctx())) {
                QVERIFY(e.isLive());
                types << e.TypeEvenement.trimmed();
                QVERIFY(Dates::CleDate(e.DateEvenement) >= last); // written in date order
                last = Dates::CleDate(e.DateEvenement);
            }
            QVERIFY2(types.size() >= 5, qPrintable(QStringList(types.values()).join(',')));
        }
        QCOMPARE(files[0], files[1]); // the same seed gives the same events
    }
};

// The editor tests need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestEventEditor)
#include "tst_EventEditor.moc"
