#pragma once
#include <QMainWindow>

class AppContext;
class Startup;
class QLabel;
class QMdiArea;
class QMenu;
class QAction;
class QToolButton;
class QProgressBar;

// The frame of the whole program: every other window opens inside it as a child window.
class MDIFrmLesMenus : public QMainWindow {
    Q_OBJECT
public:
    MDIFrmLesMenus(AppContext& ctx, Startup& startup, QWidget* parent = nullptr);

    // The first activation: computer set-up, opening of the data folder, data initialisation.
    // Returns false when the program must end (the user refused another location).
    bool firstActivation();

    // Ends the program without the question (the user already agreed, or a scripted run).
    void endWithoutAsking();

    QMdiArea* mdiArea() const { return m_mdi; }
    QProgressBar* progressBar() const { return m_progress; }

    // Status bar panel 2, written by the windows of the directory.
    void setStatusText(const QString& text);

Q_SIGNALS:
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void buildMenus();
    void applyPlacement();
    void recordPlacement();
    bool openDataFolderAsking();
    void closeEveryChild();
    bool finish();

    AppContext& m_ctx;
    Startup& m_startup;
    QMdiArea* m_mdi = nullptr;
    QLabel* m_copyright = nullptr;
    QLabel* m_drive = nullptr;
    QToolButton* m_quit = nullptr;
    QLabel* m_panel1 = nullptr;
    QLabel* m_panel2 = nullptr;
    QProgressBar* m_progress = nullptr;
    bool m_ended = false;
};
