/*
 * A modal checklist of the directory print elements, read from and written back to
 * ctx.config.printOptions through DirectoryPrintOptions, whose positions 1 to 13 match the 13
 * boxes. choose builds the dialog and runs it. done writes the options on every close: it copies
 * the boxes only on OK and sets position 14 to whether the dialog was accepted.
 */
#include "directory/windows/FrmConfigImpressRepertoire.h"

#include "directory/print/DirectoryPrintOptions.h"
#include "store/AppContext.h"
#include "store/Catalogue.h"
#include "ui/OkCancelRow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// One caption per box; the three null entries take their text from the catalogue in the
// constructor.
const char* const Captions[] = {"Photo",
                                "Adresse",
                                "Téléphone domicile",
                                "Fax",
                                "Téléphone portable",
                                "Téléphone  travail",
                                "E-mail",
                                "Avec les données confidentielles",
                                "Date de naissance (âge)",
                                nullptr,
                                nullptr,
                                nullptr,
                                "Engagement dans les groupes"};
} // namespace

FrmConfigImpressRepertoire::FrmConfigImpressRepertoire(AppContext& ctx, bool families, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctx(ctx) {
    setObjectName(QStringLiteral("FrmConfigImpressRepertoire"));
    setWindowTitle(QStringLiteral("Impression du répertoire"));
    setModal(true);
    const DirectoryPrintOptions options(ctx.config.printOptions);
    const int kind = ctx.structureKind();
    auto* frame = new QGroupBox(QStringLiteral("Répertoire : éléments à imprimer"), this);
    auto* column = new QVBoxLayout(frame);
    for (int i = 0; i < 13; ++i) {
        // Baptism and the two associations are named as the church names them.
        static const int PositionTexts[] = {125, 126, 127};
        const QString caption = Captions[i] ? QString::fromUtf8(Captions[i])
                                            : ChampTexte(ctx.TexteCatalogue(PositionTexts[i - 9]), kind);
        auto* box = new QCheckBox(caption, frame);
        box->setObjectName(QStringLiteral("Check1(%1)").arg(i));
        // Box i shows option i + 1, because DirectoryPrintOptions counts its positions from 1.
        box->setChecked(options.on(i + 1));
        // For families only indexes 1 to 7 stay enabled; index 0 (the photo) and indexes 8 to 12
        // are greyed out.
        box->setEnabled(!families || (i != 0 && i < 8));
        column->addWidget(box);
        m_checks[i] = box;
    }
    const OkCancelRow buttons =
        okCancelRow(this, QStringLiteral("&Abandonner"), QStringLiteral("Cmd_Annuler"));
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void FrmConfigImpressRepertoire::done(int result) {
    DirectoryPrintOptions options(m_ctx.config.printOptions);
    if (result == QDialog::Accepted) {
        for (int i = 0; i < 13; ++i)
            options.set(i + 1, m_checks[i]->isChecked());
    }
    // This is written even on abandon, so the stored options always record whether the last dialog
    // was confirmed.
    options.set(14, result == QDialog::Accepted);
    m_ctx.config.printOptions = options.text();
    QDialog::done(result);
}

bool FrmConfigImpressRepertoire::choose(AppContext& ctx, bool families, QWidget* parent) {
    FrmConfigImpressRepertoire window(ctx, families, parent);
    return window.exec() == QDialog::Accepted;
}
