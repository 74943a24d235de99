#pragma once
#include "ui/IconeSexeAge.h"

#include <QDialog>

class AppContext;
class ListControl;
class QComboBox;

// The event picker: the events of the chosen type, by date. The caller sets the caption, shows
// it modally and reads `EvenementSelectionne` (0: nothing chosen).
class FrmChoixEvenement : public QDialog {
    Q_OBJECT
public:
    explicit FrmChoixEvenement(AppContext& ctx, QWidget* parent = nullptr);

    int EvenementSelectionne = 0;

    // Shows the picker and returns the chosen event (0 when none).
    static int choose(AppContext& ctx, const QString& caption, QWidget* parent);
    // Everything showing does before waiting for the user.
    void prepare(const QString& caption);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void listType();
    void chooseRow(int row);
    void sizeColumns();

    AppContext& m_ctx;
    QComboBox* m_types;
    ListControl* m_list;
    IconeSexeAge m_icons;
};
