/*
 * Tests the order of person lists: letterOfCode, sortFrench, and the MemberPicker tab rows under
 * both sort settings. The letter and collation tests are data-driven, with each _data slot
 * supplying the rows that the slot of the same name fetches. pickerTabs writes real member files
 * and toggles SortOption, showing that the French setting moves accented and ligature names
 * between letter tabs and the "*" tab.
 */
#include "directory/ListOrder.h"
#include "directory/MemberFixture.h"
#include "directory/MemberPicker.h"
#include "store/SortOption.h"
#include "support/TestFolder.h"

#include <QtTest>

// The order of the lists of persons: the letter a person is filed under and the order within it,
// French or by member code, as the picker's tabs show them.
class TestListOrder : public QObject {
    Q_OBJECT

    static QStringList names(const std::vector<MemberPicker::Row>& rows) {
        QStringList out;
        for (const MemberPicker::Row& r : rows)
            out << r.nom + QLatin1Char(' ') + r.prenom;
        return out;
    }

private Q_SLOTS:
    // Each code is ten characters wide, surname followed by first name.
    void letters_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("french");
        QTest::addColumn<QString>("byCode");
        QTest::newRow("plain capital") << "MARTINPAUL" << "M" << "M";
        QTest::newRow("É") << QStringLiteral("ÉVRARDLUC ") << "E" << "*";
        QTest::newRow("È") << QStringLiteral("ÈVE   ANNE") << "E" << "*";
        QTest::newRow("Ê") << QStringLiteral("ÊTRE  JEAN") << "E" << "*";
        QTest::newRow("Ë") << QStringLiteral("ËLLA  ZOÉ ") << "E" << "*";
        QTest::newRow("Œ") << QStringLiteral("ŒHLERMARC") << "O" << "*";
        QTest::newRow("Ç") << QStringLiteral("ÇELIKALI ") << "C" << "*";
        QTest::newRow("Ô") << QStringLiteral("ÔTELIJEAN") << "O" << "*";
        QTest::newRow("former member stays under *") << QStringLiteral("*ÉTIENJULE") << "*" << "*";
        QTest::newRow("digit") << "1ER COZOÉ" << "*" << "*";
        // A blank code gives a null letter under both settings.
        QTest::newRow("free record") << "          " << "" << "";
    }
    void letters() {
        QFETCH(QString, code);
        QFETCH(QString, french);
        QFETCH(QString, byCode);
        // A null QChar maps to an empty string, so the blank-code row compares as "".
        const auto shown = [](QChar c) { return c.isNull() ? QString() : QString(c); };
        QCOMPARE(shown(ListOrder::letterOfCode(code, true)), french);
        QCOMPARE(shown(ListOrder::letterOfCode(code, false)), byCode);
    }

    void frenchCollation_data() {
        QTest::addColumn<QStringList>("given"); // "surname first name", in member order
        QTest::addColumn<QStringList>("sorted");
        // LECLERC sorts before LECLERCQ, and equal surnames fall back to the first name.
        QTest::newRow("whole surname, not its first six letters")
            << QStringList{"LECLERCQ Anne", "LECLERC Zoé", "LECLERC Adam"}
            << QStringList{"LECLERC Adam", "LECLERC Zoé", "LECLERCQ Anne"};
        QTest::newRow("ligatures as their letters")
            << QStringList{"BRUNET Paul", "BŒUF Jean", "BOEGNER Luc"}
            << QStringList{"BOEGNER Luc", "BŒUF Jean", "BRUNET Paul"};
        QTest::newRow("accents after the letters") << QStringList{"ÉMERY Claire", "EMERIC Jean", "EBERT Hans"}
                                                   << QStringList{"EBERT Hans", "EMERIC Jean", "ÉMERY Claire"};
        QTest::newRow("first name accents") << QStringList{"MARTIN Émile", "MARTIN Eric", "MARTIN Élodie"}
                                            << QStringList{"MARTIN Élodie", "MARTIN Émile", "MARTIN Eric"};
        QTest::newRow("case does not count") << QStringList{"de la Tour Anne", "DELON Marc"}
                                             << QStringList{"de la Tour Anne", "DELON Marc"};
        QTest::newRow("ties by member number") << QStringList{"DURAND Marie", "DURAND Marie"}
                                               << QStringList{"DURAND Marie", "DURAND Marie"};
    }
    void frenchCollation() {
        QFETCH(QStringList, given);
        QFETCH(QStringList, sorted);
        std::vector<ListOrder::Person> people;
        for (int i = 0; i < given.size(); ++i) {
            // Each entry is split at its last space, so "de la Tour Anne" keeps "de la Tour" as
            // surname. Members are numbered 1 upward in the given order, all with letter 'A'.
            const qsizetype space = given[i].lastIndexOf(QLatin1Char(' '));
            people.push_back({i + 1, QLatin1Char('A'), given[i].left(space), given[i].mid(space + 1)});
        }
        ListOrder::sortFrench(people);
        QStringList out;
        for (const ListOrder::Person& p : people)
            out << p.surname + QLatin1Char(' ') + p.firstName;
        QCOMPARE(out, sorted);
        // For the duplicate row only, member 1 must stay first.
        if (given.size() == 2 && given[0] == given[1]) QCOMPARE(people[0].member, 1);
    }

    // The picker's tabs: "E" holds the É names in French order, "*" only what has no letter.
    void pickerTabs() {
        TestFolder t;
        t.initialise();
        addPeople(t.ctx(), {person(QStringLiteral("ÉVRARD"), QStringLiteral("Luc")),
                            person(QStringLiteral("EBERT"), QStringLiteral("Hans")),
                            person(QStringLiteral("ÉMERY"), QStringLiteral("Claire")),
                            person(QStringLiteral("*ÉTIENNE"), QStringLiteral("Jules")),
                            person(QStringLiteral("FAURE"), QStringLiteral("Léo")),
                            person(QStringLiteral("ŒHLER"), QStringLiteral("Marc"))});
        // After initialise the French order is already on.
        QVERIFY(SortOption::frenchOrder(t.ctx()));
        // Tab 5 holds the E names and tab 15 the O names: É goes under E, and ŒHLER goes under O.
        QCOMPARE(names(MemberPicker::tabRows(t.ctx(), 5)),
                 (QStringList{"EBERT Hans", QStringLiteral("ÉMERY Claire"), QStringLiteral("ÉVRARD Luc")}));
        QCOMPARE(names(MemberPicker::tabRows(t.ctx(), 15)), QStringList{QStringLiteral("ŒHLER Marc")});
        QCOMPARE(names(MemberPicker::tabRows(t.ctx(), MemberPicker::StarTab)),
                 QStringList{QStringLiteral("*ÉTIENNE Jules")});
        // setFrenchOrder returns true once the setting is changed.
        QVERIFY(SortOption::setFrenchOrder(t.ctx(), false));
        QCOMPARE(names(MemberPicker::tabRows(t.ctx(), 5)), QStringList{"EBERT Hans"});
        QCOMPARE(names(MemberPicker::tabRows(t.ctx(), 15)), QStringList{});
        // By member code every accented or ligature initial falls to the "*" tab, ordered by code,
        // which puts ŒHLER before the É names.
        QCOMPARE(names(MemberPicker::tabRows(t.ctx(), MemberPicker::StarTab)),
                 (QStringList{QStringLiteral("*ÉTIENNE Jules"), QStringLiteral("ŒHLER Marc"),
                              QStringLiteral("ÉMERY Claire"), QStringLiteral("ÉVRARD Luc")}));
    }
};

// QTEST_MAIN creates the application object and runs the private slots of this class.
QTEST_MAIN(TestListOrder)
#include "tst_ListOrder.moc"
