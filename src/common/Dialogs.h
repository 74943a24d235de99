#pragma once
#include <QString>
#include <QStringList>

// The one seam through which every message box, question and file dialog passes. The program
// shows real boxes; tests script the answers and check what was asked.
class Dialogs {
public:
    enum class Icon { Information, Warning, Error, Question };
    enum class Answer { Yes, No, Cancel };

    virtual ~Dialogs() = default;

    // A box with a single OK button.
    virtual void message(Icon icon, const QString& title, const QString& text) = 0;

    // Yes / No (and Cancel when asked); `defaultNo` makes No the default button.
    virtual Answer question(Icon icon, const QString& title, const QString& text, bool defaultNo,
                            bool withCancel = false) = 0;

    // File and folder pickers; an empty result means the user cancelled.
    virtual QString openFile(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString saveFile(const QString& title, const QString& proposedPath, const QString& filter) = 0;
    virtual QString chooseFolder(const QString& title, const QString& folder) = 0;
};
