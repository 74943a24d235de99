/*
 * A modal letter-tab picker of personal contacts. The constructor sets up a three-column list
 * whose third column holds the contact number, then opens on the tab of the caller's letter or on
 * the star tab. fill, sizeColumns and remember override the LetterTabPicker base. remember writes
 * the current tab back into the caller's letter, so the next picker opens where this one closed.
 * choose runs the dialog and returns MembreSelectionne.
 */
#include "personal/windows/FrmChoixMembrePerso.h"

#include "personal/ContactFiles.h"
#include "personal/ContactRows.h"
#include "store/AppContext.h"
#include "ui/ListControl.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

FrmChoixMembrePerso::FrmChoixMembrePerso(AppContext& ctx, QChar& letter, QWidget* parent)
    : LetterTabPicker(ctx, QStringLiteral("FrmChoixMembrePerso"), parent), m_letter(letter) {
    m_list->setUp(3, QStringLiteral("|NOM|"), QStringLiteral("CLI"), QStringLiteral("800|4000|0"),
                  QStringLiteral("PWW"));
    m_list->setRecordColumn(2);
    m_list->setRowHeightTwips(ctx.listRowHeight + 25);
    const int tab = tabOfTyped(m_letter);
    // A letter with no tab of its own gives 0 or less, and the picker then opens on the star tab.
    start(tab > 0 ? tab : ContactRows::StarTab);
}

int FrmChoixMembrePerso::choose(AppContext& ctx, QChar& letter, const QString& caption, QWidget* parent) {
    FrmChoixMembrePerso picker(ctx, letter, parent);
    picker.setWindowTitle(caption);
    picker.exec();
    return picker.MembreSelectionne;
}

void FrmChoixMembrePerso::fill() {
    std::vector<ContactRows::PickerRow> rows;
    guarded(m_ctx, [&] {
        ContactFiles files(m_ctx);
        // A failed read inside guarded leaves `rows` empty, so the list shows nothing.
        rows = ContactRows::pickerRows(files, currentTab());
    });
    m_list->beginUpdate();
    m_list->clearRows();
    for (const ContactRows::PickerRow& r : rows) {
        // The first column stays empty for the picture; the number goes in the record column.
        const int row = m_list->addRow({QString(), r.name, QString::number(r.number)});
        m_list->setLink(row, 1);
        // An adult's picture (25 years), none for an organisation.
        m_icons(m_list, r.sexe.trimmed(), 0, 25, row);
    }
    m_list->endUpdate();
    if (m_list->rowCount() > 0) m_list->selectRow(0);
}

void FrmChoixMembrePerso::remember(int tab) {
    // Tabs 1 to 26 map to A to Z (tab 3 gives 'C'); any other tab gives '*'.
    m_letter = tab >= 1 && tab <= 26 ? QChar(char16_t('A' + tab - 1)) : QLatin1Char('*');
}

void FrmChoixMembrePerso::sizeColumns() {
    const int listTwips = Twips::fromPixelsX(m_list->viewport()->width(), this);
    m_list->setColumnWidth(0, Twips::toPixelsX(800, this));
    // The name column takes the viewport less 1100 twips, with a floor of 1000: a 5000-twip
    // viewport gives 3900.
    m_list->setColumnWidth(1, Twips::toPixelsX(std::max(1000, listTwips - 1100), this));
}
