#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class AppContext;

// The rules of the main window that do not need a screen: its menus and what each item
// requires, the side menu's rows, the list row height and the side menu's width.
namespace MainRules {

struct MenuDef {
    const char* name;
    const char* caption; // empty: set at run time (see `caption`)
};

struct ItemDef {
    const char* menu;
    const char* name;
    const char* caption;  // empty: set at run time (see `caption`)
    const char* shortcut; // key sequence text, empty when none
    bool separatorBefore;
    bool silencedByEdit; // does nothing while an edit is in progress
    int right;           // 0: none needed
    int refusalText;     // catalogue text shown when the right is missing
    bool closesChildren;
};

const QList<MenuDef>& menus();
const QList<ItemDef>& items();
const ItemDef* item(const QString& name);

// Captions that depend on the catalogue, the structure kind or the program title.
QString caption(AppContext& ctx, const QString& name);

// Menus and items disabled while nobody is logged in. Backup joins the eight menus: a folder's
// whole content must not be handed out without a login.
const QStringList& disabledWhileLoggedOut();
// The item needs a login: it is one of those, or sits in one of those menus.
bool needsLogin(const QString& itemName);

// The item imports into, backs up or restores shared files: it needs this copy to be the only one at work.
bool needsToBeAlone(const QString& itemName);

enum class Verdict { Go, Crowded, Silenced, NotLoggedIn, MissingRight };
// What starting the item would meet now. `text` gets the catalogue text of a missing right.
// Crowded: two users or more at work (catalogue message 133).
Verdict check(AppContext& ctx, const QString& itemName, int* text = nullptr);

struct SideEntry {
    QString caption;
    QString code; // empty on title rows
    QString
        icon; // "member", "directory", "group", "calendar", "cake", "followup", "church", "backup", "door"
    unsigned rgb = 0; // 0xRRGGBB: the section colour of a title, the entry colour of an entry
    bool bold = false;
    int heightTwips = 750;
    QString item; // the menu item the entry acts as
    bool title() const { return code.isEmpty(); }
};
QList<SideEntry> sideMenu(AppContext& ctx);

// 300 twips below an inner height of 9000, 350 above 16000, else 300 + 50 x height / 16000
// rounded half to even.
int listRowHeight(int innerHeightTwips);
// The window width / 7, kept between 2000 and 3500 twips.
int sideMenuWidth(int windowWidthTwips);

} // namespace MainRules
