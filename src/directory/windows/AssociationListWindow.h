#pragma once
#include "ui/IconeSexeAge.h"

#include <QWidget>

class AppContext;
class ListControl;
class Navigator;
class QHBoxLayout;
class QPushButton;
class QRadioButton;

// What the administrative list and the history share: the choice of association, the buttons
// "Voir", "Imprimer" and "Fermer", and a list of persons whose names open the card. A list is
// printable only once built: any change of choice, or leaving the window, empties or disables it.
class AssociationListWindow : public QWidget {
    Q_OBJECT
public:
    ListControl* list() const { return m_list; }
    int association() const;
    // The right-trimmed name of the chosen body, for the titles.
    QString associationName() const;

    // Builds the list (Cmd_Voir); false when a value typed is refused.
    bool build();
    void print();
    // Another window came to the front.
    void deactivated();

protected:
    AssociationListWindow(AppContext& ctx, Navigator& navigator, const QString& objectName,
                          const QString& caption, const QString& icon, int memberColumn, QWidget* parent);

    // The controls of the window's own choice go into this row, before the buttons.
    QHBoxLayout* choiceRow() const { return m_choices; }
    // A choice changed: the list is emptied and printing waits for the next build.
    void invalidate();
    virtual bool rebuild() = 0;
    virtual QString title() const = 0;

    void keyPressEvent(QKeyEvent* event) override;

    AppContext& m_ctx;
    Navigator& m_nav;
    ListControl* m_list;
    IconeSexeAge m_icons;

private:
    QRadioButton* m_associations[2];
    QHBoxLayout* m_choices;
    QPushButton* m_show;
    QPushButton* m_print;
    int m_memberColumn;
};
