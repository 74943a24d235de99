#pragma once
#include "directory/windows/AssociationListWindow.h"

class QLineEdit;

// The administrative list of one association: its members at a date, or its officers, with their
// civil data, sorted on the member code, ready to print.
class FrmListeMembres : public AssociationListWindow {
    Q_OBJECT
public:
    FrmListeMembres(AppContext& ctx, Navigator& navigator, QWidget* parent = nullptr);

    QLineEdit* dateListe() const { return m_date; }
    bool officers() const;

protected:
    bool rebuild() override;
    QString title() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void sizeColumns();

    QRadioButton* m_kinds[2];
    QLineEdit* m_date;
};
