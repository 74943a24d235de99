#pragma once
#include "ui/RecordPicker.h"

#include <QImage>

class AppContext;

// The report picker: the logged-in user's own live reports, by group. The caller sets the caption,
// shows it modally and reads `RapportSelectionne` (0: nothing chosen).
class FrmChoixRapport : public RecordPicker {
    Q_OBJECT
public:
    explicit FrmChoixRapport(AppContext& ctx, QWidget* parent = nullptr);

    int RapportSelectionne = 0;

    static int choose(AppContext& ctx, const QString& caption, QWidget* parent);
    // Everything showing does before waiting for the user.
    void prepare(const QString& caption);

protected:
    void sizeColumns() override;
    void setChosen(int number) override { RapportSelectionne = number; }

private:
    AppContext& m_ctx;
    QImage m_groupIcon;
};
