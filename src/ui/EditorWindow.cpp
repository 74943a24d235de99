/*
 * Applies the close and key rules shared by the editing windows, using the subclass's state and
 * button hooks.
 */
#include "ui/EditorWindow.h"

#include "ui/EditorKeys.h"

#include <QCloseEvent>
#include <QKeyEvent>

void EditorWindow::closeEvent(QCloseEvent* event) {
    // Not while an edit is open: Valider or Abandonner first.
    if (editing()) {
        event->ignore();
        return;
    }
    // closing runs only when the close goes ahead, that is, after the edit has been validated or
    // abandoned.
    closing();
    event->accept();
}

void EditorWindow::keyPressEvent(QKeyEvent* event) {
    // "+" is checked by its text, before Enter and Esc, so any key that types a plus adds while
    // plusAdds allows it.
    if (event->text() == QLatin1String("+") && plusAdds()) {
        addClicked();
        return;
    }
    if (handleEditorKeys(event, editing(),
                         {[this] { validateClicked(); }, [this] { addClicked(); },
                          [this] { abandonClicked(); }, [this] { closeWindow(); }}))
        return;
    // Any other key goes on to QWidget.
    QWidget::keyPressEvent(event);
}
