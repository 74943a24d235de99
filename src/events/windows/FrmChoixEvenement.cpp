/*
 * Implements a modal picker for one event. A non-editable combo offers the event types from
 * `RemplirTypesEvenement`. Choosing a type lists that type's visible events from `pickerRows`,
 * sorted on a hidden key column. `choose` builds the picker, prepares it, runs it and returns
 * `EvenementSelectionne`, which `prepare` resets to 0.
 */
#include "events/windows/FrmChoixEvenement.h"

#include "common/StoreError.h"
#include "directory/EventPeople.h"
#include "events/Events.h"
#include "store/AppContext.h"
#include "ui/ListControl.h"
#include "ui/Placement.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QVBoxLayout>

FrmChoixEvenement::FrmChoixEvenement(AppContext& ctx, QWidget* parent)
    : RecordPicker(QStringLiteral("FrmChoixEvenement"), QStringLiteral("calendar"), parent), m_ctx(ctx) {
    setMinimumSize(Twips::toPixelsX(6000, this), Twips::toPixelsY(4600, this));

    m_types = new QComboBox(this);
    m_types->setObjectName(QStringLiteral("Combo_TypeEvenement"));
    m_types->setEditable(false);

    // Column 0 holds the record number and column 1 the sort key. Both have width 0, so neither is
    // seen.
    m_list->setUp(7, QStringLiteral("||Date||Membre|Information complémentaire"), QStringLiteral("IICCLLI"),
                  QStringLiteral("0|0|1500|800|2000|2000"), QStringLiteral("WWPWWWW"));
    m_list->setRecordColumn(0);
    m_list->setRowHeightTwips(ctx.listRowHeight + 25);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(m_types);
    column->addWidget(m_list, 1);

    setTabOrder(m_types, m_list);
    // Each change of type lists the rows again.
    connect(m_types, &QComboBox::currentIndexChanged, this, [this] { listType(); });
    resize(Twips::toPixelsX(9000, this), Twips::toPixelsY(7000, this));
}

int FrmChoixEvenement::choose(AppContext& ctx, const QString& caption, QWidget* parent) {
    FrmChoixEvenement picker(ctx, parent);
    picker.prepare(caption);
    picker.exec();
    return picker.EvenementSelectionne;
}

void FrmChoixEvenement::prepare(const QString& caption) {
    setWindowTitle(caption);
    EvenementSelectionne = 0;
    QStringList types;
    guarded(m_ctx, [&] { types = Events::RemplirTypesEvenement(m_ctx); });
    // Signals are blocked while the combo is filled, so `listType` runs once, just below. With no
    // types the index is -1 and the list stays empty.
    m_types->blockSignals(true);
    m_types->clear();
    m_types->addItems(types);
    m_types->setCurrentIndex(types.isEmpty() ? -1 : 0);
    m_types->blockSignals(false);
    listType();
    // As high as 0.88 of the main window, centred over it.
    if (const QWidget* main = Placement::mainWindowOf(parentWidget())) {
        // For a main window 1000 pixels high, the picker becomes 880 pixels high, but never less
        // than its minimum height.
        resize(width(), std::max(minimumHeight(), static_cast<int>(main->height() * 0.88)));
        Placement::centreOver(this, main);
    }
}

void FrmChoixEvenement::listType() {
    std::vector<Events::PickerRow> rows;
    guarded(m_ctx, [&] {
        // With no type selected, no events are read.
        if (m_types->currentIndex() >= 0)
            rows = Events::pickerRows(m_ctx, m_types->currentText(), eventPeople(m_ctx));
    });
    m_list->beginUpdate();
    m_list->clearRows();
    for (const Events::PickerRow& r : rows) {
        const int row =
            m_list->addRow({QString::number(r.number), r.sortKey, r.date, QString(), r.name, r.info});
        m_icons(m_list, r.sex, 3, r.age, row);
        m_list->setLink(row, 4);
    }
    m_list->endUpdate();
    m_list->sortAscending(1);
    if (m_list->rowCount() > 0) m_list->selectRow(0);
    sizeColumns();
}

void FrmChoixEvenement::sizeColumns() {
    const int listTwips = Twips::fromPixelsX(m_list->viewport()->width(), this);
    // Name and information share what is left. A list 9000 twips wide gives 4500 - 1320 = 3180
    // twips to each, and never less than 1000.
    const int half = std::max(1000, listTwips / 2 - 1320);
    m_list->setColumnWidth(2, Twips::toPixelsX(1500, this));
    m_list->setColumnWidth(3, Twips::toPixelsX(800, this));
    m_list->setColumnWidth(4, Twips::toPixelsX(half, this));
    m_list->setColumnWidth(5, Twips::toPixelsX(half, this));
}
