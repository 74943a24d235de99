/*
 * Creates an editing window's six buttons with fixed object names, lays them out in two rows and
 * switches them between idle and editing. Modifier, Valider and Abandonner keep fixed captions;
 * the other three take theirs from Captions. The parent owns the buttons, and the rows only place
 * them, so each row is a new layout that the caller adds to the window.
 */
#include "ui/EditorButtonSet.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {
QPushButton* named(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
} // namespace

EditorButtonSet::EditorButtonSet(QWidget* parent, const Captions& captions)
    : add(named(parent, "Ajouter", captions.add)),
      modify(named(parent, "Modifier", QStringLiteral("&Modifier"))),
      remove(named(parent, "Supprimer", captions.remove)), close(named(parent, "Quitter", captions.close)),
      validate(named(parent, "Valider", QStringLiteral("&Valider"))),
      abandon(named(parent, "Abandonner", QStringLiteral("A&bandonner"))) {}

// Each call creates a new layout, so it is called once and the result is added to the window.
QHBoxLayout* EditorButtonSet::makeTopRow() const {
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {add, modify, remove})
        row->addWidget(b);
    row->addStretch(1);
    row->addWidget(close);
    return row;
}

QHBoxLayout* EditorButtonSet::makeBottomRow() const {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(validate);
    row->addWidget(abandon);
    return row;
}

void EditorButtonSet::showEditing(bool editing) const {
    for (QPushButton* b : {add, modify, remove, close})
        b->setEnabled(!editing);
    validate->setEnabled(editing);
    abandon->setEnabled(editing);
    // The default moves with the state, so Enter presses Ajouter while idle and Valider while
    // editing.
    add->setDefault(!editing);
    validate->setDefault(editing);
}
