/*
 * Lets the user open, add or remove a data parent folder from a list, or ask for a new location.
 * The constructor loads the list from FolderChoice::locations and selects the current data parent.
 * `fill` keeps `m_rows` sorted and mirrors it row for row in the list control, so a row number is
 * an index into `m_rows`. Closing through `choose`, the Nouveau button or Fermer sets `m_answer`,
 * and the `done` override writes `m_rows` back in every case.
 */
#include "frame/windows/Choix_EmplacementDossiers.h"

#include "frame/FolderChoice.h"
#include "store/AppContext.h"
#include "ui/ListControl.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

Choix_EmplacementDossiers::Choix_EmplacementDossiers(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("Choix_EmplacementDossiers"));
    setWindowTitle(ctx.TexteCatalogue(106));
    // The window has no close box and a fixed size; Fermer is the button that closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    m_list = new ListControl(this);
    m_list->setObjectName(QStringLiteral("TList1"));
    m_list->setUp(1, QStringLiteral("Emplacements"), QStringLiteral("L"), QString(), QString());
    m_list->setRowHeightTwips(ctx.listRowHeight);
    m_list->horizontalHeader()->setStretchLastSection(true);
    auto* help = new QLabel(ctx.TexteCatalogue(108), this);
    help->setObjectName(QStringLiteral("Label2"));
    help->setWordWrap(true);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("NomEmplacement"));
    m_add = new QPushButton(QStringLiteral("+"), this);
    m_add->setObjectName(QStringLiteral("Cmd_Ajouter"));
    m_add->setFixedWidth(m_add->sizeHint().height() * 2);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* icon = new QLabel(frame);
    icon->setObjectName(QStringLiteral("IconeDossier"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_DirIcon).pixmap(32, 32));
    m_remove = new QPushButton(QStringLiteral("Supprimer"), frame);
    m_remove->setObjectName(QStringLiteral("Cmd_Supprimer"));
    auto* browse = new QPushButton(QStringLiteral("Nouveau"), frame);
    browse->setObjectName(QStringLiteral("Cmd_Nouveau"));
    auto* quit = new QPushButton(QStringLiteral("Fermer"), frame);
    quit->setObjectName(QStringLiteral("Quitter"));
    // No button presses itself on Enter just because it has the focus; `+` becomes the default
    // only while a name is typed (see updateButtons).
    for (QPushButton* b : {m_add, m_remove, browse, quit})
        b->setAutoDefault(false);
    auto* side = new QVBoxLayout(frame);
    side->addWidget(new QLabel(QStringLiteral("Emplacement :"), frame));
    side->addWidget(icon, 0, Qt::AlignHCenter);
    side->addWidget(m_remove);
    side->addWidget(browse);
    side->addStretch(1);
    side->addWidget(quit);

    auto* left = new QVBoxLayout;
    left->addWidget(m_list, 1);
    left->addWidget(help);
    auto* typed = new QHBoxLayout;
    typed->addWidget(m_name, 1);
    typed->addWidget(m_add);
    left->addLayout(typed);
    auto* row = new QHBoxLayout(this);
    row->addLayout(left, 1);
    row->addWidget(frame);
    resize(Twips::toPixelsX(7500, this), Twips::toPixelsY(4500, this));

    connect(m_add, &QPushButton::clicked, this, &Choix_EmplacementDossiers::add);
    connect(m_remove, &QPushButton::clicked, this, &Choix_EmplacementDossiers::removeSelected);
    // Sets NewLocation before accepting, which tells this request apart from Fermer, which leaves
    // the answer Closed.
    connect(browse, &QPushButton::clicked, this, [this] {
        m_answer = Answer::NewLocation;
        accept();
    });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &ListControl::rowActivated, this, &Choix_EmplacementDossiers::choose);
    connect(m_name, &QLineEdit::textChanged, this, &Choix_EmplacementDossiers::updateButtons);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Choix_EmplacementDossiers::updateButtons);
    // The box selects its text when it gets the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Deferred to the next turn of the event loop so it runs after the box's own focus and
        // mouse handling, which would otherwise drop the selection.
        if (now == m_name) QTimer::singleShot(0, m_name, &QLineEdit::selectAll);
    });

    m_rows = FolderChoice::locations(ctx);
    fill(ctx.dataParent);
}

void Choix_EmplacementDossiers::fill(const QString& selected) {
    // Sorting before filling keeps row numbers equal to indexes in m_rows, which choose and
    // removeSelected rely on. A name absent from the list leaves no row selected.
    m_rows.sort();
    m_list->clearRows();
    for (const QString& location : m_rows)
        m_list->addRow({location});
    const qsizetype at = m_rows.indexOf(selected);
    if (at >= 0) m_list->selectRow(static_cast<int>(at));
    updateButtons();
}

void Choix_EmplacementDossiers::updateButtons() {
    const bool typed = !m_name->text().trimmed().isEmpty();
    m_add->setEnabled(typed);
    m_add->setDefault(typed);
    // Supprimer needs both a current row and a selected row.
    m_remove->setEnabled(m_list->currentRow() >= 0 && !m_list->selectionModel()->selectedRows().isEmpty());
}

void Choix_EmplacementDossiers::add() {
    const QString location = FolderChoice::typedLocation(m_name->text());
    // Nothing is added when typedLocation gives back an empty text.
    if (location.isEmpty()) return;
    m_rows << location;
    fill(location);
    m_name->clear();
    m_list->setFocus();
}

void Choix_EmplacementDossiers::removeSelected() {
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_rows.size()) return;
    m_rows.removeAt(row);
    fill(QString());
    // The selection moves to the row that took the removed row's place, or to the new last row:
    // removing row 2 of 3 selects row 1.
    if (!m_rows.isEmpty()) m_list->selectRow(std::min(row, static_cast<int>(m_rows.size()) - 1));
    updateButtons();
}

void Choix_EmplacementDossiers::choose(int row) {
    if (row < 0 || row >= m_rows.size()) return;
    m_chosen = m_rows[row];
    m_answer = Answer::Chosen;
    accept();
}

void Choix_EmplacementDossiers::done(int result) {
    // The list as it is, whatever closed the window.
    QString error;
    if (!FolderChoice::saveLocations(m_ctx, m_rows, &error))
        m_ctx.dialogs.message(Dialogs::Icon::Warning, m_ctx.programTitle, error);
    QDialog::done(result);
}
