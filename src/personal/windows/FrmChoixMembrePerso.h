#pragma once
#include "ui/IconeSexeAge.h"

#include <QDialog>

class AppContext;
class ListControl;
class QTabBar;

// The contact picker of the personal directory: contacts letter by letter in index order. The
// caller sets the caption, shows it modally and reads `MembreSelectionne` (0: no choice). The
// letter of the tab it opens on and closes on is the caller's, kept for the whole run.
class FrmChoixMembrePerso : public QDialog {
    Q_OBJECT
public:
    FrmChoixMembrePerso(AppContext& ctx, QChar& letter, QWidget* parent = nullptr);

    int MembreSelectionne = 0;

    static int choose(AppContext& ctx, QChar& letter, const QString& caption, QWidget* parent);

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

private:
    void fill();
    void pick(int row);
    void sizeColumns();
    bool typed(const QString& text);

    AppContext& m_ctx;
    QChar& m_letter;
    QTabBar* m_tabs;
    ListControl* m_list;
    IconeSexeAge m_icons;
};
