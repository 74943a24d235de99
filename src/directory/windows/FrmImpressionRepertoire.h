#pragma once
#include <QWidget>

class AppContext;
class Navigator;
class QComboBox;
class QRadioButton;

// "Répertoire : impression": an extract of the directory, by letter or continuous, member by
// member or by family, of the whole directory or of an association's members.
class FrmImpressionRepertoire : public QWidget {
    Q_OBJECT
public:
    FrmImpressionRepertoire(AppContext& ctx, Navigator& nav, QWidget* parent = nullptr);

    // Cmd_Imprimer: the print options, then the extract into the preview.
    void imprimer();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void familiesChanged();

    AppContext& m_ctx;
    Navigator& m_nav;
    QRadioButton* m_range[3];
    QComboBox* m_letter;
    QRadioButton* m_by[2];
    QRadioButton* m_category[4];
};
