#pragma once
#include <functional>

class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;

// The keys of an editing window, as its default and cancel buttons take them: Enter presses
// Valider while editing and Ajouter while idle; Esc presses Abandonner while editing and Quitter
// while idle. Returns whether the key was one of them.
struct EditorButtons {
    std::function<void()> valider, ajouter, abandonner, quitter;
};
bool handleEditorKeys(QKeyEvent* event, bool editing, const EditorButtons& buttons);

// Typed characters become capitals (Windows-1252 upper case), the cursor staying where it was.
void keepCapitals(QLineEdit* edit);

// Notes of a record (240 bytes as stored, CR LF counted): typing stops there.
void keepNotesFitting(QPlainTextEdit* notes);
