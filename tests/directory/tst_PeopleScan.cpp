#include "directory/DirectorySearch.h"
#include "directory/EventPeople.h"
#include "events/Events.h"
#include "directory/MemberFixture.h"
#include "directory/PeopleScan.h"
#include "directory/SheetPeople.h"
#include "store/Dates.h"
#include "store/FileTable.h"
#include "support/TestFolder.h"

#include <QtTest>

namespace {

// Persons where the light scan could read otherwise than the full masked copy.
std::vector<MemberRecord> people() {
    MemberRecord confidential = person("SECRET", "Marc", "M", "15/03/1970");
    confidential.Confidentialite[0] = QLatin1Char('O');
    confidential.Confidentialite[9] = QLatin1Char('O');
    confidential.Est_Membre = {true, false};
    confidential.ResponsablePastoral = 7;
    MemberRecord former = person("*ANCIEN", "Luc", "M", "01/01/1950");
    former.Particip_Entree = "01/01/1990";
    former.Particip_Sortie = "01/01/2000";
    former.ResponsablePastoral = 3;
    MemberRecord leftAssociation = person("PARTI", "Jean", "M", "02/02/1960");
    leftAssociation.setDateSortie(1, "01/01/2001");
    MemberRecord accented = person("ŒUVRE", "Zoë", "F", "29/02/1980");
    accented.ResponsablePastoral = 7;
    MemberRecord free = person("LIBRE", "Anne");
    free.Actif = 0;
    MemberRecord badDate = person("DATE", "Paul", "M", "31/1x/1990");
    MemberRecord unborn = person("FUTUR", "Eve", "F", "01/01/2030");
    MemberRecord shortDate = person("COURT", "Léa", "F", "1/1/1990");
    return {confidential, former, leftAssociation, accented, free, badDate, unborn, shortDate};
}

// Every person of the light scan as the full masked copy has him.
void agreesPersonByPerson(AppContext& ctx, const PeopleScan& light) {
    const DirectorySearch::Scan full(ctx);
    const SheetPersonLookup sheetPerson = sheetPeople(ctx);
    QCOMPARE(light.count(), full.count());
    for (int n = 1; n <= full.count(); ++n) {
        const MaskedMember& m = full.member(n);
        const PeopleScan::Person& p = light.person(n);
        QCOMPARE(p.inUse, m.inUse());
        if (!m.inUse()) continue;
        QCOMPARE(p.visible, full.mask.maySee(n));
        QCOMPARE(p.former, EstAncien(m));
        QCOMPARE(int(p.manager), int(m.ResponsablePastoral));
        // The manager the sheet editor proposes is the masked one too.
        QCOMPARE(sheetPerson(n).manager, int(m.ResponsablePastoral));
        QCOMPARE(int(p.age), Dates::age(m.Date_de_naissance, ctx.todayText).value_or(PeopleScan::NoAge));
        QString name, sex;
        light.nameAndSex(n, name, sex);
        QCOMPARE(name, NomAffiche(m, NameOrder::SurnameFirst));
        QCOMPARE(sex, m.Sexe);
        QCOMPARE(light.name(n), name);
    }
}

} // namespace

class TestPeopleScan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every field of the light scan equals the full masked copy's, for users who see everything,
    // who lack right 6 (confidential data) and who are restricted to a group; and the cases that
    // matter are checked by value, so that both reads cannot agree on a wrong mask.
    void agreesWithFullRead_data() {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("group");
        QTest::addColumn<QStringList>("expected"); // member:manager:age:former:visible
        QTest::newRow("every right") << "OOOOOOOOOO" << 0
                                     << QStringList{"1:7:56:0:1", "2:3:76:1:1", "3:0:66:1:1", "4:7:46:0:1"};
        QTest::newRow("without right 6")
            << "OOOOONOOOO" << 0 << QStringList{"1:0:-:0:1", "2:3:76:1:1", "3:0:66:1:1", "4:7:46:0:1"};
        QTest::newRow("restricted group")
            << "OOOOOOOOOO" << 4 << QStringList{"1:7:56:0:1", "2:0:-:0:0", "3:0:66:1:1", "4:0:-:0:0"};
    }
    void agreesWithFullRead() {
        QFETCH(QString, rights);
        QFETCH(int, group);
        QFETCH(QStringList, expected);
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        t.writeData(ctx.files.fileName(Slot::Members), memberFileBytes(people()));
        t.writeData(QStringLiteral("Appartenance 004.OVL"), "O O     ");
        ctx.user.rights = rights;
        ctx.user.restrictedGroup = group;

        const PeopleScan light(ctx);
        agreesPersonByPerson(ctx, light);
        for (const QString& e : expected) {
            const QStringList f = e.split(QLatin1Char(':'));
            const PeopleScan::Person& p = light.person(f[0].toInt());
            const QString age = p.age == PeopleScan::NoAge ? QStringLiteral("-") : QString::number(p.age);
            QCOMPARE(QStringLiteral("%1:%2:%3:%4:%5")
                         .arg(f[0])
                         .arg(p.manager)
                         .arg(age)
                         .arg(int(p.former))
                         .arg(int(p.visible)),
                     e);
        }
        QString name, sex;
        light.nameAndSex(4, name, sex);
        QCOMPARE(name, QStringLiteral("ŒUVRE Zoë"));
        QCOMPARE(sex, QStringLiteral("F"));
    }

    // A large file is scanned in two halves at once: every person, on either side of the cut and
    // at both ends, reads as in the full copy; a cut record at the end is no person.
    void aLargeFileReadsInHalvesAsAWhole() {
        const std::vector<MemberRecord> kinds = people();
        std::vector<MemberRecord> records;
        for (int n = 0; n < 5001; ++n)
            records.push_back(kinds[static_cast<size_t>(n * 5 % kinds.size())]);
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        t.writeData(ctx.files.fileName(Slot::Members), memberFileBytes(records) + QByteArray(100, 'x'));
        QByteArray membership(5001, ' ');
        for (int n = 0; n < 5001; n += 3)
            membership[n] = 'O';
        t.writeData(QStringLiteral("Appartenance 004.OVL"), membership);
        ctx.user.rights = QStringLiteral("OOOOONOOOO");
        ctx.user.restrictedGroup = 4;
        const PeopleScan light(ctx);
        QCOMPARE(light.count(), 5001);
        agreesPersonByPerson(ctx, light);
    }

    // The long event list, sorted on the dates and the names' bytes, lists the rows the picker
    // lists from the names' texts, in the same order: days shared by several persons, a
    // malformed and a missing date, a person the user may not see, a free record.
    void theEventListOrdersAsThePicker() {
        std::vector<MemberRecord> records = people();
        for (const char* surname : {"ŠKODA", "ÀLAIN", "DUPONTEL", "DUPONTELLE", "DUPONT"})
            records.push_back(person(QString::fromUtf8(surname), QStringLiteral("Ann")));
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        t.writeData(ctx.files.fileName(Slot::Members), memberFileBytes(records));
        t.writeData(QStringLiteral("Appartenance 004.OVL"), "O O OOOOOOOOOOO");
        ctx.user.rights = QStringLiteral("OOOOOOOOOO");
        ctx.user.restrictedGroup = 4; // the second and the fourth persons are outside
        const QString type = QStringLiteral("BAPTÊME");
        const QStringList dates{"01/02/2020", "01/02/2020", "1/2/2020", "", "05/05/2005", "01/02/2020"};
        for (int member = 1; member <= static_cast<int>(records.size()); ++member) {
            for (int k = 0; k < 2; ++k) {
                EventRecord e;
                e.TypeEvenement = type;
                e.Membre = qint16(member);
                e.DateEvenement = dates[(member + k) % dates.size()];
                Events::save(ctx, 0, e);
            }
        }
        auto scan = std::make_shared<const PeopleScan>(ctx);
        const std::vector<Events::PickerRow> picker =
            Events::listRows(ctx, type, Events::Moment::All, eventPeople(*scan));
        const Events::ListRows list =
            Events::listing(ctx, type, Events::Moment::All, [scan] { return eventListPeople(scan); });
        QStringList expected, listed;
        for (const Events::PickerRow& r : picker)
            expected << QStringLiteral("%1 %2 %3").arg(r.number).arg(r.date, r.name);
        for (const Events::ListRow& row : list.rows) {
            const Events::PickerRow r = list.show(row);
            listed << QStringLiteral("%1 %2 %3").arg(r.number).arg(r.date, r.name);
        }
        QCOMPARE(listed, expected);
        QCOMPARE(listed.size(), 2 * (static_cast<int>(records.size()) - 3)); // less two hidden, one free
        // À comes before Š as texts, after as bytes.
        QVERIFY(listed.indexOf(QRegularExpression("^\\d+ 05/05/2005 ÀLAIN.*")) >= 0);
        QVERIFY(listed.indexOf(QRegularExpression("^\\d+ 05/05/2005 ÀLAIN.*")) <
                listed.indexOf(QRegularExpression("^\\d+ 05/05/2005 ŠKODA.*")));
    }

    // The names ordered from their bytes as their texts order: characters whose Windows-1252
    // byte and Unicode value rank differently (Š 8A, À C0, Œ 8C, € 80, ÿ FF), names alike in
    // their first eight characters, a surname alone, a first name alone, a prefix, a space.
    void namesOrderAsTheirTexts() {
        const std::vector<std::pair<const char*, const char*>> names{
            {"ŠKODA", "Ivo"},   {"ÀLAIN", "Marc"},  {"ŒUVRE", "Zoë"},    {"€URO", ""},
            {"ÿVES", "Anne"},   {"DUPONTEL", "Jean"}, {"DUPONTEL", "Jeanne"}, {"DUPONTELLE", "Ann"},
            {"DUPONT", ""},     {"DUPONT", "A"},      {"", "Seul"},       {"DE LA", "Rue"},
            {"DE", "LA Rue"},   {"zèbre", "é"},       {"ZÈBRE", "É"},     {"A", "B"}};
        std::vector<MemberRecord> records;
        for (const auto& [surname, first] : names)
            records.push_back(person(QString::fromUtf8(surname), QString::fromUtf8(first)));
        TestFolder t;
        t.initialise();
        t.writeData(t.ctx().files.fileName(Slot::Members), memberFileBytes(records));
        const PeopleScan scan(t.ctx());
        const int count = static_cast<int>(records.size());
        for (int a = 1; a <= count; ++a) {
            for (int b = 1; b <= count; ++b) {
                const bool less = scan.name(a) < scan.name(b);
                QCOMPARE(scan.nameLess(a, b), less);
                // A key never contradicts the texts; equal texts give equal keys.
                if (scan.nameKey(a) < scan.nameKey(b)) QVERIFY(less);
                if (scan.name(a) == scan.name(b)) QCOMPARE(scan.nameKey(a), scan.nameKey(b));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestPeopleScan)
#include "tst_PeopleScan.moc"
