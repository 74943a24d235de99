#pragma once
#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

// The six buttons every editing window has, named alike in all of them: "Ajouter", "Modifier",
// "Supprimer" and "Quitter" above, "Valider" and "Abandonner" below.
class EditorButtonSet {
public:
    struct Captions {
        QString add = QStringLiteral("Ajouter (+)");
        QString remove = QStringLiteral("Supprimer");
        QString close = QStringLiteral("Fermer");
    };
    EditorButtonSet(QWidget* parent, const Captions& captions);

    QPushButton* add;
    QPushButton* modify;
    QPushButton* remove;
    QPushButton* close;
    QPushButton* validate;
    QPushButton* abandon;

    // Ajouter, Modifier, Supprimer on the left, Quitter on the right.
    QHBoxLayout* makeTopRow() const;
    // Valider and Abandonner on the right.
    QHBoxLayout* makeBottomRow() const;

    // Idle: the four top buttons, Ajouter the default. Editing: Valider (the default) and
    // Abandonner only.
    void showEditing(bool editing) const;
};
