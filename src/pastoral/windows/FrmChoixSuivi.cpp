/*
 * A modal picker that lists the logged-in user's own live follow-up sheets with member,
 * responsible, motive and date. choose builds it, prepare fills it and exec waits for the user.
 * The chosen record number comes back through SuiviSelectionne, which stays 0 when nothing is
 * picked. The last column, at width 0, carries each sheet's 1-based file position as the row's
 * record number.
 */
#include "pastoral/windows/FrmChoixSuivi.h"

#include "directory/MemberFiles.h"
#include "directory/MemberMask.h"
#include "directory/MemberOps.h"
#include "pastoral/Pastoral.h"
#include "store/AppContext.h"
#include "ui/ListControl.h"
#include "ui/Placement.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

#include <QVBoxLayout>
#include <optional>

FrmChoixSuivi::FrmChoixSuivi(AppContext& ctx, QWidget* parent)
    : RecordPicker(QStringLiteral("FrmChoixSuivi"), QStringLiteral("followup"), parent), m_ctx(ctx) {
    setMinimumSize(Twips::toPixelsX(8000, this), Twips::toPixelsY(4600, this));
    // There are six columns. The last one, width 0, is the record column set just below.
    m_list->setUp(6, QStringLiteral("|Membre|Responsable|Motif|Date|"), QStringLiteral("CLLLCI"),
                  QStringLiteral("800||||1000|0"), QStringLiteral("PWWWWW"));
    m_list->setRecordColumn(5);
    m_list->setRowHeightTwips(ctx.listRowHeight + 20);
    m_list->setWidthsByContent({4}); // the date read whole
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(m_list, 1);
    resize(Twips::toPixelsX(10000, this), Twips::toPixelsY(7000, this));
}

int FrmChoixSuivi::choose(AppContext& ctx, const QString& caption, QWidget* parent) {
    FrmChoixSuivi picker(ctx, parent);
    picker.prepare(caption);
    picker.exec();
    return picker.SuiviSelectionne;
}

void FrmChoixSuivi::prepare(const QString& caption) {
    setWindowTitle(caption);
    // This is reset before filling, so a picker closed without a choice returns 0.
    SuiviSelectionne = 0;
    m_list->beginUpdate();
    m_list->clearRows();
    guarded(m_ctx, [&] {
        const std::vector<FollowUpRecord> sheets = Pastoral::ownSheets(m_ctx);
        const QStringList motives = Pastoral::RemplirMotifs(m_ctx);
        MemberFiles files(m_ctx);
        MemberMask mask(m_ctx);
        const int count = files.count();
        // Person numbers outside the member file, including 0 for an empty field, give no person,
        // and their name cells stay blank.
        auto shown = [&](int n) {
            return n >= 1 && n <= count ? std::optional(mask.mask(files.read(n), n)) : std::nullopt;
        };
        // i + 1 stays the position in the file even though deleted sheets are skipped, so the
        // record numbers follow the file, not the list rows.
        for (size_t i = 0; i < sheets.size(); ++i) {
            const FollowUpRecord& s = sheets[i];
            if (!s.isLive()) continue;
            const auto person = shown(s.Membre);
            const auto responsible = shown(s.Responsable);
            const QString motive = Pastoral::labelOf(motives, s.Type_Visite.trimmed());
            const int row =
                m_list->addRow({QString(), person ? NomAffiche(*person, NameOrder::SurnameFirst) : QString(),
                                responsible ? NomAffiche(*responsible, NameOrder::SurnameFirst) : QString(),
                                motive, s.Date_Visite.trimmed(), QString::number(i + 1)});
            // Without a member, an empty sex and an age of 0 are passed for the icon.
            m_icons(m_list, person ? person->Sexe : QString(), 0,
                    person ? AgeEnAnnees(person->Date_de_naissance, m_ctx.todayText) : 0, row);
            m_list->setLink(row, 1);
        }
    });
    m_list->endUpdate();
    // The list is sorted by member name after filling, and the first row of the sorted list is
    // preselected.
    m_list->sortAscending(1);
    if (m_list->rowCount() > 0) m_list->selectRow(0);
    if (const QWidget* main = Placement::mainWindowOf(parentWidget())) {
        // The height follows the main window less 40 pixels, but never drops below the minimum
        // height.
        resize(width(), std::max(minimumHeight(), main->height() - 40));
        Placement::centreOver(this, main);
    }
}

void FrmChoixSuivi::sizeColumns() {
    // The list shares its width by content.
    m_list->fitColumnsToContent();
}
