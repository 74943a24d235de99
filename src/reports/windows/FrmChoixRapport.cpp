/*
 * Shows a modal list of the logged-in user's own reports whose group still exists, one row per
 * report. Each row holds an icon, the group, the date and the leader. choose builds the picker,
 * fills it with prepare, runs it and returns RapportSelectionne, which setChosen stores. The
 * number column gives each report's 1-based place in Reports::own, the same number that
 * ReportEditor loads.
 */
#include "reports/windows/FrmChoixRapport.h"

#include "groups/Groups.h"
#include "reports/Reports.h"
#include "reports/editor/ReportEditor.h"
#include "store/AppContext.h"
#include "ui/ListControl.h"
#include "ui/Pictures.h"
#include "ui/Placement.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

#include <QVBoxLayout>

namespace {
// Column order of the five columns set up below; Number holds the report number the picker
// returns.
enum Column { Icon = 0, Group = 1, Date = 2, Leader = 3, Number = 4 };
}

FrmChoixRapport::FrmChoixRapport(AppContext& ctx, QWidget* parent)
    : RecordPicker(QStringLiteral("FrmChoixRapport"), QStringLiteral("group"), parent), m_ctx(ctx) {
    setMinimumSize(Twips::toPixelsX(8000, this), Twips::toPixelsY(4600, this));
    m_groupIcon = Pictures::get(QStringLiteral("group"), Twips::toPixelsY(IconeSexeAge::PictureTwips, this));
    m_list->setUp(5, QStringLiteral("|Groupe|Date|Conducteur|"), QStringLiteral("CLCLI"),
                  QStringLiteral("800||1500||0"), QStringLiteral("PWWWW"));
    m_list->setRecordColumn(Number);
    m_list->setRowHeightTwips(ctx.listRowHeight + 25);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(m_list, 1);
    resize(Twips::toPixelsX(10000, this), Twips::toPixelsY(7000, this));
}

int FrmChoixRapport::choose(AppContext& ctx, const QString& caption, QWidget* parent) {
    FrmChoixRapport picker(ctx, parent);
    picker.prepare(caption);
    picker.exec();
    return picker.RapportSelectionne;
}

void FrmChoixRapport::prepare(const QString& caption) {
    setWindowTitle(caption);
    // Reset so that closing without a choice returns 0.
    RapportSelectionne = 0;
    m_list->beginUpdate();
    m_list->clearRows();
    guarded(m_ctx, [&] {
        const std::vector<GroupReportRecord> reports = Reports::own(m_ctx);
        const std::vector<GroupRecord> groups = Groups::readAll(m_ctx);
        const ReportPersonLookup person = reportPeople(m_ctx);
        for (size_t i = 0; i < reports.size(); ++i) {
            const GroupReportRecord& r = reports[i];
            // A report of a group deleted since is not offered.
            if (!Reports::isShown(r, static_cast<int>(groups.size()))) continue;
            const ReportPerson leader = person(r.leader());
            // groups[r.Groupe - 1] relies on isShown having passed, since group numbers start at
            // 1. The last column holds the report's place in the list plus one.
            const int row = m_list->addRow({QString(), groups[r.Groupe - 1].Libelle.trimmed(),
                                            r.DateRencontre.trimmed(), leader.name, QString::number(i + 1)});
            // A leader whose sex is M or F gets the sex and age icon. Any other value, an unknown
            // person included, gets the group icon.
            if (leader.sex == QLatin1String("M") || leader.sex == QLatin1String("F"))
                m_icons(m_list, leader.sex, Icon, leader.age, row);
            else
                m_list->setPicture(row, Icon, m_groupIcon);
            m_list->setLink(row, Group);
        }
    });
    m_list->endUpdate();
    // Sorting by group comes after endUpdate, and then the first row is selected.
    m_list->sortAscending(Group);
    if (m_list->rowCount() > 0) m_list->selectRow(0);
    if (const QWidget* main = Placement::mainWindowOf(parentWidget())) {
        // Makes the picker nearly as tall as the main window, never below its minimum height.
        resize(width(), std::max(minimumHeight(), main->height() - 40));
        Placement::centreOver(this, main);
    }
}

void FrmChoixRapport::sizeColumns() {
    const int listTwips = Twips::fromPixelsX(m_list->viewport()->width(), this);
    // The list width in twips, less the icon and date columns, is shared equally by group and
    // leader, each at least 1500. A 10000-twip list gives 3700 each; a 5000-twip list gives 1500.
    const int half = std::max(1500, listTwips / 2 - 1300);
    m_list->setColumnWidth(Icon, Twips::toPixelsX(800, this));
    m_list->setColumnWidth(Group, Twips::toPixelsX(half, this));
    m_list->setColumnWidth(Date, Twips::toPixelsX(1500, this));
    m_list->setColumnWidth(Leader, Twips::toPixelsX(half, this));
}
