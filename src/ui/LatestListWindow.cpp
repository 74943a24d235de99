/*
 * Builds and runs the "latest … per member" list windows: a manager filter at the top,
 * Voir/Actualiser and Fermer, and a list filled from the rows callback. rebuild asks rows for the
 * chosen manager (0: none chosen) and hands the lines to the list. The list fills each row through
 * fillRow when it needs it, and sizeColumns then applies the setup's twip widths. Clicks open the
 * member card or one's own entry through openOwn. openLatestList creates or raises the window, and
 * followLatestList rebuilds it on activation.
 */
#include "ui/LatestListWindow.h"

#include "store/AppContext.h"
#include "ui/ChildActivation.h"
#include "ui/ListControl.h"
#include "ui/Navigator.h"
#include "ui/Pictures.h"
#include "ui/Placement.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"
#include "ui/WindowHost.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

LatestListWindow::LatestListWindow(AppContext& ctx, Navigator& nav, LatestListSetup setup, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_nav(nav), m_setup(std::move(setup)) {
    setObjectName(m_setup.objectName);
    setWindowTitle(m_setup.caption);
    setWindowIcon(QIcon(QPixmap::fromImage(Pictures::get(m_setup.icon, 32))));
    // The window is at least 10000 by 4600 twips, which is also the base size that sizeColumns
    // scales from.
    setMinimumSize(Twips::toPixelsX(10000, this), Twips::toPixelsY(4600, this));

    auto* heading = new QLabel(QStringLiteral("Liste des membres dont le responsable pastoral est :"), this);
    // A double click on the name drops the manager and lists every member again.
    m_managerName = personLabel(this, QStringLiteral("NomPasteur"), [this] { clearManager(); });
    m_managerName->setToolTip(QStringLiteral("Double-cliquez pour lister tous les membres"));
    auto* find = new QToolButton(this);
    find->setObjectName(QStringLiteral("InterroPasteur"));
    find->setText(QStringLiteral("?"));
    find->setToolTip(QStringLiteral("Choisir le responsable pastoral"));
    m_view = new QPushButton(QStringLiteral("&Voir"), this);
    m_view->setObjectName(QStringLiteral("Voir"));
    // Voir is the default, so Enter rebuilds the list.
    m_view->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Fermer"), this);
    close->setObjectName(QStringLiteral("Quitter"));

    m_list = new ListControl(this);
    m_list->setObjectName(QStringLiteral("TList1"));
    m_list->setUp(m_setup.columns, m_setup.titles, m_setup.alignments, QString(), m_setup.backgrounds);
    m_list->setRowHeightTwips(ctx.listRowHeight);
    m_list->setRecordColumn(m_setup.memberColumn);
    m_list->setPrintRange(m_setup.printFirst, m_setup.printLast);
    m_list->setWordWrap(true);

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(heading);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(m_managerName);
    nameRow->addWidget(find);
    nameRow->addStretch(1);
    left->addLayout(nameRow);
    top->addLayout(left);
    top->addStretch(1);
    top->addWidget(m_view, 0, Qt::AlignTop);
    top->addWidget(close, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addLayout(top);
    column->addWidget(m_list, 1);

    connect(find, &QToolButton::clicked, this, &LatestListWindow::chooseManager);
    connect(m_view, &QPushButton::clicked, this, &LatestListWindow::rebuild);
    connect(close, &QPushButton::clicked, this, [this] { closeChild(this); });
    connect(m_list, &ListControl::rowActivatedAt, this, &LatestListWindow::openRow);
    m_nav.attachMemberMenu(*m_list, {m_setup.memberColumn, [this] { return windowTitle(); },
                                     [this] {
                                         // A change made from the member menu re-lists only when
                                         // the list has already been built.
                                         if (m_list->rowCount() > 0) rebuild();
                                     }});
    connect(m_list, &ListControl::printRequested, this, [this] {
        const QString manager = m_managerName->text();
        // The manager's name is added only while one is chosen.
        m_list->setPrintTitle(m_manager > 0 ? m_setup.printTitle + QStringLiteral(" - ") + manager
                                            : m_setup.printTitle);
        m_nav.printList(*m_list);
    });
}

void LatestListWindow::activated() {
    // With rebuildOnActivation off, only a list that is still empty is built on activation.
    if (m_setup.rebuildOnActivation || m_list->rowCount() == 0) rebuild();
}

void LatestListWindow::rebuild() {
    // The scroll position is kept, so an Actualiser stays on the same rows.
    const int firstRow = m_list->verticalScrollBar()->value();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Shared, because the list calls fillRow later, whenever a row is first drawn, long after
    // rebuild has returned.
    auto found = std::make_shared<LatestByMember::Lines>();
    guarded(m_ctx, [&] {
        // If rows is unset, found stays empty and the list ends with no rows.
        if (rows) *found = rows(m_manager);
    });
    m_list->beginUpdate();
    const int count = static_cast<int>(found->lines.size());
    m_list->setRows(count, [this, found](int line, ListRowCells& cells) { fillRow(*found, line, cells); });
    for (int i = 0; i < count; ++i) {
        const int lines = found->lines[static_cast<size_t>(i)].textLines;
        // A line of several text lines gets a taller row: 3 text lines at a row height of 300
        // twips give 900.
        if (lines > 1) m_list->setRowHeightOf(i, m_ctx.listRowHeight * lines);
    }
    m_list->endUpdate();
    // The icon column is set back to 800 twips after the update.
    m_list->setColumnWidth(m_setup.iconColumn, Twips::toPixelsX(800, m_list));
    // The old position is restored only if the new list still reaches it.
    if (firstRow <= m_list->verticalScrollBar()->maximum()) m_list->verticalScrollBar()->setValue(firstRow);
    QApplication::restoreOverrideCursor();
    m_view->setText(QStringLiteral("Actualiser"));
    sizeColumns();
}

void LatestListWindow::fillRow(const LatestByMember::Lines& lines, int line, ListRowCells& cells) {
    const LatestByMember::Line& r = lines.lines[static_cast<size_t>(line)];
    // Without a show function, the line gets empty texts, name, date and sex.
    const LatestByMember::Shown shown = lines.show ? lines.show(r) : LatestByMember::Shown{};
    // Texts beyond the setup's column count are dropped.
    for (int c = 0; c < shown.texts.size() && c < m_setup.columns; ++c)
        cells.setText(c, shown.texts[c]);
    // The icon cell has no text; its picture comes through the format below.
    cells.setText(m_setup.iconColumn, QString());
    cells.setText(m_setup.nameColumn, shown.name);
    // A user or entry number of 0 shows as an empty cell.
    if (m_setup.userColumn >= 0) cells.setText(m_setup.userColumn, r.user > 0 ? QString::number(r.user) : QString());
    if (m_setup.numberColumn >= 0)
        cells.setText(m_setup.numberColumn, r.number > 0 ? QString::number(r.number) : QString());
    if (m_setup.memberColumn >= 0) cells.setText(m_setup.memberColumn, QString::number(r.member));
    if (m_setup.dateColumn >= 0) cells.setText(m_setup.dateColumn, shown.date.trimmed());

    ListCellFormat icon;
    icon.picture = m_icons.picture(m_list, shown.sex, r.age);
    cells.setFormat(m_setup.iconColumn, icon);
    // Bold name, date background and white text come from the line's date compared with today,
    // after the setup's shading.
    const LatestByMember::Shade shade = LatestByMember::shade(shown.date, m_ctx.todayText, m_setup.shading);
    ListCellFormat name;
    name.link = true;
    name.bold = shade.boldName;
    cells.setFormat(m_setup.nameColumn, name);
    if (m_setup.dateColumn >= 0) {
        ListCellFormat date;
        date.background = QColor(shade.background.red, shade.background.green, shade.background.blue);
        if (shade.whiteText) date.text = Qt::white;
        // The date is a link only on one's own entries.
        date.link = r.own;
        cells.setFormat(m_setup.dateColumn, date);
    }
}

void LatestListWindow::chooseManager() {
    const int chosen = m_nav.pickMember(QStringLiteral("Sélectionnez le responsable..."), this);
    // A cancelled choice (0 or less) keeps the current manager and list.
    if (chosen <= 0) return;
    m_manager = chosen;
    m_managerName->setText(m_nav.memberName(chosen));
    rebuild();
    m_list->setFocus();
}

void LatestListWindow::clearManager() {
    m_manager = 0;
    m_managerName->clear();
    rebuild();
}

void LatestListWindow::openRow(int row, int column) {
    if (row < 0 || row >= m_list->rowCount()) return;
    const int member = m_list->recordNumber(row);
    // An entry is one's own when its user column holds the current user and it has an entry number
    // above 0.
    const bool own = m_setup.userColumn >= 0 &&
                     m_list->text(row, m_setup.userColumn).toInt() == m_ctx.user.number &&
                     m_list->text(row, m_setup.numberColumn).toInt() > 0;
    // A click on the linked name always opens the member card, even on one's own entry.
    const bool onName = column == m_setup.nameColumn && m_list->format(row, column).link;
    if (own && !onName) {
        if (openOwn) openOwn(m_list->text(row, m_setup.numberColumn).toInt());
        return;
    }
    m_nav.showMemberCard(member);
}

void LatestListWindow::sizeColumns() {
    const int windowTwips = Twips::fromPixelsX(width(), this);
    // f grows with the window: at 15000 twips wide, f = 1.5, so a width of (300, 1000) gives 300 +
    // 1500 = 1800 twips.
    const double f = std::max(1.0, windowTwips / 10000.0);
    const int listTwips = Twips::fromPixelsX(m_list->viewport()->width(), this);
    for (int c = 0; c < static_cast<int>(m_setup.widths.size()) && c < m_setup.columns; ++c) {
        if (c == m_setup.restColumn) continue;
        const auto [fixed, scaled] = m_setup.widths[c];
        // A width of (0, 0) leaves that column as the list sized it.
        if (fixed == 0 && scaled == 0) continue;
        const int twips = fixed + static_cast<int>(scaled * f);
        m_list->setColumnWidth(c, Twips::toPixelsX(twips, this));
    }
    if (m_setup.restColumn >= 0) {
        // The rest column gets the list's width less restLess: a 14000-twip list with restLess
        // (2000, 4000) and f = 1.5 gives 6000 twips, and never less than 1500.
        const int rest = listTwips - m_setup.restLess.first - static_cast<int>(m_setup.restLess.second * f);
        m_list->setColumnWidth(m_setup.restColumn, Twips::toPixelsX(std::max(1500, rest), this));
    }
}

void LatestListWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    sizeColumns();
}

void LatestListWindow::keyPressEvent(QKeyEvent* event) {
    // Esc closes the window itself; it does not reach the list.
    if (event->key() == Qt::Key_Escape) {
        closeChild(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

void openLatestList(AppContext& ctx, WindowHost& host, Navigator& nav, const LatestListSetup& setup,
                    std::function<LatestByMember::Lines(int manager)> rows,
                    std::function<void(int number)> openOwn) {
    openPlaced(
        host, setup.objectName,
        [&] {
            // The callbacks move into the new window, so the setup and functions passed in are
            // only read here.
            auto* w = new LatestListWindow(ctx, nav, setup);
            w->rows = std::move(rows);
            w->openOwn = std::move(openOwn);
            return w;
        },
        [&host](QMdiSubWindow* sub) { Placement::listWindow(sub, host.mdiArea(), 17000); });
}

void followLatestList(AppContext& ctx, WindowHost& host, const QString& name) {
    followActivation(
        host, name, [&ctx] { return ctx.TexteCatalogue(13); },
        [](QWidget* w) { static_cast<LatestListWindow*>(w)->activated(); });
}
