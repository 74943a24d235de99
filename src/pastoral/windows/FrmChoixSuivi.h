#pragma once
#include "ui/RecordPicker.h"

class AppContext;

// The sheet picker: the logged-in user's own live sheets, by the person's name. The caller sets
// the caption, shows it modally and reads `SuiviSelectionne` (0: nothing chosen).
class FrmChoixSuivi : public RecordPicker {
    Q_OBJECT
public:
    explicit FrmChoixSuivi(AppContext& ctx, QWidget* parent = nullptr);

    int SuiviSelectionne = 0;

    static int choose(AppContext& ctx, const QString& caption, QWidget* parent);
    // Everything showing does before waiting for the user.
    void prepare(const QString& caption);

protected:
    void sizeColumns() override;
    void setChosen(int number) override { SuiviSelectionne = number; }

private:
    AppContext& m_ctx;
};
