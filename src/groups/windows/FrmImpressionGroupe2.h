#pragma once
#include <QWidget>

class AppContext;
class Navigator;
class QComboBox;

// "Membres d'un groupe": the members of a category in groups of a type, printed or mailed.
class FrmImpressionGroupe2 : public QWidget {
    Q_OBJECT
public:
    FrmImpressionGroupe2(AppContext& ctx, Navigator& navigator, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override; // Escape closes, as Cmd_Quitter

private:
    // The chosen category code (null for "Tous") and type index (-1 for "Tous").
    QChar category() const;
    int typeIndex() const;
    void print();
    void mail();

    AppContext& m_ctx;
    Navigator& m_nav;
    QComboBox* m_categories = nullptr;
    QComboBox* m_types = nullptr;
};
