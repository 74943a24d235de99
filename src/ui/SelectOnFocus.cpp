#include "ui/SelectOnFocus.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

SelectOnFocus* SelectOnFocus::of(QWidget* owner) {
    // One filter per window, owned by it.
    QWidget* window = owner->window();
    if (auto* existing = window->findChild<SelectOnFocus*>(QString(), Qt::FindDirectChildrenOnly)) return existing;
    return new SelectOnFocus(window);
}

void SelectOnFocus::install(QLineEdit* edit) {
    edit->installEventFilter(of(edit));
}

void SelectOnFocus::installInside(QWidget* parent) {
    SelectOnFocus* filter = of(parent);
    for (QLineEdit* edit : parent->findChildren<QLineEdit*>())
        edit->installEventFilter(filter);
}

bool SelectOnFocus::eventFilter(QObject* watched, QEvent* event) {
    // After the focus has settled: a click would otherwise place the cursor over the selection.
    if (event->type() == QEvent::FocusIn)
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    return false;
}
