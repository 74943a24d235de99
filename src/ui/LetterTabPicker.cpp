/*
 * Builds a modal picker with a strip of 27 letter tabs over a ListControl, and routes key presses
 * from both children through the dialog so that a typed letter switches the tab. A subclass's
 * constructor must end with start, which links tab changes to fill and opens the first tab.
 * Choosing a row with pick stores that row's record number in MembreSelectionne and accepts. done
 * remembers the tab on every close and clears the choice unless the dialog was accepted. showEvent
 * resets the choice, sizes the dialog to the main window and gives the list the focus.
 */
#include "ui/LetterTabPicker.h"

#include "ui/ListControl.h"
#include "ui/Pictures.h"
#include "ui/Placement.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QPixmap>
#include <QTabBar>
#include <QVBoxLayout>

LetterTabPicker::LetterTabPicker(AppContext& ctx, const QString& objectName, QWidget* parent)
    : QDialog(parent), m_ctx(ctx) {
    setObjectName(objectName);
    setModal(true);
    setWindowIcon(QIcon(QPixmap::fromImage(Pictures::get(QStringLiteral("directory"), 32))));
    setMinimumSize(Twips::toPixelsX(5200, this), Twips::toPixelsY(4600, this));

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("TabStrip1"));
    m_tabs->setExpanding(true);
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setDrawBase(true);
    // Narrow tabs, so that the 27 letters fit the width of the dialog.
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 2px; min-width: 14px; }"));
    // Tabs 1 to 26 get 'A' + t - 1 (t = 3 gives "C"); tab 27 gets "*".
    for (int t = 1; t <= TabCount; ++t)
        m_tabs->addTab(t == TabCount ? QStringLiteral("*") : QString(QChar(char16_t('A' + t - 1))));

    m_list = new ListControl(this);
    m_list->setObjectName(QStringLiteral("TList1"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(0);
    column->addWidget(m_tabs);
    column->addWidget(m_list, 1);

    // The dialog sees every key first: a typed character chooses a tab wherever the focus is.
    m_list->installEventFilter(this);
    m_tabs->installEventFilter(this);
    // A double click, Return or a link click on a row reaches pick, which closes the dialog.
    connect(m_list, &ListControl::rowActivated, this, &LetterTabPicker::pick);
}

void LetterTabPicker::start(int tab) {
    // Connected here rather than in the constructor, so the currentChanged that addTab sends for
    // the first tab never calls the pure virtual fill before the subclass exists.
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { fill(); });
    // The 8 pixels are the layout's left and right margins of 4, so that the whole tab strip stays
    // visible.
    setMinimumWidth(std::max(minimumWidth(), m_tabs->sizeHint().width() + 8));
    resize(std::max(minimumWidth(), Twips::toPixelsX(6400, this)), Twips::toPixelsY(7000, this));
    selectTab(tab);
    // The selectTab call above has already filled the list; no row is chosen yet.
    MembreSelectionne = 0;
}

int LetterTabPicker::currentTab() const {
    return m_tabs->currentIndex() + 1;
}

void LetterTabPicker::selectTab(int tab) {
    if (tab < 1 || tab > TabCount) return;
    // Setting the index that is already current sends no currentChanged, so fill is called
    // directly, as for start(1) on a new strip that is already at index 0.
    if (m_tabs->currentIndex() == tab - 1)
        fill();
    else
        m_tabs->setCurrentIndex(tab - 1); // fills through currentChanged
}

void LetterTabPicker::pick(int row) {
    // Rows outside the list, such as -1, are ignored and the dialog stays open.
    if (row < 0 || row >= m_list->rowCount()) return;
    MembreSelectionne = m_list->recordNumber(row);
    accept();
}

void LetterTabPicker::done(int result) {
    // However the dialog closes, the next opening shows the same letter.
    remember(currentTab());
    // Escape, reject or a close leave 0, so the caller reads "no choice".
    if (result != QDialog::Accepted) MembreSelectionne = 0;
    QDialog::done(result);
}

void LetterTabPicker::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    MembreSelectionne = 0;
    // As high as 0.88 of the main window, centred over it.
    QWidget* main = Placement::mainWindowOf(parentWidget());
    if (main) {
        // A main window 800 pixels high gives 704, unless the minimum height is larger.
        resize(width(), std::max(minimumHeight(), static_cast<int>(main->height() * 0.88)));
        Placement::centreOver(this, main);
    }
    sizeColumns();
    m_list->setFocus();
}

void LetterTabPicker::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    sizeColumns();
}

int LetterTabPicker::tabOfTyped(QChar c) const {
    if (c == QLatin1Char('*')) return TabCount;
    const QChar upper = c.toUpper();
    // A typed "c" becomes "C" and gives 3; digits and other characters give 0.
    return upper >= QLatin1Char('A') && upper <= QLatin1Char('Z') ? upper.unicode() - 'A' + 1 : 0;
}

bool LetterTabPicker::typed(const QString& text) {
    // Empty text (arrows, function keys) or more than one character returns false, so the key goes
    // on to normal handling; a printable character with no tab, such as "5", is still consumed.
    if (text.size() != 1 || !text[0].isPrint()) return false;
    const int tab = tabOfTyped(text[0]);
    if (tab > 0) selectTab(tab);
    m_list->setFocus();
    return true;
}

bool LetterTabPicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Space is printable and would be consumed by typed, so it is left out to keep its usual
        // action in the list or tab strip; Ctrl and Alt combinations stay free for shortcuts.
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && key->key() != Qt::Key_Space &&
            typed(key->text())) {
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LetterTabPicker::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && typed(event->text())) return;
    QDialog::keyPressEvent(event);
}
