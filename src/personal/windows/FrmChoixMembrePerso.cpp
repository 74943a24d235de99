#include "personal/windows/FrmChoixMembrePerso.h"

#include "personal/ContactFiles.h"
#include "personal/ContactRows.h"
#include "store/AppContext.h"
#include "ui/ListControl.h"
#include "ui/Pictures.h"
#include "ui/Placement.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QPixmap>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
int tabOfLetter(QChar letter) {
    const QChar c = letter.toUpper();
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? c.unicode() - 'A' + 1 : ContactRows::StarTab;
}
QChar letterOfTab(int tab) {
    return tab >= 1 && tab <= 26 ? QChar(char16_t('A' + tab - 1)) : QLatin1Char('*');
}
} // namespace

FrmChoixMembrePerso::FrmChoixMembrePerso(AppContext& ctx, QChar& letter, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_letter(letter) {
    setObjectName(QStringLiteral("FrmChoixMembrePerso"));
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
    for (int t = 1; t <= ContactRows::StarTab; ++t)
        m_tabs->addTab(QString(letterOfTab(t)));

    m_list = new ListControl(this);
    m_list->setObjectName(QStringLiteral("TList1"));
    m_list->setUp(3, QStringLiteral("|NOM|"), QStringLiteral("CLI"), QStringLiteral("800|4000|0"),
                  QStringLiteral("PWW"));
    m_list->setRecordColumn(2);
    m_list->setRowHeightTwips(ctx.listRowHeight + 25);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(0);
    column->addWidget(m_tabs);
    column->addWidget(m_list, 1);

    m_list->installEventFilter(this);
    m_tabs->installEventFilter(this);
    connect(m_list, &ListControl::rowActivated, this, &FrmChoixMembrePerso::pick);
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { fill(); });

    setMinimumWidth(std::max(minimumWidth(), m_tabs->sizeHint().width() + 8));
    resize(std::max(minimumWidth(), Twips::toPixelsX(6400, this)), Twips::toPixelsY(7000, this));
    selectTab(tabOfLetter(m_letter));
    MembreSelectionne = 0;
}

int FrmChoixMembrePerso::choose(AppContext& ctx, QChar& letter, const QString& caption, QWidget* parent) {
    FrmChoixMembrePerso picker(ctx, letter, parent);
    picker.setWindowTitle(caption);
    picker.exec();
    return picker.MembreSelectionne;
}

int FrmChoixMembrePerso::currentTab() const {
    return m_tabs->currentIndex() + 1;
}

void FrmChoixMembrePerso::selectTab(int tab) {
    if (tab < 1 || tab > ContactRows::StarTab) return;
    if (m_tabs->currentIndex() == tab - 1)
        fill();
    else
        m_tabs->setCurrentIndex(tab - 1); // fills through currentChanged
}

void FrmChoixMembrePerso::fill() {
    std::vector<ContactRows::PickerRow> rows;
    guarded(m_ctx, [&] {
        ContactFiles files(m_ctx);
        rows = ContactRows::pickerRows(files, currentTab());
    });
    m_list->beginUpdate();
    m_list->clearRows();
    for (const ContactRows::PickerRow& r : rows) {
        const int row = m_list->addRow({QString(), r.name, QString::number(r.number)});
        m_list->setLink(row, 1);
        // An adult's picture (25 years), none for an organisation.
        m_icons(m_list, r.sexe.trimmed(), 0, 25, row);
    }
    m_list->endUpdate();
    if (m_list->rowCount() > 0) m_list->selectRow(0);
}

void FrmChoixMembrePerso::pick(int row) {
    if (row < 0 || row >= m_list->rowCount()) return;
    MembreSelectionne = m_list->recordNumber(row);
    accept();
}

void FrmChoixMembrePerso::done(int result) {
    m_letter = letterOfTab(currentTab());
    if (result != QDialog::Accepted) MembreSelectionne = 0;
    QDialog::done(result);
}

void FrmChoixMembrePerso::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    MembreSelectionne = 0;
    // As high as 0.88 of the main window, centred over it.
    QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    if (main) {
        resize(width(), std::max(minimumHeight(), static_cast<int>(main->height() * 0.88)));
        Placement::centreOver(this, main);
    }
    sizeColumns();
    m_list->setFocus();
}

void FrmChoixMembrePerso::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    sizeColumns();
}

void FrmChoixMembrePerso::sizeColumns() {
    const int listTwips = Twips::fromPixelsX(m_list->viewport()->width(), this);
    m_list->setColumnWidth(0, Twips::toPixelsX(800, this));
    m_list->setColumnWidth(1, Twips::toPixelsX(std::max(1000, listTwips - 1100), this));
}

bool FrmChoixMembrePerso::typed(const QString& text) {
    if (text.size() != 1 || !text[0].isPrint()) return false;
    const QChar c = text[0].toUpper();
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        selectTab(c.unicode() - 'A' + 1);
    else if (c == QLatin1Char('*'))
        selectTab(ContactRows::StarTab);
    m_list->setFocus();
    return true;
}

bool FrmChoixMembrePerso::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && key->key() != Qt::Key_Space &&
            typed(key->text())) {
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
