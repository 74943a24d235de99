#pragma once
#include "printing/LabelFormat.h"

#include <QDialog>
#include <array>

class AppContext;
class QLineEdit;
class QMdiArea;
class QPushButton;

// "Paramétrage étiquettes": the sheet of adhesive labels, checked on OK and stored as record 1
// of "F_ETIQUT.OVL". Cancel keeps the stored sheet.
class Frm_Format_etiquette : public QDialog {
    Q_OBJECT
public:
    explicit Frm_Format_etiquette(AppContext& ctx, QWidget* parent = nullptr);

    // The six sizes (`Taille_Etiquette(0..5)`) then the four whole numbers
    // (`Donnees_etiquettes_entieres(0..3)`), in the order of `LabelFormats::Refusal::field`.
    QLineEdit* field(int index) const { return m_fields[index]; }
    QLineEdit* reference() const { return m_reference; }

    // Cmd_OK: the checks, then the record written and the window closed.
    void valider();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppContext& m_ctx;
    QLineEdit* m_reference;
    std::array<QLineEdit*, 10> m_fields{};
    LabelFormatRecord m_format;
};

// The labels of the program: the format window, then one label per text on the stored sheet in
// the preview of `area`, at its real size, captioned "Etiquettes".
namespace PrintWindows {
void printLabels(AppContext& ctx, QMdiArea* area, const QStringList& texts, QWidget* parent);
}
