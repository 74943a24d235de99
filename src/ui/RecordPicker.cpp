/*
 * A modal picker that turns a chosen list row into a record number: activating a row, or pressing
 * Return on the current row, passes that row's record number to the subclass's setChosen and
 * accepts. Escape passes 0 and rejects. The subclass resizes its columns on every show and resize.
 */
#include "ui/RecordPicker.h"

#include "ui/ListControl.h"
#include "ui/Pictures.h"

#include <QKeyEvent>
#include <QPixmap>

RecordPicker::RecordPicker(const QString& objectName, const QString& icon, QWidget* parent)
    : QDialog(parent) {
    setObjectName(objectName);
    setModal(true);
    if (!icon.isEmpty()) setWindowIcon(QIcon(QPixmap::fromImage(Pictures::get(icon, 32))));
    m_list = new ListControl(this);
    m_list->setObjectName(QStringLiteral("TList1"));
    connect(m_list, &ListControl::rowActivated, this, &RecordPicker::chooseRow);
}

void RecordPicker::chooseRow(int row) {
    // A row of -1 (no current row, as with Return on an empty list) or an index past the end
    // chooses nothing and leaves the dialog open.
    if (row < 0 || row >= m_list->rowCount()) return;
    setChosen(m_list->recordNumber(row));
    accept();
}

void RecordPicker::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The columns are sized only once the dialog has its shown size.
    sizeColumns();
    m_list->setFocus();
}

void RecordPicker::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    sizeColumns();
}

void RecordPicker::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        chooseRow(m_list->currentRow());
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        setChosen(0);
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
