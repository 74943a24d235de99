/*
 * A modal dialog edits the stored label format: a reference, six size fields and four whole-number
 * fields, filled from the format read when it opens. An event filter selects a field's text on
 * focus and restricts the keys each field accepts. valider lets LabelFormats::check refuse the
 * texts or fill a copy of the record, then writes it and closes. printLabels shows the dialog,
 * then reads the format back from the store, lays the labels out and opens them in a preview.
 */
#include "printing/windows/Frm_Format_etiquette.h"

#include "common/StoreError.h"
#include "printing/Labels.h"
#include "printing/windows/PrintPreviewMDI.h"
#include "store/AppContext.h"
#include "ui/OkCancelRow.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Captions of fields 0–5 in field order; they hold accented characters, hence the
// QString::fromUtf8 when they are added.
const char* const SizeLabels[] = {"Largeur d'une étiquette",     "Hauteur d'une étiquette",
                                  "Marge de côté (bord gauche)", "Marge du haut",
                                  "Séparation horizontale",      "Séparation verticale"};
// Captions of fields 6–9, matched to them through i - 6.
const char* const NumberLabels[] = {"Nombre d'étiquettes par ligne", "Nombre d'étiquettes par colonne",
                                    "Taille de la police de caractères",
                                    "Impression à partir de l'étiquette"};

} // namespace

// The format read here is the base that valider copies and lets check update.
Frm_Format_etiquette::Frm_Format_etiquette(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_format(LabelFormats::read(ctx)) {
    setObjectName(QStringLiteral("Frm_Format_etiquette"));
    setWindowTitle(QStringLiteral("Paramétrage étiquettes"));
    setModal(true);

    m_reference = new QLineEdit(this);
    m_reference->setObjectName(QStringLiteral("Text_Reference"));
    m_reference->setMaxLength(30);
    auto* referenceLabel = new QLabel(QStringLiteral("&Référence de l'étiquette"), this);
    referenceLabel->setBuddy(m_reference);

    auto* frame = new QGroupBox(QStringLiteral("Informations (en mm)"), this);
    auto* form = new QFormLayout(frame);
    const LabelFormats::Typed typed = LabelFormats::typed(m_format);
    // The ten fields share m_fields: 0–5 are sizes, 6–9 numbers; field 7, say, gets the name
    // "Donnees_etiquettes_entieres(1)" and typed.numbers[1]. eventFilter tells sizes apart by
    // their "Taille" name prefix.
    for (int i = 0; i < 10; ++i) {
        auto* edit = new QLineEdit(frame);
        if (i < 6) {
            edit->setObjectName(QStringLiteral("Taille_Etiquette(%1)").arg(i));
            edit->setMaxLength(6);
            edit->setText(typed.sizes[i]);
        } else {
            edit->setObjectName(QStringLiteral("Donnees_etiquettes_entieres(%1)").arg(i - 6));
            edit->setMaxLength(2);
            edit->setText(typed.numbers[i - 6]);
        }
        edit->setAlignment(Qt::AlignRight);
        // Room for seven zeros plus 12 pixels for the frame.
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
        edit->installEventFilter(this);
        form->addRow(QString::fromUtf8(i < 6 ? SizeLabels[i] : NumberLabels[i - 6]), edit);
        m_fields[i] = edit;
    }
    m_reference->setText(typed.reference);
    m_reference->installEventFilter(this);

    const OkCancelRow buttons = okCancelRow(this, QStringLiteral("Annuler"), QStringLiteral("Cmd_Annuler"));
    connect(buttons.ok, &QPushButton::clicked, this, &Frm_Format_etiquette::valider);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(referenceLabel);
    top->addWidget(m_reference, 1);
    layout->addLayout(top);
    layout->addWidget(frame);
    layout->addLayout(buttons.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool Frm_Format_etiquette::eventFilter(QObject* watched, QEvent* event) {
    // Only line edits are filtered; everything else goes to the base class.
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // Entering a field selects its text, once the focus has settled.
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        return false;
    }
    // The reference takes any key; the filter only restricts the ten numeric fields.
    if (event->type() != QEvent::KeyPress || edit == m_reference) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Keys with no text (arrows, function keys) and control characters such as Backspace or Tab
    // reach the edit untouched.
    if (text.isEmpty() || text.at(0).category() == QChar::Other_Control) return false; // control keys pass
    const bool size = edit->objectName().startsWith(QLatin1String("Taille"));
    const QChar c = text.at(0);
    // Only ASCII digits pass; digits of other scripts fall through and are swallowed.
    if (c.isDigit() && c.unicode() < 128) return false;
    if (size && c == QLatin1Char('.')) {
        // The point of the numeric pad types the decimal comma.
        edit->insert(QStringLiteral(","));
        return true;
    }
    // Number fields refuse these signs; returning true swallows the key.
    if (size && (c == QLatin1Char(',') || c == QLatin1Char('+') || c == QLatin1Char('-'))) return false;
    return true;
}

void Frm_Format_etiquette::valider() {
    LabelFormats::Typed typed;
    typed.reference = m_reference->text();
    for (int i = 0; i < 6; ++i)
        typed.sizes[i] = m_fields[i]->text();
    for (int i = 0; i < 4; ++i)
        typed.numbers[i] = m_fields[6 + i]->text();
    LabelFormatRecord format = m_format;
    // A refusal carries either a stored message number (above zero) or its own text, and the field
    // to focus, or -1 for none. On refusal the dialog stays open and nothing is written.
    if (const auto refusal = LabelFormats::check(typed, &format)) {
        if (refusal->message > 0)
            m_ctx.AfficherMessage(refusal->message);
        else
            m_ctx.dialogs.message(Dialogs::Icon::Warning, m_ctx.programTitle, refusal->text);
        if (refusal->field >= 0) m_fields[refusal->field]->setFocus();
        return;
    }
    try {
        LabelFormats::write(m_ctx, format);
    } catch (const StoreError& e) {
        m_ctx.dialogs.message(Dialogs::Icon::Error, m_ctx.programTitle, e.message());
        return;
    }
    accept();
}

namespace PrintWindows {

void printLabels(AppContext& ctx, QMdiArea* area, const QStringList& texts, QWidget* parent) {
    {
        Frm_Format_etiquette window(ctx, parent);
        window.exec();
    }
    // The labels print whether the format was confirmed or not, on the sheet as stored.
    if (texts.isEmpty()) return;
    PrintDocument doc;
    try {
        // Held only while the document is built; a store error skips the preview.
        BusyScope busy(ctx.progress);
        doc = Labels::ImprimerEtiquettes(LabelFormats::read(ctx), texts, ctx.config.printFont);
    } catch (const StoreError& e) {
        ctx.dialogs.message(Dialogs::Icon::Error, ctx.programTitle, e.message());
        return;
    }
    PrintPreviewMDI* preview = PrintPreviewMDI::ouvrir(ctx, area);
    preview->afficher(doc, QStringLiteral("Etiquettes"));
    // Shown at real size after the document is loaded.
    preview->setRealSize();
}

} // namespace PrintWindows
