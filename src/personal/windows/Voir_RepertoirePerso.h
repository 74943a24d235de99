#pragma once
#include "personal/ContactRows.h"

#include <QWidget>
#include <functional>
#include <vector>

class AppContext;
class ListControl;
class Navigator;
class QGroupBox;
class QMenu;
class QPushButton;

// The logged-in user's personal directory: one row per contact, coloured by category, sorted
// by name; the user selects rows (all, none, a category) to print them, print their labels or
// mail them, and opens a contact's card or the editor.
class Voir_RepertoirePerso : public QWidget {
    Q_OBJECT
public:
    Voir_RepertoirePerso(AppContext& ctx, Navigator& nav, QWidget* parent = nullptr);

    // The editor with `ActionImportee` ("<A>", "<M>") and `MembreAModifier`; the card with
    // `MembreAVoir`. Set by whoever opens the view.
    std::function<void(int contact, const QString& action)> openEditor;
    std::function<void(int contact)> showCard;

    ListControl* list() const { return m_list; }

    // Every row read again from the files: new contacts added, every row's texts and colours
    // refreshed, deleted ones dropped; the selection kept by contact number.
    void refill();
    // Each activation after the first.
    void activation();

    // The contact numbers of the selected rows, in list order.
    std::vector<int> selection() const;
    void selectCategory(int category); // -1: none
    void selectAll(bool on);
    void imprimer();
    void etiquettes();
    void envoyer();
    // The right-click menu's code ("<V>", "<M>", "<A>", "<I>") acted on for the current row.
    void actOn(const QString& code);
    // The menu of the right click, prepared for the current row (tests look at it).
    QMenu* prepareMenu();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillRow(int row, const ContactRows::ViewRow& r,
                 const std::vector<ContactCategoryRecord>& categories);
    void selectionChanged();
    void currentRowChanged();
    void sizeColumns();
    void showCategoryMenu();
    int currentContact() const;

    AppContext& m_ctx;
    Navigator& m_nav;
    bool m_activated = false;
    ListControl* m_list;
    QGroupBox* m_frame1;
    QGroupBox* m_frame2;
    QPushButton* m_add;
    QPushButton* m_modify;
    QPushButton* m_byCategory;
    QPushButton* m_selectAll;
    QPushButton* m_selectNone;
    QPushButton* m_print;
    QPushButton* m_labels;
    QPushButton* m_send;
    QMenu* m_menu = nullptr;
};
