/*
 * Exercises the event store through its public calls: each test builds a fresh TestFolder, writes
 * records with Events::save, then checks the offered type and information lists, entry checks,
 * detaching a member, the picker rows by moment, compaction and the conversion of an older event
 * file. Files are compared as raw bytes, so expected contents are built from encodeRecord through
 * bytesOf, and each record of Events11.OVL is 112 bytes. A member number of 0 marks an event
 * deleted, and such events never feed the type or information lists. Each test that touches files
 * calls initialise first, except the conversion test, which writes the old file before it.
 */
#include "common/Cp1252.h"
#include "events/Events.h"
#include "support/TestFolder.h"

#include <QtTest>

namespace {
// Builds an event with only type, member, date and info set; other fields keep EventRecord's
// defaults, so two calls with the same arguments encode to the same bytes, which the byte
// comparisons below rely on.
EventRecord makeEvent(const QString& type, qint16 member, const QString& date = QStringLiteral("01/02/2020"),
                      const QString& info = {}) {
    EventRecord e;
    e.TypeEvenement = type;
    e.Membre = member;
    e.DateEvenement = date;
    e.Info = info;
    return e;
}
// Expected file contents are concatenations of these encodings, one per record in file order.
QByteArray bytesOf(const EventRecord& e) {
    return encodeRecord(e);
}
} // namespace

class TestEvents : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void anEmptyFileOffersTheSixStandardTypes() {
        TestFolder t;
        t.initialise();
        // With no event saved only the standard types come back, sorted, with their accented
        // spellings.
        QCOMPARE(Events::RemplirTypesEvenement(t.ctx()),
                 (QStringList{"BAPTÊME", "CONFIRMATION", "ENGAGEMENT", "MARIAGE", "OBJECTIF", "OBSÈQUES"}));
    }

    void typesMergeWhenTheyAreTheSameWord_data() {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("offered");
        // The test trims before calling addType, so the second entry arrives as RETRAITE and must
        // not be added twice.
        QTest::newRow("trailing space") << QStringList{"RETRAITE", "RETRAITE "} << QStringList{"RETRAITE"};
        // ÉTAPE then ETAPE count as one word, and the later spelling replaces the earlier one,
        // leaving a single ETAPE.
        QTest::newRow("accented capital then plain E: the newer spelling wins")
            << QStringList{"ÉTAPE", "ETAPE"} << QStringList{"ETAPE"};
        QTest::newRow("lower case first letter is raised") << QStringList{"voyage"} << QStringList{"Voyage"};
        QTest::newRow("A and O accents") << QStringList{"À DÔLE", "A DOLE"} << QStringList{"A DOLE"};
        // Blank entries reach addType as a null QString and leave the list empty.
        QTest::newRow("empty is not added") << QStringList{"", "  "} << QStringList{};
    }
    void typesMergeWhenTheyAreTheSameWord() {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, offered);
        QStringList items;
        for (const QString& s : typed)
            Events::addType(items, s.trimmed().isEmpty() ? QString() : s.trimmed());
        QCOMPARE(items, offered);
    }

    void fileTypesAndStandardTypesMerge() {
        TestFolder t;
        t.initialise();
        Events::save(t.ctx(), 0, makeEvent(QStringLiteral("BAPTEME"), 1));
        // Member 0 saves the record as deleted, so RETRAITE must not be offered.
        Events::save(t.ctx(), 0, makeEvent(QStringLiteral("RETRAITE"), 0)); // deleted: offers nothing
        Events::save(t.ctx(), 0, makeEvent(QStringLiteral("PÈLERINAGE"), 2));
        // File types are merged first and the six standard types after them, so a standard
        // spelling replaces a file spelling of the same word.
        const QStringList types = Events::RemplirTypesEvenement(t.ctx());
        QVERIFY(types.contains(QStringLiteral("BAPTÊME"))); // the standard spelling, added last, wins
        QVERIFY(!types.contains(QStringLiteral("BAPTEME")));
        QVERIFY(types.contains(QStringLiteral("PÈLERINAGE")));
        QVERIFY(!types.contains(QStringLiteral("RETRAITE")));
        // Six standard types plus PÈLERINAGE give 7: BAPTEME merged into BAPTÊME and RETRAITE
        // dropped.
        QCOMPARE(types.size(), 7);
    }

    void informationsOfAType() {
        TestFolder t;
        t.initialise();
        Events::save(t.ctx(), 0, makeEvent(QStringLiteral("MARIAGE"), 1, {}, QStringLiteral("civil")));
        Events::save(t.ctx(), 0, makeEvent(QStringLiteral("MARIAGE"), 2, {}, QStringLiteral("Religieux")));
        Events::save(t.ctx(), 0, makeEvent(QStringLiteral("MARIAGE"), 3, {}, QStringLiteral("CIVIL")));
        // Saved deleted (member 0), so annulé is never offered.
        Events::save(t.ctx(), 0, makeEvent(QStringLiteral("MARIAGE"), 0, {}, QStringLiteral("annulé")));
        // Another type, so adulte is not among the MARIAGE informations.
        Events::save(t.ctx(), 0, makeEvent(QStringLiteral("BAPTÊME"), 4, {}, QStringLiteral("adulte")));
        // The asked type is matched after trimming its spaces; civil and CIVIL merge with the
        // later CIVIL kept, giving two entries in sorted order.
        QCOMPARE(Events::RemplirInfos(t.ctx(), QStringLiteral(" MARIAGE ")),
                 (QStringList{"CIVIL", "Religieux"}));
    }

    void entryChecks_data() {
        QTest::addColumn<int>("member");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("message");
        // checkEntry returns 0 when the entry is complete, otherwise the number of the message to
        // show; the row names tell which check each expected number belongs to.
        QTest::newRow("whole") << 3 << "5/3/2024"
                               << "MARIAGE" << 0;
        QTest::newRow("nobody") << 0 << "5/3/2024"
                                << "MARIAGE" << 22;
        // 31/02 does not exist, so the date check fails although the text has the right shape.
        QTest::newRow("bad date") << 3 << "31/02/2024"
                                  << "MARIAGE" << 200;
        // A type made only of spaces counts as no type.
        QTest::newRow("no type") << 3 << "05/03/2024"
                                 << "   " << 135;
    }
    void entryChecks() {
        QFETCH(int, member);
        QFETCH(QString, date);
        QFETCH(QString, type);
        QFETCH(int, message);
        QCOMPARE(Events::checkEntry(member, date, type), message);
    }

    void detachingAPersonDeletesOnlyHisEvents_data() {
        QTest::addColumn<bool>("clearInfo");
        QTest::newRow("deletion keeps the information") << false;
        QTest::newRow("the editor blanks it") << true;
    }
    void detachingAPersonDeletesOnlyHisEvents() {
        QFETCH(bool, clearInfo);
        TestFolder t;
        t.initialise();
        // mine is saved twice so that detachMember must change every matching record, not just the
        // first.
        const auto mine = makeEvent("MARIAGE", 7, "02/03/2001", "civil");
        const auto other = makeEvent("BAPTÊME", 8, "04/05/2006", "adulte");
        Events::save(t.ctx(), 0, mine);
        Events::save(t.ctx(), 0, other);
        Events::save(t.ctx(), 0, mine);
        // The return is the number of records changed: the two copies of member 7's event.
        QCOMPARE(Events::detachMember(t.ctx(), 7,
                                      clearInfo ? Events::Detach::ClearInfo : Events::Detach::KeepInfo),
                 2);
        // Detaching sets the member to 0 in place, keeping each record at its position, so other
        // stays between the two copies; the information is blanked only under ClearInfo.
        auto detached = mine;
        detached.Membre = 0;
        if (clearInfo) detached.Info.clear();
        QCOMPARE(t.readData(QStringLiteral("Events11.OVL")),
                 bytesOf(detached) + bytesOf(other) + bytesOf(detached));
        // Member 0 is the deleted mark, so detaching it touches nothing and returns 0.
        QCOMPARE(Events::detachMember(t.ctx(), 0), 0); // deleted events are nobody's
    }

    // Today is 15/06/2026. An event dated today is only under "Tous"; one without a date is to
    // come; persons the user may not see, and other types, are never listed.
    void listRowsByMoment_data() {
        QTest::addColumn<int>("moment");
        QTest::addColumn<QStringList>("dates");
        // 16/06 is after today and the dateless event counts as to come, placed after the dated
        // one.
        QTest::newRow("to come") << int(Events::Moment::Coming) << QStringList{"16/06/2026", ""};
        // Ascending dates with the dateless event last; member 4's row is absent because the
        // lookup marks it not visible, and the MARIAGE event because only BAPTÊME is asked.
        QTest::newRow("all") << int(Events::Moment::All)
                             << QStringList{"01/01/2020", "15/06/2026", "15/06/2026", "16/06/2026", ""};
        // Only strictly earlier dates: the two events of 15/06 are in neither Past nor Coming.
        QTest::newRow("past") << int(Events::Moment::Past) << QStringList{"01/01/2020"};
    }
    void listRowsByMoment() {
        QFETCH(int, moment);
        QFETCH(QStringList, dates);
        TestFolder t;
        t.initialise();
        // Fixes today so the moments do not depend on the clock of the machine running the test.
        t.ctx().todayText = QStringLiteral("15/06/2026");
        // Every right granted, so only the lookup's visible flag can hide a person.
        t.ctx().user.rights = QStringLiteral("OOOOOOOOOO");
        const QString type = QStringLiteral("BAPTÊME");
        Events::save(t.ctx(), 0, makeEvent(type, 1, QStringLiteral("16/06/2026")));
        Events::save(t.ctx(), 0, makeEvent(type, 2, QStringLiteral("15/06/2026")));
        Events::save(t.ctx(), 0, makeEvent(type, 1, QStringLiteral("15/06/2026")));
        Events::save(t.ctx(), 0, makeEvent(type, 3, QStringLiteral("01/01/2020")));
        Events::save(t.ctx(), 0, makeEvent(type, 3, QString()));
        Events::save(t.ctx(), 0, makeEvent(type, 4, QStringLiteral("01/01/2020"))); // not visible
        Events::save(t.ctx(), 0, makeEvent(QStringLiteral("MARIAGE"), 1, QStringLiteral("01/01/2020")));
        // Members 1 to 4 exist and 4 is hidden; names are indexed by member number, so member 0 or
        // any number past 4 gets an empty name.
        const PersonLookup people = [](int member) {
            EventPerson p;
            p.exists = member >= 1 && member <= 4;
            p.visible = member != 4;
            p.name = QStringList{"", "MARTIN Paul", "DURAND Léa", "BLANC Jean", "NOIR Eve"}.value(member);
            return p;
        };
        QStringList shown;
        for (const Events::PickerRow& r : Events::listRows(t.ctx(), type, Events::Moment(moment), people))
            shown << r.date;
        QCOMPARE(shown, dates);
        // Two events of one day are in the order of the persons' names.
        if (moment == int(Events::Moment::All)) {
            const auto rows = Events::listRows(t.ctx(), type, Events::Moment::All, people);
            // Of the two events of 15/06, member 2 DURAND Léa sorts before member 1 MARTIN Paul
            // although saved after it.
            QCOMPARE(rows[1].name, QStringLiteral("DURAND Léa"));
            QCOMPARE(rows[2].member, 1);
        }
    }

    // A date that is not all digits sorts by its key text among the dates sorted as numbers.
    void malformedDatesSortAsTheirKeyText() {
        TestFolder t;
        t.initialise();
        t.ctx().user.rights = QStringLiteral("OOOOOOOOOO");
        const QString type = QStringLiteral("BAPTÊME");
        // All four go to member 1 of one type, so only the dates decide the order.
        for (const char* date : {"", "01/01/20x5", "01/01/2026", "05/05/2005"})
            Events::save(t.ctx(), 0, makeEvent(type, 1, QString::fromLatin1(date)));
        // Each person exists and is visible with an empty name, so names cannot affect the order.
        const PersonLookup people = [](int) {
            EventPerson p;
            p.exists = p.visible = true;
            return p;
        };
        QStringList shown;
        for (const Events::PickerRow& r : Events::listRows(t.ctx(), type, Events::Moment::All, people))
            shown << r.date;
        // The two well-formed dates come in date order, 2005 before 2026, then the malformed one,
        // then the empty one.
        QCOMPARE(shown, (QStringList{"05/05/2005", "01/01/2026", "01/01/20x5", ""}));
    }

    void compactionDropsDeletedEventsInOrder() {
        TestFolder t;
        t.initialise();
        for (int i = 1; i <= 5; ++i)
            Events::save(t.ctx(), 0, makeEvent(QStringLiteral("T%1").arg(i), qint16(i)));
        // Removal marks records 2 and 4 deleted without shrinking the file, hence the count is
        // still 5.
        Events::remove(t.ctx(), 2);
        Events::remove(t.ctx(), 4);
        QCOMPARE(t.ctx().files.count(Slot::Events), 5);

        // With false the call declines and returns false, leaving all five records, 5 × 112 = 560
        // bytes, untouched.
        QVERIFY(!Events::CompacterEvenements(t.ctx(), false)); // others at work: left for later
        QCOMPARE(t.readData(QStringLiteral("Events11.OVL")).size(), 5 * 112);

        // With true it rewrites the file keeping the live records in their order, T1, T3, T5, and
        // leaves no .$$$ copy behind.
        QVERIFY(Events::CompacterEvenements(t.ctx(), true));
        QCOMPARE(t.ctx().files.count(Slot::Events), 3);
        QCOMPARE(t.readData(QStringLiteral("Events11.OVL")),
                 bytesOf(makeEvent("T1", 1)) + bytesOf(makeEvent("T3", 3)) + bytesOf(makeEvent("T5", 5)));
        QVERIFY(!QFileInfo::exists(t.dataFile(QStringLiteral("Events11.$$$"))));
    }

    void compactionPutOffIsDoneOnLeaving() {
        TestFolder t;
        t.initialise();
        for (int i = 1; i <= 3; ++i)
            Events::save(t.ctx(), 0, makeEvent(QStringLiteral("T%1").arg(i), qint16(i)));
        Events::remove(t.ctx(), 2);
        {
            // While hold lives, compactWhenSafe refuses and sets the pending flag instead.
            Events::NumberHold hold(t.ctx()); // a window still shows event numbers
            QVERIFY(!Events::compactWhenSafe(t.ctx(), 0));
        }
        QVERIFY(t.ctx().eventCompactionPending);
        // The BeforeLogout hook carries out the pending compaction and clears the flag.
        t.ctx().runHooks(Hook::BeforeLogout);
        QVERIFY(!t.ctx().eventCompactionPending);
        QCOMPARE(t.readData(QStringLiteral("Events11.OVL")),
                 bytesOf(makeEvent("T1", 1)) + bytesOf(makeEvent("T3", 3)));
    }

    void compactionInterruptedHalfWayLosesNothing() {
        TestFolder t;
        t.initialise();
        for (int i = 1; i <= 3; ++i)
            Events::save(t.ctx(), 0, makeEvent(QStringLiteral("T%1").arg(i), qint16(i % 2)));
        // before is kept to show that a partial .$$$ copy of its first 50 bytes, less than one
        // 112-byte record, leaves the event file unchanged.
        const QByteArray before = t.readData(QStringLiteral("Events11.OVL"));
        // A run stopped after writing part of its copy leaves the event file whole...
        t.writeData(QStringLiteral("Events11.$$$"), before.left(50));
        QCOMPARE(t.readData(QStringLiteral("Events11.OVL")), before);
        // ...and the next run starts over from it.
        QVERIFY(Events::CompacterEvenements(t.ctx(), true));
        // The stale partial copy neither blocks the run nor ends up in the result: the file holds
        // T1 and T3, both member 1.
        QCOMPARE(t.readData(QStringLiteral("Events11.OVL")),
                 bytesOf(makeEvent("T1", 1)) + bytesOf(makeEvent("T3", 1)));
    }

    void oldEventFileIsConverted() {
        TestFolder t;
        // The data folder is made by hand so the old file exists before initialise, which performs
        // the conversion.
        QVERIFY(QDir().mkpath(t.ctx().dataFolder()));
        // One 96-byte record of the old layout with spaces as filler: a 16-bit value at 0, the
        // date at 2, the member at 12, another 16-bit value at 14, info from 16 and place from 56.
        QByteArray old(96, ' ');
        RecordBytes::setInt16(old, 0, 2);
        old.replace(2, 10, "12/06/1987");
        RecordBytes::setInt16(old, 12, 7);
        RecordBytes::setInt16(old, 14, 99);
        old.replace(16, 8, "au temple");
        old.replace(56, 6, "Rouen ");
        // A 10-byte tail follows the whole record; the converted file holds one 112-byte record,
        // so the partial one is dropped.
        t.writeData(QStringLiteral("Evenements.OVL"), old + old.left(10));
        t.initialise();
        const QByteArray converted = t.readData(QStringLiteral("Events11.OVL"));
        QCOMPARE(converted.size(), 112);
        const auto e = decodeRecord<EventRecord>(converted);
        // The value 2 written at offset 0 is expected to come out as the type MARIAGE.
        QCOMPARE(e.TypeEvenement, QStringLiteral("MARIAGE"));
        QCOMPARE(e.DateEvenement, QStringLiteral("12/06/1987"));
        QCOMPARE(e.Membre, qint16(7));
        QCOMPARE(e.Info, QStringLiteral("au temple"));
        // The place comes back trimmed and in capitals.
        QCOMPARE(e.Lieu, QStringLiteral("ROUEN"));
        // The old file is gone once converted.
        QVERIFY(!QFileInfo::exists(t.dataFile(QStringLiteral("Evenements.OVL"))));
    }
};

QTEST_GUILESS_MAIN(TestEvents)
#include "tst_Events.moc"
