#pragma once
#include <QWidget>

// The base of the editing windows (members, groups, events, users): the close box is refused
// while an edit is open; Enter and Esc act as the default and cancel buttons (Valider or Ajouter,
// Abandonner or Quitter, after the state); "+" adds where the window allows it. The window
// says what its state is and what its buttons do.
class EditorWindow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    virtual bool editing() const = 0;
    virtual void validateClicked() = 0;
    virtual void addClicked() = 0;
    virtual void abandonClicked() = 0;
    virtual void closeWindow() = 0;
    // "+" adds while this answers true (the window's Ajouter button is enabled).
    virtual bool plusAdds() const { return false; }
    // The window goes, idle: the editor's last work.
    virtual void closing() {}

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
