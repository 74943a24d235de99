#pragma once
#include "store/LatestByMember.h"
#include "ui/IconeSexeAge.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class AppContext;
class ListControl;
class Navigator;
class ListRowCells;
class QLabel;
class QPushButton;
class WindowHost;

// What a "latest … per member" window shows (latest visits, latest participations): its names,
// its columns and where the shared columns sit. Columns are numbered from 0.
struct LatestListSetup {
    QString objectName;
    QString caption;
    QString icon;       // a picture of `Pictures`
    QString printTitle; // followed by " - " and the manager's name when one is chosen
    int columns = 0;
    QString titles, alignments, backgrounds;
    // Each column's width in twips: fixed + scaled × f (f = window width ÷ 10000, at least 1);
    // `restColumn` takes what the others leave (less `restLess` fixed and scaled twips).
    std::vector<std::pair<int, int>> widths;
    int restColumn = -1;
    std::pair<int, int> restLess;
    int iconColumn = 0, nameColumn = 1, dateColumn = -1;
    int userColumn = -1, numberColumn = -1, memberColumn = -1;
    int printFirst = 1, printLast = 0; // from 1, as `ListControl::setPrintRange`
    LatestByMember::Shading shading;
    // Every activation reads the files again; otherwise only an empty list is built then.
    bool rebuildOnActivation = true;
};

// The window: the pastoral manager chosen (`NomPasteur`, `InterroPasteur`, a double click on the
// name clears it), `Voir` / "Actualiser", `Quitter`, and the list `TList1`. The source gives the
// rows for a manager (0: every current member); the window shades, links and opens.
class LatestListWindow : public QWidget {
    Q_OBJECT
public:
    LatestListWindow(AppContext& ctx, Navigator& nav, LatestListSetup setup, QWidget* parent = nullptr);

    std::function<LatestByMember::Lines(int manager)> rows;
    // Opens one's own entry in its editor ("<M>").
    std::function<void(int number)> openOwn;

    int manager() const { return m_manager; }
    ListControl* list() const { return m_list; }
    // The window came to the front.
    void activated();
    void rebuild();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void chooseManager();
    void clearManager();
    void openRow(int row, int column);
    // The cells of a line, worked out when its row is first drawn or read.
    void fillRow(const LatestByMember::Lines& lines, int line, ListRowCells& cells);
    void sizeColumns();

    AppContext& m_ctx;
    Navigator& m_nav;
    LatestListSetup m_setup;
    int m_manager = 0;
    QLabel* m_managerName;
    QPushButton* m_view;
    ListControl* m_list;
    IconeSexeAge m_icons;
};

// Opens the window of that setup, or brings it to the front: when new, at most 17000 twips wide,
// as high as the main window's inner area, centred.
void openLatestList(AppContext& ctx, WindowHost& host, Navigator& nav, const LatestListSetup& setup,
                    std::function<LatestByMember::Lines(int manager)> rows,
                    std::function<void(int number)> openOwn);
// Each time the window of that name comes to the front: text 13 in the status bar, `activated`.
void followLatestList(AppContext& ctx, WindowHost& host, const QString& name);
