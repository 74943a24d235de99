/*
 * Builds one context menu shared by member lists and runs the entry chosen from it. attach()
 * connects a list's right-click to rightClicked(). That call first prepares the menu: it drops
 * rows without a person from the selection, finds the clicked member and its name, and enables,
 * captions or hides entries from MemberActions::prepare. It then shows the menu through the
 * replaceable choose function and dispatches the returned code in ExecuterMenuMembre. Each entry's
 * data carries its code string, so dispatch compares codes, not actions. m_running points at the
 * calling list's setup only during dispatch, so a change can refresh that list when no global
 * refresh is set.
 */
#include "directory/windows/MemberMenu.h"

#include "directory/MemberActions.h"
#include "directory/MemberFiles.h"
#include "directory/MemberMask.h"
#include "directory/MemberOps.h"
#include "directory/windows/DirectoryWindows.h"
#include "directory/windows/Note_Membre.h"
#include "store/AppContext.h"
#include "store/CoreRecords.h"
#include "ui/ListControl.h"
#include "ui/Placement.h"
#include "ui/StoreErrors.h"

#include <QMenu>
#include <QPointer>

namespace {

// The object name identifies the entry, and the data holds the code that choose returns and
// ExecuterMenuMembre tests.
QAction* entry(QMenu* menu, const char* name, const QString& caption, const QString& code) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setData(code);
    return a;
}

// A name shown in a caption: an "&" stays an "&".
QString escaped(QString text) {
    // For example "A & B" becomes "A && B", which Qt draws as one "&" instead of taking "B" as a
    // shortcut.
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Returns 0 for a row outside the list. With a non-negative numberColumn the number is parsed from
// that cell, and text that is not a number gives 0. Otherwise the row's record number is used.
int memberOfRow(const ListControl& list, int numberColumn, int row) {
    if (row < 0 || row >= list.rowCount()) return 0;
    return numberColumn >= 0 ? list.text(row, numberColumn).trimmed().toInt() : list.recordNumber(row);
}

} // namespace

// Rows are sorted, so members come out in row order. Members of 0 or below are dropped, so the
// result can be shorter than the selection. Two rows with the same member give it twice.
std::vector<int> selectedMembers(const ListControl& list, int numberColumn) {
    QList<int> rows = list.selectedRowNumbers();
    std::sort(rows.begin(), rows.end());
    std::vector<int> out;
    for (const int row : rows) {
        const int member = memberOfRow(list, numberColumn, row);
        if (member > 0) out.push_back(member);
    }
    return out;
}

MemberMenu::MemberMenu(AppContext& ctx, Navigator& nav, QObject* parent)
    : QObject(parent), m_ctx(ctx), m_nav(nav) {
    // The menu has no Qt parent, so the destructor must delete it.
    m_menu = new QMenu;
    m_menu->setObjectName(QStringLiteral("Mnu_Membre"));
    using namespace MemberActions;
    m_see = entry(m_menu, "Mnu_Membre_Voir_donnees", QStringLiteral("&Voir les données"), See);
    m_menu->setDefaultAction(m_see);
    m_modify = entry(m_menu, "Mnu_Modifier", QStringLiteral("&Modifier"), Modify);
    m_notes = entry(m_menu, "Mnu_Notes", QStringLiteral("Notes : voir, ajouter, modifier"), Notes);
    m_separatorTransfer = m_menu->addSeparator();
    m_transfer = entry(m_menu, "Mnu_TransfertRepertoirePersonnel",
                       QStringLiteral("&Transférer la sélection dans le répertoire personnel"), Transfer);
    m_separatorGroups = m_menu->addSeparator();
    // reloadCategories() fills this submenu. Its own action carries GroupParent as data.
    m_groups = m_menu->addMenu(QStringLiteral("Ajouter à un groupe en tant que"));
    m_groups->setObjectName(QStringLiteral("Mnu_Transfert_Groupe"));
    m_groups->menuAction()->setObjectName(QStringLiteral("Mnu_Transfert_Groupe"));
    m_groups->menuAction()->setData(GroupParent);
    m_remove = entry(m_menu, "Mnu_Retirer_Groupe", QStringLiteral("Retirer d'un groupe"), RemoveFromGroup);
    m_separatorManager = m_menu->addSeparator();
    m_manager =
        entry(m_menu, "Mnu_attribuer_responsable",
              QStringLiteral("Attribuer un responsable pastoral aux membres sélectionnés"), AssignManager);
    m_menu->addSeparator();
    m_add = entry(m_menu, "Mnu_Ajouter", QStringLiteral("&Ajouter des membres au répertoire"), Add);
    m_print = entry(m_menu, "Mnu_imprimer_repertoire", QStringLiteral("&Imprimer la sélection du répertoire"),
                    Print);
    // The default entry is also drawn in bold.
    QFont bold = m_see->font();
    bold.setBold(true);
    m_see->setFont(bold);

    // Shows the menu modally at a global position. It returns the chosen entry's code, or an empty
    // string when the menu is dismissed, and rightClicked then does nothing.
    choose = [](QMenu& menu, const QPoint& at) {
        const QAction* chosen = menu.exec(at);
        return chosen ? chosen->data().toString() : QString();
    };
    // Runs the notes dialog modally, centred over the parent's top-level window when a parent is
    // given. It captures this, so it must not be called after the menu is gone.
    editNotes = [this](int member, QWidget* parent) {
        Note_Membre notes(m_ctx, parent);
        notes.setLeNumeroDeMembre(member);
        if (parent) Placement::centreOver(&notes, parent->window());
        notes.exec();
    };
    // Filled once here so the submenu has entries before the first right-click.
    reloadCategories();
}

MemberMenu::~MemberMenu() {
    delete m_menu;
}

void MemberMenu::reloadCategories() {
    const std::optional<QStringList> categories = MemberActions::categoryEntries(m_ctx);
    if (!categories) return; // the sub-menu stays as it was read last
    m_groups->clear();
    int i = 0;
    for (const QString& category : *categories) {
        QAction* a = m_groups->addAction(escaped(category));
        // Names are numbered from 1 in category order: Mnu_TypeMembreGroupe_1, _2, and so on.
        a->setObjectName(QStringLiteral("Mnu_TypeMembreGroupe_%1").arg(++i));
        // Only the first character of the category goes into the code, so a category "Responsable"
        // gives addToGroupCode('R'). An empty name gets a space.
        a->setData(MemberActions::addToGroupCode(category.isEmpty() ? QChar(u' ') : category.at(0)));
    }
}

void MemberMenu::attach(ListControl& list, MemberMenuSetup setup) {
    list.setContextMenuPolicy(Qt::CustomContextMenu);
    QPointer<MemberMenu> self(this);
    // The list is the connection's context, so the connection ends with the list. QPointer covers
    // the menu being destroyed first. setup is moved into the lambda and lives as long as the
    // connection, which lets m_running point at it safely during dispatch.
    connect(&list, &QWidget::customContextMenuRequested, &list,
            [self, &list, setup = std::move(setup)](const QPoint& at) {
                if (self) self->rightClicked(list, setup, at);
            });
}

void MemberMenu::rightClicked(ListControl& list, const MemberMenuSetup& setup, const QPoint& at) {
    // Over empty space indexAt gives an invalid index with row -1, so the clicked member comes out
    // as 0.
    const int row = list.indexAt(at).row();
    const int current = PreparerMenuMembre(list, setup.numberColumn, false, row);
    // The request position is in viewport coordinates, so it is mapped from the viewport, not from
    // the list.
    const QString code = choose(*m_menu, list.viewport()->mapToGlobal(at));
    if (code.isEmpty()) return;
    // Set only for the duration of the dispatch, so refreshAfterChange can reach this list's
    // refresh, and cleared afterwards.
    m_running = &setup;
    ExecuterMenuMembre(list, setup.numberColumn, current, code,
                       setup.printTitle ? setup.printTitle() : QString());
    m_running = nullptr;
}

int MemberMenu::PreparerMenuMembre(ListControl& list, int numberColumn, bool personal, int row) {
    // Rows without a person take no part in what the menu does.
    for (const int selected : list.selectedRowNumbers()) {
        if (memberOfRow(list, numberColumn, selected) == 0)
            list.selectionModel()->select(list.model()->index(selected, 0),
                                          QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
    MemberActions::ListState state;
    // Counted after the deselection above, so it counts only rows that hold a person.
    state.selected = static_cast<int>(selectedMembers(list, numberColumn).size());
    // Only extended and multi selection count; single and contiguous modes do not.
    state.multiSelection = list.selectionMode() == QAbstractItemView::ExtendedSelection ||
                           list.selectionMode() == QAbstractItemView::MultiSelection;
    state.personal = personal;
    state.current = memberOfRow(list, numberColumn, row);
    if (state.current > 0) {
        guarded(m_ctx, [&] {
            MemberFiles files(m_ctx);
            // The name is read only when the number lies within the member file's count, so an
            // out-of-range number leaves the name empty. Store errors are handled by guarded.
            if (state.current <= files.count())
                state.name =
                    NomAffiche(MasquerPourUtilisateur(m_ctx, files.read(state.current), state.current),
                               NameOrder::SurnameFirst);
        });
    }
    const MemberActions::Entries e = MemberActions::prepare(m_ctx, state);

    m_see->setEnabled(e.see);
    // Captions are escaped because they can contain the member's name.
    m_see->setText(escaped(e.seeCaption));
    m_modify->setEnabled(e.modify);
    m_modify->setText(escaped(e.modifyCaption));
    m_notes->setEnabled(e.notes);
    m_notes->setText(escaped(e.notesCaption));
    m_add->setEnabled(e.add);
    m_manager->setEnabled(e.manager);
    // The whole selection block, separators included, is shown or hidden together.
    for (QAction* a : {m_separatorTransfer, m_transfer, m_separatorGroups, m_groups->menuAction(), m_remove,
                       m_separatorManager, m_manager, m_print})
        a->setVisible(e.selectionEntries);
    m_groups->menuAction()->setEnabled(e.groups);
    m_remove->setEnabled(e.groups);
    // Reread on every right-click so the submenu follows the store; if reading fails, the previous
    // items stay.
    reloadCategories();
    return state.current;
}

void MemberMenu::ExecuterMenuMembre(ListControl& list, int numberColumn, int current, const QString& code,
                                    const QString& title) {
    using namespace MemberActions;
    // Dialogs opened by the actions use the list's top-level window as parent.
    QWidget* parent = list.window();
    const std::vector<int> selected = selectedMembers(list, numberColumn);
    // The rights and open edits are checked again here, whatever list asks.
    if (code == Add) {
        // Adding asks the navigator for member 0, since no member exists yet.
        if (mayModify(m_ctx)) m_nav.editMember(0, Navigator::Request::Add);
    } else if (code == Modify) {
        if (current > 0 && mayModify(m_ctx)) m_nav.editMember(current, Navigator::Request::Modify);
    } else if (code == See) {
        if (current > 0) m_nav.showMemberCard(current);
    } else if (code == Print) {
        if (!selected.empty())
            DirectoryWindows::ImprimerSelectionRepertoire(m_ctx, m_nav, selected, title, parent);
    } else if (code == Notes) {
        if (current <= 0 || !mayEditNotes(m_ctx)) return;
        editNotes(current, parent);
        // The refresh runs once the notes dialog closes, whether or not anything was saved.
        refreshAfterChange(m_running);
    } else if (code == Transfer) {
        if (!selected.empty()) m_nav.transferToPersonalDirectory(selected, parent);
    } else if (const auto category = groupCategory(code)) {
        if (!selected.empty() && mayChangeGroups(m_ctx)) changeGroups(selected, *category, parent);
    } else if (code == RemoveFromGroup) {
        // A space as category is the removal case, which changeGroups tells apart through its
        // adding flag.
        if (!selected.empty() && mayChangeGroups(m_ctx)) changeGroups(selected, QLatin1Char(' '), parent);
    } else if (code == AssignManager) {
        if (!selected.empty() && mayModify(m_ctx)) assignManager(selected, parent);
    }
}

void MemberMenu::changeGroups(const std::vector<int>& members, QChar category, QWidget* parent) {
    const int group = m_nav.pickGroup(QStringLiteral("Choisissez le groupe"), parent);
    // A group of 0 or below means the pick was cancelled.
    if (group <= 0) return;
    const bool adding = category != QLatin1Char(' ');
    const QString label = m_nav.groupLabel(group);
    // With three selected members, count is "3" in the confirmation text.
    const QString count = QString::number(members.size());
    guarded(m_ctx, [&] {
        const QString categoryLabel = adding ? CoreRecords::LibelleCategorie(m_ctx, category) : QString();
        const QString question =
            adding ? m_ctx.TexteCatalogue(333, count, label) + m_ctx.TexteCatalogue(334, categoryLabel)
                   : m_ctx.TexteCatalogue(337, count, label);
        // Any answer but Yes ends the lambda, so nothing is changed and no refresh runs.
        if (m_ctx.dialogs.question(Dialogs::Icon::Question, m_ctx.programTitle, question, true) !=
            Dialogs::Answer::Yes)
            return;
        const int changed = MemberActions::setMembership(m_ctx, members, group, category);
        // The report uses the count setMembership returns, not the number of members asked for.
        const QString done = adding ? m_ctx.TexteCatalogue(335, QString::number(changed), label) +
                                          m_ctx.TexteCatalogue(336, categoryLabel)
                                    : m_ctx.TexteCatalogue(338, QString::number(changed), label);
        m_ctx.dialogs.message(Dialogs::Icon::Information, m_ctx.programTitle, done);
        refreshAfterChange(m_running);
    });
}

void MemberMenu::assignManager(const std::vector<int>& members, QWidget* parent) {
    const int manager = m_nav.pickMember(QStringLiteral("Sélectionnez le responsable pastoral"), parent);
    if (manager <= 0) return;
    guarded(m_ctx, [&] {
        MemberFiles files(m_ctx);
        const QString name = NomAffiche(MasquerPourUtilisateur(m_ctx, files.read(manager), manager),
                                        NameOrder::FirstNameFirst);
        if (m_ctx.dialogs.question(Dialogs::Icon::Question, m_ctx.programTitle,
                                   m_ctx.TexteCatalogue(85, QString::number(members.size()), name),
                                   true) != Dialogs::Answer::Yes)
            return;
        // The lists are refreshed only when at least one member was changed.
        if (MemberActions::assignManager(m_ctx, members, manager) > 0) refreshAfterChange(m_running);
    });
}

void MemberMenu::refreshAfterChange(const MemberMenuSetup* setup) {
    // A global refreshOpenLists takes precedence over the list's own refresh. Outside a
    // right-click dispatch, setup is null, so without a global refresh nothing happens.
    if (refreshOpenLists)
        refreshOpenLists();
    else if (setup && setup->refresh)
        setup->refresh();
}
