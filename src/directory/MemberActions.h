#pragma once
#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class AppContext;

// The rules of the member context menu that every list of persons offers: which entries it
// shows for the state of the program and of the list, and what its bulk entries do.
namespace MemberActions {

// The action codes of the entries.
inline const QString See = QStringLiteral("<V>");
inline const QString Modify = QStringLiteral("<M>");
inline const QString Notes = QStringLiteral("<N>");
inline const QString Transfer = QStringLiteral("<T>");
inline const QString GroupParent = QStringLiteral("<TG>"); // the sub-menu opened: nothing to do
inline const QString RemoveFromGroup = QStringLiteral("<RG>");
inline const QString AssignManager = QStringLiteral("<AR>");
inline const QString Add = QStringLiteral("<A>");
inline const QString Print = QStringLiteral("<I>");
// "<AG" + category code + ">".
QString addToGroupCode(QChar category);
// The category of an "<AG…>" code between "<AGA>" and "<AGZ>" in character order; none for any
// other code (a digit category included).
std::optional<QChar> groupCategory(const QString& code);

// The list the menu is prepared for.
struct ListState {
    int selected = 0;           // selected rows that hold a person
    bool multiSelection = true; // the list lets several rows be selected
    bool personal = false;      // the personal directory's list
    int current = 0;            // the person of the row under the mouse, 0 for none
    QString name;               // that person's display name (surname first)
};

// What the menu offers.
struct Entries {
    bool see = true, modify = true, notes = true, add = true, manager = true;
    // The transfer, group, manager and print entries with their separators.
    bool selectionEntries = false;
    bool groups = false; // the two group entries, when shown
    QString seeCaption, modifyCaption, notesCaption;
};
Entries prepare(const AppContext& ctx, const ListState& list);

// Whether each action may run now: the same rights and open-editor flags as the preparation, for
// whatever list calls it.
bool mayModify(const AppContext& ctx);       // "<M>", "<A>", "<AR>": right 2, no member edit
bool mayEditNotes(const AppContext& ctx);    // "<N>": no member edit
bool mayChangeGroups(const AppContext& ctx); // "<AG…>", "<RG>": right 3, no member or group edit

// The category sub-menu: "code - label" from category 1 to the last with a label; none when the
// categories cannot be read.
std::optional<QStringList> categoryEntries(AppContext& ctx);

// Each person (0 skipped) given category `code` in `group` (a space removes him from it); how
// many changed.
int setMembership(AppContext& ctx, const std::vector<int>& members, int group, QChar code);

// Makes `manager` the pastoral manager of the persons, as the logged-in user confirmed for all of
// them: a person outside his restricted group is skipped with catalogue text 343; a person
// followed by another manager is asked about (texts 86 and 87, No by default). Each person is
// read afresh from the member file and only his manager changes. How many were written.
int assignManager(AppContext& ctx, const std::vector<int>& members, int manager);

} // namespace MemberActions
