#pragma once
#include "ui/IconeSexeAge.h"

#include <QWidget>

class AppContext;
class ListControl;
class Navigator;
class QComboBox;

// "Anniversaires": the birthdays of a chosen month with the age reached this year, the telephone
// and the e-mail; a name opens the card, an address writes to the person, a right click offers
// the member menu. A child window of the main window.
class FrmAnniversaires : public QWidget {
    Q_OBJECT
public:
    FrmAnniversaires(AppContext& ctx, Navigator& navigator, QWidget* parent = nullptr);

    // The month shown, 1 to 12; choosing it fills the list.
    int month() const;
    void setMonth(int month);
    // Fills the list for the month chosen (`Voir`).
    void fill();
    ListControl* list() const { return m_list; }
    // "Anniversaire " (the print button) or "Anniversaires " (Ctrl+K), then the month's name.
    QString printTitle(bool button) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void print(bool button);
    void rowActivated(int row, int column);
    void writeTo(int row);
    void sizeColumns();

    AppContext& m_ctx;
    Navigator& m_nav;
    QComboBox* m_month;
    ListControl* m_list;
    IconeSexeAge m_icons;
};
