#pragma once
#include "personal/ContactRecord.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <vector>

class AppContext;
class QLabel;
class QLineEdit;

// "Catégories": the names and colours of the user's categories 2 to 10 (1 is "no category").
// Open-editor flag 10 is held while the window is open.
class FrmCategorie : public QWidget {
    Q_OBJECT
public:
    explicit FrmCategorie(AppContext& ctx, QWidget* parent = nullptr);
    ~FrmCategorie() override;

    // The system's colour chooser, starting from the current colour (tests replace it); an
    // invalid colour: cancelled.
    std::function<QColor(const QColor& current, QWidget* parent)> chooseColor;
    // After Valider wrote the categories: the view and the editor closed, the view opened again.
    std::function<void()> saved;

    void chooseBackground(int category);
    void chooseText(int category);
    void valider();
    void abandonner();
    QLineEdit* nameBox(int category) const { return m_names.at(category); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showSample(int category);

    AppContext& m_ctx;
    std::vector<ContactCategoryRecord> m_categories;
    std::vector<QLineEdit*> m_names;
    std::vector<QLabel*> m_samples;
};
