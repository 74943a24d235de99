#pragma once
#include "ui/Navigator.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

class AppContext;
class ListControl;
class QAction;
class QMenu;
class QWidget;

// The member context menu, one for the whole program: every list of persons attaches to it, and
// a right click on the list prepares it for that list (`PreparerMenuMembre`), shows it and runs
// the chosen entry (`ExecuterMenuMembre`). Each entry's action code is its action's data.
class MemberMenu : public QObject {
    Q_OBJECT
public:
    MemberMenu(AppContext& ctx, Navigator& nav, QObject* parent = nullptr);
    ~MemberMenu() override;

    // A right click on the list, from now on, shows the menu.
    void attach(ListControl& list, MemberMenuSetup setup);

    // The category sub-menu read again ("Ajouter à un groupe en tant que"); read errors keep the
    // entries as they were.
    void reloadCategories();

    // Prepares the entries for the list and its row `row` (-1: none); the member of that row.
    int PreparerMenuMembre(ListControl& list, int numberColumn, bool personal, int row);
    // Runs an action code for the list: `current` is the member of the row under the mouse.
    void ExecuterMenuMembre(ListControl& list, int numberColumn, int current, const QString& code,
                            const QString& title);

    QMenu* menu() const { return m_menu; }

    // Shows the menu at a point of the screen and gives the code chosen (empty: none); tests
    // choose without showing it.
    std::function<QString(QMenu&, const QPoint&)> choose;
    // The notes window, modal, on one person; tests replace it.
    std::function<void(int member, QWidget* parent)> editNotes;
    // After a change of persons or groups: the open lists read their rows again (the main
    // window's refresh). Unset, only the list that called is refreshed.
    std::function<void()> refreshOpenLists;

private:
    void rightClicked(ListControl& list, const MemberMenuSetup& setup, const QPoint& at);
    void refreshAfterChange(const MemberMenuSetup* setup);
    void changeGroups(const std::vector<int>& members, QChar category, QWidget* parent);
    void assignManager(const std::vector<int>& members, QWidget* parent);

    AppContext& m_ctx;
    Navigator& m_nav;
    QMenu* m_menu;
    QMenu* m_groups;
    QAction *m_see, *m_modify, *m_notes, *m_transfer, *m_remove, *m_manager, *m_add, *m_print;
    QAction *m_separatorTransfer, *m_separatorGroups, *m_separatorManager;
    const MemberMenuSetup* m_running = nullptr; // the setup of the list whose entry runs
};

// The member numbers of a list's selected rows, in list order (rows without a person left out).
std::vector<int> selectedMembers(const ListControl& list, int numberColumn);
