#pragma once
#include <QWidget>

class AppContext;
class QCheckBox;
class QListWidget;
class QProgressBar;
class QRadioButton;

// "Configuration générale": the export format (txt or csv, character 2 of the options text), the
// French order of the lists of persons ("Classement.txt") and the program font of the printed
// documents.
class ConfigurationGenerale : public QWidget {
    Q_OBJECT
public:
    explicit ConfigurationGenerale(AppContext& ctx, QWidget* parent = nullptr);

    // Each activation: the format shown; the font list filled the first time.
    void activation();
    // cmdOK, a double click, Enter or Escape: the selected font becomes the program font.
    void valider();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppContext& m_ctx;
    QRadioButton* m_format[2];
    QCheckBox* m_frenchOrder;
    QListWidget* m_fonts;
    QProgressBar* m_bar;
};
