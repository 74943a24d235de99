#pragma once
#include "ui/RecordPicker.h"

class AppContext;
class QComboBox;

// The group picker: groups of the chosen type, one click on a label chooses it. The caller sets
// the caption, shows it modally and reads `GroupeSelectionne` (0: nothing chosen).
class FrmChoixGroupe : public RecordPicker {
    Q_OBJECT
public:
    // `rememberedType` keeps the type chosen last while the program runs.
    FrmChoixGroupe(AppContext& ctx, int& rememberedType, QWidget* parent = nullptr);

    int GroupeSelectionne = 0;

    // Shows the picker and returns the chosen group (0 when none).
    int choose(const QString& caption);
    // Everything `choose` does before waiting for the user.
    void prepare(const QString& caption);

protected:
    void sizeColumns() override {} // the names take the whole width by themselves
    void setChosen(int number) override { GroupeSelectionne = number; }

private:
    void fillTypes();
    void listType(int index);

    AppContext& m_ctx;
    int& m_remembered;
    QComboBox* m_types = nullptr;
};
