#pragma once
#include "ui/LetterTabPicker.h"

// The member picker: persons letter by letter in index order. The caller sets the caption,
// shows it modally and reads `MembreSelectionne` (0: no choice).
class FrmChoixMembre : public LetterTabPicker {
    Q_OBJECT
public:
    explicit FrmChoixMembre(AppContext& ctx, QWidget* parent = nullptr);

    // Shows the picker with that caption and returns the chosen member number (0: none).
    static int choose(AppContext& ctx, const QString& caption, QWidget* parent);

protected:
    void fill() override;
    void sizeColumns() override;
    void remember(int tab) override;
    int tabOfTyped(QChar c) const override;
};
