/*
 * Key handling and typing limits shared by the editing windows. Enter and Esc choose one of four
 * callbacks after the editing state, line edits are kept in upper case, and notes are cut to what
 * RecordNotes::fitting keeps.
 */
#include "ui/EditorKeys.h"

#include "common/Cp1252.h"
#include "store/RecordNotes.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

bool handleEditorKeys(QKeyEvent* event, bool editing, const EditorButtons& b) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Each of the four callbacks must be set; calling an empty std::function throws.
        editing ? b.valider() : b.ajouter();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        editing ? b.abandonner() : b.quitter();
        return true;
    }
    return false;
}

void keepCapitals(QLineEdit* edit) {
    // textEdited fires only for what the user types, so the setText below does not call this slot
    // again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString up = Cp1252::upper(text);
        if (up == text) return;
        // setText moves the cursor to the end, so its position is saved and then put back.
        const int cursor = edit->cursorPosition();
        edit->setText(up);
        edit->setCursorPosition(cursor);
    });
}

void keepNotesFitting(QPlainTextEdit* notes) {
    QObject::connect(notes, &QPlainTextEdit::textChanged, notes, [notes] {
        const QString typed = notes->toPlainText();
        const QString kept = RecordNotes::fitting(typed);
        if (kept == typed) return;
        // Blocks textChanged so that setPlainText does not run this slot again.
        const QSignalBlocker block(notes);
        notes->setPlainText(kept);
        notes->moveCursor(QTextCursor::End);
    });
}
