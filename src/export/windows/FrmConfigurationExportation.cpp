/*
 * A modal window that edits the member export option text. It copies the given text into
 * `m_result`, marks position 22 as open, and shows the text through `ExportOptions::Form`. The
 * radio button and check box handlers apply the form's rules to keep the checks and enabled states
 * consistent. `done` stores the form only on acceptance and sets position 22 to whether the window
 * was accepted. `choose` hands the text back either way. In selection mode the member choice,
 * heads only and former members are all disabled, since the persons are already chosen.
 */
#include "export/windows/FrmConfigurationExportation.h"

#include "store/AppContext.h"
#include "store/Catalogue.h"
#include "ui/OkCancelRow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int Open = 22;
const char* const CheckCaptions[] = {"Chefs de foyer seulement",
                                     "Avec les ex-membres",
                                     "Nom de naissance",
                                     "Date et lieu de naissance",
                                     "Nationalité",
                                     "Profession",
                                     "Situation familiale / Nom chef du foyer",
                                     "Adresse",
                                     "Téléphone du domicile",
                                     "Fax",
                                     "Téléphone portable",
                                     "Téléphone travail",
                                     "E-mail",
                                     "Avec les données confidentielles",
                                     nullptr, // the baptism, as the church names it
                                     "Responsable",
                                     nullptr,  // the first association
                                     nullptr}; // the second association

} // namespace

FrmConfigurationExportation::FrmConfigurationExportation(AppContext& ctx, const QString& options,
                                                         bool forSelection, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctx(ctx),
      m_result(options), m_forSelection(forSelection) {
    setObjectName(QStringLiteral("FrmConfigurationExportation"));
    setWindowTitle(QStringLiteral("Exportation du répertoire"));
    setModal(true);
    const int kind = ctx.structureKind();
    auto kindText = [&](int number) { return ChampTexte(ctx.TexteCatalogue(number), kind); };

    auto* who = new QGroupBox(QStringLiteral("A exporter"), this);
    auto* whoLayout = new QVBoxLayout(who);
    static const int OptionTexts[] = {135, 136, 137};
    for (int i = 0; i < 4; ++i) {
        // Option 0 is fixed as "Tous"; options 1 to 3 take their wording from `OptionTexts`,
        // through the field of the structure kind.
        m_options[i] = new QRadioButton(i == 0 ? QStringLiteral("Tous") : kindText(OptionTexts[i - 1]), who);
        m_options[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        whoLayout->addWidget(m_options[i]);
        connect(m_options[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // `toggled` fires for the button going off as well, so only the newly checked one
            // acts.
            if (!on) return;
            ExportOptions::Form f = form();
            f.chooseMembers(i);
            m_checks[1]->setChecked(f.checks[1]);
            // Leaving "Tous" unchecks and disables "Avec les ex-membres" through `chooseMembers`.
            m_checks[1]->setEnabled(f.formerEnabled() && !m_forSelection);
        });
    }

    auto* data = new QGroupBox(QStringLiteral("Données à exporter"), this);
    auto* dataLayout = new QGridLayout(data);
    // Indexed by `i - 14` for the null captions only: box 14 takes 138, box 16 takes 139 and box
    // 17 takes 140. Entry 0 is never read, since box 15 has its own caption.
    static const int CheckTexts[] = {138, 0, 139, 140};
    for (int i = 0; i < 18; ++i) {
        const QString caption =
            CheckCaptions[i] ? QString::fromUtf8(CheckCaptions[i]) : kindText(CheckTexts[i - 14]);
        auto* box = new QCheckBox(caption, i < 2 ? static_cast<QWidget*>(who) : data);
        box->setObjectName(QStringLiteral("Check1(%1)").arg(i));
        if (i < 2)
            whoLayout->addWidget(box);
        else
            dataLayout->addWidget(box, (i - 2) % 8, (i - 2) / 8);
        m_checks[i] = box;
    }
    connect(m_checks[0], &QCheckBox::toggled, this, [this](bool on) {
        ExportOptions::Form f = form();
        f.setHeadsOnly(on);
        // Checking "Tous" fires that button's handler, which re-enables the former-members box
        // before the radios are disabled.
        if (on) m_options[0]->setChecked(true);
        for (QRadioButton* b : m_options)
            b->setEnabled(f.membersEnabled() && !m_forSelection);
    });

    const OkCancelRow buttons =
        okCancelRow(this, QStringLiteral("&Abandonner"), QStringLiteral("Cmd_annuler"));
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(who);
    top->addWidget(data, 1);
    layout->addLayout(top);
    layout->addLayout(buttons.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The window is open: position 22 says so until it closes.
    m_result.set(Open, true);
    // Position 22 is set before the form is shown, so the text handed back always carries the
    // window's state even if it is abandoned.
    showForm();
}

void FrmConfigurationExportation::showForm() {
    const ExportOptions::Form f = m_result.form();
    for (int i = 0; i < 18; ++i)
        m_checks[i]->setChecked(f.checks[i]);
    // `members` is 0 to 3 from `form`, a valid index for the four buttons.
    m_options[f.members]->setChecked(true);
    for (QRadioButton* b : m_options)
        b->setEnabled(f.membersEnabled() && !m_forSelection);
    // Heads only is disabled in selection mode whatever the stored choice.
    m_checks[0]->setEnabled(!m_forSelection);
    m_checks[1]->setEnabled(f.formerEnabled() && !m_forSelection);
}

ExportOptions::Form FrmConfigurationExportation::form() const {
    ExportOptions::Form f;
    for (int i = 0; i < 18; ++i)
        f.checks[i] = m_checks[i]->isChecked();
    for (int i = 0; i < 4; ++i) {
        if (m_options[i]->isChecked()) f.members = i;
    }
    return f;
}

void FrmConfigurationExportation::done(int result) {
    // Reached by OK, by "Abandonner" and by closing the window. Only acceptance writes positions 1
    // to 21; positions 23 to 30 stay as they were.
    if (result == QDialog::Accepted) m_result.store(form());
    m_result.set(Open, result == QDialog::Accepted);
    QDialog::done(result);
}

bool FrmConfigurationExportation::choose(AppContext& ctx, QString& options, bool forSelection,
                                         QWidget* parent) {
    FrmConfigurationExportation window(ctx, options, forSelection, parent);
    const bool chosen = window.exec() == QDialog::Accepted;
    // The text is copied back even when abandoned, so the caller sees position 22 off.
    options = window.options();
    return chosen;
}
