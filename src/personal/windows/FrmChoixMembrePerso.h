#pragma once
#include "ui/LetterTabPicker.h"

// The contact picker of the personal directory: contacts letter by letter in index order. The
// caller sets the caption, shows it modally and reads `MembreSelectionne` (0: no choice). The
// letter of the tab it opens on and closes on is the caller's, kept for the whole run.
class FrmChoixMembrePerso : public LetterTabPicker {
    Q_OBJECT
public:
    FrmChoixMembrePerso(AppContext& ctx, QChar& letter, QWidget* parent = nullptr);

    static int choose(AppContext& ctx, QChar& letter, const QString& caption, QWidget* parent);

protected:
    void fill() override;
    void sizeColumns() override;
    void remember(int tab) override;

private:
    QChar& m_letter;
};
