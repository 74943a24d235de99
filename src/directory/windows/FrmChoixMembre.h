#pragma once
#include "ui/IconeSexeAge.h"

#include <QDialog>

class AppContext;
class ListControl;
class QTabBar;

// The member picker: persons letter by letter in index order. The caller sets the caption,
// shows it modally and reads `MembreSelectionne` (0: no choice).
class FrmChoixMembre : public QDialog {
    Q_OBJECT
public:
    explicit FrmChoixMembre(AppContext& ctx, QWidget* parent = nullptr);

    int MembreSelectionne = 0;

    // Shows the picker with that caption and returns the chosen member number (0: none).
    static int choose(AppContext& ctx, const QString& caption, QWidget* parent);

    QTabBar* tabs() const { return m_tabs; }
    ListControl* list() const { return m_list; }
    // Tab 1 to 27 ("A" to "Z", "*").
    int currentTab() const;
    void selectTab(int tab);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill();
    void pick(int row);
    void sizeColumns();
    // A typed character: its tab, if any, and the focus to the list. True when it was one.
    bool typed(const QString& text);

    AppContext& m_ctx;
    QTabBar* m_tabs;
    ListControl* m_list;
    IconeSexeAge m_icons;
};
