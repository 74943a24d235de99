/*
 * Builds the event entry widgets (date, person label, type and information combos, place, a button
 * beside the place) as children of the owner widget, and lays them on a caller's grid. While the
 * user types, `keepTo` holds the type and place edits to `Events::typedType` and
 * `Events::typedPlace`. The object filters its own line edits: entering one selects its text, and
 * leaving the type edit refills the information combo from the event file. `setTypes`, `setType`
 * and `refillInfos` swap a combo's items while keeping the text the user typed.
 */
#include "events/windows/EventFields.h"

#include "common/StoreError.h"
#include "events/EventEntry.h"
#include "events/Events.h"
#include "store/AppContext.h"
#include "ui/StoreErrors.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {
// Keeps a line edit's text to a rule while the user types, without moving the cursor.
void keepTo(QLineEdit* edit, QString (*rule)(const QString&)) {
    // `textEdited` fires only on the user's edits, not on `setText`, so the rewrite below does not
    // call this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, rule](const QString& text) {
        const QString kept = rule(text);
        if (kept == text) return;
        // The cursor is kept where it was, clamped to the new length: at position 5 in a text the
        // rule cuts to 4 characters, it lands at 4.
        const int cursor = std::min(edit->cursorPosition(), int(kept.size()));
        edit->setText(kept);
        edit->setCursorPosition(cursor);
    });
}
} // namespace

EventFields::EventFields(AppContext& ctx, QWidget* owner) : QObject(owner), m_ctx(ctx) {
    date = new QLineEdit(owner);
    date->setObjectName(QStringLiteral("DateEvenement"));
    date->setMaxLength(10);
    date->setAlignment(Qt::AlignCenter);

    person = new QLabel(owner);
    person->setObjectName(QStringLiteral("NomMembre"));
    person->setAutoFillBackground(true);
    person->setStyleSheet(QStringLiteral("QLabel { color: rgb(1, 71, 107); background: rgb(255, 255, 204); "
                                         "padding: 2px; }"));
    // Matched to the date edit's height so the label lines up with the edit rows.
    person->setMinimumHeight(date->sizeHint().height());

    type = new QComboBox(owner);
    type->setObjectName(QStringLiteral("Combo_TypeEvenement"));
    type->setEditable(true);
    // Pressing Enter does not add the typed text as an item, so the items stay those given by
    // `setTypes`.
    type->setInsertPolicy(QComboBox::NoInsert);
    type->lineEdit()->setMaxLength(20);
    keepTo(type->lineEdit(), &Events::typedType);

    place = new QLineEdit(owner);
    place->setObjectName(QStringLiteral("Lieu"));
    place->setMaxLength(40);
    keepTo(place, &Events::typedPlace);

    // The caption is the field of catalogue text 124 chosen by the structure kind.
    inChurch = new QPushButton(ChampTexte(ctx.TexteCatalogue(124), ctx.structureKind()), owner);
    inChurch->setObjectName(QStringLiteral("Cmd_DansEglise"));

    info = new QComboBox(owner);
    info->setObjectName(QStringLiteral("Info"));
    info->setEditable(true);
    info->setInsertPolicy(QComboBox::NoInsert);
    info->lineEdit()->setMaxLength(40);

    // The combos' inner line edits are filtered rather than the combos, because `eventFilter` acts
    // on `QLineEdit`s.
    for (QWidget* w : {static_cast<QWidget*>(date), static_cast<QWidget*>(place),
                       static_cast<QWidget*>(type->lineEdit()), static_cast<QWidget*>(info->lineEdit())})
        w->installEventFilter(this);
}

void EventFields::addTo(QGridLayout* grid, QWidget* extra, QLabel* spouse) {
    auto caption = [&](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, grid->parentWidget());
        l->setBuddy(buddy);
        return l;
    };
    // New rows go below any rows the grid already holds.
    int row = grid->rowCount();
    grid->addWidget(caption(QStringLiteral("&Date de l'événement / de l'objectif"), date), row, 0);
    grid->addWidget(date, row++, 1, Qt::AlignLeft);
    date->setFixedWidth(date->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    grid->addWidget(new QLabel(QStringLiteral("Membre"), grid->parentWidget()), row, 0);
    auto* who = new QHBoxLayout;
    who->addWidget(person, 1);
    if (extra) who->addWidget(extra);
    grid->addLayout(who, row++, 1);
    // The spouse label, when there is one, takes its own row under the person, with no caption.
    if (spouse) grid->addWidget(spouse, row++, 1);
    grid->addWidget(caption(QStringLiteral("Type d'événement / d'objectif"), type), row, 0);
    grid->addWidget(type, row++, 1);
    grid->addWidget(caption(QStringLiteral("Lieu"), place), row, 0);
    auto* where = new QHBoxLayout;
    where->addWidget(place, 1);
    where->addWidget(inChurch);
    grid->addLayout(where, row++, 1);
    grid->addWidget(caption(QStringLiteral("Information complémentaire"), info), row, 0);
    grid->addWidget(info, row++, 1);
    grid->setColumnStretch(1, 1);
}

void EventFields::setTypes(const QStringList& types) {
    const QString typed = type->currentText();
    // Signals are blocked while the items change. The index is then set to -1 so that no item is
    // selected, and the typed text is put back.
    type->blockSignals(true);
    type->clear();
    type->addItems(types);
    type->setCurrentIndex(-1);
    type->setEditText(typed);
    type->blockSignals(false);
}

void EventFields::setType(const QString& text) {
    // Only an exact, case-sensitive match selects an item and refills the informations. Any other
    // text is only placed in the edit.
    const int exact = type->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (exact >= 0) type->setCurrentIndex(exact);
    type->setEditText(text);
    if (exact >= 0) refillInfos();
}

void EventFields::refillInfos() {
    // The typed information survives the refill. The items are re-sorted without regard to case,
    // which replaces the newest-first order `RemplirInfos` returns.
    const QString typed = info->currentText();
    QStringList items;
    guarded(m_ctx, [&] { items = Events::RemplirInfos(m_ctx, type->currentText()); });
    items.sort(Qt::CaseInsensitive);
    info->clear();
    info->addItems(items);
    info->setCurrentIndex(-1);
    info->setEditText(typed);
}

void EventFields::setInfo(const QString& text) {
    info->setEditText(text);
}

QString EventFields::typeText() const {
    return type->currentText();
}

QString EventFields::infoText() const {
    return info->currentText();
}

bool EventFields::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::FocusOut && watched == type->lineEdit()) {
        refillInfos();
    }
    // Events are only observed, never consumed.
    return QObject::eventFilter(watched, event);
}
