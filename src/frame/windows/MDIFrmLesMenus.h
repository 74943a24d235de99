#pragma once
#include "frame/Session.h"
#include "ui/WindowHost.h"

#include <QHash>
#include <QMainWindow>
#include <QUrl>
#include <functional>

class AppContext;
class Startup;
class ListControl;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QAction;
class QToolButton;
class QProgressBar;
class FrmGestionUtilisateur;
class Navigator;

// The frame of the whole program: menus, side menu, top strip, status bar, and every other window
// opened inside it as a child window.
class MDIFrmLesMenus : public QMainWindow, public WindowHost {
    Q_OBJECT
public:
    // Windows of the other libraries are reached through `navigator` (the user manager's pickers,
    // the print preview).
    MDIFrmLesMenus(AppContext& ctx, Startup& startup, Navigator& navigator, QWidget* parent = nullptr);

    // The first activation: computer set-up, data folder, data initialisation, then the login.
    // Returns false when the program must end.
    bool firstActivation();

    // Ends the program without the question (the user already agreed, or a scripted run).
    void endWithoutAsking();
    bool ended() const { return m_ended; }

    QWidget* hostWidget() override { return this; }
    QMdiArea* mdiArea() const override { return m_mdi; }

    // Ctrl+K on a list of a child window: the list into the preview.
    void printList(ListControl& list) override;
    QProgressBar* progressBar() const { return m_progress; }
    Session& session() { return m_session; }

    // Status bar panel 2, written by the windows of the directory.
    void setStatusText(const QString& text) override;

    // A menu item whose window comes with its own library: until it is provided, the item (and
    // its side-menu entry) stays visible and disabled. Rights, login and the open-editor flags are
    // checked before `action` runs, and children are closed first where the item asks.
    void provide(const QString& itemName, std::function<void()> action) override;
    // Runs a menu item (or side-menu entry) as a click on it would.
    void trigger(const QString& itemName);

    // Opens a child window, or brings it to the front when one of that name is open.
    QMdiSubWindow* openChild(const QString& name, const std::function<QWidget*()>& make) override;
    QMdiSubWindow* findChildWindow(const QString& name) const override;
    void onRefresh(QObject* receiver, std::function<void()> reload) override;
    // Unloads every child window, unless an edit is in progress.
    void closeEveryChild();

    // The side menu and the captions that depend on the church's structure kind.
    void ChargementDesMenus();
    void setStructureCaptions();

    // The login window, between the end of one session and the start of the next.
    // Returns false when the user chose to stop the program.
    bool runLogin();
    // The menus follow the logged-in state.
    void updateMenus();

    // The system's "open" for web and mail addresses (tests replace it); false when nothing
    // answered.
    std::function<bool(const QUrl&)> openUrl;
    // The login window, replaceable in tests; returns false when the program must stop.
    std::function<bool()> loginWindow;
    // Mails a common backup to the other users (the mail hand-off); unset, the backup window does
    // not offer it.
    std::function<void(const QString& archive)> backupMailer;
    // The export windows of follow-up sheets and reports after a backup, their import windows
    // after a restore (the transfers).
    std::function<void()> afterBackup;
    std::function<void()> afterRestore;
    // The reminders of the day once a user is at work: the birthdays (at start-up, after a change
    // of data folder or a restore) and the visits (then, and after a change of user).
    std::function<void(bool birthdays)> dayReminders;

Q_SIGNALS:
    void programEnded();
    // The active list window reloads (after a bulk change made elsewhere).
    void refreshRequested();

public Q_SLOTS:
    void requestRefresh() override { Q_EMIT refreshRequested(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void buildMenus();
    void buildWindowsMenu();
    void installOwnActions();
    void applyPlacement();
    void recordPlacement();
    bool openDataFolderAsking();
    bool finish();
    void changeUser();
    void openBackup();
    void openRestore();
    // After a restore: the data initialisation again; after a common restore, a login as well.
    void reopenAfterRestore(bool commonRestored);
    // The change of data folder: the candidate folder is worked on until it opens; the current
    // folder, its marker and the login stay as they were when the choice is cancelled or fails.
    void changeDataFolder();
    // Text 92 about a data parent whose folders cannot be made; true when the user will choose
    // another. `onNo` tells what No does.
    bool askAnotherLocation(const QString& dataParent, const QString& onNo);
    // The location window, then the folder picker when asked or when the location's folders
    // cannot be made: a data parent whose folders exist, or empty when the picker was cancelled or
    // text 92 answered No (`refused`).
    QString chooseDataParent(const QString& onNo, bool* refused);
    // The data initialisation, captions and menus of the folder now open; a login when asked.
    bool initialiseFolder(bool login);
    void openUserManager();
    void openAbout();
    void sideClicked(int row);
    void applySizes();

    AppContext& m_ctx;
    Startup& m_startup;
    Navigator& m_nav;
    Session m_session;
    QMdiArea* m_mdi = nullptr;
    QWidget* m_side = nullptr;
    ListControl* m_sideList = nullptr;
    QLabel* m_copyright = nullptr;
    QLabel* m_drive = nullptr;
    QToolButton* m_quit = nullptr;
    QLabel* m_panel1 = nullptr;
    QLabel* m_panel2 = nullptr;
    QProgressBar* m_progress = nullptr;
    QHash<QString, QMenu*> m_menus;
    QHash<QString, QAction*> m_items;
    QHash<QString, std::function<void()>> m_actions;
    QStringList m_sideItems; // per side row: the item it acts as (empty on titles)
    bool m_ended = false;
    bool m_loggingIn = false;
};
