/*
 * A modal dialog around VisitPlanEditor for one planned visit. edit builds it, sets the three
 * request fields, centres it and runs it, then reports whether validate saved. The first showing
 * calls begin, which opens the editor with those fields; a refused open rejects the dialog on the
 * next event-loop turn. The fields go from SheetForm to the editor by read, and the time
 * separately, before validate. Abandon, Escape and closing the window end the session through
 * abandon.
 */
#include "pastoral/windows/FrmGestionPlanningVisite.h"

#include "directory/SheetPeople.h"
#include "pastoral/windows/SheetForm.h"
#include "store/AppContext.h"
#include "ui/Navigator.h"
#include "ui/Pictures.h"
#include "ui/Placement.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

FrmGestionPlanningVisite::FrmGestionPlanningVisite(AppContext& ctx, Navigator& navigator, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_nav(navigator), m_editor(ctx, sheetPeople(ctx)),
      m_form(new SheetForm(this, true)) {
    setObjectName(QStringLiteral("FrmGestionPlanningVisite"));
    setModal(true);
    setWindowTitle(QStringLiteral("Gérer le planning du suivi pastoral"));
    setWindowIcon(QIcon(QPixmap::fromImage(Pictures::get(QStringLiteral("followup"), 32))));
    auto* validate = new QPushButton(QStringLiteral("&Valider"), this);
    validate->setObjectName(QStringLiteral("Valider"));
    // This is the default button, and Enter is also caught in keyPressEvent so that it respects
    // the notes box.
    validate->setDefault(true);
    auto* abandon = new QPushButton(QStringLiteral("A&bandonner"), this);
    abandon->setObjectName(QStringLiteral("Abandonner"));
    auto* grid = new QGridLayout;
    m_form->addTo(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(validate);
    buttons->addWidget(abandon);
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addStretch(1);
    column->addLayout(buttons);
    setMinimumWidth(Twips::toPixelsX(7800, this));

    connect(validate, &QPushButton::clicked, this, &FrmGestionPlanningVisite::validateClicked);
    connect(abandon, &QPushButton::clicked, this, &FrmGestionPlanningVisite::abandonClicked);
    // Before each pick the typed fields are read into the editor, so the redraw by show afterwards
    // keeps them.
    connect(m_form, &SheetForm::memberWanted, this, [this] {
        m_form->read(m_editor);
        guarded(m_ctx, [&] {
            m_editor.chooseMember(m_nav.pickMember(QStringLiteral("Sélectionnez un membre"), this));
        });
        m_form->show(m_editor);
    });
    connect(m_form, &SheetForm::responsibleWanted, this, [this] {
        m_form->read(m_editor);
        guarded(m_ctx, [&] {
            m_editor.chooseResponsible(m_nav.pickMember(QStringLiteral("Sélectionnez le pasteur"), this));
        });
        m_form->show(m_editor);
    });
    m_form->setLists(m_editor);
    // These show the fresh editor's empty fields and default time. begin redraws both after open
    // has loaded the request.
    m_form->show(m_editor);
    m_form->time->setText(m_editor.time);
}

bool FrmGestionPlanningVisite::edit(AppContext& ctx, Navigator& nav, const QString& action, int planning,
                                    int responsible, QWidget* parent) {
    FrmGestionPlanningVisite dialog(ctx, nav, parent);
    dialog.ActionImportee = action;
    dialog.PlanningAModifier = planning;
    dialog.NumeroDuResponsable = responsible;
    // The dialog is centred only when it has a parent. adjustSize runs first, so the centring uses
    // the final size.
    if (const QWidget* main = parent ? parent->window() : nullptr) {
        dialog.adjustSize();
        Placement::centreOver(&dialog, main);
    }
    // Accepted happens only through validateClicked when validate returns no refusal.
    return dialog.exec() == QDialog::Accepted;
}

bool FrmGestionPlanningVisite::begin() {
    // A repeated call reports the current editing state instead of opening again.
    if (m_begun) return m_editor.editing();
    m_begun = true;
    bool open = false;
    guarded(m_ctx, [&] { open = m_editor.open(ActionImportee, PlanningAModifier, NumeroDuResponsable); });
    m_form->show(m_editor);
    m_form->time->setText(m_editor.time);
    return open;
}

void FrmGestionPlanningVisite::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Once per showing: another window's edit closes the dialog without a word.
    if (!m_begun && !begin()) QTimer::singleShot(0, this, &QDialog::reject);
}

void FrmGestionPlanningVisite::validateClicked() {
    m_form->read(m_editor);
    // The time is copied from its own field, apart from the other fields, before validating.
    m_editor.time = m_form->time->text();
    SheetFields::Refusal refusal = SheetFields::Refusal::None;
    if (!guarded(m_ctx, [&] { refusal = m_editor.validate(); })) return;
    switch (refusal) {
    case SheetFields::Refusal::None:
        // A saved planning accepts the dialog, and edit reports that as true.
        accept();
        return;
    case SheetFields::Refusal::NoMember:
        m_form->findMember->setFocus();
        return;
    case SheetFields::Refusal::NoResponsible:
        m_form->findResponsible->setFocus();
        return;
    case SheetFields::Refusal::BadDate:
        m_form->date->setFocus();
        return;
    case SheetFields::Refusal::BadTime:
        m_form->time->setFocus();
        return;
    case SheetFields::Refusal::BadDuration:
        m_form->duration->setFocus();
        return;
    case SheetFields::Refusal::TooManyLines:
        m_form->notes->setFocus();
        return;
    // The message has already been shown, and the dialog stays open.
    case SheetFields::Refusal::OtherCopy:
        return;
    }
}

void FrmGestionPlanningVisite::abandonClicked() {
    m_editor.abandon();
    // The request is cleared together with the session before the dialog is rejected.
    ActionImportee.clear();
    PlanningAModifier = 0;
    reject();
}

void FrmGestionPlanningVisite::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        abandonClicked();
        return;
    }
    // Enter inside the notes box stays a line break; anywhere else it validates.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !m_form->notes->hasFocus()) {
        validateClicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmGestionPlanningVisite::closeEvent(QCloseEvent* event) {
    // Closing from the window frame ends the session like Abandon does. abandon does nothing when
    // no session is open.
    m_editor.abandon();
    QDialog::closeEvent(event);
}
