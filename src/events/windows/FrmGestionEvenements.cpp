/*
 * Shows the state of an `EventEditor` in a form of event fields and passes every button, shortcut
 * and double-click to it. Each action copies the typed widgets into the editor with `readFields`
 * when it needs them, calls the editor (store calls mostly through `guarded`), then redraws with
 * `showState`, which copies the editor's values back and enables the fields only while editing. A
 * request from the event list is stored in the editor and applied at once if the window is
 * visible, else from `showEvent`. The event picker and the count of users at work are replaceable
 * `std::function` members, both set here by the constructor.
 */
#include "events/windows/FrmGestionEvenements.h"

#include "ui/EditorKeys.h"

#include "common/StoreError.h"
#include "directory/EventPeople.h"
#include "events/windows/EventFields.h"
#include "events/windows/FrmChoixEvenement.h"
#include "frame/AccessMarkers.h"
#include "store/AppContext.h"
#include "ui/Navigator.h"
#include "ui/Pictures.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

// Members are built in declaration order, so `m_buttons`, declared last, comes after `m_editor`;
// the editor gets a lookup that calls `eventPeople(ctx)` anew for each member number it asks for.
FrmGestionEvenements::FrmGestionEvenements(AppContext& ctx, Navigator& navigator, QWidget* parent)
    : EditorWindow(parent), m_ctx(ctx), m_nav(navigator),
      m_editor(ctx, [&ctx](int member) { return eventPeople(ctx)(member); }),
      m_buttons(this,
                {QStringLiteral("Ajouter (+)"), QStringLiteral("Supprimer"), QStringLiteral("Fermer")}) {
    setObjectName(QStringLiteral("FrmGestionEvenements"));
    setWindowTitle(QStringLiteral("Gestion des événements et objectifs"));
    setWindowIcon(QIcon(QPixmap::fromImage(Pictures::get(QStringLiteral("calendar"), 32))));
    // Modify and delete test `pickEvent` before calling it and use 0 when it is empty; `closing`
    // does the same for `usersAtWork`.
    pickEvent = [this](const QString& caption) { return FrmChoixEvenement::choose(m_ctx, caption, this); };
    usersAtWork = [this] { return AccessMarkers::usersAtWork(m_ctx.dataFolder()); };

    m_fields = new EventFields(ctx, this);
    // The person field is read-only for typing; this filter turns a double-click on it into
    // `findMember` (see `eventFilter`).
    m_fields->person->installEventFilter(this);
    m_fields->person->setToolTip(QStringLiteral("Double-cliquez pour choisir le membre"));
    m_findMember = new QToolButton(this);
    m_findMember->setObjectName(QStringLiteral("InterroMembre"));
    m_findMember->setText(QStringLiteral("?"));
    m_findMember->setToolTip(QStringLiteral("Choisir le membre concerné"));
    m_spouse = new QLabel(this);
    m_spouse->setObjectName(QStringLiteral("Label_Nom_Conjoint"));

    QHBoxLayout* top = m_buttons.makeTopRow();
    auto* form = new QGridLayout;
    m_fields->addTo(form, m_findMember, m_spouse);
    QHBoxLayout* bottom = m_buttons.makeBottomRow();
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addSpacing(8);
    column->addLayout(form);
    column->addStretch(1);
    column->addLayout(bottom);
    setMinimumSize(Twips::toPixelsX(7800, this), Twips::toPixelsY(4200, this));

    connect(m_buttons.add, &QPushButton::clicked, this, &FrmGestionEvenements::addClicked);
    connect(m_buttons.modify, &QPushButton::clicked, this, &FrmGestionEvenements::modifyClicked);
    connect(m_buttons.remove, &QPushButton::clicked, this, &FrmGestionEvenements::deleteClicked);
    connect(m_buttons.validate, &QPushButton::clicked, this, &FrmGestionEvenements::validateClicked);
    connect(m_buttons.abandon, &QPushButton::clicked, this, &FrmGestionEvenements::abandonClicked);
    connect(m_buttons.close, &QPushButton::clicked, this, &FrmGestionEvenements::closeWindow);
    connect(m_findMember, &QToolButton::clicked, this, &FrmGestionEvenements::findMember);
    // The typed values go into the editor first so none are lost; only the place widget is then
    // refreshed, and the other widgets keep what was typed.
    connect(m_fields->inChurch, &QPushButton::clicked, this, [this] {
        readFields();
        guarded(m_ctx, [&] { m_editor.placeInChurch(); });
        m_fields->place->setText(m_editor.place);
    });
    // `WidgetWithChildrenShortcut` makes + work wherever the focus is inside this window, and the
    // handler acts only while the Add button is enabled.
    auto* plus =
        new QShortcut(QKeySequence(Qt::Key_Plus), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(plus, &QShortcut::activated, this, [this] {
        if (m_buttons.add->isEnabled()) addClicked();
    });
    m_fields->setTypes(m_editor.types);
    showState();
}

// Every form widget, the member button and the spouse label included, is enabled only while the
// editor is editing.
void FrmGestionEvenements::showState() {
    const bool editing = m_editor.editing();
    m_buttons.showEditing(editing);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_fields->date, m_fields->person, m_fields->type, m_fields->place,
                                         m_fields->inChurch, m_fields->info, m_findMember, m_spouse})
        w->setEnabled(editing);

    // The widgets are always overwritten from the editor, so anything typed but not read in with
    // `readFields` is lost here.
    m_fields->date->setText(m_editor.date);
    m_fields->person->setText(m_editor.personName);
    m_spouse->setText(m_editor.spouseLine);
    m_fields->setType(m_editor.type);
    m_fields->place->setText(m_editor.place);
    m_fields->setInfo(m_editor.info);
}

// The person is not read back: it changes only through `findMember` and `choosePerson`.
void FrmGestionEvenements::readFields() {
    m_editor.date = m_fields->date->text();
    m_editor.type = m_fields->typeText();
    m_editor.place = m_fields->place->text();
    m_editor.info = m_fields->infoText();
}

// The view is redrawn whether or not `add` succeeded; the focus moves to the date only on success.
void FrmGestionEvenements::addClicked() {
    if (m_editor.add()) {
        showState();
        m_fields->date->setFocus();
    } else {
        showState();
    }
}

void FrmGestionEvenements::modifyClicked() {
    // Ignored while editing or when the editor does not allow acting; the picker's 0 ("nothing
    // chosen") is passed to `modify` as is.
    if (m_editor.editing() || !m_editor.mayAct()) return;
    const int event =
        pickEvent ? pickEvent(QStringLiteral("Choisissez l'événement / l'objectif à modifier")) : 0;
    if (m_editor.modify(event)) {
        showState();
        m_fields->date->setFocus();
    }
}

void FrmGestionEvenements::deleteClicked() {
    if (m_editor.editing() || !m_editor.mayAct()) return;
    const int event = pickEvent ? pickEvent(QStringLiteral("Choisissez l'événement à supprimer")) : 0;
    // Cancelling the picker (0) stops here, before anything is shown.
    if (event <= 0) return;
    // The event is shown while the question is asked.
    bool shown = false;
    // The event is shown and the view redrawn before `confirmDeletion`, so the user sees the
    // record while the question is asked; the second redraw shows the outcome.
    guarded(m_ctx, [&] { shown = m_editor.showForDeletion(event); });
    showState();
    if (shown) guarded(m_ctx, [&] { m_editor.confirmDeletion(); });
    showState();
}

void FrmGestionEvenements::findMember() {
    // Only while editing; the typed values are kept in the editor before the person changes.
    if (!m_editor.editing()) return;
    readFields();
    // Only a person the editor accepts refreshes the member name and the spouse line.
    if (m_editor.choosePerson(m_nav.pickMember(QStringLiteral("Sélectionnez le membre concerné"), this))) {
        m_fields->person->setText(m_editor.personName);
        m_spouse->setText(m_editor.spouseLine);
    }
}

void FrmGestionEvenements::validateClicked() {
    readFields();
    bool closeAfter = false;
    EventEditor::Refusal refusal = EventEditor::Refusal::None;
    // When `guarded` returns false the editor is left as it is and no focus moves.
    if (!guarded(m_ctx, [&] { refusal = m_editor.validate(&closeAfter); })) return;
    // Each refusal sends the focus to the field that needs correcting; `OtherCopy` leaves the
    // focus where it is.
    switch (refusal) {
    case EventEditor::Refusal::NoPerson:
        m_findMember->setFocus();
        return;
    case EventEditor::Refusal::BadDate:
        m_fields->date->setFocus();
        return;
    case EventEditor::Refusal::NoType:
        m_fields->type->setFocus();
        return;
    case EventEditor::Refusal::OtherCopy:
        return;
    case EventEditor::Refusal::None:
        break;
    }
    // After a successful validation the type list is refilled from the editor before the redraw.
    m_fields->setTypes(m_editor.types);
    showState();
    m_buttons.add->setFocus();
    if (closeAfter) closeWindow();
}

void FrmGestionEvenements::abandonClicked() {
    m_editor.abandon();
    showState();
}

// Hosted in an MDI sub-window, the frame is closed with it; otherwise the widget closes itself.
void FrmGestionEvenements::closeWindow() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// The request is stored first, so a hidden window picks it up in `showEvent`.
void FrmGestionEvenements::request(const QString& action, int event) {
    m_editor.request(event, action);
    if (isVisible()) applyRequest();
}

void FrmGestionEvenements::applyRequest() {
    if (m_editor.activate()) {
        showState();
        m_fields->date->setFocus();
    }
}

// The base handler runs first; any pending request is then applied.
void FrmGestionEvenements::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyRequest();
}

bool FrmGestionEvenements::eventFilter(QObject* watched, QEvent* event) {
    // Consumed only on the person field, while editing; every other event goes on to the base
    // filter.
    if (watched == m_fields->person && event->type() == QEvent::MouseButtonDblClick && m_editor.editing()) {
        findMember();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FrmGestionEvenements::closing() {
    // When `usersAtWork` has been emptied, 100 is passed in its place.
    guarded(m_ctx, [this] { m_editor.close(usersAtWork ? usersAtWork() : 100); });
}
