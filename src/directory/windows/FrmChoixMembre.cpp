#include "directory/windows/FrmChoixMembre.h"

#include "common/StoreError.h"
#include "directory/MemberPicker.h"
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

FrmChoixMembre::FrmChoixMembre(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("FrmChoixMembre"));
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
    for (int t = 1; t <= MemberPicker::TabCount; ++t) {
        m_tabs->addTab(t == MemberPicker::StarTab ? QStringLiteral("*")
                                                  : QString(MemberPicker::letterOfTab(t)));
    }

    m_list = new ListControl(this);
    m_list->setObjectName(QStringLiteral("TList1"));
    m_list->setUp(5, QStringLiteral("|NOM|Prénom|Âge|"), QStringLiteral("CLLCI"),
                  QStringLiteral("800|2000|2000|500|0"), QStringLiteral("PWWWW"));
    m_list->setRecordColumn(4);
    m_list->setRowHeightTwips(ctx.listRowHeight + 25);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(0);
    column->addWidget(m_tabs);
    column->addWidget(m_list, 1);

    // The dialog sees every key first: a typed character chooses a tab wherever the focus is.
    m_list->installEventFilter(this);
    m_tabs->installEventFilter(this);
    connect(m_list, &ListControl::rowActivated, this, &FrmChoixMembre::pick);
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { fill(); });

    setMinimumWidth(std::max(minimumWidth(), m_tabs->sizeHint().width() + 8));
    // Loading: the default tab, then the remembered letter's.
    resize(std::max(minimumWidth(), Twips::toPixelsX(6400, this)), Twips::toPixelsY(7000, this));
    fill();
    selectTab(MemberPicker::tabOfLetter(ctx.memberPickerLetter));
    MembreSelectionne = 0;
}

int FrmChoixMembre::choose(AppContext& ctx, const QString& caption, QWidget* parent) {
    FrmChoixMembre picker(ctx, parent);
    picker.setWindowTitle(caption);
    picker.exec();
    return picker.MembreSelectionne;
}

int FrmChoixMembre::currentTab() const {
    return m_tabs->currentIndex() + 1;
}

void FrmChoixMembre::selectTab(int tab) {
    if (tab < 1 || tab > MemberPicker::TabCount) return;
    if (m_tabs->currentIndex() == tab - 1)
        fill();
    else
        m_tabs->setCurrentIndex(tab - 1); // fills through currentChanged
}

void FrmChoixMembre::fill() {
    std::vector<MemberPicker::Row> rows;
    guarded(m_ctx, [&] { rows = MemberPicker::tabRows(m_ctx, currentTab()); });
    m_list->beginUpdate();
    m_list->clearRows();
    for (const MemberPicker::Row& r : rows) {
        const int row =
            m_list->addRow({QString(), r.nom, r.prenom, r.age ? QString::number(r.age) : QString(),
                            QString::number(r.number)});
        m_list->setLink(row, 2);
        m_icons(m_list, r.sexe, 0, r.age, row);
    }
    m_list->endUpdate();
    if (m_list->rowCount() > 0) m_list->selectRow(0);
}

void FrmChoixMembre::pick(int row) {
    if (row < 0 || row >= m_list->rowCount()) return;
    MembreSelectionne = m_list->recordNumber(row);
    accept();
}

void FrmChoixMembre::done(int result) {
    // However the dialog closes, the next opening shows the same letter.
    m_ctx.memberPickerLetter = MemberPicker::letterOfTab(currentTab());
    if (result != QDialog::Accepted) MembreSelectionne = 0;
    QDialog::done(result);
}

void FrmChoixMembre::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // As high as 0.88 of the main window, centred over it.
    QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    if (main) {
        resize(width(), std::max(minimumHeight(), static_cast<int>(main->height() * 0.88)));
        Placement::centreOver(this, main);
    }
    sizeColumns();
    m_list->setFocus();
}

void FrmChoixMembre::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    sizeColumns();
}

void FrmChoixMembre::sizeColumns() {
    const int listTwips = Twips::fromPixelsX(m_list->viewport()->width(), this);
    const int name = std::max(600, (listTwips - 1600) / 2);
    m_list->setColumnWidth(0, Twips::toPixelsX(800, this));
    m_list->setColumnWidth(1, Twips::toPixelsX(name, this));
    m_list->setColumnWidth(2, Twips::toPixelsX(name, this));
    m_list->setColumnWidth(3, Twips::toPixelsX(500, this));
}

bool FrmChoixMembre::typed(const QString& text) {
    if (text.size() != 1 || !text[0].isPrint()) return false;
    const int tab = MemberPicker::tabOfCharacter(text[0]);
    if (tab > 0) selectTab(tab);
    m_list->setFocus();
    return true;
}

bool FrmChoixMembre::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && key->key() != Qt::Key_Space &&
            typed(key->text())) {
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmChoixMembre::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && typed(event->text())) return;
    QDialog::keyPressEvent(event);
}
