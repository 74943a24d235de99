/*
 * A child window with two tabs over one chosen responsible: follow-up sheets and planned visits,
 * both built from VisitPlans rows across every readable user's file. rebuild fills only the
 * current tab and disables the buttons. On the planning tab with a responsible, planSelected then
 * enables the row actions only for a row of the logged-in user's own file while no edit is in
 * progress. Each planning action works on the stored record number and then rebuilds. Deleting or
 * transforming sets m_plansChanged, and closing the window then tries to compact the plannings.
 */
#include "pastoral/windows/FrmVoirSuiviPastoral.h"

#include "directory/MemberFiles.h"
#include "directory/MemberMask.h"
#include "directory/MemberOps.h"
#include "pastoral/Pastoral.h"
#include "pastoral/windows/FrmGestionPlanningVisite.h"
#include "store/AppContext.h"
#include "store/Dates.h"
#include "ui/ChildActivation.h"
#include "ui/ListControl.h"
#include "ui/Navigator.h"
#include "ui/Pictures.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// This is the column order of both lists. Count is the number of columns, so each setUp string
// below holds twelve entries.
enum Column { Number, User, Key, Icon, Name, Motive, Date, Place, Duration, Notes, Member, Empty, Count };
// The background colour for every cell of a planning dated today.
const QColor TodayGreen(241, 247, 241);

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
} // namespace

FrmVoirSuiviPastoral::FrmVoirSuiviPastoral(AppContext& ctx, Navigator& navigator, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_nav(navigator) {
    setObjectName(QStringLiteral("FrmVoirSuiviPastoral"));
    setWindowTitle(QStringLiteral("Liste des fiches de suivi pastoral - Planning des visites"));
    setWindowIcon(QIcon(QPixmap::fromImage(Pictures::get(QStringLiteral("followup"), 32))));
    setMinimumSize(Twips::toPixelsX(9900, this), Twips::toPixelsY(4600, this));
    // The default planning dialog returns whether a planning was saved. The callers here rebuild
    // either way.
    enterPlan = [this](const QString& action, int planning, int responsible) {
        return FrmGestionPlanningVisite::edit(m_ctx, m_nav, action, planning, responsible, this);
    };

    m_name = personLabel(this, QStringLiteral("NomPasteur"), [this] { chooseResponsible(); });
    auto* choose = button(this, "InterroMembre", QStringLiteral("Choisir le responsable"));
    auto* quit = button(this, "Cmd_Quitter", QStringLiteral("Fermer"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabStrip1"));
    auto makeList = [this](const char* name) {
        auto* l = new ListControl(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setUp(Count, QStringLiteral("||||Membre visitée|Motif rencontre|Date|Lieu|Durée|Notes||"),
                 QStringLiteral("IIICLLCLCLIL"), QStringLiteral("0|0|0|800||||1400|700||0|0"),
                 QStringLiteral("WWWPWWMWWWWW"));
        // The Number column carries each row's record number within its own user's file.
        l->setRecordColumn(Number);
        l->setRowHeightTwips(m_ctx.listRowHeight);
        l->setWordWrap(true);
        // Printing starts at Name, past the hidden number, user and key columns and the icon.
        l->setPrintRange(Icon + 1, Notes + 1);
        l->setWidthsByContent({Date, Duration}); // the date and time read whole
        connect(l, &ListControl::rowActivatedAt, this,
                [this, l](int row, int column) { rowActivated(l, row, column); });
        connect(l, &ListControl::printRequested, this, &FrmVoirSuiviPastoral::printTab);
        return l;
    };
    m_sheets = makeList("TList1");
    m_plans = makeList("TList2");
    auto* planTab = new QWidget;
    auto* frame = new QGroupBox(planTab);
    m_add = button(frame, "Cmd_AjouterRencontre", QStringLiteral("&Ajouter (+)"));
    m_modify = button(frame, "Cmd_ModifierRencontre", QStringLiteral("Modifier"));
    m_duplicate = button(frame, "Cmd_DupliquerRencontre", QStringLiteral("Dupliquer"));
    m_delete = button(frame, "Cmd_SupprimerRencontre", QStringLiteral("Supprimer"));
    m_transform = button(frame, "Cmd_TransformerPlanning", QStringLiteral("Transformer en fiche"));
    m_print = button(frame, "Cmd_ImprimerPlanning", QStringLiteral("Imprimer le planning"));
    auto* buttons = new QHBoxLayout(frame);
    for (QPushButton* b : {m_add, m_modify, m_duplicate, m_delete, m_transform})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_print);
    auto* planColumn = new QVBoxLayout(planTab);
    planColumn->setContentsMargins(0, 0, 0, 0);
    planColumn->addWidget(frame);
    planColumn->addWidget(m_plans, 1);
    m_tabs->addTab(m_sheets, QStringLiteral("Fiches de suivi pastoral"));
    m_tabs->addTab(planTab, QStringLiteral("Visites planifiées"));

    auto* top = new QHBoxLayout;
    top->addWidget(m_name);
    top->addWidget(choose);
    top->addStretch(1);
    top->addWidget(quit);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addLayout(top);
    column->addWidget(m_tabs, 1);

    connect(choose, &QPushButton::clicked, this, &FrmVoirSuiviPastoral::chooseResponsible);
    connect(quit, &QPushButton::clicked, this, [this] { closeChild(this); });
    // Switching tabs rebuilds the newly shown tab, because rebuild fills only the current one.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { rebuild(); });
    connect(m_plans, &ListControl::cellClicked, this, [this] { planSelected(); });
    // Selection changes by keyboard, not only by clicks, refresh the row buttons.
    connect(m_plans->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { planSelected(); });
    connect(m_add, &QPushButton::clicked, this, &FrmVoirSuiviPastoral::addPlan);
    connect(m_modify, &QPushButton::clicked, this, &FrmVoirSuiviPastoral::modifyPlan);
    connect(m_duplicate, &QPushButton::clicked, this, &FrmVoirSuiviPastoral::duplicatePlan);
    connect(m_delete, &QPushButton::clicked, this, &FrmVoirSuiviPastoral::deletePlan);
    connect(m_transform, &QPushButton::clicked, this, &FrmVoirSuiviPastoral::transformPlan);
    connect(m_print, &QPushButton::clicked, this, &FrmVoirSuiviPastoral::printTab);
    // Every action starts disabled until a responsible is chosen and the planning tab is built.
    for (QPushButton* b : {m_add, m_modify, m_duplicate, m_delete, m_transform, m_print})
        b->setEnabled(false);
}

void FrmVoirSuiviPastoral::showPlanningTab() {
    m_tabs->setCurrentIndex(1);
}

void FrmVoirSuiviPastoral::activated() {
    // The responsible starts as the user's linked member, on the first activation only. Later
    // activations keep the last choice.
    if (!m_loaded) {
        m_loaded = true;
        m_responsible = m_ctx.user.associatedMember;
    }
    int members = 0;
    guarded(m_ctx, [&] { members = MemberFiles(m_ctx).count(); });
    // A responsible outside the member file, 0 included, is dropped, and the lists are emptied
    // before asking for one.
    if (m_responsible < 1 || m_responsible > members) {
        m_responsible = 0;
        m_name->clear();
        rebuild();
        // Once per activation of the window itself: closing the picker brings the window to the
        // front again, which must not ask again.
        if (m_askedThisActivation) return;
        m_askedThisActivation = true;
        chooseResponsible();
        return;
    }
    m_name->setText(m_nav.memberName(m_responsible));
    rebuild();
}

void FrmVoirSuiviPastoral::chooseResponsible() {
    const int chosen = m_nav.pickMember(QStringLiteral("Sélectionnez le responsable..."), this);
    // A cancelled pick keeps the current responsible and lists.
    if (chosen <= 0) return;
    m_responsible = chosen;
    m_name->setText(m_nav.memberName(chosen));
    rebuild();
}

void FrmVoirSuiviPastoral::rebuild() {
    // Index 1 is the planning tab.
    const bool planned = m_tabs->currentIndex() == 1;
    for (QPushButton* b : {m_add, m_modify, m_duplicate, m_delete, m_transform, m_print})
        b->setEnabled(false);
    std::vector<VisitPlans::Row> rows;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    guarded(m_ctx, [&] {
        MemberMask mask(m_ctx);
        MemberFiles files(m_ctx);
        // Numbers outside the member file are never visible. The restricted-group filter runs on a
        // copy of the member record.
        auto visible = [&](int member) {
            if (member < 1 || member > files.count()) return false;
            MemberFields copy = files.read(member);
            return mask.filtrerGroupeRestreint(copy, member);
        };
        // With m_responsible at 0, both calls return no rows, so the list ends up empty.
        rows = planned ? VisitPlans::rows(m_ctx, m_responsible, visible)
                       : VisitPlans::sheetRows(m_ctx, m_responsible, visible);
    });
    fill(planned ? m_plans : m_sheets, rows, planned);
    QApplication::restoreOverrideCursor();
    // Buttons come back only on the planning tab with a responsible chosen. Add stays off while an
    // edit is in progress.
    if (planned && m_responsible > 0) {
        m_add->setEnabled(!m_ctx.editInProgress());
        m_print->setEnabled(true);
        planSelected();
    }
}

void FrmVoirSuiviPastoral::fill(ListControl* list, const std::vector<VisitPlans::Row>& rows, bool planned) {
    list->beginUpdate();
    list->clearRows();
    guarded(m_ctx, [&] {
        MemberFiles files(m_ctx);
        MemberMask mask(m_ctx);
        const QStringList motives = Pastoral::RemplirMotifs(m_ctx);
        const QStringList places = Pastoral::RemplirLieux(m_ctx);
        for (const VisitPlans::Row& r : rows) {
            const VisitPlanRecord& p = r.plan;
            QString name, sex;
            int age = 0;
            // Only the upper bound is checked here: VisitPlans already drops rows whose member is
            // 0 or less.
            if (p.Membre <= files.count()) {
                const MaskedMember m = mask.mask(files.read(p.Membre), p.Membre);
                name = NomAffiche(m, NameOrder::SurnameFirst);
                sex = m.Sexe;
                age = AgeEnAnnees(m.Date_de_naissance, m_ctx.todayText);
            }
            QString date = p.Date_Visite.trimmed();
            // The planning tab shows date and time in one cell. The trimmed() call below drops the
            // trailing space when the time is blank.
            if (planned) date += QLatin1Char(' ') + p.HeureRencontre.trimmed();
            // The Key column holds Dates::CleDate of the visit date, and the list is sorted on it
            // at the end.
            const int row = list->addRow(
                {QString::number(r.number), QString::number(r.user), Dates::CleDate(p.Date_Visite.trimmed()),
                 QString(), name, Pastoral::labelOf(motives, p.Type_Visite.trimmed()), date.trimmed(),
                 Pastoral::labelOf(places, p.Lieu_Visite.trimmed()), Pastoral::duration(p.Duree_visite),
                 p.Texte.trimmed(), QString::number(p.Membre), QString()});
            m_icons(list, sex, Icon, age, row);
            list->setLink(row, Name);
            // The date link, which opens the record for editing, goes only to the user's own rows.
            if (r.own) list->setLink(row, Date);
            // The row height grows with the number of note lines: notes with two line breaks count
            // 3 lines, giving three times the list row height.
            const int lines = static_cast<int>(p.Texte.trimmed().count(QLatin1Char('\n'))) + 1;
            if (lines > 1) list->setRowHeightOf(row, m_ctx.listRowHeight * lines);
            // On the planning tab only, every cell of a row dated today gets the green background.
            if (planned && r.today) {
                for (int c = 0; c < Count; ++c) {
                    ListCellFormat f = list->format(row, c);
                    f.background = TodayGreen;
                    list->setFormat(row, c, f);
                }
            }
        }
    });
    list->endUpdate();
    list->sortAscending(Key);
}

int FrmVoirSuiviPastoral::ownPlanAt(int row) const {
    if (row < 0 || row >= m_plans->rowCount()) return 0;
    // A row from another user's file gives 0, which disables and refuses every planning action.
    if (m_plans->text(row, User).toInt() != m_ctx.user.number) return 0;
    return m_plans->recordNumber(row);
}

void FrmVoirSuiviPastoral::planSelected() {
    // Modify, Duplicate, Delete and Transform need an own row and no edit in progress.
    const bool own = ownPlanAt(m_plans->currentRow()) > 0 && !m_ctx.editInProgress();
    for (QPushButton* b : {m_modify, m_duplicate, m_delete, m_transform})
        b->setEnabled(own);
}

void FrmVoirSuiviPastoral::rowActivated(ListControl* list, int row, int column) {
    if (row < 0 || row >= list->rowCount()) return;
    const bool own = list->text(row, User).toInt() == m_ctx.user.number;
    const bool onName = column == Name && list->format(row, Name).link;
    // Another user's row, or a click on the name link, opens the member card. An own row opens the
    // sheet editor or the planning dialog.
    if (!own || onName) {
        m_nav.showMemberCard(list->text(row, Member).toInt());
        return;
    }
    if (list == m_sheets) {
        m_nav.editSheet(list->recordNumber(row));
    } else {
        // The row is selected first, so modifyPlan picks it up through currentRow.
        m_plans->selectRow(row);
        modifyPlan();
    }
}

void FrmVoirSuiviPastoral::addPlan() {
    // The '+' key and the button both land here. The enabled state already carries the responsible
    // and edit-in-progress checks.
    if (!m_add->isEnabled()) return;
    if (enterPlan) enterPlan(QStringLiteral("<A>"), 0, m_responsible);
    rebuild();
}

void FrmVoirSuiviPastoral::modifyPlan() {
    const int number = ownPlanAt(m_plans->currentRow());
    // The check is repeated at click time, since the buttons' state may predate another window's
    // edit.
    if (number <= 0 || m_ctx.editInProgress()) return;
    if (enterPlan) enterPlan(QStringLiteral("<M>"), number, m_responsible);
    rebuild();
}

void FrmVoirSuiviPastoral::duplicatePlan() {
    const int number = ownPlanAt(m_plans->currentRow());
    if (number <= 0 || m_ctx.editInProgress()) return;
    int copy = 0;
    guarded(m_ctx, [&] { copy = VisitPlans::duplicate(m_ctx, number); });
    // Cancelling the dialog leaves the copy in the file.
    if (copy > 0 && enterPlan) enterPlan(QStringLiteral("<M>"), copy, m_responsible);
    rebuild();
}

void FrmVoirSuiviPastoral::deletePlan() {
    const int row = m_plans->currentRow();
    const int number = ownPlanAt(row);
    if (number <= 0 || m_ctx.editInProgress()) return;
    // The question names the planning by its date-and-time cell.
    const auto answer = m_ctx.dialogs.question(Dialogs::Icon::Question, m_ctx.programTitle,
                                               m_ctx.TexteCatalogue(62, m_plans->text(row, Date)), true);
    if (answer == Dialogs::Answer::Yes) {
        guarded(m_ctx, [&] {
            // Only a deletion that found a live record marks the plannings for compaction on
            // close.
            if (VisitPlans::remove(m_ctx, number)) m_plansChanged = true;
        });
    }
    rebuild();
}

void FrmVoirSuiviPastoral::transformPlan() {
    const int number = ownPlanAt(m_plans->currentRow());
    if (number <= 0 || m_ctx.editInProgress()) return;
    int sheet = 0;
    guarded(m_ctx, [&] { sheet = VisitPlans::transform(m_ctx, number); });
    // A planning that is no longer live leaves the list and the change flag as they are.
    if (sheet <= 0) return;
    m_plansChanged = true;
    rebuild();
    // The new sheet opens for editing after the list has been rebuilt without the planning.
    m_nav.editSheet(sheet);
}

void FrmVoirSuiviPastoral::printTab() {
    const bool planned = m_tabs->currentIndex() == 1;
    ListControl* list = planned ? m_plans : m_sheets;
    QString title = planned ? QStringLiteral("Planning des visites")
                            : QStringLiteral("Liste des fiches de suivi pastoral");
    // The title carries the responsible's name only when one is chosen.
    if (m_responsible > 0) title += QStringLiteral(" - ") + m_name->text();
    list->setPrintTitle(title);
    m_nav.printList(*list);
}

void FrmVoirSuiviPastoral::keyPressEvent(QKeyEvent* event) {
    if (m_tabs->currentIndex() == 1) {
        // On the planning tab, '+' adds and Delete deletes, each only while its button is enabled.
        if (event->text() == QLatin1String("+") && m_add->isEnabled()) {
            addPlan();
            return;
        }
        if (event->key() == Qt::Key_Delete && m_delete->isEnabled()) {
            deletePlan();
            return;
        }
    }
    if (event->key() == Qt::Key_Escape) {
        closeChild(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

void FrmVoirSuiviPastoral::closeEvent(QCloseEvent* event) {
    if (m_plansChanged) {
        guarded(m_ctx, [&] {
            // Without a usersAtWork source, 100 users are assumed, so compaction is refused. A
            // refused compaction leaves m_plansChanged set for a later close.
            if (VisitPlans::compactWhenAlone(m_ctx, usersAtWork ? usersAtWork() : 100))
                m_plansChanged = false;
        });
    }
    // The window always closes, whether or not compaction ran.
    event->accept();
}
