/*
 * Shows one group on three tabs (members, reports, plannings), each a ListControl that rebuild
 * refills from GroupOverview rows for m_group, and only for the tab currently shown. activation,
 * deactivation and chooseGroup share m_armed and m_inPicker, so the group picker opens once when
 * the window comes up without a valid group, and not again when focus returns from that picker.
 * The planning actions go through selectedOwnPlanning and so act only on rows whose user column
 * holds the current user's number. Add, modify and duplicate open the editor through the
 * replaceable editPlanning callback, then rebuild. Deleting or transforming a planning sets
 * m_planningsChanged, which closeEvent hands to GroupOverview::compactOnClose.
 */
#include "groups/windows/FrmVoirGroupes.h"

#include "groups/GroupPlannings.h"
#include "groups/Groups.h"
#include "groups/windows/FrmGestionPlanningsGroupes.h"
#include "groups/windows/GroupWindows.h"
#include "mail/MailHandOff.h"
#include "store/AppContext.h"
#include "ui/ChildActivation.h"
#include "ui/ListControl.h"
#include "ui/Navigator.h"
#include "ui/Pictures.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"
#include "ui/WindowHost.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QColor kLightYellow(255, 255, 235);
const QString PrintTip = QStringLiteral("Aperçu avant impression / Impression");
// Member list columns: 0 holds the sex/age icon, 1 the clickable name, 5 the member number read as
// the row's record.
enum MemberColumn { MIcon = 0, MName = 1, MNumber = 5 };
// Columns shared by the report and planning lists: 0 the date, 5 the record number, 6 the sort
// key, 7 the author's user number, which decides whether the current user may act on the row.
enum { Date = 0, Number = 5, Key = 6, User = 7 };

// A row as high as its tallest cell of several lines.
int linesHeight(std::initializer_list<const QString*> cells, int lineTwips) {
    qsizetype lines = 1;
    for (const QString* cell : cells)
        lines = std::max(lines, cell->count(QStringLiteral("\r\n")) + 1);
    return std::max(325, static_cast<int>(lines) * lineTwips);
}
} // namespace

FrmVoirGroupes::FrmVoirGroupes(AppContext& ctx, Navigator& navigator, WindowHost* host, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_nav(navigator), m_host(host) {
    setObjectName(QStringLiteral("FrmVoirGroupes"));
    setWindowTitle(QStringLiteral("Groupes : voir - imprimer"));
    setWindowIcon(QIcon(QPixmap::fromImage(Pictures::get(QStringLiteral("group")))));
    // Taken once here, so every print title keeps the date on which the window was built.
    m_dateSuffix = QStringLiteral(" [") + ctx.todayText + QStringLiteral("]");
    // By default the modal planning editor; a positive planning number from it means something was
    // written.
    editPlanning = [this](int group, const QString& action, int planning) {
        return FrmGestionPlanningsGroupes::edit(m_ctx, m_nav, group, action, planning, this) > 0;
    };
    auto button = [this](const char* name, const QString& caption, QWidget* owner) {
        auto* b = new QPushButton(caption, owner);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("NomDuGroupe"));
    m_name->setAlignment(Qt::AlignCenter);
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    m_name->setStyleSheet(QStringLiteral(
        "QLabel { color: rgb(1, 71, 107); background-color: rgb(255, 255, 204); padding: 4px; }"));
    // The filter turns a double click on the group name into chooseGroup.
    m_name->installEventFilter(this);
    m_choose = button("InterroGroupe", QStringLiteral("Choisir le groupe"), this);
    m_quit = button("Cmd_Quitter", QStringLiteral("Fermer"), this);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabStrip1"));
    auto makeList = [this](const char* name, QWidget* owner) {
        auto* l = new ListControl(owner);
        l->setObjectName(QString::fromLatin1(name));
        l->setRowHeightTwips(325);
        // Every list prints columns 1 to 5; printTab sets this range again before each print.
        l->setPrintRange(1, 5);
        return l;
    };
    // Tab 1: the members.
    auto* page1 = new QWidget(m_tabs);
    m_members = makeList("TList1", page1);
    m_members->setUp(6, QStringLiteral("|Nom et prénom|Adresse|Coordonnées|Engagements|"),
                     QStringLiteral("CLLLLI"), QStringLiteral("800|2000|1700|2000||"),
                     QStringLiteral("WWWWWW"));
    // recordNumber(row) reads this column; the row activation, the member menu and mailMembers
    // rely on it.
    m_members->setRecordColumn(MNumber);
    m_members->setWidthsByContent({});
    m_members->setSearchColumn(MName);
    m_printMembers = button("Cmd_ImprimerMembres", QStringLiteral("Imprimer"), page1);
    m_mailMembers = button("Cmd_Envoyer2", QStringLiteral("Leur envoyer un mail"), page1);
    m_modifyGroup = button("Cmd_ModifierGroupe", QStringLiteral("Modifier le groupe"), page1);
    auto* l1 = new QVBoxLayout(page1);
    l1->addWidget(m_members, 1);
    auto* b1 = new QHBoxLayout;
    b1->addStretch(1);
    b1->addWidget(m_modifyGroup);
    b1->addWidget(m_mailMembers);
    b1->addWidget(m_printMembers);
    l1->addLayout(b1);
    // Tab 2: the reports.
    auto* page2 = new QWidget(m_tabs);
    m_reports = makeList("TList2", page2);
    m_reports->setUp(8, QStringLiteral("Date|Conducteur|Activités|Nombre|Notes|||"),
                     QStringLiteral("CLLCLIII"), QStringLiteral("1200|2400|2400|950|||||"),
                     QStringLiteral("PWMWWWWW"));
    m_reports->setRecordColumn(Number);
    m_reports->setWidthsByContent({Date, 3}); // the date and the count read whole
    m_printReports = button("Cmd_ImprimerRapports", QStringLiteral("Imprimer"), page2);
    auto* l2 = new QVBoxLayout(page2);
    l2->addWidget(m_reports, 1);
    auto* b2 = new QHBoxLayout;
    b2->addStretch(1);
    b2->addWidget(m_printReports);
    l2->addLayout(b2);
    // Tab 3: the plannings, their buttons above the list.
    auto* page3 = new QWidget(m_tabs);
    auto* frame = new QWidget(page3);
    frame->setObjectName(QStringLiteral("Frame2"));
    m_addPlanning = button("Cmd_AjouterRencontre", QStringLiteral("&Ajouter (+)"), frame);
    m_modifyPlanning = button("Cmd_ModifierRencontre", QStringLiteral("Modifier"), frame);
    m_duplicatePlanning = button("Cmd_DupliquerRencontre", QStringLiteral("Dupliquer"), frame);
    m_deletePlanning = button("Cmd_SupprimerRencontre", QStringLiteral("Supprimer"), frame);
    m_transformPlanning = button("Cmd_TransformerPlanning", QStringLiteral("Transformer en rapport"), frame);
    m_printPlanning = button("Cmd_ImprimerPlanning", QStringLiteral("Imprimer le planning"), frame);
    m_mailPlanning = button("Cmd_Envoyer", QStringLiteral("Envoyer"), frame);
    auto* fl = new QHBoxLayout(frame);
    fl->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {m_addPlanning, m_modifyPlanning, m_duplicatePlanning, m_deletePlanning,
                           m_transformPlanning, m_printPlanning, m_mailPlanning})
        fl->addWidget(b);
    fl->addStretch(1);
    m_planningList = makeList("TList3", page3);
    m_planningList->setUp(8, QStringLiteral("Date|Activités|Intervenants|Lieu|Notes|||"),
                          QStringLiteral("CLCLLIII"), QStringLiteral("1200|2100|2700|2700|||||"),
                          QStringLiteral("PMWWWWWW"));
    m_planningList->setRecordColumn(Number);
    m_planningList->setWidthsByContent({Date}); // date and time read whole
    // The filter sees Delete and Plus before the list does; see eventFilter.
    m_planningList->installEventFilter(this);
    auto* l3 = new QVBoxLayout(page3);
    l3->addWidget(frame);
    l3->addWidget(m_planningList, 1);
    m_tabs->addTab(page1, QStringLiteral("&Membres"));
    m_tabs->addTab(page2, QStringLiteral("&Rapports"));
    m_tabs->addTab(page3, QStringLiteral("&Planning"));
    for (QPushButton* b : {m_printMembers, m_printReports, m_printPlanning})
        b->setToolTip(PrintTip);

    auto* top = new QHBoxLayout;
    top->addWidget(m_name, 1);
    top->addWidget(m_choose);
    top->addWidget(m_quit);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(m_tabs, 1);
    // Sizes are given in twips and converted for this widget: at least 10900 by 4600, opening at
    // 14000 by 9000.
    setMinimumSize(Twips::toPixelsX(10900, this), Twips::toPixelsY(4600, this));
    resize(Twips::toPixelsX(14000, this), Twips::toPixelsY(9000, this));

    connect(m_choose, &QPushButton::clicked, this, &FrmVoirGroupes::chooseGroup);
    connect(m_quit, &QPushButton::clicked, this, [this] { closeChild(this); });
    // Since rebuild fills only the current tab, switching tabs is what refills the newly shown
    // one.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { rebuild(); });
    connect(m_members, &ListControl::rowActivated, this, [this](int row) {
        const int member = m_members->recordNumber(row);
        if (member > 0) m_nav.showMemberCard(member);
    });
    // Column MNumber gives the member behind a row; after a menu action the current tab is
    // rebuilt.
    m_nav.attachMemberMenu(*m_members, {MNumber, [] { return QString(); }, [this] { rebuild(); }});
    // The members' button prints member records through printMembers, while the list's own print
    // request prints the list as shown.
    connect(m_printMembers, &QPushButton::clicked, this, &FrmVoirGroupes::printMembers);
    connect(m_mailMembers, &QPushButton::clicked, this, &FrmVoirGroupes::mailMembers);
    connect(m_modifyGroup, &QPushButton::clicked, this, &FrmVoirGroupes::modifyGroup);
    connect(m_printReports, &QPushButton::clicked, this,
            [this] { printTab(m_reports, QStringLiteral("Rapports de ")); });
    connect(m_printPlanning, &QPushButton::clicked, this,
            [this] { printTab(m_planningList, QStringLiteral("Planning de ")); });
    connect(m_members, &ListControl::printRequested, this,
            [this] { printTab(m_members, QStringLiteral("Membres de ")); });
    connect(m_reports, &ListControl::printRequested, this,
            [this] { printTab(m_reports, QStringLiteral("Rapports de ")); });
    connect(m_planningList, &ListControl::printRequested, this,
            [this] { printTab(m_planningList, QStringLiteral("Planning de ")); });
    connect(m_addPlanning, &QPushButton::clicked, this, &FrmVoirGroupes::addPlanning);
    connect(m_modifyPlanning, &QPushButton::clicked, this, &FrmVoirGroupes::modifyPlanning);
    connect(m_duplicatePlanning, &QPushButton::clicked, this, &FrmVoirGroupes::duplicatePlanning);
    connect(m_deletePlanning, &QPushButton::clicked, this, &FrmVoirGroupes::deletePlanning);
    connect(m_transformPlanning, &QPushButton::clicked, this, &FrmVoirGroupes::transformPlanning);
    connect(m_mailPlanning, &QPushButton::clicked, this, &FrmVoirGroupes::mailPlannings);
    connect(m_planningList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FrmVoirGroupes::planningSelected);
    // An own report opens in the report editor; others' rows do nothing.
    connect(m_reports, &ListControl::rowActivated, this, [this](int row) {
        // Only rows whose user column matches the current user open; other authors' rows are
        // ignored.
        if (row >= 0 && m_reports->text(row, User).toInt() == m_ctx.user.number)
            m_nav.editReport(m_reports->recordNumber(row));
    });
    connect(m_planningList, &ListControl::rowActivated, this, [this](int row) {
        // modifyPlanning reads the current row again through selectedOwnPlanning rather than
        // taking this row.
        if (row >= 0 && m_planningList->text(row, User).toInt() == m_ctx.user.number) modifyPlanning();
    });
    // Tab 0 is current here; with m_group still 0, fillMembers only disables "Modifier le groupe"
    // and returns.
    rebuild();
}

FrmVoirGroupes::~FrmVoirGroupes() = default;

void FrmVoirGroupes::activation() {
    // The picker's own appearing and closing must not count as an activation.
    if (m_inPicker) return;
    // The armed flag is used up here, so only the first activation after a deactivation may open
    // the picker.
    const bool armed = m_armed;
    m_armed = false;
    if (m_host) m_host->setStatusText(m_ctx.TexteCatalogue(13));
    // Short-circuit keeps Groups::read from being reached with a number out of range; for example
    // group 12 with 10 groups is reset to 0 before any read.
    if (m_group < 1 || m_group > Groups::count(m_ctx) || Groups::read(m_ctx, m_group).isDeleted()) {
        m_group = 0;
        showGroupName();
        if (armed) chooseGroup();
        return;
    }
    showGroupName();
    rebuild();
}

void FrmVoirGroupes::deactivation() {
    // Going behind our own picker is no leaving: coming back from it opens nothing again.
    if (m_inPicker) return;
    // Arms the picker for the next activation and clears the status text that activation set.
    m_armed = true;
    if (m_host) m_host->setStatusText(QString());
}

void FrmVoirGroupes::chooseGroup() {
    // Set around pickGroup so that activation and deactivation, called while the picker is up,
    // return at once.
    m_inPicker = true;
    const int chosen = m_nav.pickGroup(QStringLiteral("Choisissez le groupe à voir"), this);
    m_inPicker = false;
    if (chosen > 0) m_group = chosen;
    showGroupName();
    // A cancelled picker over a shown group changes nothing: the name is shown again but the lists
    // stay as they were.
    if (chosen > 0 || m_group == 0) rebuild();
}

void FrmVoirGroupes::showGroupName() {
    // The label is kept in m_label and reused in print titles, member rows and the planning mail
    // subject.
    m_label = m_group > 0 ? GroupWindows::groupLabel(m_ctx, m_group) : QString();
    m_name->setText(m_label);
}

void FrmVoirGroupes::rebuild() {
    guarded(m_ctx, [this] {
        // Tab 2, and any index beyond it, fills the plannings.
        switch (m_tabs->currentIndex()) {
        case 0:
            fillMembers();
            break;
        case 1:
            fillReports();
            break;
        default:
            fillPlannings();
            break;
        }
    });
}

void FrmVoirGroupes::fillMembers() {
    // Set before the early return, so the button is disabled whenever no group is shown.
    m_modifyGroup->setEnabled(m_group > 0 && !m_ctx.editInProgress() && m_ctx.user.has(Right::ManageGroups));
    if (m_group <= 0) return;
    const auto rows = GroupOverview::memberRows(m_ctx, m_group, m_label);
    // beginUpdate and endUpdate bracket the clear and refill of the list.
    m_members->beginUpdate();
    m_members->clearRows();
    for (const GroupOverview::MemberRow& r : rows) {
        const int row = m_members->addRow(
            {QString(), r.name, r.address, r.contacts, r.commitments, QString::number(r.member)});
        m_members->setLink(row, MName);
        m_icons(m_members, r.sex, MIcon, r.age, row);
        // Members that are not ordinary get a light yellow icon cell; printMembers marks the same
        // members by the same test.
        if (!r.ordinary()) m_members->setCellColours(row, MIcon, QColor(), kLightYellow);
        m_members->setRowHeightOf(
            row, linesHeight({&r.address, &r.contacts, &r.commitments}, m_ctx.listRowHeight));
    }
    m_members->endUpdate();
}

void FrmVoirGroupes::fillReports() {
    if (m_group <= 0) return;
    const auto rows = GroupOverview::reportRows(m_ctx, m_group);
    m_reports->beginUpdate();
    m_reports->clearRows();
    for (const GroupOverview::ReportRow& r : rows) {
        const int row = m_reports->addRow({r.date, r.leader, r.activities, r.count, r.notes,
                                           QString::number(r.number), r.sortKey, QString::number(r.user)});
        // Only the user's own rows get a link on the date, matching the check made on row
        // activation.
        if (r.own) m_reports->setLink(row, Date);
        m_reports->setRowHeightOf(row, linesHeight({&r.activities, &r.notes}, m_ctx.listRowHeight));
    }
    m_reports->endUpdate();
}

void FrmVoirGroupes::fillPlannings() {
    // All seven start disabled, so with no group the tab stays inert; then add depends on no edit
    // being in progress, print and mail are always on, and the four row actions are left to
    // planningSelected.
    for (QPushButton* b : {m_addPlanning, m_modifyPlanning, m_duplicatePlanning, m_deletePlanning,
                           m_transformPlanning, m_printPlanning, m_mailPlanning})
        b->setEnabled(false);
    if (m_group <= 0) return;
    m_addPlanning->setEnabled(!m_ctx.editInProgress());
    m_printPlanning->setEnabled(true);
    m_mailPlanning->setEnabled(true);
    // Kept as a member because mailPlannings builds its text from these rows, as they were at the
    // last fill.
    m_plannings = GroupOverview::planningRows(m_ctx, m_group);
    m_planningList->beginUpdate();
    m_planningList->clearRows();
    for (const GroupOverview::PlanningRow& r : m_plannings) {
        const int row =
            m_planningList->addRow({r.when, r.activities, r.persons, r.place, r.notes,
                                    QString::number(r.number), r.sortKey, QString::number(r.user)});
        if (r.own) m_planningList->setLink(row, Date);
        m_planningList->setRowHeightOf(
            row, linesHeight({&r.activities, &r.persons, &r.place, &r.notes}, m_ctx.listRowHeight));
    }
    m_planningList->endUpdate();
    // The current row may have changed with the refill, so the row buttons are judged again.
    planningSelected();
}

int FrmVoirGroupes::selectedOwnPlanning() const {
    const int row = m_planningList->currentRow();
    // No current row, or a row by another user, gives 0, which every planning action treats as
    // nothing to do.
    if (row < 0 || m_planningList->text(row, User).toInt() != m_ctx.user.number) return 0;
    return m_planningList->recordNumber(row);
}

void FrmVoirGroupes::planningSelected() {
    // The row actions also stay off while an edit is in progress elsewhere.
    const bool on = selectedOwnPlanning() > 0 && !m_ctx.editInProgress();
    for (QPushButton* b : {m_modifyPlanning, m_duplicatePlanning, m_deletePlanning, m_transformPlanning})
        b->setEnabled(on);
}

void FrmVoirGroupes::printTab(ListControl* list, const QString& prefix) {
    if (m_group <= 0) return;
    list->setPrintRange(1, 5);
    // For example, "Rapports de " followed by the group label and " [" + today + "]".
    list->setPrintTitle(prefix + m_label + m_dateSuffix);
    m_nav.printList(*list);
}

void FrmVoirGroupes::printMembers() {
    if (m_group <= 0) return;
    std::vector<std::pair<int, bool>> members;
    guarded(m_ctx, [&] {
        // The rows are read again from the store rather than taken from the list; the flag is true
        // for members that are not ordinary.
        for (const GroupOverview::MemberRow& r : GroupOverview::memberRows(m_ctx, m_group, m_label))
            members.emplace_back(r.member, !r.ordinary());
    });
    m_nav.printMembers(members, m_label + m_dateSuffix, this);
}

void FrmVoirGroupes::mailMembers() {
    std::vector<int> members;
    // The numbers come from the member list as last filled, not from a fresh read.
    for (int row = 0; row < m_members->rowCount(); ++row)
        members.push_back(m_members->recordNumber(row));
    guarded(m_ctx, [&] {
        MailHandOff::EnvoyerAuxAdresses(m_ctx, GroupOverview::memberAddresses(m_ctx, members),
                                        m_nav.mailOutlets());
    });
}

void FrmVoirGroupes::modifyGroup() {
    // The same conditions as the button's enabled state are checked again, since that state dates
    // from the last fill.
    if (m_group <= 0 || m_ctx.editInProgress() || !m_ctx.user.has(Right::ManageGroups)) return;
    m_nav.editGroup(m_group, Navigator::Request::Modify);
}

void FrmVoirGroupes::runEditor(const QString& action, int planning) {
    if (editPlanning) editPlanning(m_group, action, planning);
    // The tab is rebuilt whatever the editor answers.
    rebuild();
}

void FrmVoirGroupes::addPlanning() {
    if (m_group <= 0 || m_ctx.editInProgress()) return;
    // "<A>" with planning 0 asks the editor for a new planning; "<M>" with a number asks for that
    // planning.
    runEditor(QStringLiteral("<A>"), 0);
}

void FrmVoirGroupes::modifyPlanning() {
    const int number = selectedOwnPlanning();
    if (number > 0) runEditor(QStringLiteral("<M>"), number);
}

void FrmVoirGroupes::duplicatePlanning() {
    const int number = selectedOwnPlanning();
    int copy = 0;
    guarded(m_ctx, [&] { copy = GroupPlannings::DupliquerPlanning(m_ctx, number); });
    // The copy opens in the editor as a modification; a result of 0 opens nothing.
    if (copy > 0) runEditor(QStringLiteral("<M>"), copy);
}

void FrmVoirGroupes::deletePlanning() {
    const int number = selectedOwnPlanning();
    // The row is read here so its date text can be put into the catalogue question 61.
    const int row = m_planningList->currentRow();
    if (number <= 0) return;
    const auto answer =
        m_ctx.dialogs.question(Dialogs::Icon::Question, m_ctx.programTitle,
                               m_ctx.TexteCatalogue(61, m_planningList->text(row, Date)), true);
    if (answer == Dialogs::Answer::Yes) {
        guarded(m_ctx, [&] {
            // The flag is set only when SupprimerPlanning reports success.
            if (GroupPlannings::SupprimerPlanning(m_ctx, number)) m_planningsChanged = true;
        });
        rebuild();
    }
    // Focus returns to the list in both cases, so Delete and Plus keep reaching the filter.
    m_planningList->setFocus();
}

void FrmVoirGroupes::transformPlanning() {
    const int number = selectedOwnPlanning();
    if (number <= 0) return;
    int report = 0;
    guarded(m_ctx, [&] { report = GroupPlannings::TransformerEnRapport(m_ctx, number); });
    if (report > 0) m_planningsChanged = true;
    // The list is rebuilt even when the transformation gave no report.
    rebuild();
    // The new report opens in the report editor, to be completed with what really happened.
    if (report > 0) m_nav.editReport(report);
}

void FrmVoirGroupes::mailPlannings() {
    if (m_group <= 0) return;
    guarded(m_ctx, [&] {
        // The subject is "Planning " and the group label; the body is built from m_plannings.
        GroupOverview::mailToGroup(m_ctx, m_group, QStringLiteral("Planning ") + m_label,
                                   GroupOverview::planningListText(m_label, m_plannings),
                                   m_nav.mailOutlets());
    });
}

void FrmVoirGroupes::closeEvent(QCloseEvent* event) {
    // compactOnClose learns whether plannings were deleted or transformed while the window was
    // open; the flag is then cleared so a later close starts afresh.
    guarded(m_ctx, [this] { GroupOverview::compactOnClose(m_ctx, m_planningsChanged); });
    m_planningsChanged = false;
    if (m_host) m_host->setStatusText(QString());
    QWidget::closeEvent(event);
}

void FrmVoirGroupes::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        closeChild(this);
        return;
    }
    // Plus acts only on the planning tab while adding is enabled; otherwise it passes to QWidget.
    if (event->key() == Qt::Key_Plus && m_tabs->currentIndex() == 2 && m_addPlanning->isEnabled()) {
        addPlanning();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FrmVoirGroupes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_name && event->type() == QEvent::MouseButtonDblClick) {
        chooseGroup();
        return true;
    }
    if (watched == m_planningList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete) {
            // Delete is consumed even when the button is disabled, so the list never receives it;
            // Plus is consumed only when adding is enabled.
            if (m_deletePlanning->isEnabled()) deletePlanning();
            return true;
        }
        if (key == Qt::Key_Plus && m_addPlanning->isEnabled()) {
            addPlanning();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
