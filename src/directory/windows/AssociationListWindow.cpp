/*
 * Base of the association list windows. The constructor lays out a frame with the two association
 * choices, the subclass's choice row and the buttons, with the ListControl below. build clears the
 * rows, runs the subclass's rebuild through guarded, and enables printing only when it returns
 * true. invalidate (from a toggled choice) and deactivated disable printing again. Activating a
 * row opens the card of the member number found in m_memberColumn.
 */
#include "directory/windows/AssociationListWindow.h"

#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/Catalogue.h"
#include "store/ChurchRecord.h"
#include "ui/ChildActivation.h"
#include "ui/ListControl.h"
#include "ui/Navigator.h"
#include "ui/Pictures.h"
#include "ui/StoreErrors.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

AssociationListWindow::AssociationListWindow(AppContext& ctx, Navigator& navigator, const QString& objectName,
                                             const QString& caption, const QString& icon, int memberColumn,
                                             QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_nav(navigator), m_memberColumn(memberColumn) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowIcon(QIcon(QPixmap::fromImage(Pictures::get(icon, 32))));

    auto* frame = new QGroupBox(this);
    auto* frameRow = new QHBoxLayout(frame);
    auto* bodies = new QVBoxLayout;
    const int kind = ctx.structureKind();
    for (int i = 0; i < 2; ++i) {
        // Labels come from catalogue texts 141 and 142, passed through ChampTexte with the
        // structure kind.
        m_associations[i] = new QRadioButton(ChampTexte(ctx.TexteCatalogue(141 + i), kind), frame);
        m_associations[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        bodies->addWidget(m_associations[i]);
    }
    // Checked before the toggled handlers are connected, so construction does not call invalidate.
    m_associations[0]->setChecked(true);
    frameRow->addLayout(bodies);
    m_choices = new QHBoxLayout;
    frameRow->addLayout(m_choices);
    frameRow->addStretch(1);
    m_show = new QPushButton(QStringLiteral("&Voir"), frame);
    m_show->setObjectName(QStringLiteral("Cmd_Voir"));
    m_show->setDefault(true);
    m_print = new QPushButton(QStringLiteral("&Imprimer"), frame);
    m_print->setObjectName(QStringLiteral("Cmd_Imprimer"));
    m_print->setToolTip(QStringLiteral("Aperçu avant impression / Impression"));
    // Stays disabled until a build succeeds.
    m_print->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("Fermer"), frame);
    close->setObjectName(QStringLiteral("Cmd_Quitter"));
    for (QPushButton* b : {m_show, m_print, close})
        frameRow->addWidget(b);
    connect(m_show, &QPushButton::clicked, this, &AssociationListWindow::build);
    connect(m_print, &QPushButton::clicked, this, &AssociationListWindow::print);
    connect(close, &QPushButton::clicked, this, [this] { closeChild(this); });

    m_list = new ListControl(this);
    m_list->setObjectName(QStringLiteral("TList1"));
    m_list->setRecordColumn(memberColumn);
    m_list->setRowHeightTwips(ctx.listRowHeight);
    connect(m_list, &ListControl::rowActivatedAt, this, [this](int row, int) {
        // A cell that is empty or not a number gives 0, which opens nothing.
        const int member = m_list->text(row, m_memberColumn).toInt();
        if (member > 0) m_nav.showMemberCard(member);
    });
    connect(m_list, &ListControl::printRequested, this, &AssociationListWindow::print);
    // The member menu with no print title of its own; a change it makes shows at once in a
    // list already built.
    m_nav.attachMemberMenu(*m_list, {memberColumn, [] { return QString(); },
                                     [this] {
                                         // Rebuilds only a list that has rows; a list emptied by
                                         // invalidate stays empty until the user builds it.
                                         if (m_list->rowCount() > 0) build();
                                     }});
    for (QRadioButton* b : m_associations)
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            // A change fires toggled on both buttons, one off and one on; reacting only to "on"
            // makes invalidate run once.
            if (on) invalidate();
        });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->addWidget(frame);
    column->addWidget(m_list, 1);
}

int AssociationListWindow::association() const {
    return m_associations[1]->isChecked() ? 1 : 0;
}

QString AssociationListWindow::associationName() const {
    QString name;
    guarded(m_ctx, [&] {
        OpenedSlot church(m_ctx.files, Slot::Church);
        // Church record 1 holds the first association and record 2 the second. If guarded does not
        // complete the read, the name stays empty.
        name = m_ctx.files.read<ChurchRecord>(Slot::Church, association() + 1).Nom;
    });
    return Basic::rightTrimmed(name);
}

bool AssociationListWindow::build() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_list->beginUpdate();
    m_list->clearRows();
    // Starts false, so printing stays disabled unless rebuild returns true.
    bool built = false;
    guarded(m_ctx, [&] { built = rebuild(); });
    m_list->endUpdate();
    QApplication::restoreOverrideCursor();
    m_print->setEnabled(built);
    return built;
}

void AssociationListWindow::print() {
    // The list's own print request goes through here too, so an unbuilt list is never printed.
    if (!m_print->isEnabled()) return;
    // The title is set again each time because the choices may have changed since the last print.
    m_list->setPrintTitle(title());
    m_nav.printList(*m_list);
}

void AssociationListWindow::invalidate() {
    m_list->clearRows();
    m_print->setEnabled(false);
}

void AssociationListWindow::deactivated() {
    m_print->setEnabled(false);
}

void AssociationListWindow::keyPressEvent(QKeyEvent* event) {
    // These are keys no child widget consumed: Escape closes the window, and Return or Enter
    // builds the list.
    if (event->key() == Qt::Key_Escape) {
        closeChild(this);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        build();
        return;
    }
    QWidget::keyPressEvent(event);
}
