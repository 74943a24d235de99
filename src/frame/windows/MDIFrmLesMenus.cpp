/*
 * Builds the main MDI window: a top strip with the credit link, the data-folder label and a quit
 * button, then a side list of menu entries next to a QMdiArea for child windows, and a status bar
 * with a progress bar. Menus and items are created from the MainRules tables, and every item, side
 * entry and link goes through trigger. trigger checks MainRules::check and then runs the function
 * registered under the item's name by provide. updateMenus recomputes the enabled state and the
 * side-list look each time an action is provided or the login changes. firstActivation opens the
 * folder, initialises the data and logs in; changeUser, changeDataFolder and the restore repeat
 * parts of that sequence; closeEvent and endWithoutAsking both end through finish, which saves the
 * settings and sets m_ended.
 */
#include "frame/windows/MDIFrmLesMenus.h"

#include "common/StoreError.h"
#include "frame/ChurchDetails.h"
#include "frame/FolderChoice.h"
#include "frame/MainRules.h"
#include "frame/Restore.h"
#include "frame/Startup.h"
#include "frame/windows/Choix_EmplacementDossiers.h"
#include "frame/windows/FrmChoixUtilisateur.h"
#include "frame/windows/FrmCopyright.h"
#include "frame/windows/FrmGestionUtilisateur.h"
#include "frame/windows/FrmRestauration.h"
#include "frame/windows/FrmSauvegarde.h"
#include "platform/Programs.h"
#include "store/AppContext.h"
#include "ui/ListControl.h"
#include "ui/Navigator.h"
#include "ui/Pictures.h"
#include "ui/Placement.h"
#include "ui/ReturnToOpener.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QColor kInnerBackground(1, 71, 107);
const QColor kStripBackground(218, 227, 232);
const QColor kLinkColour(1, 71, 107);
// The help page of the program.
const char* const kHelpPage = "https://www.velmar.example/ovilia/aide";
} // namespace

MDIFrmLesMenus::MDIFrmLesMenus(AppContext& ctx, Startup& startup, Navigator& navigator, QWidget* parent)
    : QMainWindow(parent), m_ctx(ctx), m_startup(startup), m_nav(navigator), m_session(ctx) {
    setObjectName(QStringLiteral("MDIFrmLesMenus"));
    setWindowTitle(ctx.programTitle);
    // The help item, the credit link, the internet item and the about window all open pages
    // through openUrl, so replacing it changes all of them.
    openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    setWindowIcon(Pictures::programIcon()); // and so every child window without its own
    buildLayout();
    buildMenus();
    installOwnActions();
    // Start size and minimum size are given in twips and converted for this window.
    resize(Twips::toPixelsX(12450, this), Twips::toPixelsY(8295, this));
    setMinimumSize(Twips::toPixelsX(12000, this), Twips::toPixelsY(7500, this));
    ChargementDesMenus();
    updateMenus();
}

void MDIFrmLesMenus::buildLayout() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* strip = new QWidget(central);
    strip->setObjectName(QStringLiteral("Picture1"));
    strip->setAutoFillBackground(true);
    QPalette sp = strip->palette();
    sp.setColor(QPalette::Window, kStripBackground);
    strip->setPalette(sp);
    strip->setFixedHeight(Twips::toPixelsY(660, this));
    auto* row = new QHBoxLayout(strip);
    // The right margin is 1000 twips minus the quit button's 540, with each converted separately.
    row->setContentsMargins(8, 0, Twips::toPixelsX(1000, this) - Twips::toPixelsX(540, this), 0);

    auto linkLabel = [&](const char* name) {
        auto* label = new QLabel(strip);
        label->setObjectName(QString::fromLatin1(name));
        QFont f = label->font();
        f.setUnderline(true);
        label->setFont(f);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, kLinkColour);
        label->setPalette(p);
        label->setCursor(Qt::PointingHandCursor);
        // Both link labels report to eventFilter, which turns a mouse release on them into an
        // action.
        label->installEventFilter(this);
        return label;
    };
    m_copyright = linkLabel("Label_copyright");
    m_copyright->setText(m_ctx.programTitle + QStringLiteral(" - ") + m_ctx.versionText() +
                         QStringLiteral(" - ") + FrmCopyright::creditLine());
    m_drive = linkLabel("Lbl_Drive");
    m_drive->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_quit = new QToolButton(strip);
    m_quit->setObjectName(QStringLiteral("Cmd_quitter"));
    m_quit->setToolTip(QStringLiteral("Quitter"));
    m_quit->setIcon(QIcon(QPixmap::fromImage(Pictures::get(QStringLiteral("door"), 32))));
    m_quit->setIconSize(QSize(Twips::toPixelsX(420, this), Twips::toPixelsY(420, this)));
    m_quit->setFixedSize(Twips::toPixelsX(540, this), Twips::toPixelsY(540, this));
    m_quit->setAutoRaise(true);
    // Goes through trigger, so the quit button faces the same MainRules check as the menu item;
    // the action is close(), which leads to the question in closeEvent.
    connect(m_quit, &QToolButton::clicked, this, [this] { trigger(QStringLiteral("Mnu_quitter")); });
    row->addWidget(m_copyright);
    row->addStretch(1);
    row->addWidget(m_drive);
    row->addSpacing(Twips::toPixelsX(200, this));
    row->addWidget(m_quit);
    column->addWidget(strip);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    m_side = new QWidget(central);
    m_side->setObjectName(QStringLiteral("Conteneur_Menus"));
    auto* sideLayout = new QVBoxLayout(m_side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    m_sideList = new ListControl(m_side);
    m_sideList->setObjectName(QStringLiteral("ListeDesMenus"));
    // Two columns: column 1 holds the item name of an available entry, written by updateMenus and
    // read by sideClicked.
    m_sideList->setUp(2, QStringLiteral("|"), QStringLiteral("LI"), QString(), QString());
    m_sideList->setTitlesVisible(false);
    m_sideList->setShowGrid(false);
    m_sideList->setWordWrap(true);
    m_sideList->setHoverOutline(true);
    m_sideList->setPointerColumn(1);
    m_sideList->setIconSize(QSize(24, 24));
    m_sideList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sideList->horizontalHeader()->setStretchLastSection(true);
    connect(m_sideList, &ListControl::cellClicked, this, [this](int row, int) { sideClicked(row); });
    sideLayout->addWidget(m_sideList);
    body->addWidget(m_side);

    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("MdiArea"));
    m_mdi->setBackground(kInnerBackground);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets eventFilter show the directory menu on a right click in the empty inner area.
    m_mdi->viewport()->installEventFilter(this);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
        // The about window goes as soon as another window is active.
        if (QMdiSubWindow* about = findChildWindow(QStringLiteral("FrmCopyright"));
            about && about != active) {
            about->close();
        }
    });
    body->addWidget(m_mdi, 1);
    column->addLayout(body, 1);
    setCentralWidget(central);

    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    m_panel1 = new QLabel(bar);
    m_panel1->setObjectName(QStringLiteral("StatusPanel1"));
    m_panel2 = new QLabel(bar);
    m_panel2->setObjectName(QStringLiteral("StatusPanel2"));
    m_panel2->setAlignment(Qt::AlignCenter);
    m_progress = new QProgressBar(bar);
    m_progress->setObjectName(QStringLiteral("PB1"));
    m_progress->setMaximumWidth(200);
    m_progress->hide();
    bar->addWidget(m_panel1);
    bar->addWidget(m_panel2, 1);
    bar->addPermanentWidget(m_progress);
    setStatusBar(bar);
    m_panel1->setText(m_ctx.TexteCatalogue(11));
}

void MDIFrmLesMenus::buildMenus() {
    // The menus are created first so that each item can find its menu by name in m_menus.
    for (const MainRules::MenuDef& def : MainRules::menus()) {
        const QString name = QString::fromLatin1(def.name);
        QMenu* menu = menuBar()->addMenu(MainRules::caption(m_ctx, name));
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        m_menus.insert(name, menu);
    }
    for (const MainRules::ItemDef& def : MainRules::items()) {
        QMenu* menu = m_menus.value(QString::fromLatin1(def.menu));
        if (def.separatorBefore) menu->addSeparator();
        const QString name = QString::fromLatin1(def.name);
        QAction* action = menu->addAction(MainRules::caption(m_ctx, name));
        action->setObjectName(name);
        // An empty shortcut string gives no shortcut. The application-wide context keeps shortcuts
        // working while a child window has focus.
        if (*def.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(def.shortcut)));
        action->setShortcutContext(Qt::ApplicationShortcut);
        // Each item reaches its action by name through trigger, so an item whose action was never
        // provided does nothing.
        connect(action, &QAction::triggered, this, [this, name] { trigger(name); });
        m_items.insert(name, action);
    }
    buildWindowsMenu();
}

void MDIFrmLesMenus::buildWindowsMenu() {
    QMenu* windows = m_menus.value(QStringLiteral("Fenetres"));
    auto* list = new QActionGroup(windows);
    // The window list is rebuilt each time the menu opens. The actions from the last showing, the
    // separator among them, belong to the group and are deleted first.
    connect(windows, &QMenu::aboutToShow, this, [this, windows, list] {
        // The open child windows, after the fixed items.
        for (QAction* a : list->actions()) {
            windows->removeAction(a);
            delete a;
        }
        const auto subs = m_mdi->subWindowList();
        // The separator is added only when a child is open, and joins the group so the next
        // rebuild removes it.
        if (!subs.isEmpty()) list->addAction(windows->addSeparator());
        int n = 1;
        for (QMdiSubWindow* sub : subs) {
            // Numbered from 1 in subWindowList order: two open windows give "&1 <title>" and "&2
            // <title>", and the active one is checked.
            QAction* a = windows->addAction(QStringLiteral("&%1 %2").arg(n++).arg(sub->windowTitle()));
            a->setCheckable(true);
            a->setChecked(sub == m_mdi->activeSubWindow());
            list->addAction(a);
            connect(a, &QAction::triggered, this, [this, sub] { m_mdi->setActiveSubWindow(sub); });
        }
    });
}

void MDIFrmLesMenus::installOwnActions() {
    // Actions for the items this window handles itself; each provide also refreshes the menus.
    provide(QStringLiteral("Mnu_changer_utilisateur"), [this] { changeUser(); });
    provide(QStringLiteral("Mnu_Autre_Dossier"), [this] { changeDataFolder(); });
    provide(QStringLiteral("Mnu_sauvegarde"), [this] { openBackup(); });
    provide(QStringLiteral("Mnu_restauration"), [this] { openRestore(); });
    provide(QStringLiteral("mnu_gerer_utilisateurs"), [this] { openUserManager(); });
    provide(QStringLiteral("Mnu_quitter"), [this] { close(); });
    provide(QStringLiteral("Mnu_cascade"), [this] { m_mdi->cascadeSubWindows(); });
    provide(QStringLiteral("Mnu_tout_fermer"), [this] { closeEveryChild(); });
    provide(QStringLiteral("Mnu_Aide"), [this] {
        const QUrl help(QString::fromLatin1(kHelpPage));
        // openUrl returns false when nothing on the desktop took the URL.
        if (openUrl(help)) return;
        // No browser answered: say so, and where the help is.
        m_ctx.dialogs.message(
            Dialogs::Icon::Warning, m_ctx.programTitle,
            QStringLiteral("L'aide n'a pas pu être ouverte : aucun navigateur n'a répondu.\n"
                           "Elle se trouve à l'adresse %1")
                .arg(help.toString()));
    });
    provide(QStringLiteral("Mnu_DernierMessage"), [this] {
        // Starts the companion program from the catalogue's program folder with one argument, but
        // only if it is present.
        Programs::startIfPresent(m_ctx.catalogue.programFolder(), QStringLiteral("Pelivo"),
                                 {QStringLiteral("OVN")});
    });
    provide(QStringLiteral("Mnu_divers_internet"), [this] { openUrl(QUrl(m_ctx.TexteCatalogue(81))); });
    provide(QStringLiteral("Mnu_a_propos"), [this] { openAbout(); });
}

void MDIFrmLesMenus::provide(const QString& itemName, std::function<void()> action) {
    // Registering is what enables an item: the updateMenus call right after turns it on, subject
    // to the login rule.
    m_actions.insert(itemName, std::move(action));
    updateMenus();
}

void MDIFrmLesMenus::trigger(const QString& itemName) {
    if (!m_actions.contains(itemName)) return; // its window is not there yet
    int text = 0;
    // check fills text with the catalogue number of the refusal message, which is used only for
    // MissingRight.
    switch (MainRules::check(m_ctx, itemName, &text)) {
    case MainRules::Verdict::Crowded:
        m_ctx.AfficherMessage(133);
        return;
    case MainRules::Verdict::Silenced:
    case MainRules::Verdict::NotLoggedIn:
        return;
    case MainRules::Verdict::MissingRight:
        m_ctx.dialogs.message(Dialogs::Icon::Information, m_ctx.programTitle,
                              m_ctx.TexteCatalogue(text, m_ctx.settings.NomDuMaitre.trimmed()));
        return;
    case MainRules::Verdict::Go:
        break;
    }
    const MainRules::ItemDef* def = MainRules::item(itemName);
    // Children are closed before the action runs. closeEveryChild does nothing while an edit is in
    // progress, so the action may then run with the children still open.
    if (def && def->closesChildren) closeEveryChild();
    // A copy of the function, so it stays valid even if running it changes m_actions.
    const auto action = m_actions.value(itemName);
    action();
    // The church details may change the church's name, the structure kind and the group designation.
    if (itemName == QLatin1String("Mnu_coordonnees_eglise")) {
        guarded(m_ctx, [this] { setWindowTitle(ChurchDetails::mainCaption(m_ctx)); });
        setStructureCaptions();
        ChargementDesMenus();
    }
}

void MDIFrmLesMenus::updateMenus() {
    // An item is enabled when its action exists and either a user is logged in or the item is not
    // on the logged-out list; menu titles on that list follow the login alone.
    const bool in = m_ctx.user.loggedIn();
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        it.value()->setEnabled(m_actions.contains(it.key()) &&
                               (in || !MainRules::disabledWhileLoggedOut().contains(it.key())));
    }
    for (auto it = m_menus.cbegin(); it != m_menus.cend(); ++it) {
        if (MainRules::disabledWhileLoggedOut().contains(it.key())) it.value()->menuAction()->setEnabled(in);
    }
    // Side entries are available exactly when their menu item is.
    for (int row = 0; row < m_sideItems.size() && row < m_sideList->rowCount(); ++row) {
        const QString& item = m_sideItems[row];
        // A row with no item name is a heading and keeps the look set by ChargementDesMenus.
        if (item.isEmpty()) continue;
        // An entry is live only when its menu item exists and is enabled, and, if it needs a
        // login, a user is logged in.
        const bool on =
            m_items.contains(item) && m_items[item]->isEnabled() && (!MainRules::needsLogin(item) || in);
        ListCellFormat f = m_sideList->format(row, 0);
        f.text = on ? QColor(Qt::black) : QColor(110, 110, 110);
        f.italic = !on;
        m_sideList->setFormat(row, 0, f);
        // Column 1 is cleared for an unavailable entry, and sideClicked treats an empty column 1
        // as no click.
        m_sideList->setText(row, 1, on ? item : QString());
    }
}

void MDIFrmLesMenus::ChargementDesMenus() {
    // Rebuilds the list from MainRules::sideMenu, adding one name to m_sideItems per row so that
    // row numbers index both.
    const auto entries = MainRules::sideMenu(m_ctx);
    m_sideItems.clear();
    m_sideList->clearRows();
    for (const MainRules::SideEntry& e : entries) {
        const int row = m_sideList->addRow({e.caption, QString()});
        ListCellFormat f;
        f.bold = e.bold;
        f.background = QColor::fromRgb(e.rgb);
        // Title rows get white text one point larger, and other rows get their 24-pixel icon.
        if (e.title()) {
            f.text = Qt::white;
            f.pointSize = m_sideList->font().pointSizeF() + 1;
        } else {
            f.picture = Pictures::get(e.icon, 24);
        }
        m_sideList->setFormat(row, 0, f);
        m_sideList->setRowHeightOf(row, e.heightTwips);
        m_sideItems << e.item;
    }
    // Colours and column 1 depend on the login and on the provided actions, so they are set after
    // the rows exist.
    updateMenus();
}

void MDIFrmLesMenus::setStructureCaptions() {
    // These captions depend on the church data, so they are read again through MainRules::caption
    // after a change.
    for (const char* name : {"Mnu_coordonnees_eglise", "Mnu_Historique"}) {
        m_items.value(QString::fromLatin1(name))
            ->setText(MainRules::caption(m_ctx, QString::fromLatin1(name)));
    }
    m_menus.value(QStringLiteral("Mnu_Racine_Groupes"))
        ->setTitle(MainRules::caption(m_ctx, QStringLiteral("Mnu_Racine_Groupes")));
}

void MDIFrmLesMenus::sideClicked(int row) {
    const QString code = m_sideList->text(row, 1);
    // Column 1 is read before the selection is cleared, so the clicked row does not stay
    // highlighted.
    m_sideList->clearSelection();
    if (row < 0 || row >= m_sideItems.size() || m_sideItems[row].isEmpty() || code.isEmpty()) return;
    trigger(m_sideItems[row]);
}

void MDIFrmLesMenus::setStatusText(const QString& text) {
    m_panel2->setText(text);
}

QMdiSubWindow* MDIFrmLesMenus::findChildWindow(const QString& name) const {
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        // Matched by the object name of the child's widget, so each named window is found and
        // reused rather than opened a second time.
        if (sub->widget() && sub->widget()->objectName() == name) return sub;
    }
    return nullptr;
}

QMdiSubWindow* MDIFrmLesMenus::openChild(const QString& name, const std::function<QWidget*()>& make) {
    // Closed again, the window brings back the one it was asked from.
    QMdiSubWindow* from = m_mdi->currentSubWindow();
    // Already open: restored if minimised, its opener updated and brought forward, and make is not
    // called.
    if (QMdiSubWindow* open = findChildWindow(name)) {
        if (open->isMinimized()) open->showNormal();
        ReturnToOpener::track(open, from);
        m_mdi->setActiveSubWindow(open);
        return open;
    }
    QWidget* widget = make();
    // A window that gives itself a starting size keeps it, within the inner area; others take
    // what their layout asks for.
    const QSize given = widget->testAttribute(Qt::WA_Resized) ? widget->size() : QSize();
    QMdiSubWindow* sub = m_mdi->addSubWindow(widget);
    // Closing the child deletes it, so findChildWindow stops finding it and the next request
    // builds a new one.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    ReturnToOpener::track(sub, from);
    sub->adjustSize();
    if (given.isValid()) {
        const QSize frame = sub->size() - widget->size();
        // For example, with a given size of 600x400, a frame of 10x30 and a viewport of 800x380,
        // the target is 610x430 bounded to 610x380, then expanded to at least the adjusted size.
        sub->resize(sub->size().expandedTo((given + frame).boundedTo(m_mdi->viewport()->size())));
    }
    Placement::centreInArea(sub, m_mdi);
    sub->show();
    return sub;
}

void MDIFrmLesMenus::closeEveryChild() {
    // While an edit is in progress no child is closed.
    if (m_ctx.editInProgress()) return;
    m_mdi->closeAllSubWindows();
}

void MDIFrmLesMenus::openUserManager() {
    openChild(QStringLiteral("FrmGestionUtilisateur"),
              [this] { return new FrmGestionUtilisateur(m_ctx, m_nav); });
}

void MDIFrmLesMenus::openAbout() {
    QMdiSubWindow* sub = openChild(QStringLiteral("FrmCopyright"), [this] {
        auto* about = new FrmCopyright(m_ctx, [this](const QUrl& url) { openUrl(url); });
        return about;
    });
    // Frameless, which also makes applySizes treat the about window as not sizable.
    sub->setWindowFlags(Qt::FramelessWindowHint);
    auto* about = qobject_cast<FrmCopyright*>(sub->widget());
    // When the about window is already open, openChild returns the same sub, and UniqueConnection
    // keeps the close from being connected twice.
    connect(about, &FrmCopyright::closeRequested, sub, &QWidget::close, Qt::UniqueConnection);
    sub->adjustSize();
    Placement::centreInArea(sub, m_mdi);
    sub->show();
}

bool MDIFrmLesMenus::runLogin() {
    // Rights are suspended before the login window runs.
    m_ctx.user.suspendRights();
    bool go = true;
    // A replacement loginWindow decides alone, and false means stop the program.
    if (loginWindow) {
        go = loginWindow();
    } else {
        FrmChoixUtilisateur login(m_ctx, m_session, this);
        Placement::centreOver(&login, this);
        // Any result other than StopProgram counts as a login.
        go = login.run() != FrmChoixUtilisateur::Result::StopProgram;
    }
    if (!go) return false;
    m_session.loginWindowClosed();
    // The session is handed to Startup only after a successful login.
    m_startup.setSession(&m_session);
    updateMenus();
    return true;
}

void MDIFrmLesMenus::changeUser() {
    // The end of connection is recorded for the outgoing user before the login window. A refused
    // login ends the program without asking.
    m_session.recordEndOfConnection();
    if (!runLogin()) {
        endWithoutAsking();
        return;
    }
    m_session.recordConnection();
    setStructureCaptions();
    ChargementDesMenus();
    // Called with false here; first activation, a folder change and a restore call it with true.
    if (dayReminders) dayReminders(false);
}

void MDIFrmLesMenus::openBackup() {
    FrmSauvegarde window(m_ctx, this);
    if (backupMailer) window.setMailer(backupMailer);
    Placement::centreOver(&window, this);
    window.exec();
    // This message is shown after the window closes, whether archives were written or not.
    m_ctx.dialogs.message(Dialogs::Icon::Information, m_ctx.programTitle, m_ctx.TexteCatalogue(18));
    if (afterBackup) afterBackup();
}

void MDIFrmLesMenus::openRestore() {
    FrmRestauration window(
        m_ctx, [this](bool common) { reopenAfterRestore(common); }, this);
    Placement::centreOver(&window, this);
    window.exec();
    // After a failed or cancelled restore nothing else opens: the folder is as it was.
    if (m_ended || !window.restoredAny()) return;
    if (afterRestore) afterRestore();
    if (dayReminders && m_ctx.user.loggedIn()) dayReminders(true);
}

bool MDIFrmLesMenus::initialiseFolder(bool login) {
    try {
        // An initialisation error is shown, but the folder label, caption and menus are refreshed
        // all the same.
        m_startup.initialiseData();
    } catch (const StoreError& e) {
        m_ctx.dialogs.message(Dialogs::Icon::Error, m_ctx.programTitle, e.message());
    }
    m_drive->setText(m_startup.folderLabel());
    setWindowTitle(m_startup.mainCaption());
    setStructureCaptions();
    ChargementDesMenus();
    if (login) {
        // A refused login ends the program without asking, and the caller gets false.
        if (!runLogin()) {
            endWithoutAsking();
            return false;
        }
        m_session.recordConnection();
        setStructureCaptions();
        ChargementDesMenus();
    }
    updateMenus();
    // Emits refreshRequested, so every reload registered through onRefresh runs.
    requestRefresh();
    return true;
}

void MDIFrmLesMenus::reopenAfterRestore(bool commonRestored) {
    // The initialisation of Restore::reopen, then what the window shows of the folder.
    if (commonRestored) {
        try {
            Restore::reopen(m_ctx, m_startup, true);
        } catch (const StoreError& e) {
            m_ctx.dialogs.message(Dialogs::Icon::Error, m_ctx.programTitle, e.message());
        }
    }
    initialiseFolder(commonRestored);
}

bool MDIFrmLesMenus::askAnotherLocation(const QString& dataParent, const QString& onNo) {
    return m_ctx.dialogs.question(Dialogs::Icon::Question, m_ctx.programTitle,
                                  m_ctx.TexteCatalogue(92, dataParent, onNo), true) == Dialogs::Answer::Yes;
}

QString MDIFrmLesMenus::chooseDataParent(const QString& onNo, bool* refused) {
    *refused = false;
    Choix_EmplacementDossiers window(m_ctx, this);
    Placement::centreOver(&window, this);
    window.exec();

    // A location of the list (or the folder at work, when the window was closed) is tried first;
    // one whose folders cannot be made leads to the folder picker, as "Nouveau" does.
    bool browse = window.answer() == Choix_EmplacementDossiers::Answer::NewLocation;
    QString candidate =
        window.answer() == Choix_EmplacementDossiers::Answer::Chosen ? window.chosen() : m_ctx.dataParent;
    // The loop ends when the folders can be made, when the picker is cancelled (empty result,
    // refused false) or when the user answers No (refused true), so callers can tell cancel from
    // refusal.
    for (;;) {
        if (browse) {
            const QString picked = m_ctx.dialogs.chooseFolder(
                QStringLiteral("Sélectionnez l'emplacement de votre dossier :"),
                FolderChoice::pickerFolder(m_ctx, candidate, FolderChoice::volumeRoots()));
            if (picked.isEmpty()) return {};
            candidate = FolderChoice::dataParentOfPicked(picked);
        }
        if (Startup::makeDataFolders(candidate)) return candidate;
        if (!askAnotherLocation(candidate, onNo)) {
            *refused = true;
            return {};
        }
        // After one failure, every later round goes through the picker.
        browse = true;
    }
}

void MDIFrmLesMenus::changeDataFolder() {
    m_ctx.AfficherMessage(132);
    bool refused = false;
    const QString candidate =
        chooseDataParent(QStringLiteral("(Répondez Non pour rester dans le dossier actuel.)"), &refused);
    // Empty after a cancel or a No: nothing has changed yet.
    if (candidate.isEmpty()) return; // the current folder and the login stay

    // The candidate opens: the session ends in the current folder, then the other one opens.
    m_session.recordEndOfConnection();
    m_session.logOut();
    m_ctx.files.FermerTousLesFichiers();
    m_ctx.dataParent = candidate;
    // If no folder can be opened, the program ends without asking.
    if (!openDataFolderAsking()) {
        endWithoutAsking();
        return;
    }
    if (initialiseFolder(true) && dayReminders) dayReminders(true);
}

void MDIFrmLesMenus::applyPlacement() {
    const WindowPlacement& w = m_startup.settingsFile().window;
    // Only a normal state with a positive size is restored as it was. A maximised or minimised
    // record (2 or 1), or one with no size, opens maximised.
    if (w.state == 0 && w.width > 0 && w.height > 0) {
        setGeometry(Twips::toPixelsX(w.left, this), Twips::toPixelsY(w.top, this),
                    Twips::toPixelsX(w.width, this), Twips::toPixelsY(w.height, this));
        showNormal();
    } else {
        // Fill the screen first: without a window manager a maximised window keeps its size.
        if (const QScreen* screen = this->screen()) setGeometry(screen->availableGeometry());
        showMaximized();
    }
}

bool MDIFrmLesMenus::openDataFolderAsking() {
    const QString onNo = QStringLiteral("(Répondez Non pour quitter le programme.)");
    // Loops until a folder opens. A No ends it, and so does a refusal in chooseDataParent; a
    // cancelled picker keeps dataParent, so the same folder is tried and the question comes again.
    while (!m_startup.openDataFolder()) {
        if (!askAnotherLocation(m_ctx.dataParent, onNo)) return false;
        bool refused = false;
        const QString chosen = chooseDataParent(onNo, &refused);
        if (refused) return false;
        if (!chosen.isEmpty()) m_ctx.dataParent = chosen;
    }
    m_drive->setText(m_startup.folderLabel());
    return true;
}

bool MDIFrmLesMenus::firstActivation() {
    m_panel1->setText(m_ctx.TexteCatalogue(11));
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Without any screen, a 1280x800-pixel area stands in.
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    // The available area is passed in twips, before applyPlacement uses the placement settings.
    m_startup.computerSetup(Twips::fromPixelsX(avail.width(), this),
                            Twips::fromPixelsY(avail.height(), this));
    applyPlacement();
    if (!openDataFolderAsking()) return false;
    // A StoreError in initialisation or login is shown, and the caller gets false without finish
    // being run.
    try {
        m_startup.initialiseData();
        setWindowTitle(m_startup.mainCaption());
        setStructureCaptions();
        ChargementDesMenus();
        if (!runLogin()) {
            endWithoutAsking();
            return false;
        }
        m_session.recordConnection();
    } catch (const StoreError& e) {
        showStoreError(m_ctx, e);
        return false;
    }
    // Captions and menus are read again because the logged-in user has changed.
    setStructureCaptions();
    ChargementDesMenus();
    if (dayReminders) dayReminders(true);
    return true;
}

bool MDIFrmLesMenus::finish() {
    closeEveryChild();
    QString error;
    bool ok = false;
    try {
        // The settings are saved with the placement that recordPlacement stored. A failure is
        // reported, but finish still returns true.
        ok = m_startup.endProgram(m_startup.settingsFile().window, &error);
    } catch (const StoreError& e) {
        error = e.message();
    }
    if (!ok) {
        m_ctx.dialogs.message(Dialogs::Icon::Error, m_ctx.programTitle,
                              QStringLiteral("Les réglages n'ont pas pu être enregistrés : ") + error);
    }
    // Set before programEnded, so the next close is accepted without a question and openRestore
    // stops early.
    m_ended = true;
    Q_EMIT programEnded();
    return true;
}

void MDIFrmLesMenus::recordPlacement() {
    WindowPlacement& w = m_startup.settingsFile().window;
    // Stored as 2, 1 or 0; normalGeometry keeps a maximised window's restored size.
    w.state = isMaximized() ? 2 : isMinimized() ? 1 : 0;
    const QRect g = normalGeometry().isValid() ? normalGeometry() : geometry();
    w.left = Twips::fromPixelsX(g.x(), this);
    w.top = Twips::fromPixelsY(g.y(), this);
    w.width = Twips::fromPixelsX(g.width(), this);
    w.height = Twips::fromPixelsY(g.height(), this);
}

void MDIFrmLesMenus::endWithoutAsking() {
    // Runs only once: a second call after the end does nothing.
    if (m_ended) return;
    recordPlacement();
    finish();
    // close() reaches closeEvent, which accepts at once because m_ended is set.
    close();
}

void MDIFrmLesMenus::closeEvent(QCloseEvent* event) {
    if (m_ended) {
        event->accept();
        return;
    }
    // The close is refused silently while an edit is in progress.
    if (m_ctx.editInProgress()) {
        event->ignore();
        return;
    }
    const auto answer = m_ctx.dialogs.question(Dialogs::Icon::Question, m_ctx.programTitle,
                                               QStringLiteral("Quitter ") + m_ctx.programTitle, false);
    if (answer != Dialogs::Answer::Yes) {
        event->ignore();
        return;
    }
    recordPlacement();
    finish();
    event->accept();
}

void MDIFrmLesMenus::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    applySizes();
}

void MDIFrmLesMenus::applySizes() {
    const int windowWidth = Twips::fromPixelsX(width(), this);
    // The side width is set from the window width in twips, and the list row height shared through
    // the context from the inner height.
    m_side->setFixedWidth(Twips::toPixelsX(MainRules::sideMenuWidth(windowWidth), this));
    const QSize inner = m_mdi->viewport()->size();
    m_ctx.listRowHeight = MainRules::listRowHeight(Twips::fromPixelsY(inner.height(), this));
    const bool tallEnough = Twips::fromPixelsY(height(), this) > 7200;
    const bool wideEnough = windowWidth > 11360;
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        if (sub->isMaximized()) continue;
        // Frameless children and fixed-size ones (minimum equal to maximum) keep their size and
        // are only centred. For example, a sizable child 700 pixels high in a 600-pixel viewport
        // is cut to 600 when the window is tall enough.
        const bool sizable =
            !(sub->windowFlags() & Qt::FramelessWindowHint) && sub->minimumSize() != sub->maximumSize();
        if (sizable) {
            if (sub->height() > inner.height() && tallEnough) sub->resize(sub->width(), inner.height());
            if (sub->width() > inner.width() && wideEnough) sub->resize(inner.width(), sub->height());
        }
        Placement::centreInArea(sub, m_mdi);
    }
}

bool MDIFrmLesMenus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_copyright) {
            openUrl(QUrl(m_ctx.TexteCatalogue(81)));
            return true;
        }
        if (watched == m_drive) {
            trigger(QStringLiteral("Mnu_Autre_Dossier"));
            return true;
        }
    }
    if (watched == m_mdi->viewport() && event->type() == QEvent::ContextMenu) {
        QMenu* directory = m_menus.value(QStringLiteral("Mnu_Racine_Repertoire"));
        // The event is consumed even when the directory menu is disabled and nothing pops up.
        if (directory->menuAction()->isEnabled()) directory->popup(QCursor::pos());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MDIFrmLesMenus::printList(ListControl& list) {
    m_nav.printList(list);
}

void MDIFrmLesMenus::onRefresh(QObject* receiver, std::function<void()> reload) {
    // The lambda runs each time refreshRequested is emitted; since receiver is the context object,
    // the connection ends when the receiver is destroyed.
    connect(this, &MDIFrmLesMenus::refreshRequested, receiver, [reload = std::move(reload)] { reload(); });
}
