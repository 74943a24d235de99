/*
 * Lists the events of one type, chosen in a combo box and narrowed by a moment (to come, all,
 * past) chosen with three radio buttons. Any change to either calls `rebuild`, which asks
 * `Events::listing` for the rows and hands the list a callback that fills each row's cells only
 * when the row is needed. `activated` checks the right to see events before building again.
 * Activating a row opens the member card from the name column, or opens the event in the manager
 * when the user may manage members.
 */
#include "events/windows/Liste_des_evenements.h"

#include "directory/EventPeople.h"
#include "directory/PeopleScan.h"
#include "store/AppContext.h"
#include "ui/ChildActivation.h"
#include "ui/ListControl.h"
#include "ui/Navigator.h"
#include "ui/Pictures.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The column order of the list; `Count` gives the number of columns, `Number` holds the event
// number used as the row's record, and `Member` the member number read by `openRow` and the member
// menu.
enum Column { Number, Key, Date, Icon, Name, Info, Place, Member, Empty, Count };
}

Liste_des_evenements::Liste_des_evenements(AppContext& ctx, Navigator& navigator, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_nav(navigator), m_hold(ctx) {
    setObjectName(QStringLiteral("Liste_des_evenements"));
    setWindowTitle(QStringLiteral("Liste des événements et objectifs"));
    setWindowIcon(QIcon(QPixmap::fromImage(Pictures::get(QStringLiteral("calendar"), 32))));
    setMinimumSize(Twips::toPixelsX(9000, this), Twips::toPixelsY(4600, this));

    auto* typeLabel = new QLabel(QStringLiteral("Type d'événement / d'objectif"), this);
    m_types = new QComboBox(this);
    m_types->setObjectName(QStringLiteral("Combo_TypeEvenement"));
    m_types->setMinimumWidth(Twips::toPixelsX(3500, this));
    auto* frame = new QGroupBox(QStringLiteral("Moment de l'événement"), this);
    auto* moments = new QHBoxLayout(frame);
    // The radio index equals the value of `Events::Moment`, which `moment()` depends on when it
    // casts the index back.
    const char* captions[3] = {"A venir", "Tous", "Passés"};
    for (int i = 0; i < 3; ++i) {
        m_moments[i] = new QRadioButton(QString::fromUtf8(captions[i]), frame);
        m_moments[i]->setObjectName(QStringLiteral("OptionMomentEvenement%1").arg(i));
        moments->addWidget(m_moments[i]);
        // `toggled` fires for the button turned off as well as the one turned on; acting only on
        // `on` rebuilds once per switch.
        connect(m_moments[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on) rebuild();
        });
    }

    m_list = new ListControl(this);
    m_list->setObjectName(QStringLiteral("TList1"));
    m_list->setUp(Count, QStringLiteral("||Date||Membre|Information complémentaire|Lieu||"),
                  QStringLiteral("IICCLLLIL"), QStringLiteral("0|0|1500|800|2000|2000|2000|0|"),
                  QStringLiteral("WWPWWWWWW"));
    m_list->setRecordColumn(Number);
    // Each row is 25 twips taller than the context's list row height.
    m_list->setRowHeightTwips(ctx.listRowHeight + 25);
    m_list->setPrintRange(Date + 1, Member + 1);
    m_list->setWidthsByContent({Date}); // the date read whole

    auto* top = new QHBoxLayout;
    auto* typeColumn = new QVBoxLayout;
    typeColumn->addWidget(typeLabel);
    typeColumn->addWidget(m_types);
    top->addLayout(typeColumn);
    top->addWidget(frame);
    top->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addLayout(top);
    column->addWidget(m_list, 1);

    // If reading the types fails, the list stays empty and the combo has no current item.
    QStringList types;
    guarded(m_ctx, [&] { types = Events::RemplirTypesEvenement(m_ctx); });
    types.sort(Qt::CaseInsensitive);
    m_types->addItems(types);
    // With no types the index is -1, and `rebuild` then lists no rows.
    m_types->setCurrentIndex(types.isEmpty() ? -1 : 0);
    // This check already runs `rebuild` through the toggled connection; `currentIndexChanged` is
    // connected only afterwards, so filling the combo did not trigger it.
    m_moments[static_cast<int>(Events::Moment::All)]->setChecked(true);
    connect(m_types, &QComboBox::currentIndexChanged, this, [this] { rebuild(); });
    connect(m_list, &ListControl::rowActivatedAt, this, &Liste_des_evenements::openRow);
    // A list of persons: the member context menu, on the member number of each row.
    m_nav.attachMemberMenu(*m_list, {Member, [this] { return windowTitle(); }, [this] { rebuild(); }});
}

// With no button checked, the answer falls back to `All`.
Events::Moment Liste_des_evenements::moment() const {
    for (int i = 0; i < 3; ++i)
        if (m_moments[i]->isChecked()) return static_cast<Events::Moment>(i);
    return Events::Moment::All;
}

// Without the right, the rows are cleared and the right is reported; closing is queued with a zero
// timer so it happens after this call returns.
void Liste_des_evenements::activated() {
    if (!m_ctx.user.has(Right::SeeEvents)) {
        m_list->clearRows();
        requireRight(m_ctx, Right::SeeEvents);
        QTimer::singleShot(0, this, &Liste_des_evenements::closeWindow);
        return;
    }
    rebuild();
}

void Liste_des_evenements::rebuild() {
    const QString type = m_types->currentText();
    setWindowTitle(QStringLiteral("Liste de l'événement « %1 »").arg(type));
    // The rows are shared with the cell callback, which keeps them alive after `rebuild` returns,
    // for later drawing, printing or searching.
    auto found = std::make_shared<Events::ListRows>();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    guarded(m_ctx, [&] {
        // No current type: nothing is listed, and the list is set to zero rows.
        if (m_types->currentIndex() < 0) return;
        *found = Events::listing(m_ctx, type, moment(),
                                 [this] { return eventListPeople(std::make_shared<const PeopleScan>(m_ctx)); });
    });
    m_list->beginUpdate();
    // A row's texts are worked out when it is first drawn, printed or searched.
    m_list->setRows(static_cast<int>(found->rows.size()), [this, found](int i, ListRowCells& cells) {
        const Events::PickerRow r = found->show(found->rows[static_cast<size_t>(i)]);
        // Texts in `Column` order; `Icon` and `Empty` have no text, and the icon column gets a
        // picture from the person's sex and age.
        const QStringList texts{QString::number(r.number), r.sortKey, r.date, QString(), r.name,
                                r.info, r.place, QString::number(r.member), QString()};
        for (int c = 0; c < texts.size(); ++c)
            cells.setText(c, texts[c]);
        ListCellFormat icon;
        icon.picture = m_icons.picture(m_list, r.sex, r.age);
        cells.setFormat(Icon, icon);
        ListCellFormat link;
        link.link = true;
        // The date and name cells are drawn as links.
        cells.setFormat(Date, link);
        cells.setFormat(Name, link);
    });
    m_list->endUpdate();
    QApplication::restoreOverrideCursor();
}

// Rows outside the list are ignored; the name column opens the member card from the member number
// in the `Member` column.
void Liste_des_evenements::openRow(int row, int column) {
    if (row < 0 || row >= m_list->rowCount()) return;
    if (column == Name) {
        m_nav.showMemberCard(m_list->text(row, Member).toInt());
        return;
    }
    // Without right 2 a double click or Enter does nothing.
    if (m_ctx.user.has(Right::ManageMembers)) m_nav.editEvent(m_list->recordNumber(row));
}

void Liste_des_evenements::closeWindow() {
    closeChild(this);
}

// Escape closes the window; other keys go to the base handler.
void Liste_des_evenements::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        closeWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}
