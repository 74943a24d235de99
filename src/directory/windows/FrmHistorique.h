#pragma once
#include "directory/windows/AssociationListWindow.h"

class QComboBox;

// The history of one association over a range of years: every entry and exit in date order,
// with a total per year of the entries, the exits and the members at 31 December.
class FrmHistorique : public AssociationListWindow {
    Q_OBJECT
public:
    FrmHistorique(AppContext& ctx, Navigator& navigator, QWidget* parent = nullptr);

    QComboBox* year(int i) const { return m_years[i]; }

protected:
    bool rebuild() override;
    QString title() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void sizeColumns();

    QComboBox* m_years[2];
};
