/*
 * A child window for follow-up sheets. Its buttons and the shared SheetForm forward each action to
 * FollowUpEditor, and showState then redraws the buttons, editability and fields from the editor.
 * Typed fields go into the editor with read before any call that uses them, and come back with
 * show afterwards. Editor calls run inside guarded. A request from another window is stored by
 * request and carried out by applyRequest when the window is shown.
 */
#include "pastoral/windows/FrmGestionPastorale.h"

#include "directory/SheetPeople.h"
#include "pastoral/windows/FrmChoixSuivi.h"
#include "pastoral/windows/SheetForm.h"
#include "store/AppContext.h"
#include "ui/ChildActivation.h"
#include "ui/Navigator.h"
#include "ui/Pictures.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

FrmGestionPastorale::FrmGestionPastorale(AppContext& ctx, Navigator& navigator, QWidget* parent)
    : EditorWindow(parent), m_ctx(ctx), m_nav(navigator), m_editor(ctx, sheetPeople(ctx)),
      m_form(new SheetForm(this, false)),
      m_buttons(this,
                {QStringLiteral("Ajouter (+)"), QStringLiteral("Supprimer"), QStringLiteral("Fermer")}) {
    setObjectName(QStringLiteral("FrmGestionPastorale"));
    setWindowTitle(QStringLiteral("Fiches de suivi pastoral"));
    setWindowIcon(QIcon(QPixmap::fromImage(Pictures::get(QStringLiteral("followup"), 32))));
    pickSheet = [this](const QString& caption) { return FrmChoixSuivi::choose(m_ctx, caption, this); };

    auto* form = new QGridLayout;
    m_form->addTo(form);
    auto* column = new QVBoxLayout(this);
    column->addLayout(m_buttons.makeTopRow());
    column->addSpacing(8);
    column->addLayout(form);
    column->addStretch(1);
    column->addLayout(m_buttons.makeBottomRow());
    setMinimumSize(Twips::toPixelsX(7800, this), Twips::toPixelsY(5200, this));

    connect(m_buttons.add, &QPushButton::clicked, this, &FrmGestionPastorale::addClicked);
    connect(m_buttons.modify, &QPushButton::clicked, this, &FrmGestionPastorale::modifyClicked);
    connect(m_buttons.remove, &QPushButton::clicked, this, &FrmGestionPastorale::deleteClicked);
    connect(m_buttons.validate, &QPushButton::clicked, this, &FrmGestionPastorale::validateClicked);
    connect(m_buttons.abandon, &QPushButton::clicked, this, &FrmGestionPastorale::abandonClicked);
    connect(m_buttons.close, &QPushButton::clicked, this, &FrmGestionPastorale::closeWindow);
    connect(m_form, &SheetForm::memberWanted, this, &FrmGestionPastorale::findMember);
    connect(m_form, &SheetForm::responsibleWanted, this, &FrmGestionPastorale::findResponsible);
    m_form->setLists(m_editor);
    // The form starts in the state matching the editor, which is idle unless a request has already
    // been applied.
    showState();
}

void FrmGestionPastorale::showState() {
    m_buttons.showEditing(m_editor.editing());
    m_form->setEditable(m_editor.editing());
    m_form->show(m_editor);
}

bool FrmGestionPastorale::plusAdds() const {
    // While the notes box has focus, '+' is typed text rather than the add command.
    return m_buttons.add->isEnabled() && !m_form->notes->hasFocus();
}

void FrmGestionPastorale::addClicked() {
    guarded(m_ctx, [&] { m_editor.add(); });
    showState();
    // Focus moves to the member search only when the editor actually entered editing.
    if (m_editor.editing()) m_form->findMember->setFocus();
}

void FrmGestionPastorale::modifyClicked() {
    // Modify and delete do nothing during an edit or when mayAct refuses. With no picker set, the
    // sheet number passed on is 0.
    if (m_editor.editing() || !m_editor.mayAct()) return;
    const int sheet = pickSheet ? pickSheet(QStringLiteral("Choisissez le suivi pastoral à modifier")) : 0;
    guarded(m_ctx, [&] { m_editor.modify(sheet); });
    showState();
    if (m_editor.editing()) m_form->date->setFocus();
}

void FrmGestionPastorale::deleteClicked() {
    if (m_editor.editing() || !m_editor.mayAct()) return;
    const int sheet = pickSheet ? pickSheet(QStringLiteral("Choisissez le suivi pastoral à supprimer")) : 0;
    // A cancelled pick (0) stops here before anything is shown or asked.
    if (sheet <= 0) return;
    bool shown = false;
    guarded(m_ctx, [&] { shown = m_editor.showForDeletion(sheet); });
    showState(); // the sheet shows behind the question
    // The confirmation runs only when the sheet was shown. The showState after it shows the
    // outcome, whether deleted or not.
    if (shown) guarded(m_ctx, [&] { m_editor.confirmDeletion(); });
    showState();
}

void FrmGestionPastorale::findMember() {
    if (!m_editor.editing()) return;
    // Typed fields are read into the editor first, so the redraw by show after the pick does not
    // lose them.
    m_form->read(m_editor);
    guarded(m_ctx,
            [&] { m_editor.chooseMember(m_nav.pickMember(QStringLiteral("Sélectionnez un membre"), this)); });
    m_form->show(m_editor);
}

void FrmGestionPastorale::findResponsible() {
    if (!m_editor.editing()) return;
    m_form->read(m_editor);
    guarded(m_ctx, [&] {
        m_editor.chooseResponsible(m_nav.pickMember(QStringLiteral("Sélectionnez le pasteur"), this));
    });
    m_form->show(m_editor);
}

void FrmGestionPastorale::validateClicked() {
    m_form->read(m_editor);
    bool closeAfter = false;
    FollowUpEditor::Refusal refusal = FollowUpEditor::Refusal::None;
    // When guarded reports false, the form stays as it is and nothing is redrawn.
    if (!guarded(m_ctx, [&] { refusal = m_editor.validate(&closeAfter); })) return;
    switch (refusal) {
    case FollowUpEditor::Refusal::NoMember:
        m_form->findMember->setFocus();
        return;
    case FollowUpEditor::Refusal::NoResponsible:
        m_form->findResponsible->setFocus();
        return;
    case FollowUpEditor::Refusal::BadDate:
    // A bad time also puts the focus on the date field in this window.
    case FollowUpEditor::Refusal::BadTime:
        m_form->date->setFocus();
        return;
    case FollowUpEditor::Refusal::BadDuration:
        m_form->duration->setFocus();
        return;
    case FollowUpEditor::Refusal::TooManyLines:
        m_form->notes->setFocus();
        return;
    // On a clash with another copy, the window just returns and keeps the editor as validate left
    // it.
    case FollowUpEditor::Refusal::OtherCopy:
        return;
    case FollowUpEditor::Refusal::None:
        break;
    }
    showState();
    m_buttons.add->setFocus();
    // validate sets closeAfter. The window closes only after its state has been redrawn.
    if (closeAfter) closeWindow();
}

void FrmGestionPastorale::abandonClicked() {
    m_editor.abandon();
    showState();
}

void FrmGestionPastorale::closeWindow() {
    closeChild(this);
}

void FrmGestionPastorale::request(const QString& action, int sheet) {
    // The request is stored first. A hidden window applies it from showEvent.
    m_editor.request(sheet, action);
    if (isVisible()) applyRequest();
}

void FrmGestionPastorale::applyRequest() {
    bool changed = false;
    guarded(m_ctx, [&] { changed = m_editor.activate(); });
    // When activate changes nothing, the form is neither redrawn nor refocused.
    if (!changed) return;
    showState();
    m_form->date->setFocus();
}

void FrmGestionPastorale::showEvent(QShowEvent* event) {
    // Base handling comes first, then the pending request, so a request made before the first
    // showing takes effect on it.
    QWidget::showEvent(event);
    applyRequest();
}
