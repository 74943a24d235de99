/*
 * A modal dialog that edits one event of the person being edited, writing straight into the
 * caller's row vector and selected index through the references it holds. The constructor offers
 * the event types and today's date, `fill` shows the person and, when a row is selected, its
 * values, and `validateClicked` hands the entry to `Events::applyEntry`, accepting only when it
 * returns 0.
 */
#include "events/windows/SaisieEvenements.h"

#include "common/StoreError.h"
#include "events/Events.h"
#include "events/windows/EventFields.h"
#include "store/AppContext.h"
#include "ui/Placement.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Only references are kept, so the caller's rows and index must outlive the dialog.
SaisieEvenements::SaisieEvenements(AppContext& ctx, std::vector<EventRow>& rows, int& selected,
                                   QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_rows(rows), m_selected(selected) {
    setObjectName(QStringLiteral("SaisieEvenements"));
    setWindowTitle(QStringLiteral("Ajouter ou modifier un événement"));
    setModal(true);

    m_fields = new EventFields(ctx, this);
    m_validate = new QPushButton(QStringLiteral("&Valider"), this);
    m_validate->setObjectName(QStringLiteral("Valider"));
    m_validate->setDefault(true);
    m_abandon = new QPushButton(QStringLiteral("A&bandonner"), this);
    m_abandon->setObjectName(QStringLiteral("Abandonner"));

    auto* form = new QGridLayout;
    m_fields->addTo(form, nullptr, nullptr);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_validate);
    bottom->addWidget(m_abandon);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addStretch(1);
    column->addLayout(bottom);
    setMinimumSize(Twips::toPixelsX(7000, this), Twips::toPixelsY(3000, this));

    connect(m_validate, &QPushButton::clicked, this, &SaisieEvenements::validateClicked);
    connect(m_abandon, &QPushButton::clicked, this, &QDialog::reject);
    // The church place replaces the place field only when it is not empty.
    connect(m_fields->inChurch, &QPushButton::clicked, this, [this] {
        guarded(m_ctx, [&] {
            const QString church = Events::churchPlace(m_ctx);
            if (!church.isEmpty()) m_fields->place->setText(church);
        });
    });

    // Loading: the types offered and today's date.
    guarded(m_ctx, [&] { m_fields->setTypes(Events::RemplirTypesEvenement(ctx)); });
    // Today's date is the default; `fill` overwrites it when a row is selected.
    m_fields->date->setText(ctx.todayText);
}

void SaisieEvenements::fill(const QString& nomMembre) {
    m_fields->person->setText(nomMembre);
    // An index outside the rows leaves the defaults: the new-row case.
    if (m_selected < 0 || m_selected >= static_cast<int>(m_rows.size())) return;
    const EventRow& row = m_rows[m_selected];
    m_fields->date->setText(row.date);
    m_fields->setType(row.type);
    m_fields->place->setText(row.place);
    m_fields->setInfo(row.info);
}

void SaisieEvenements::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The info choices are refilled on every show; the dialog is centred over the parent's
    // top-level window and the focus starts on the date.
    m_fields->refillInfos();
    if (parentWidget()) Placement::centreOver(this, parentWidget()->window());
    m_fields->date->setFocus();
}

void SaisieEvenements::validateClicked() {
    const int refusal = Events::applyEntry(m_rows, m_selected, m_fields->date->text(), m_fields->typeText(),
                                           m_fields->place->text(), m_fields->infoText());
    if (refusal != 0) {
        (refusal == 200 ? static_cast<QWidget*>(m_fields->date) : m_fields->type)->setFocus();
        m_ctx.AfficherMessage(refusal);
        return;
    }
    // Only a zero refusal closes the dialog as accepted.
    accept();
}
