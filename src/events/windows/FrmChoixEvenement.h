#pragma once
#include "ui/RecordPicker.h"

class AppContext;
class QComboBox;

// The event picker: the events of the chosen type, by date. The caller sets the caption, shows
// it modally and reads `EvenementSelectionne` (0: nothing chosen).
class FrmChoixEvenement : public RecordPicker {
    Q_OBJECT
public:
    explicit FrmChoixEvenement(AppContext& ctx, QWidget* parent = nullptr);

    int EvenementSelectionne = 0;

    // Shows the picker and returns the chosen event (0 when none).
    static int choose(AppContext& ctx, const QString& caption, QWidget* parent);
    // Everything showing does before waiting for the user.
    void prepare(const QString& caption);

protected:
    void sizeColumns() override;
    void setChosen(int number) override { EvenementSelectionne = number; }

private:
    void listType();

    AppContext& m_ctx;
    QComboBox* m_types;
};
