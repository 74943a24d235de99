#pragma once
#include <QDialog>

class AppContext;
class ListControl;

// The user picker: every user, a click on a name chooses it. The caller sets the caption and
// reads `UtilisateurSelectionne` afterwards (0: none).
class FrmChoixUtilisateur2 : public QDialog {
    Q_OBJECT
public:
    explicit FrmChoixUtilisateur2(AppContext& ctx, QWidget* parent = nullptr);

    int UtilisateurSelectionne = 0;

    // Shows the picker modally and returns the chosen user (0: none).
    static int choose(AppContext& ctx, const QString& caption, QWidget* parent);

    void fill();
    ListControl* list() const { return m_list; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pick(int row);

    AppContext& m_ctx;
    ListControl* m_list;
};
