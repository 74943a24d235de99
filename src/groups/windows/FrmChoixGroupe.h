#pragma once
#include <QDialog>

class AppContext;
class ListControl;
class QComboBox;

// The group picker: groups of the chosen type, one click on a label chooses it. The caller sets
// the caption, shows it modally and reads `GroupeSelectionne` (0: nothing chosen).
class FrmChoixGroupe : public QDialog {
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
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillTypes();
    void listType(int index);
    void chooseRow(int row);

    AppContext& m_ctx;
    int& m_remembered;
    QComboBox* m_types = nullptr;
    ListControl* m_list = nullptr;
};
