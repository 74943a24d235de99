#pragma once
#include "groups/overview/GroupOverview.h"
#include "ui/IconeSexeAge.h"

#include <QWidget>
#include <vector>

class AppContext;
class ListControl;
class Navigator;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;
class WindowHost;

// "Groupes : voir - imprimer": one group on three tabs (members, reports, plannings), its
// printing and mailing, and the actions on the user's own plannings. A child window of the main
// window; each activation rebuilds the selected tab from the files.
class FrmVoirGroupes : public QWidget {
    Q_OBJECT
public:
    FrmVoirGroupes(AppContext& ctx, Navigator& navigator, WindowHost* host, QWidget* parent = nullptr);
    ~FrmVoirGroupes() override;

    // NumeroDuGroupe: the group to show at the next activation.
    void setNumeroDuGroupe(int group) { m_group = group; }
    int numeroDuGroupe() const { return m_group; }
    // The window became the active child: the group picker when no group is shown (once per
    // activation of the window itself, never for the return from its own picker), then the
    // selected tab rebuilt.
    void activation();
    void deactivation();
    // Rebuilds the selected tab.
    void rebuild();
    bool planningsChanged() const { return m_planningsChanged; }

    // The planning editor, modal; tests replace it. Answers whether a planning was written.
    std::function<bool(int group, const QString& action, int planning)> editPlanning;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseGroup();
    void showGroupName();
    void fillMembers();
    void fillReports();
    void fillPlannings();
    void planningSelected();
    int selectedOwnPlanning() const;
    void printMembers();
    void mailMembers();
    void modifyGroup();
    void addPlanning();
    void modifyPlanning();
    void duplicatePlanning();
    void deletePlanning();
    void transformPlanning();
    void mailPlannings();
    void printTab(ListControl* list, const QString& prefix);
    void runEditor(const QString& action, int planning);

    AppContext& m_ctx;
    Navigator& m_nav;
    WindowHost* m_host;
    int m_group = 0;
    QString m_label;
    bool m_planningsChanged = false;
    bool m_armed = true;     // the next activation may open the picker
    bool m_inPicker = false; // our own picker is up: its coming and going are not activations
    QString m_dateSuffix;
    IconeSexeAge m_icons;
    std::vector<GroupOverview::PlanningRow> m_plannings;

    QLabel* m_name = nullptr;
    QPushButton* m_choose = nullptr;
    QPushButton* m_quit = nullptr;
    QTabWidget* m_tabs = nullptr;
    ListControl* m_members = nullptr;
    ListControl* m_reports = nullptr;
    ListControl* m_planningList = nullptr;
    QPushButton *m_printMembers, *m_mailMembers, *m_modifyGroup, *m_printReports;
    QPushButton *m_addPlanning, *m_modifyPlanning, *m_duplicatePlanning, *m_deletePlanning,
        *m_transformPlanning, *m_printPlanning, *m_mailPlanning;
};
