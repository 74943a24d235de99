#pragma once
#include "pastoral/VisitPlanEditor.h"

#include <QDialog>

class AppContext;
class Navigator;
class SheetForm;

// The planning entry dialog, modal: one planned visit of the logged-in user's own file. It edits
// from its showing to its closing (open-editor flag 7); another window's edit closes it at once.
class FrmGestionPlanningVisite : public QDialog {
    Q_OBJECT
public:
    FrmGestionPlanningVisite(AppContext& ctx, Navigator& navigator, QWidget* parent = nullptr);

    // `NumeroDuResponsable`, `ActionImportee` and `PlanningAModifier`, set before it is shown.
    int NumeroDuResponsable = 0;
    QString ActionImportee;
    int PlanningAModifier = 0;

    // Shows the dialog with that request; whether a planning was saved.
    static bool edit(AppContext& ctx, Navigator& nav, const QString& action, int planning, int responsible,
                     QWidget* parent);
    VisitPlanEditor& editor() { return m_editor; }
    // The request acted on, as the dialog's first showing does; false when it closes at once.
    bool begin();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void validateClicked();
    void abandonClicked();

    AppContext& m_ctx;
    Navigator& m_nav;
    VisitPlanEditor m_editor;
    SheetForm* m_form;
    bool m_begun = false;
};
