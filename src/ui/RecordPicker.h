#pragma once
#include "ui/IconeSexeAge.h"

#include <QDialog>

class ListControl;

// A modal picker of one record in a list (`TList1`) whose record column holds its number: a
// double click, Return or a click on a link chooses the row, Escape chooses nothing. Subclasses
// fill the list, size its columns and keep the choice under their own name.
class RecordPicker : public QDialog {
    Q_OBJECT
public:
    ListControl* list() const { return m_list; }

protected:
    // Modal, with the picture `icon` of `Pictures` (none when empty) and an empty list.
    RecordPicker(const QString& objectName, const QString& icon, QWidget* parent);

    virtual void sizeColumns() = 0;
    // The record chosen (0: none).
    virtual void setChosen(int number) = 0;

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    ListControl* m_list;
    IconeSexeAge m_icons;

private:
    void chooseRow(int row);
};
