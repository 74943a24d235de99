/*
 * Lets the user pick one user from the list of all users and returns that user's number. choose()
 * builds the picker on the stack, sets the caption when one is given, runs it modally and returns
 * UtilisateurSelectionne. Each show refills the list from Users::listed and resets the choice to
 * 0. Activating a row stores that row's record number and accepts. Escape stores 0 and rejects.
 */
#include "frame/windows/FrmChoixUtilisateur2.h"

#include "frame/Users.h"
#include "store/AppContext.h"
#include "ui/ListControl.h"
#include "ui/Pictures.h"
#include "ui/Twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

FrmChoixUtilisateur2::FrmChoixUtilisateur2(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("FrmChoixUtilisateur2"));
    setWindowTitle(QStringLiteral("Choix de l'utilisateur"));
    setModal(true);
    m_list = new ListControl(this);
    m_list->setObjectName(QStringLiteral("TListUtilisateur"));
    m_list->setUp(3, QStringLiteral("|Nom|N°"), QStringLiteral("LLI"), QStringLiteral("500|3500|0"),
                  QString());
    // Column 2 holds the number written by fill(), and pick() reads the chosen user back through
    // recordNumber.
    m_list->setRecordColumn(2);
    m_list->setRowHeightTwips(ctx.listRowHeight);
    m_list->horizontalHeader()->setStretchLastSection(true);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_list);
    resize(Twips::toPixelsX(4800, this), Twips::toPixelsY(4200, this));
    // A click on a name (every name is a link), a double click or Enter chooses.
    connect(m_list, &ListControl::rowActivated, this, &FrmChoixUtilisateur2::pick);
}

int FrmChoixUtilisateur2::choose(AppContext& ctx, const QString& caption, QWidget* parent) {
    FrmChoixUtilisateur2 picker(ctx, parent);
    if (!caption.isEmpty()) picker.setWindowTitle(caption);
    picker.exec();
    // This is 0 when the picker closes without a pick, because fill() reset it on show.
    return picker.UtilisateurSelectionne;
}

void FrmChoixUtilisateur2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Refilling on every show lists users as they are now and forgets any earlier pick.
    fill();
}

void FrmChoixUtilisateur2::fill() {
    UtilisateurSelectionne = 0;
    const QImage master = Pictures::get(QStringLiteral("master"), 20);
    const QImage person = Pictures::get(QStringLiteral("person"), 20);
    m_list->clearRows();
    for (const Users::Entry& e : Users::listed(m_ctx)) {
        const int row = m_list->addRow({QString(), e.record.Pseudo.trimmed(), QString::number(e.number)});
        // User number 1 gets the master picture and a bold name.
        m_list->setPicture(row, 0, e.number == 1 ? master : person);
        m_list->setLink(row, 1);
        if (e.number == 1) m_list->setBold(row, 1);
    }
    m_list->setFocus();
}

void FrmChoixUtilisateur2::pick(int row) {
    // An out-of-range row is ignored, and the window stays open.
    if (row < 0 || row >= m_list->rowCount()) return;
    UtilisateurSelectionne = m_list->recordNumber(row);
    accept();
}

void FrmChoixUtilisateur2::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape is handled here so that the result is 0 whenever it rejects.
        UtilisateurSelectionne = 0;
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
