#pragma once
#include "ui/IconeSexeAge.h"

#include <QDialog>

class AppContext;
class ListControl;
class QTabBar;

// A picker of persons letter by letter: 27 tabs ("A" to "Z", "*") over a list whose record
// column holds the person's number. A typed letter chooses its tab wherever the focus is; a
// double click or Return on a row chooses it. The caller shows it modally and reads
// `MembreSelectionne` (0: no choice). Subclasses fill the list for the current tab and say
// where the letter is remembered between openings.
class LetterTabPicker : public QDialog {
    Q_OBJECT
public:
    static constexpr int TabCount = 27;

    int MembreSelectionne = 0;

    QTabBar* tabs() const { return m_tabs; }
    ListControl* list() const { return m_list; }
    // Tab 1 to 27 ("A" to "Z", "*").
    int currentTab() const;
    void selectTab(int tab);

    void done(int result) override;

protected:
    LetterTabPicker(AppContext& ctx, const QString& objectName, QWidget* parent);

    // Ends the subclass's constructor: the list is set up, the dialog sized, the tab opened.
    void start(int tab);

    virtual void fill() = 0;
    virtual void sizeColumns() = 0;
    // Called however the dialog closes, with the tab it closes on.
    virtual void remember(int tab) = 0;
    // The tab a typed character chooses (0: none).
    virtual int tabOfTyped(QChar c) const;

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    AppContext& m_ctx;
    QTabBar* m_tabs;
    ListControl* m_list;
    IconeSexeAge m_icons;

private:
    void pick(int row);
    // A typed character: its tab, if any, and the focus to the list. True when it was one.
    bool typed(const QString& text);
};
