/*
 * Connects the main menu window to each subsystem's window modules and gives those modules a way
 * to reach one another. install must run first, once: it stores the main window, which main()
 * asserts is set, hands the main window and this object to each module's install, and fills the
 * main window's hooks for backups, restores, mail and daily reminders. Most remaining methods
 * forward a request to the matching module, passing the shared context and usually the main
 * window. One member menu is built on first use and shared by every list that attaches it.
 */
#include "assembly/ProgramWindows.h"

#include "directory/MemberFiles.h"
#include "directory/MemberOps.h"
#include "directory/windows/DirectoryWindows.h"
#include "directory/windows/MemberMenu.h"
#include "events/windows/EventWindows.h"
#include "exchange/windows/ExchangeWindows.h"
#include "export/windows/Exportations.h"
#include "frame/windows/ConfigurationGenerale.h"
#include "frame/windows/CoordonneesEglise.h"
#include "frame/windows/MDIFrmLesMenus.h"
#include "groups/Groups.h"
#include "groups/windows/GroupWindows.h"
#include "mail/BackupMail.h"
#include "mail/MailHandOff.h"
#include "mail/handoff/MailOutlets.h"
#include "pastoral/windows/PastoralWindows.h"
#include "personal/windows/PersonalWindows.h"
#include "printing/windows/Frm_Format_etiquette.h"
#include "printing/windows/PrintPreviewMDI.h"
#include "reports/windows/ReportWindows.h"
#include "store/AppContext.h"
#include "ui/ListControl.h"
#include "ui/Placement.h"

#include <QDebug>
#include <QMdiSubWindow>
#include <QUrl>

namespace {
// Add becomes "<A>" and any other request "<M>"; editMember and editGroup pass this code on to the
// editor and the group manager.
const char* requestCode(Navigator::Request request) {
    return request == Navigator::Request::Add ? "<A>" : "<M>";
}
} // namespace

ProgramWindows::ProgramWindows(AppContext& ctx) : m_ctx(ctx) {}

ProgramWindows::~ProgramWindows() = default;

void ProgramWindows::install(MDIFrmLesMenus& main) {
    // Stored before the modules install, because the hooks they and this method set up reach the
    // main window through main().
    m_main = &main;
    DirectoryWindows::install(m_ctx, main, *this);
    GroupWindows::install(m_ctx, main, *this);
    EventWindows::install(m_ctx, main, *this);
    PastoralWindows::install(m_ctx, main, *this);
    ReportWindows::install(m_ctx, main, *this);
    ExportWindows::install(m_ctx, main);
    // The exchange module gets a callback that shows the visit reminders; it goes through main()
    // each time it runs.
    ExchangeWindows::install(m_ctx, main, *this, [this] { PastoralWindows::RappelVisites(m_ctx, this->main(), *this); });
    // The sheets and reports travel apart from the archives: their export follows a backup, their
    // import a restore.
    main.afterBackup = [this, &main] { ExchangeWindows::afterBackup(m_ctx, *this, &main); };
    // The restore hook hands ExchangeWindows the main window itself as its second argument, where
    // the backup hook hands this object.
    main.afterRestore = [this, &main] { ExchangeWindows::afterRestore(m_ctx, main, &main); };
    PersonalWindows::install(m_ctx, main, *this);
    // Maris Mails alone, to configure it or send what waits.
    main.provide(QStringLiteral("Mnu_MARISMails"),
                 [this] { MailHandOff::LancerMarisMails(m_ctx, mailOutlets()); });
    // A backup archive is mailed through the same outlets as Maris Mails, so any link it opens
    // goes through openUrl below.
    main.backupMailer = [this](const QString& archive) { BackupMail::send(m_ctx, archive, mailOutlets()); };
    main.dayReminders = [this](bool birthdays) { dayReminders(birthdays); };
    // The church details, modal; the main window then sets the captions of the kind again.
    main.provide(QStringLiteral("Mnu_coordonnees_eglise"), [this, &main] {
        // The church details window gets three links: the number of groups, the creation of the
        // standard groups, and the launch of Maris Mails.
        CoordonneesEglise::Links links{[this] { return Groups::count(m_ctx); },
                                       [this] { Groups::CreerGroupesStandard(m_ctx); },
                                       [this] { MailHandOff::LancerMarisMails(m_ctx, mailOutlets()); }};
        CoordonneesEglise window(m_ctx, std::move(links), &main);
        Placement::centreOver(&window, &main);
        window.exec();
        // The member categories live in the church details.
        memberMenu().reloadCategories();
    });
    main.provide(QStringLiteral("Mnu_configuration_impression"), [this, &main] {
        // As with the other editing items, an edit already open makes this menu choice do nothing.
        if (m_ctx.editInProgress()) return;
        QMdiSubWindow* sub = main.openChild(QStringLiteral("ConfigurationGenerale"),
                                            [this] { return new ConfigurationGenerale(m_ctx); });
        // openChild can return null; then there is no window to centre or activate.
        if (!sub) return;
        Placement::centreInArea(sub, main.mdiArea());
        // The cast relies on the child named ConfigurationGenerale holding a ConfigurationGenerale
        // widget.
        qobject_cast<ConfigurationGenerale*>(sub->widget())->activation();
    });
}

MDIFrmLesMenus& ProgramWindows::main() {
    // Precondition: install has already run.
    Q_ASSERT(m_main);
    return *m_main;
}

MemberMenu& ProgramWindows::memberMenu() {
    // Built once, on first use. Its refreshOpenLists hook asks the main window to refresh the
    // lists that are open.
    if (!m_memberMenu) {
        m_memberMenu = std::make_unique<MemberMenu>(m_ctx, *this);
        m_memberMenu->refreshOpenLists = [this] { main().requestRefresh(); };
    }
    return *m_memberMenu;
}

void ProgramWindows::dayReminders(bool birthdays) {
    // The member categories are reloaded before any reminder is shown. Birthday reminders appear
    // only when asked for; visit reminders appear on every call.
    memberMenu().reloadCategories();
    if (birthdays) DirectoryWindows::RappelAnniversaires(m_ctx, main(), *this);
    PastoralWindows::RappelVisites(m_ctx, main(), *this);
}

void ProgramWindows::attachMemberMenu(ListControl& list, MemberMenuSetup setup) {
    // When the setup carries a refresh callback, it is also registered with the main window for
    // this list, so a refresh request from the main window reaches this list.
    if (setup.refresh) main().onRefresh(&list, setup.refresh);
    memberMenu().attach(list, std::move(setup));
}

int ProgramWindows::pickMember(const QString& caption, QWidget* parent) {
    return DirectoryWindows::pickMember(m_ctx, caption, parent);
}

int ProgramWindows::pickGroup(const QString& caption, QWidget* parent) {
    return GroupWindows::chooseGroup(m_ctx, m_groupPickerType, caption, parent);
}

bool ProgramWindows::enterEvent(std::vector<EventRow>& rows, int& selected, const QString& personName,
                                QWidget* parent) {
    return EventWindows::enterEvent(m_ctx, rows, selected, personName, parent);
}

void ProgramWindows::showMemberCard(int member) {
    DirectoryWindows::showCard(m_ctx, main(), *this, member);
}

void ProgramWindows::editMember(int member, Request request) {
    // The checks of the menu item: an open edit silences the request, right 2 is needed.
    if (m_ctx.editInProgress()) return;
    if (!requireRight(m_ctx, Right::ManageMembers)) return;
    // The request becomes "<A>" or "<M>" through requestCode.
    DirectoryWindows::openEditor(m_ctx, main(), *this, member, requestCode(request));
}

void ProgramWindows::editGroup(int group, Request request) {
    GroupWindows::openManager(m_ctx, main(), *this, group, requestCode(request));
}

void ProgramWindows::editEvent(int event) {
    EventWindows::editEvent(m_ctx, main(), *this, event);
}

void ProgramWindows::editSheet(int sheet) {
    PastoralWindows::editSheet(m_ctx, main(), *this, sheet);
}

bool ProgramWindows::editVisitPlan(int planning, QWidget* parent) {
    return PastoralWindows::editVisitPlan(m_ctx, *this, planning, parent);
}

void ProgramWindows::editReport(int report) {
    ReportWindows::editReport(m_ctx, main(), *this, report);
}

void ProgramWindows::showGroup(int group) {
    GroupWindows::openOverview(m_ctx, main(), *this, group);
}

void ProgramWindows::editGroupPlanning(int planning, QWidget* parent) {
    GroupWindows::editPlanning(m_ctx, *this, planning, parent);
}

void ProgramWindows::printMembers(const std::vector<std::pair<int, bool>>& members, const QString& title,
                                  QWidget* parent) {
    DirectoryWindows::printMembers(m_ctx, *this, members, title, parent);
}

void ProgramWindows::showPrint(const PrintDocument& document, const QString& caption) {
    // ouvrir gives a preview window in the MDI area, and the document is shown in it right away
    // under the caption.
    PrintPreviewMDI::ouvrir(m_ctx, main().mdiArea())->afficher(document, caption);
}

void ProgramWindows::printList(ListControl& list) {
    // Prints the list's current snapshot from its first print row to its last, under its print
    // title.
    PrintPreviewMDI::ImprimerListe(m_ctx, main().mdiArea(), list.snapshot(), list.printFirst(),
                                   list.printLast(), list.printTitle());
}

void ProgramWindows::printRows(const ListSnapshot& rows, int first, int last, const QString& title) {
    PrintPreviewMDI::ImprimerListe(m_ctx, main().mdiArea(), rows, first, last, title);
}

void ProgramWindows::printLabels(const QStringList& texts, QWidget* parent) {
    PrintWindows::printLabels(m_ctx, main().mdiArea(), texts, parent);
}

bool ProgramWindows::chooseExportOptions(QString& options, bool forSelection, QWidget* parent) {
    return ExportWindows::chooseOptions(m_ctx, options, forSelection, parent);
}

void ProgramWindows::transferToPersonalDirectory(const std::vector<int>& members, QWidget* parent) {
    PersonalWindows::transferMembers(m_ctx, main(), members, parent);
}

void ProgramWindows::openUrl(const QUrl& url) {
    // The hook may be unset; then the URL is dropped without any message.
    if (main().openUrl) main().openUrl(url);
}

MailOutlets ProgramWindows::mailOutlets() {
    // Starts from the system outlets and replaces only openUrl, so links go through the main
    // window's hook.
    MailOutlets outlets = MailOutlets::system();
    outlets.openUrl = [this](const QUrl& url) { openUrl(url); };
    return outlets;
}

QString ProgramWindows::memberName(int member) {
    MemberFiles members(m_ctx);
    // Member numbers run from 1 to count(). Zero, negative numbers and numbers past the end give
    // an empty string: with 600 records, member 601 gives "".
    if (member <= 0 || member > members.count()) return QString();
    return NomAffiche(members.read(member), NameOrder::SurnameFirst);
}

QString ProgramWindows::groupLabel(int group) {
    return GroupWindows::groupLabel(m_ctx, group);
}
