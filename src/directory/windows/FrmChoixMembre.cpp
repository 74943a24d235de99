/*
 * Fills LetterTabPicker's hooks with member data. fill lists MemberPicker's rows for the current
 * tab, remember stores the tab's letter in the context, and the constructor starts on that stored
 * letter, so the picker reopens where it was left. choose runs the picker modally and returns
 * MembreSelectionne.
 */
#include "directory/windows/FrmChoixMembre.h"

#include "common/StoreError.h"
#include "directory/MemberPicker.h"
#include "store/AppContext.h"
#include "ui/ListControl.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

FrmChoixMembre::FrmChoixMembre(AppContext& ctx, QWidget* parent)
    : LetterTabPicker(ctx, QStringLiteral("FrmChoixMembre"), parent) {
    m_list->setUp(5, QStringLiteral("|NOM|Prénom|Âge|"), QStringLiteral("CLLCI"),
                  QStringLiteral("800|2000|2000|500|0"), QStringLiteral("PWWWW"));
    m_list->setRecordColumn(4);
    m_list->setRowHeightTwips(ctx.listRowHeight + 25);
    start(MemberPicker::tabOfLetter(ctx.memberPickerLetter));
}

int FrmChoixMembre::choose(AppContext& ctx, const QString& caption, QWidget* parent) {
    FrmChoixMembre picker(ctx, parent);
    picker.setWindowTitle(caption);
    picker.exec();
    return picker.MembreSelectionne;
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
    // The first row is preselected whenever the tab has any rows.
    if (m_list->rowCount() > 0) m_list->selectRow(0);
}

void FrmChoixMembre::remember(int tab) {
    m_ctx.memberPickerLetter = MemberPicker::letterOfTab(tab);
}

int FrmChoixMembre::tabOfTyped(QChar c) const {
    return MemberPicker::tabOfCharacter(c);
}

void FrmChoixMembre::sizeColumns() {
    const int listTwips = Twips::fromPixelsX(m_list->viewport()->width(), this);
    // Surname and first name split what remains after 1600 twips: a 6000-twip viewport gives 2200
    // each, and anything under 2800 gives the floor of 600.
    const int name = std::max(600, (listTwips - 1600) / 2);
    m_list->setColumnWidth(0, Twips::toPixelsX(800, this));
    m_list->setColumnWidth(1, Twips::toPixelsX(name, this));
    m_list->setColumnWidth(2, Twips::toPixelsX(name, this));
    m_list->setColumnWidth(3, Twips::toPixelsX(500, this));
}
