#pragma once
#include "pastoral/VisitPlans.h"
#include "ui/IconeSexeAge.h"

#include <QWidget>
#include <functional>

class AppContext;
class ListControl;
class Navigator;
class QLabel;
class QPushButton;
class QTabWidget;

// The follow-up list: for one responsible person, the sheets (tab 1) and the planned visits
// (tab 2) of every user whose files one reads; one's own plannings are added, modified,
// duplicated, deleted and turned into sheets here.
class FrmVoirSuiviPastoral : public QWidget {
    Q_OBJECT
public:
    FrmVoirSuiviPastoral(AppContext& ctx, Navigator& navigator, QWidget* parent = nullptr);

    // The planning entry dialog ("<A>" or "<M>", planning, proposed responsible); the real one
    // unless a test hands in another. Whether a planning was saved.
    std::function<bool(const QString& action, int planning, int responsible)> enterPlan;
    // The users at work in the data folder, counted when the window closes.
    std::function<int()> usersAtWork;

    int responsible() const { return m_responsible; }
    // The window came to the front (the main window tells it), or went behind another.
    void activated();
    void deactivated() { m_askedThisActivation = false; }
    void showPlanningTab();
    ListControl* sheets() const { return m_sheets; }
    ListControl* plans() const { return m_plans; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void chooseResponsible();
    void rebuild();
    void fill(ListControl* list, const std::vector<VisitPlans::Row>& rows, bool planned);
    void planSelected();
    void rowActivated(ListControl* list, int row, int column);
    int ownPlanAt(int row) const;
    void addPlan();
    void modifyPlan();
    void duplicatePlan();
    void deletePlan();
    void transformPlan();
    void printTab();

    AppContext& m_ctx;
    Navigator& m_nav;
    int m_responsible = 0;
    bool m_loaded = false;
    bool m_plansChanged = false;
    bool m_askedThisActivation = false;
    QLabel* m_name;
    QTabWidget* m_tabs;
    ListControl* m_sheets;
    ListControl* m_plans;
    QPushButton *m_add, *m_modify, *m_duplicate, *m_delete, *m_transform, *m_print;
    IconeSexeAge m_icons;
};
