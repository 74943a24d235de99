/*
 * Group picker dialog. A type combo fills the inherited list with the groups of that type, sorted
 * by label, and the window is then sized to the list's rows. prepare resets the choice, refills
 * the types, restores the remembered type and lists it; choose then runs the dialog modally and
 * returns the number that setChosen stored when a label was clicked. The remembered type is a
 * reference held by the caller and is overwritten at each listing, so the next picker opens on the
 * same type.
 */
#include "groups/windows/FrmChoixGroupe.h"

#include "groups/Groups.h"
#include "store/AppContext.h"
#include "store/CoreRecords.h"
#include "ui/ListControl.h"
#include "ui/Pictures.h"
#include "ui/Placement.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

FrmChoixGroupe::FrmChoixGroupe(AppContext& ctx, int& rememberedType, QWidget* parent)
    : RecordPicker(QStringLiteral("FrmChoixGroupe"), QString(), parent), m_ctx(ctx),
      m_remembered(rememberedType) {
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Type"), this);
    m_types = new QComboBox(this);
    m_types->setObjectName(QStringLiteral("Combo_TypeGroupe"));
    label->setBuddy(m_types);
    setTabOrder(m_types, m_list);
    // Three columns: a picture, the label and the group number. Column 2 gives the record chosen,
    // and searching runs on the label.
    m_list->setUp(3, QStringLiteral("||"), QStringLiteral("CLI"), QStringLiteral("800||"),
                  QStringLiteral("WWW"));
    m_list->setRecordColumn(2);
    m_list->setTitlesVisible(false);
    m_list->setSearchColumn(1);
    m_list->setPointerColumn(-1);
    // The names take the whole width, whenever the list gets it (the first opening included).
    m_list->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(label);
    layout->addWidget(m_types);
    layout->addWidget(m_list, 1);

    // An index of -1 can only come from an emptied combo and lists nothing.
    connect(m_types, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) listType(i);
    });
}

void FrmChoixGroupe::fillTypes() {
    const QSignalBlocker block(m_types);
    m_types->clear();
    m_types->addItems(Groups::RemplirTypesGroupe(m_ctx, false));
    // A remembered type that falls outside the refilled list goes back to the first type.
    if (m_remembered < 0 || m_remembered >= m_types->count()) m_remembered = 0;
}

void FrmChoixGroupe::listType(int index) {
    m_remembered = index;
    // Combo index 0 is group type 1.
    const QChar code = CoreRecords::codeOfGroupType(index + 1);
    const int rowTwips = m_ctx.listRowHeight + 25;
    m_list->beginUpdate();
    m_list->clearRows();
    const std::vector<GroupRecord> groups = Groups::readAll(m_ctx);
    for (int g = 1; g <= static_cast<int>(groups.size()); ++g) {
        if (groups[g - 1].typeCode() != code) continue;
        const int row = m_list->addRow({QString(), groups[g - 1].Libelle.trimmed(), QString::number(g)});
        m_list->setPicture(row, 0, Pictures::get(QStringLiteral("group"), 16));
        m_list->setLink(row, 1);
    }
    m_list->setRowHeightTwips(rowTwips);
    m_list->sortAscending(1);
    m_list->endUpdate();

    // The window is no taller than its rows need, within 0.88 of the main window.
    const int cap = parentWidget() ? int(Placement::mainWindowOf(parentWidget())->height() * 0.88) : height();
    const int wanted = Twips::toPixelsY(m_list->rowCount() * rowTwips + 1500, this);
    // The height is at least 4600 twips, otherwise what the rows ask for but no more than the cap.
    // For example, with rows of 300 twips, 10 rows ask for 4500 twips and are raised to 4600.
    resize(width(), std::max(Twips::toPixelsY(4600, this), std::min(cap, wanted)));
}

int FrmChoixGroupe::choose(const QString& caption) {
    prepare(caption);
    exec();
    return GroupeSelectionne;
}

void FrmChoixGroupe::prepare(const QString& caption) {
    setWindowTitle(caption);
    GroupeSelectionne = 0;
    fillTypes();
    const QWidget* main = Placement::mainWindowOf(parentWidget());
    const int mainHeight = main ? main->height() : Twips::toPixelsY(9000, this);
    // The starting size, which listType then shrinks to the rows.
    resize(Twips::toPixelsX(8000, this), std::max(Twips::toPixelsY(4600, this), int(mainHeight * 0.88)));
    // Setting the index to the one already current emits no signal, so the type is also listed
    // explicitly on the next line.
    m_types->setCurrentIndex(m_remembered);
    listType(m_remembered);
    if (main) Placement::centreOver(this, main);
}
