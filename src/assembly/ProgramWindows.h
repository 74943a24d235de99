#pragma once
#include "ui/Navigator.h"

#include <memory>

class AppContext;
class MDIFrmLesMenus;
class MemberMenu;

// The program put together: the one implementation of `Navigator`, above every window library,
// so that none of them needs another. `install` hands each library its menu items in the main
// window; the program, `make run` and the window tests build the same assembly.
class ProgramWindows : public Navigator {
public:
    explicit ProgramWindows(AppContext& ctx);
    ~ProgramWindows() override;

    void install(MDIFrmLesMenus& main);

    int pickMember(const QString& caption, QWidget* parent) override;
    int pickGroup(const QString& caption, QWidget* parent) override;
    bool enterEvent(std::vector<EventRow>& rows, int& selected, const QString& personName,
                    QWidget* parent) override;

    void showMemberCard(int member) override;
    void editMember(int member, Request request) override;
    void editGroup(int group, Request request) override;
    void editEvent(int event) override;
    void showGroup(int group) override;
    void editGroupPlanning(int planning, QWidget* parent) override;
    void editSheet(int sheet) override;
    void editReport(int report) override;
    bool editVisitPlan(int planning, QWidget* parent) override;

    void attachMemberMenu(ListControl& list, MemberMenuSetup setup) override;

    void showPrint(const PrintDocument& document, const QString& caption) override;
    void printList(ListControl& list) override;
    void printRows(const ListSnapshot& rows, int first, int last, const QString& title) override;
    void printLabels(const QStringList& texts, QWidget* parent) override;
    void printMembers(const std::vector<std::pair<int, bool>>& members, const QString& title,
                      QWidget* parent) override;
    bool chooseExportOptions(QString& options, bool forSelection, QWidget* parent) override;
    void transferToPersonalDirectory(const std::vector<int>& members, QWidget* parent) override;
    void openUrl(const QUrl& url) override;
    MailOutlets mailOutlets() override;

    QString memberName(int member) override;
    QString groupLabel(int group) override;

private:
    MDIFrmLesMenus& main();
    // The one member context menu of the program, made with the main window.
    MemberMenu& memberMenu();
    // RappelAnniversaires (when asked) then RappelVisites, with the menu's categories read again.
    void dayReminders(bool birthdays);

    AppContext& m_ctx;
    MDIFrmLesMenus* m_main = nullptr;
    // The type the group picker showed last, for the whole run.
    int m_groupPickerType = 0;
    std::unique_ptr<MemberMenu> m_memberMenu;
};
