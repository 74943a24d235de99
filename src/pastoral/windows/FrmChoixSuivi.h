#pragma once
#include "ui/IconeSexeAge.h"

#include <QDialog>

class AppContext;
class ListControl;

// The sheet picker: the logged-in user's own live sheets, by the person's name. The caller sets
// the caption, shows it modally and reads `SuiviSelectionne` (0: nothing chosen).
class FrmChoixSuivi : public QDialog {
    Q_OBJECT
public:
    explicit FrmChoixSuivi(AppContext& ctx, QWidget* parent = nullptr);

    int SuiviSelectionne = 0;

    static int choose(AppContext& ctx, const QString& caption, QWidget* parent);
    // Everything showing does before waiting for the user.
    void prepare(const QString& caption);
    ListControl* list() const { return m_list; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void chooseRow(int row);
    void sizeColumns();

    AppContext& m_ctx;
    ListControl* m_list;
    IconeSexeAge m_icons;
};
