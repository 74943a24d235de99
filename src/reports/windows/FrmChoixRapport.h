#pragma once
#include "ui/IconeSexeAge.h"

#include <QDialog>
#include <QImage>

class AppContext;
class ListControl;

// The report picker: the logged-in user's own live reports, by group. The caller sets the caption,
// shows it modally and reads `RapportSelectionne` (0: nothing chosen).
class FrmChoixRapport : public QDialog {
    Q_OBJECT
public:
    explicit FrmChoixRapport(AppContext& ctx, QWidget* parent = nullptr);

    int RapportSelectionne = 0;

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
    QImage m_groupIcon;
};
