#include "frame/windows/MDIFrmLesMenus.h"

#include "frame/Startup.h"
#include "store/AppContext.h"
#include "store/StoreError.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QColor kInnerBackground(1, 71, 107);
const QColor kStripBackground(218, 227, 232);
const QColor kLinkColour(1, 71, 107);
} // namespace

MDIFrmLesMenus::MDIFrmLesMenus(AppContext& ctx, Startup& startup, QWidget* parent)
    : QMainWindow(parent), m_ctx(ctx), m_startup(startup) {
    setObjectName(QStringLiteral("MDIFrmLesMenus"));
    setWindowTitle(ctx.programTitle);
    buildLayout();
    buildMenus();
    resize(Twips::toPixelsX(12450, this), Twips::toPixelsY(8295, this));
    setMinimumSize(Twips::toPixelsX(12000, this), Twips::toPixelsY(7500, this));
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
        return label;
    };
    m_copyright = linkLabel("Label_copyright");
    m_copyright->setText(m_ctx.programTitle + QStringLiteral(" - ") + m_ctx.versionText() +
                         QStringLiteral(" - Logiciel de gestion paroissiale"));
    m_drive = linkLabel("Lbl_Drive");
    m_drive->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_quit = new QToolButton(strip);
    m_quit->setObjectName(QStringLiteral("Cmd_quitter"));
    m_quit->setToolTip(QStringLiteral("Quitter"));
    m_quit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_quit->setFixedSize(Twips::toPixelsX(540, this), Twips::toPixelsY(540, this));
    m_quit->setAutoRaise(true);
    connect(m_quit, &QToolButton::clicked, this, &QWidget::close);
    row->addWidget(m_copyright);
    row->addStretch(1);
    row->addWidget(m_drive);
    row->addSpacing(Twips::toPixelsX(200, this));
    row->addWidget(m_quit);
    column->addWidget(strip);

    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("MdiArea"));
    m_mdi->setBackground(kInnerBackground);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    column->addWidget(m_mdi, 1);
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
}

void MDIFrmLesMenus::buildMenus() {
    QMenu* folders = menuBar()->addMenu(QStringLiteral("Dossiers et options"));
    folders->setObjectName(QStringLiteral("Mnu_Initialisation"));
    QAction* quit = folders->addAction(QStringLiteral("&Quitter ") + m_ctx.programTitle);
    quit->setObjectName(QStringLiteral("Mnu_quitter"));
    connect(quit, &QAction::triggered, this, &QWidget::close);
}

void MDIFrmLesMenus::setStatusText(const QString& text) { m_panel2->setText(text); }

void MDIFrmLesMenus::applyPlacement() {
    const WindowPlacement& w = m_startup.settingsFile().window;
    if (w.state == 0 && w.width > 0 && w.height > 0) {
        setGeometry(Twips::toPixelsX(w.left, this), Twips::toPixelsY(w.top, this), Twips::toPixelsX(w.width, this),
                    Twips::toPixelsY(w.height, this));
        showNormal();
    } else {
        showMaximized();
    }
}

bool MDIFrmLesMenus::openDataFolderAsking() {
    while (!m_startup.openDataFolder()) {
        const auto answer = m_ctx.dialogs.question(Dialogs::Icon::Question, m_ctx.programTitle,
                                                   m_ctx.TexteCatalogue(92, m_ctx.dataParent), true);
        if (answer != Dialogs::Answer::Yes) return false;
        const QString chosen = m_ctx.dialogs.chooseFolder(QStringLiteral("Emplacement du dossier de données"),
                                                          m_ctx.systemRoot);
        if (chosen.isEmpty()) return false;
        m_ctx.dataParent = chosen;
    }
    m_drive->setText(m_startup.folderLabel());
    return true;
}

bool MDIFrmLesMenus::firstActivation() {
    m_panel1->setText(m_ctx.TexteCatalogue(11));
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    m_startup.computerSetup(Twips::fromPixelsX(avail.width(), this), Twips::fromPixelsY(avail.height(), this));
    applyPlacement();
    if (!openDataFolderAsking()) return false;
    try {
        m_startup.initialiseData();
    } catch (const StoreError& e) {
        m_ctx.dialogs.message(Dialogs::Icon::Error, m_ctx.programTitle, e.message());
        return false;
    }
    setWindowTitle(m_startup.mainCaption());
    return true;
}

void MDIFrmLesMenus::closeEveryChild() {
    if (m_ctx.editInProgress()) return;
    m_mdi->closeAllSubWindows();
}

bool MDIFrmLesMenus::finish() {
    closeEveryChild();
    QString error;
    if (!m_startup.endProgram(m_startup.settingsFile().window, &error)) {
        m_ctx.dialogs.message(Dialogs::Icon::Error, m_ctx.programTitle,
                              QStringLiteral("Les réglages n'ont pas pu être enregistrés : ") + error);
    }
    m_ended = true;
    Q_EMIT programEnded();
    return true;
}

void MDIFrmLesMenus::recordPlacement() {
    WindowPlacement& w = m_startup.settingsFile().window;
    w.state = isMaximized() ? 2 : isMinimized() ? 1 : 0;
    const QRect g = normalGeometry().isValid() ? normalGeometry() : geometry();
    w.left = Twips::fromPixelsX(g.x(), this);
    w.top = Twips::fromPixelsY(g.y(), this);
    w.width = Twips::fromPixelsX(g.width(), this);
    w.height = Twips::fromPixelsY(g.height(), this);
}

void MDIFrmLesMenus::endWithoutAsking() {
    if (m_ended) return;
    recordPlacement();
    finish();
    close();
}

void MDIFrmLesMenus::closeEvent(QCloseEvent* event) {
    if (m_ended) {
        event->accept();
        return;
    }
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
