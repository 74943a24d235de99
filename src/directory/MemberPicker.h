#pragma once
#include <QChar>
#include <QString>
#include <vector>

class AppContext;

// What the member picker shows: one tab per initial of the member code, "A" to "Z" then "*".
namespace MemberPicker {

constexpr int TabCount = 27;
constexpr int StarTab = 27;

struct Row {
    int number = 0;
    QString nom;
    QString prenom;
    QString sexe;
    int age = 0; // AgeEnAnnees of the birth date, 0 when unknown
};

// The persons of tab t in index order, reading from the member file only the persons listed.
// Tab 27 lists the codes that begin before "A" or after "Z" (former members, digits, accented
// capitals); a blank code (a free record) is never listed.
std::vector<Row> tabRows(AppContext& ctx, int tab);

// The tab a typed character selects ("a" and "A" tab 1, "*" tab 27), 0 for none.
int tabOfCharacter(QChar c);
// The tab of the remembered letter: code - 64, the "*" tab outside 1..27, "A" for code 0.
int tabOfLetter(QChar letter);
// The letter remembered for a tab: the character of code 64 + tab.
QChar letterOfTab(int tab);

} // namespace MemberPicker
