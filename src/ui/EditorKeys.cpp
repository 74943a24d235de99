#include "ui/EditorKeys.h"

#include <QKeyEvent>

bool handleEditorKeys(QKeyEvent* event, bool editing, const EditorButtons& b) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        editing ? b.valider() : b.ajouter();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        editing ? b.abandonner() : b.quitter();
        return true;
    }
    return false;
}
