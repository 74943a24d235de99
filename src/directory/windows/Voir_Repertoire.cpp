/*
 * A directory window that lists persons by one of five sets of criteria, one per tab, each ending
 * in a "Lister" button. Every button goes through lister, which takes a scan from the m_scans
 * cache, lets a search function pick member numbers, builds the rows with RowBuilder and writes
 * them with putRow. The selection then drives the frame buttons: print, export, mail and labels
 * all work on the member numbers of the selected rows. Check boxes and the age and sex choices
 * write their state into m_ctx.optionsText at fixed positions, and the column layout follows the
 * notes and groups boxes. The list's context menu is attached through the navigator.
 */
#include "directory/windows/Voir_Repertoire.h"

#include "common/StoreError.h"
#include "directory/MemberFiles.h"
#include "directory/print/DirectoryPrint.h"
#include "directory/windows/DirectoryWindows.h"
#include "events/Events.h"
#include "export/ExportData.h"
#include "groups/Groups.h"
#include "mail/MailHandOff.h"
#include "mail/Recipients.h"
#include "mail/handoff/MailOutlets.h"
#include "printing/OutputFiles.h"
#include "store/AppContext.h"
#include "store/Catalogue.h"
#include "store/CoreRecords.h"
#include "store/Dates.h"
#include "ui/ListControl.h"
#include "ui/Navigator.h"
#include "ui/Pictures.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace DirectorySearch;

namespace {

// Background of rows whose r.withHead is false; the name column text is drawn in LinkBlue.
const QColor LightYellow(255, 255, 235);
const QColor LinkBlue(1, 71, 107);

// Columns (from 0).
enum Col { CNumber, CKey, CM1905, CM1901, CIcon, CName, CAddress, CFamily, CPersonal, CExtra };

// Each widget gets an object name; keyPressEvent finds the tabs' list buttons by these names.
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QComboBox* combo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// Cells with CR LF pairs would show an extra break per line, so each pair becomes one newline.
QString shown(const QString& cell) {
    QString s = cell;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

// The category menu: entry caption (or catalogue text by structure kind), code, rule.
struct CategoryEntry {
    const char* caption;
    int text; // 0: the caption as it stands
    const char* code;
};
// Menu entries in this order; the "<RUC>" entry's empty caption is replaced by the user's name
// when the menu is built.
const CategoryEntry CategoryEntries[] = {
    {"Membres 1905", 179, "<M1905>"},
    {"Membres 1901", 180, "<M1901>"},
    {"Participants non membres", 0, "<PNM>"},
    {"Contacts", 0, "<CONTACTS>"},
    {"Chefs de foyer", 0, "<CHEFS>"},
    {"Dirigeants 1905", 181, "<D1905>"},
    {"Dirigeants 1901", 185, "<D1901>"},
    {"Baptisés", 182, "<BAPT>"},
    {"Baptisés dans l'église", 183, "<BAPTEGL>"},
    {"Non baptisés", 184, "<NBPT>"},
    {"", 0, "<RUC>"},
    {"Autre...", 0, "<RAUC>"},
    {"Adultes sans responsable pastoral attitré", 0, "<SRP>"},
};

} // namespace

Voir_Repertoire::Voir_Repertoire(AppContext& ctx, Navigator& navigator, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_nav(navigator) {
    setObjectName(QStringLiteral("Voir_Repertoire"));
    setWindowIcon(QIcon(QPixmap::fromImage(Pictures::get(QStringLiteral("directory"), 32))));
    setMinimumSize(Twips::toPixelsX(12100, this), Twips::toPixelsY(4600, this));
    // The saved preferences give the first state of the notes and groups boxes; the ex-members box
    // always starts unticked.
    const DirectoryRows::Preferences prefs = DirectoryRows::readPreferences(ctx.optionsText);

    m_notes =
        check(this, "Check_RechercheDansNotes", QStringLiteral("Afficher et/ou rechercher dans les notes"));
    m_notes->setChecked(prefs.notes);
    m_formers = check(this, "Check_ex_membres", QStringLiteral("Avec les ex-membres ou ex-participants"));
    m_groups = check(this, "Check_AvecAppartenanceGroupe",
                     ctx.TexteCatalogue(393, CoreRecords::DesignationGroupes(ctx)));
    m_groups->setChecked(prefs.groups);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(12);
    m_progress->hide();
    m_add = button(this, "Cmd_Ajouter", QStringLiteral("&Ajouter au répertoire (+)"));
    m_modify = button(this, "Cmd_Modifier", QStringLiteral("&Modifier"));
    m_modify->setEnabled(false);
    connect(m_add, &QPushButton::clicked, this, [this] { m_nav.editMember(0, Navigator::Request::Add); });
    connect(m_modify, &QPushButton::clicked, this, [this] {
        // Rows without a person have a record number of 0 or less and open nothing.
        const int member = m_list->recordNumber(m_list->currentRow());
        if (member > 0) m_nav.editMember(member, Navigator::Request::Modify);
    });
    auto* quit = button(this, "Cmd_Quitter", QStringLiteral("Fermer"));
    connect(quit, &QPushButton::clicked, this, [this] {
        // Inside an MDI sub-window the frame is closed, so the sub-window does not stay open
        // empty.
        if (QWidget* w = parentWidget(); w && w->inherits("QMdiSubWindow"))
            w->close();
        else
            close();
    });

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    // The tab order here is the order used by tabChanged and by the button table in keyPressEvent.
    const char* tabNames[] = {"Nom -  Adresse...", "&Par type de groupes",
                              "Par objectif atteint / Par événement", "Par âge et sexe",
                              "Par situation familiale"};
    for (const char* name : tabNames)
        m_tabs->addTab(new QWidget(m_tabs), QString::fromUtf8(name));
    buildTab0(m_tabs->widget(0));
    buildTab1(m_tabs->widget(1));
    buildTab2(m_tabs->widget(2));
    buildTab3(m_tabs->widget(3));
    buildTab4(m_tabs->widget(4));
    connect(m_tabs, &QTabWidget::currentChanged, this, &Voir_Repertoire::tabChanged);

    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("Frame2"));
    m_selectAll = button(m_frame, "Cmd_ToutSelectionner", QStringLiteral("&Tout sélectionner"));
    m_selectNone = button(m_frame, "Cmd_ToutDeselectionner", QStringLiteral("Tout &désélectionner"));
    m_print = button(m_frame, "Cmd_Imprimer", QStringLiteral("&Imprimer la sélection"));
    m_print->setToolTip(QStringLiteral("Aperçu avant impression / Impression"));
    const QString extension =
        ctx.optionsText.mid(1, 1) == QLatin1String("C") ? QStringLiteral(".csv") : QStringLiteral(".txt");
    m_export = button(m_frame, "Cmd_exporter", ctx.TexteCatalogue(413, extension));
    // A first caption only; selectionChanged sets it again from the real count at the end of the
    // constructor.
    m_send = button(m_frame, "Cmd_Envoyer", DirectoryRows::legendeEnvoyer(2));
    m_labels = button(m_frame, "Cmd_Etiquettes", QStringLiteral("Etiquettes"));
    auto* frameRow = new QHBoxLayout(m_frame);
    for (QPushButton* b : {m_selectAll, m_selectNone, m_print, m_export, m_send, m_labels})
        frameRow->addWidget(b);
    connect(m_print, &QPushButton::clicked, this, &Voir_Repertoire::imprimerSelection);
    connect(m_export, &QPushButton::clicked, this, &Voir_Repertoire::exporterSelection);
    connect(m_labels, &QPushButton::clicked, this, &Voir_Repertoire::etiquettes);
    connect(m_selectAll, &QPushButton::clicked, this, [this] {
        m_list->selectAll();
        selectionChanged();
    });
    connect(m_send, &QPushButton::clicked, this, &Voir_Repertoire::envoyerMail);
    connect(m_selectNone, &QPushButton::clicked, this, [this] {
        m_list->clearSelection();
        // The current index is cleared too, so currentRowChanged turns the Modify button off.
        m_list->setCurrentIndex(QModelIndex());
        selectionChanged();
    });

    m_list = new ListControl(this);
    m_list->setObjectName(QStringLiteral("TList1"));
    m_list->setMultiSelection(true);
    m_list->setRowHeightTwips(ctx.listRowHeight);
    // Typing in the list searches the sort key column; record numbers are read from the number
    // column.
    m_list->setSearchColumn(CKey);
    m_list->setRecordColumn(CNumber);
    setUpColumns();
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionChanged(); });
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { currentRowChanged(); });
    connect(m_list, &ListControl::rowActivated, this, [this](int row) {
        const int member = m_list->recordNumber(row);
        if (member > 0) m_nav.showMemberCard(member);
    });
    // The main window refreshes the directory itself (DirectoryWindows::install).
    m_nav.attachMemberMenu(*m_list, {CNumber, [this] { return windowTitle(); }, {}});

    connect(m_notes, &QCheckBox::clicked, this, [this](bool on) {
        // Position 1 of the options text keeps the notes choice and position 3 the groups choice;
        // the columns are set up again because the tenth column depends on both.
        m_ctx.optionsText = DirectoryRows::withOption(m_ctx.optionsText, 1, on);
        setUpColumns();
    });
    connect(m_groups, &QCheckBox::clicked, this, [this](bool on) {
        m_ctx.optionsText = DirectoryRows::withOption(m_ctx.optionsText, 3, on);
        setUpColumns();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_modify, 1);
    buttons->addStretch(1);
    buttons->addWidget(quit);
    auto* checks = new QHBoxLayout;
    checks->addWidget(m_notes);
    checks->addWidget(m_formers);
    checks->addWidget(m_groups);
    checks->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addLayout(buttons);
    column->addLayout(checks);
    column->addWidget(m_tabs);
    column->addWidget(m_frame);
    column->addWidget(m_progress);
    column->addWidget(m_list, 1);

    setWindowTitle(QStringLiteral("Répertoire"));
    resize(Twips::toPixelsX(14000, this), Twips::toPixelsY(8000, this));
    // Puts the focus in the search field and sets the frame and button captions for an empty list.
    tabChanged(0);
    selectionChanged();
}

void Voir_Repertoire::buildTab0(QWidget* tab) {
    m_search = new QLineEdit(tab);
    m_search->setObjectName(QStringLiteral("Text_Recherche"));
    // Capitals as typed.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText puts the cursor at the end, so its place is kept and restored; textEdited fires
        // only on user edits, so this setText does not call the lambda again.
        const int at = m_search->cursorPosition();
        m_search->setText(text.toUpper());
        m_search->setCursorPosition(at);
    });
    connect(m_search, &QLineEdit::returnPressed, this, &Voir_Repertoire::rechercher);
    auto* go = button(tab, "Cmd_Rechercher", QStringLiteral("Rechercher"));
    connect(go, &QPushButton::clicked, this, &Voir_Repertoire::rechercher);
    auto* categories = button(tab, "Cmd_categories", QStringLiteral("Lister par catégories de membres"));
    connect(categories, &QPushButton::clicked, this, &Voir_Repertoire::showCategoryMenu);
    auto* groups = button(tab, "Cmd_groupe", QStringLiteral("Lister par groupes"));
    connect(groups, &QPushButton::clicked, this, &Voir_Repertoire::listByGroup);
    auto* info = new QLabel(m_ctx.TexteCatalogue(384), tab);
    info->setObjectName(QStringLiteral("Label_Info_Tab0"));
    info->setWordWrap(true);
    info->setAutoFillBackground(true);
    info->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 235); padding: 3px;"));

    auto* grid = new QGridLayout(tab);
    grid->addWidget(new QLabel(QStringLiteral("Extrait du nom, de l'adresse"), tab), 0, 0);
    grid->addWidget(m_search, 1, 0);
    grid->addWidget(go, 1, 1);
    grid->addWidget(categories, 0, 2);
    grid->addWidget(groups, 1, 2);
    grid->addWidget(info, 0, 3, 2, 1);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(3, 3);
}

void Voir_Repertoire::buildTab1(QWidget* tab) {
    m_type = combo(tab, "Combo_TypeGroupe");
    m_category = combo(tab, "Combo_CategorieMembre");
    guarded(m_ctx, [&] {
        m_type->addItems(Groups::RemplirTypesGroupe(m_ctx, true));
        // If reading fails the combos may stay empty or partly filled, and the window still opens.
        m_category->addItems(Groups::RemplirCategories(m_ctx, true, false));
    });
    // Index 0 means no type in typeOrCategoryChanged, so the first real type is chosen when there
    // is one.
    if (m_type->count() > 1) m_type->setCurrentIndex(1);
    auto* go = button(tab, "Cmd_ListerTypeGroupes", QStringLiteral("Lister"));
    connect(go, &QPushButton::clicked, this, &Voir_Repertoire::listByTypeAndCategory);
    m_infoTab1 = new QLabel(tab);
    m_infoTab1->setObjectName(QStringLiteral("Label_info_Tab1"));
    m_infoTab1->setWordWrap(true);
    connect(m_type, &QComboBox::currentIndexChanged, this, &Voir_Repertoire::typeOrCategoryChanged);
    connect(m_category, &QComboBox::currentIndexChanged, this, &Voir_Repertoire::typeOrCategoryChanged);

    auto* grid = new QGridLayout(tab);
    grid->addWidget(new QLabel(QStringLiteral("Type"), tab), 0, 0);
    grid->addWidget(m_type, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Catégorie du membre"), tab), 0, 1);
    grid->addWidget(m_category, 1, 1);
    grid->addWidget(go, 1, 2);
    grid->addWidget(m_infoTab1, 0, 3, 2, 1);
    grid->setColumnStretch(3, 1);
    // Sets the information text and the window title for the initial choices; the constructor
    // later sets the title to "Répertoire".
    typeOrCategoryChanged();
}

void Voir_Repertoire::buildTab2(QWidget* tab) {
    m_eventType = combo(tab, "Combo_Evenements");
    m_eventInfo = combo(tab, "Combo_LibelleEvenement");
    m_yearMin = combo(tab, "Combo_annee_mini");
    m_yearMax = combo(tab, "Combo_annee_maxi");
    guarded(m_ctx, [&] { m_eventType->addItems(Events::RemplirTypesEvenement(m_ctx)); });
    const int thisYear = Dates::year(m_ctx.todayText);
    // 61 years, from 50 before the current year to 10 after it: index 0 is the earliest and index
    // 50 is the current year.
    for (int y = thisYear - 50; y <= thisYear + 10; ++y) {
        m_yearMin->addItem(QString::number(y));
        m_yearMax->addItem(QString::number(y));
    }
    m_yearMin->setCurrentIndex(0);
    m_yearMax->setCurrentIndex(50);
    connect(m_eventType, &QComboBox::currentIndexChanged, this, &Voir_Repertoire::eventTypeChanged);
    // Fills the information combo for the type chosen at start; later changes come through the
    // signal.
    eventTypeChanged();
    auto* go = button(tab, "Cmd_ListerParEvenement", QStringLiteral("Lister"));
    connect(go, &QPushButton::clicked, this, &Voir_Repertoire::listByEvent);

    auto* row = new QHBoxLayout(tab);
    row->addWidget(m_eventType, 2);
    row->addWidget(m_eventInfo, 2);
    row->addWidget(new QLabel(QStringLiteral("entre"), tab));
    row->addWidget(m_yearMin);
    row->addWidget(new QLabel(QStringLiteral("et"), tab));
    row->addWidget(m_yearMax);
    row->addWidget(go);
}

void Voir_Repertoire::buildTab3(QWidget* tab) {
    const DirectoryRows::Preferences prefs = DirectoryRows::readPreferences(m_ctx.optionsText);
    m_ageMin = combo(tab, "Combo_age_mini");
    m_ageMax = combo(tab, "Combo_age_maxi");
    // Ages 0 to 99, so each index equals its age; listByAge reads the ages from the indexes.
    for (int a = 0; a <= 99; ++a) {
        m_ageMin->addItem(QString::number(a));
        m_ageMax->addItem(QString::number(a));
    }
    m_ageMin->setCurrentIndex(prefs.ageMin);
    m_ageMax->setCurrentIndex(prefs.ageMax);
    // Saved ages take two characters: 7 becomes "07", at position 4 for the minimum and 6 for the
    // maximum.
    auto twoDigits = [](int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    connect(m_ageMin, &QComboBox::activated, this, [this, twoDigits](int index) {
        // activated fires only on a user choice, so the indexes set from the preferences are not
        // written back.
        m_ctx.optionsText = DirectoryRows::withOption(m_ctx.optionsText, 4, twoDigits(index));
    });
    connect(m_ageMax, &QComboBox::activated, this, [this, twoDigits](int index) {
        m_ctx.optionsText = DirectoryRows::withOption(m_ctx.optionsText, 6, twoDigits(index));
    });
    m_male = check(tab, "Check_sexe_masculin", QStringLiteral("Sexe masculin"));
    m_female = check(tab, "Check_sexe_feminin", QStringLiteral("Sexe féminin"));
    m_male->setChecked(prefs.male);
    m_female->setChecked(prefs.female);
    connect(m_male, &QCheckBox::clicked, this,
            [this](bool on) { m_ctx.optionsText = DirectoryRows::withOption(m_ctx.optionsText, 8, on); });
    connect(m_female, &QCheckBox::clicked, this,
            [this](bool on) { m_ctx.optionsText = DirectoryRows::withOption(m_ctx.optionsText, 9, on); });
    auto* go = button(tab, "Cmd_ListerParAge", QStringLiteral("Lister"));
    connect(go, &QPushButton::clicked, this, &Voir_Repertoire::listByAge);

    auto* row = new QHBoxLayout(tab);
    row->addWidget(new QLabel(QStringLiteral("Age mini"), tab));
    row->addWidget(m_ageMin);
    row->addWidget(new QLabel(QStringLiteral("Age maxi"), tab));
    row->addWidget(m_ageMax);
    row->addWidget(m_male);
    row->addWidget(m_female);
    row->addWidget(go);
    row->addStretch(1);
}

void Voir_Repertoire::buildTab4(QWidget* tab) {
    m_situation = combo(tab, "ComboSituationFamiliale");
    const QStringList items = m_ctx.TexteCatalogue(53).split(QLatin1Char('\t'));
    for (const QString& item : items) {
        // The catalogue text is split on tabs and reading stops at the first empty item, so a
        // trailing tab adds no blank entry.
        if (item.isEmpty()) break;
        m_situation->addItem(item);
    }
    m_situation->setCurrentIndex(0);
    auto* go = button(tab, "Cmd_ListerParSituationFamilaale", QStringLiteral("Lister"));
    connect(go, &QPushButton::clicked, this, &Voir_Repertoire::listBySituation);
    auto* row = new QHBoxLayout(tab);
    row->addWidget(new QLabel(QStringLiteral("Situation familiale "), tab));
    row->addWidget(m_situation, 1);
    row->addWidget(go);
    row->addStretch(1);
}

DirectoryRows::Options Voir_Repertoire::displayOptions() const {
    return {m_groups->isChecked(), m_notes->isChecked()};
}

bool Voir_Repertoire::withFormers() const {
    return m_formers->isChecked();
}

void Voir_Repertoire::setUpColumns() {
    const DirectoryRows::Options o = displayOptions();
    const QString title10 = DirectoryRows::titreColonne10(m_ctx, o);
    // Ten columns; the last format code differs when column 10 is shown, and only the icon column
    // gets a fixed width here.
    m_list->setUp(
        10,
        QStringLiteral("|||||Nom et prénom|Adresse|Coordonnées familiales|Coordonnées personnelles|") +
            title10,
        o.column10() ? QStringLiteral("IIIILLLLLL") : QStringLiteral("IIIILLLLLI"),
        QStringLiteral("||||800|||||"), QStringLiteral("WWWWPWWWWW"));
    // The printed columns start at the name column; the end moves by one with the tenth column.
    m_list->setPrintRange(5, o.column10() ? 10 : 9);
    sizeColumns();
}

void Voir_Repertoire::sizeColumns() {
    // Widths follow the window: d = w / 11000, at least 1.
    const int w = Twips::fromPixelsX(width(), this);
    // For 22000 twips, d = 2: name 3000, and with column 10 address, family and personal 4000
    // each, the last column 22000 - 15000 - 1150 = 5850; without it address and family 6000 each
    // and personal 5850.
    const double d = std::max(1.0, w / 11000.0);
    auto px = [this](double twips) {
        // Every width is at least 300: a window 5000 wide gives d = 1 and a last column of 5000 -
        // 7500 - 1150, which becomes 300.
        return Twips::toPixelsX(static_cast<int>(std::max(300.0, twips)), this);
    };
    m_list->setColumnWidth(CIcon, px(800));
    m_list->setColumnWidth(CName, px(1500 * d));
    if (displayOptions().column10()) {
        for (int c : {CAddress, CFamily, CPersonal})
            m_list->setColumnWidth(c, px(2000 * d));
        m_list->setColumnWidth(CExtra, px(w - 7500 * d - 1150));
    } else {
        m_list->setColumnWidth(CAddress, px(3000 * d));
        m_list->setColumnWidth(CFamily, px(3000 * d));
        m_list->setColumnWidth(CPersonal, px(w - 7500 * d - 1150));
    }
    // The room shared again by what the rows hold: an empty column lends its width to a full one.
    m_list->shareWidthByContent({CName, CAddress, CFamily, CPersonal, CExtra});
}

void Voir_Repertoire::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    sizeColumns();
}

// Puts the focus in the first field of the tab shown; an unknown index leaves the focus where it
// is.
void Voir_Repertoire::tabChanged(int tab) {
    QWidget* first = nullptr;
    switch (tab) {
    case 0:
        first = m_search;
        break;
    case 1:
        first = m_type;
        break;
    case 2:
        first = m_eventType;
        break;
    case 3:
        first = m_ageMin;
        break;
    case 4:
        first = m_situation;
        break;
    default:
        break;
    }
    if (first) first->setFocus();
}

void Voir_Repertoire::keyPressEvent(QKeyEvent* event) {
    // "+" adds a person like the Add button, only while that button is enabled.
    if (event->text() == QLatin1String("+") && m_add->isEnabled()) {
        m_add->click();
        return;
    }
    // Enter runs the list button of the tab shown (its default button).
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !m_list->hasFocus()) {
        // The table is indexed by the tab shown and must list the button names in tab order; a
        // button not found consumes the key without effect.
        static const char* buttons[] = {"Cmd_Rechercher", "Cmd_ListerTypeGroupes", "Cmd_ListerParEvenement",
                                        "Cmd_ListerParAge", "Cmd_ListerParSituationFamilaale"};
        if (auto* b = findChild<QPushButton*>(QLatin1String(buttons[m_tabs->currentIndex()]))) b->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The scan is fetched once through m_scans and given to the search function. The progress bar
// stands at 50 once the scan is there. An error in the scan or the search is handled by guarded
// and ends the listing with the rows written so far.
void Voir_Repertoire::lister(const QString& caption,
                             const std::function<std::vector<int>(const Scan&)>& find) {
    m_list->beginUpdate();
    m_list->clearRows();
    m_ctx.progress.setBusy(true);
    m_progress->show();
    m_progress->setValue(0);
    guarded(m_ctx, [&] {
        const Scan& scan = m_scans.get(m_ctx);
        m_progress->setValue(50);
        const std::vector<int> members = find(scan);
        const DirectoryRows::RowBuilder builder(scan, displayOptions());
        for (const DirectoryRows::Row& r : builder.rows(members))
            putRow(m_list->addRow(), r);
    });
    // Rows are added unsorted and sorted once by the hidden key column at the end.
    m_list->sortAscending(CKey);
    m_list->endUpdate();
    // Set even when the result is empty, so legendeSelection can say that a listing found nobody
    // rather than that none was made.
    m_listed = true;
    sizeColumns();
    setWindowTitle(caption);
    // The print title is the caption followed by today's date text in brackets.
    m_list->setPrintTitle(caption + QStringLiteral(" [") + m_ctx.todayText + QLatin1Char(']'));
    m_ctx.progress.setBusy(false);
    m_progress->hide();
    m_list->setFocus();
    selectionChanged();
}

void Voir_Repertoire::putRow(int row, const DirectoryRows::Row& r) {
    // The hidden columns hold the member number, the sort key and the two membership flags as "O"
    // or "N".
    m_list->setText(row, CNumber, QString::number(r.member));
    m_list->setText(row, CKey, r.sortKey);
    m_list->setText(row, CM1905, r.member1905 ? QStringLiteral("O") : QStringLiteral("N"));
    m_list->setText(row, CM1901, r.member1901 ? QStringLiteral("O") : QStringLiteral("N"));
    // The shared pictures are chosen by sex and age: any child's age and any adult's give the same one.
    const bool child = r.icon == SexAgeIcon::Boy || r.icon == SexAgeIcon::Girl;
    const bool man = r.icon == SexAgeIcon::Man || r.icon == SexAgeIcon::Boy;
    const bool none = r.icon == SexAgeIcon::None;
    m_icons(m_list,
            none  ? QString()
            : man ? QStringLiteral("M")
                  : QStringLiteral("F"),
            CIcon, child ? 10 : 30, row);
    m_list->setText(row, CName, r.name);
    m_list->setText(row, CAddress, shown(r.address));
    m_list->setText(row, CFamily, shown(r.family));
    m_list->setText(row, CPersonal, shown(r.personal));
    m_list->setText(row, CExtra, shown(r.extra));
    const QColor back = r.withHead ? QColor(Qt::white) : LightYellow;
    for (int c = CName; c <= CExtra; ++c)
        m_list->setCellColours(row, c, c == CName ? LinkBlue : QColor(Qt::black), back);
    // The name cell is drawn as a link in LinkBlue; the other cells use black on the row's
    // background.
    m_list->setLink(row, CName);
    const int lines = r.lines();
    // Each further line at least as high as the list's font needs, so a third line is not cut.
    const int lineTwips = std::max(220, Twips::fromPixelsY(m_list->fontMetrics().lineSpacing(), this));
    // A single-line row keeps the list's row height; each further line adds lineTwips, at least
    // 220, so three lines add at least 440.
    if (lines > 1) m_list->setRowHeightOf(row, m_ctx.listRowHeight + (lines - 1) * lineTwips);
}

void Voir_Repertoire::refreshRows() {
    // An empty list needs no scan and is left as it is.
    if (m_list->rowCount() == 0) return;
    guarded(m_ctx, [&] {
        const Scan& scan = m_scans.get(m_ctx);
        const DirectoryRows::RowBuilder builder(scan, displayOptions());
        // Rows are visited from the last one up, so removing a row does not shift the rows still
        // to be visited.
        for (int row = m_list->rowCount() - 1; row >= 0; --row) {
            const auto r = builder.row(m_list->recordNumber(row));
            if (r)
                putRow(row, *r);
            else
                m_list->removeRow(row); // freed since it was listed
        }
    });
    selectionChanged();
}

// Record numbers of the selected rows, leaving out rows whose number is 0 or less.
std::vector<int> Voir_Repertoire::selection() const {
    std::vector<int> out;
    for (int row : m_list->selectedRowNumbers()) {
        const int n = m_list->recordNumber(row);
        if (n > 0) out.push_back(n);
    }
    return out;
}

void Voir_Repertoire::envoyerMail() {
    guarded(m_ctx, [&] {
        std::vector<MailRecipient> recipients;
        // One recipient for each selected person, in selection order.
        for (int member : selection())
            recipients.push_back(AdresseMembre(m_ctx, member));
        MailHandOff::EnvoyerAuxAdresses(m_ctx, recipients, m_nav.mailOutlets());
    });
}

void Voir_Repertoire::selectionChanged() {
    const int selected = static_cast<int>(m_list->selectedRowNumbers().size());
    // The frame title gets the number of selected rows and whether a listing made has no rows at
    // all.
    m_frame->setTitle(DirectoryRows::legendeSelection(selected, m_listed && m_list->rowCount() == 0));
    m_send->setText(DirectoryRows::legendeEnvoyer(selected));
    // Print, export, send and labels need at least one selected row.
    for (QPushButton* b : {m_print, m_export, m_send, m_labels})
        b->setEnabled(selected > 0);
    if (selected == 0) m_modify->setText(QStringLiteral("&Modifier"));
    currentRowChanged();
}

void Voir_Repertoire::imprimerSelection() {
    DirectoryWindows::ImprimerSelectionRepertoire(m_ctx, m_nav, selection(), windowTitle(), this);
}

void Voir_Repertoire::exporterSelection() {
    // The member export options, without the choice of members: the selection is the choice.
    QString options = m_ctx.config.exportOptions;
    if (!m_nav.chooseExportOptions(options, true, this)) return;
    m_ctx.config.exportOptions = options;
    const bool csv = ExportData::csvFormat(m_ctx);
    QString path, error;
    bool written = false;
    guarded(m_ctx, [&] {
        BusyScope busy(m_ctx.progress);
        QDir().mkpath(m_ctx.outputFolder);
        // NomFichierLibre is given the folder, a base name and the extension of the chosen format;
        // the file is written to the path it returns.
        path = OutputFiles::NomFichierLibre(m_ctx.outputFolder + QStringLiteral("Extrait repertoire"),
                                            ExportData::extension(csv));
        written =
            ExportData::writeMembers(m_ctx, ExportOptions(options), selection(), path, csv, false, &error);
    });
    if (!written) {
        // A store error was shown where it was caught; a file that could not be written says why.
        if (!error.isEmpty()) OutputFiles::showNotWritten(m_ctx, path, error);
        return;
    }
    ExportData::ProposerOuvertureExport(m_ctx, path, m_openFile, m_showFile);
}

void Voir_Repertoire::etiquettes() {
    // One label a ticked person, masked and blanked by the directory print options.
    QStringList texts;
    guarded(m_ctx, [&] {
        const DirectoryPrint print(m_ctx, DirectoryPrintOptions(m_ctx.config.printOptions));
        // Persons whose label text comes out empty get no label.
        for (const int member : selection()) {
            const QString text = print.texteEtiquette(member);
            if (!text.isEmpty()) texts << text;
        }
    });
    m_nav.printLabels(texts, this);
}

void Voir_Repertoire::currentRowChanged() {
    const int row = m_list->currentRow();
    // The Modify button is enabled, and shows the name, only when the current row is also selected
    // and holds a person.
    const bool selected = row >= 0 && m_list->selectedRowNumbers().contains(row);
    const int member = m_list->recordNumber(row);
    if (selected && member > 0)
        m_modify->setText(QStringLiteral("&Modifier « ") + m_list->text(row, CName) + QStringLiteral(" »"));
    else
        m_modify->setText(QStringLiteral("&Modifier"));
    m_modify->setEnabled(selected && member > 0);
}

void Voir_Repertoire::rechercher() {
    const QString text = m_search->text();
    // The search text is already upper case, as the field turns typed letters into capitals.
    const bool formers = withFormers(), notes = m_notes->isChecked();
    lister(QStringLiteral("Extrait du répertoire"),
           [&](const Scan& scan) { return DirectorySearch::rechercher(scan, text, formers, notes); });
}

void Voir_Repertoire::listByGroup() {
    const int group = m_nav.pickGroup(QStringLiteral("Choisissez le groupe"), this);
    // A result of 0 or less means no group was chosen, and the list stays as it was.
    if (group <= 0) return;
    QString label;
    // If the group cannot be read, nothing is listed.
    if (!guarded(m_ctx, [&] { label = Groups::read(m_ctx, group).Libelle.trimmed(); })) return;
    lister(label, [&](const Scan& scan) { return parGroupe(scan, group); });
}

void Voir_Repertoire::typeOrCategoryChanged() {
    // Returns while the tab 1 widgets are not all built.
    if (!m_type || !m_category || !m_infoTab1) return;
    const bool type = m_type->currentIndex() > 0, category = m_category->currentIndex() > 0;
    const QString typeText = m_type->currentText().trimmed();
    const QString categoryItem = m_category->currentText().trimmed();
    const QString categoryLabel =
        category ? CoreRecords::LibelleCategorie(m_ctx, categoryItem.isEmpty() ? QChar() : categoryItem.at(0))
                 : QString();
    QString info, caption;
    // Four cases, with and without a type and a category, choose the information text and the
    // window title; listByTypeAndCategory uses that title as the list caption.
    if (type && category) {
        info = m_ctx.TexteCatalogue(386, typeText, categoryItem);
        caption = typeText + QStringLiteral(" - ") + categoryLabel;
    } else if (type) {
        info = m_ctx.TexteCatalogue(389, typeText);
        caption = typeText;
    } else if (category) {
        info = m_ctx.TexteCatalogue(388, categoryItem);
        caption = categoryLabel;
    } else {
        info = m_ctx.TexteCatalogue(387);
        caption = m_ctx.TexteCatalogue(63);
    }
    m_infoTab1->setText(info);
    setWindowTitle(caption);
}

void Voir_Repertoire::listByTypeAndCategory() {
    typeOrCategoryChanged();
    // An empty type combo gives -1, taken as 0, no type.
    const int typeIndex = std::max(0, m_type->currentIndex());
    const QString item = m_category->currentText().trimmed();
    // A space stands for no category when index 0 is chosen or the item is empty.
    const QChar code = m_category->currentIndex() > 0 && !item.isEmpty() ? item.at(0) : QLatin1Char(' ');
    lister(windowTitle(), [&](const Scan& scan) { return parTypeEtCategorie(scan, typeIndex, code); });
}

void Voir_Repertoire::eventTypeChanged() {
    m_eventInfo->clear();
    // The blank first entry means any information; listByEvent then leaves it out of the caption.
    m_eventInfo->addItem(QString());
    guarded(m_ctx, [&] {
        // An empty type adds no information entries, only the blank one.
        if (!m_eventType->currentText().isEmpty())
            m_eventInfo->addItems(Events::RemplirInfos(m_ctx, m_eventType->currentText()));
    });
    m_eventInfo->setCurrentIndex(0);
}

void Voir_Repertoire::listByEvent() {
    if (!requireRight(m_ctx, Right::SeeEvents)) return;
    // Years chosen the wrong way round are swapped: a minimum at index 40 and a maximum at index
    // 30 become 30 and 40.
    if (m_yearMax->currentIndex() < m_yearMin->currentIndex()) {
        const int low = m_yearMax->currentIndex();
        m_yearMax->setCurrentIndex(m_yearMin->currentIndex());
        m_yearMin->setCurrentIndex(low);
    }
    const QString type = m_eventType->currentText();
    const QString info = m_eventInfo->currentText();
    const int yearMin = m_yearMin->currentText().toInt(), yearMax = m_yearMax->currentText().toInt();
    const QString caption = type + QStringLiteral(" - ") +
                            (info.isEmpty() ? QString() : info + QStringLiteral(" - ")) +
                            m_ctx.TexteCatalogue(390, QString::number(yearMin), QString::number(yearMax));
    lister(caption, [&](const Scan& scan) { return parEvenement(scan, type, info, yearMin, yearMax); });
}

void Voir_Repertoire::listByAge() {
    // Ages are swapped the same way when the maximum is below the minimum.
    if (m_ageMax->currentIndex() < m_ageMin->currentIndex()) {
        const int low = m_ageMax->currentIndex();
        m_ageMax->setCurrentIndex(m_ageMin->currentIndex());
        m_ageMin->setCurrentIndex(low);
    }
    if (!m_male->isChecked() && !m_female->isChecked()) {
        // With neither sex ticked both are ticked; setChecked does not emit clicked, so positions
        // 8 and 9 of the options text are not changed.
        m_male->setChecked(true);
        m_female->setChecked(true);
    }
    const int ageMin = m_ageMin->currentIndex(), ageMax = m_ageMax->currentIndex();
    const bool male = m_male->isChecked(), female = m_female->isChecked(), formers = withFormers();
    lister(m_ctx.TexteCatalogue(385, QString::number(ageMin), QString::number(ageMax)),
           [&](const Scan& scan) { return parAgeEtSexe(scan, ageMin, ageMax, male, female, formers); });
}

void Voir_Repertoire::listBySituation() {
    const int chosen = std::max(0, m_situation->currentIndex());
    const int length = m_situation->count();
    const bool formers = withFormers();
    // The caption drops the first five characters of the chosen situation; parSituation gets the
    // chosen index and the number of entries.
    lister(m_ctx.TexteCatalogue(55, m_situation->currentText().mid(5)),
           [&](const Scan& scan) { return parSituation(scan, chosen, length, formers); });
}

void Voir_Repertoire::showCategoryMenu() {
    QMenu menu(QStringLiteral("Catégories de tri"), this);
    menu.setObjectName(QStringLiteral("Mnu_CategoriesDeTri"));
    const int kind = m_ctx.structureKind();
    for (const CategoryEntry& e : CategoryEntries) {
        QString caption = QString::fromUtf8(e.caption);
        // Entries with a catalogue text take their caption from that text for the structure kind;
        // the others keep their own caption.
        if (e.text > 0) caption = ChampTexte(m_ctx.TexteCatalogue(e.text), kind);
        const QString code = QLatin1String(e.code);
        if (code == QLatin1String("<RUC>")) caption = m_ctx.user.name;
        QAction* a = menu.addAction(caption);
        a->setData(code);
        // The entry for the user's followed persons is disabled when the user has no associated
        // member.
        if (code == QLatin1String("<RUC>")) a->setEnabled(m_ctx.user.associatedMember != 0);
    }
    QAction* chosen = menu.exec(QCursor::pos());
    if (!chosen) {
        // Closed without a choice: the list is left empty.
        m_list->clearRows();
        selectionChanged();
        return;
    }
    listCategory(chosen->data().toString(), chosen->text());
}

void Voir_Repertoire::listCategory(const QString& code, const QString& caption) {
    static const QHash<QString, Categorie> rules{
        {QStringLiteral("<M1905>"), Categorie::Membres1905},
        {QStringLiteral("<M1901>"), Categorie::Membres1901},
        {QStringLiteral("<PNM>"), Categorie::ParticipantsNonMembres},
        {QStringLiteral("<CONTACTS>"), Categorie::Contacts},
        {QStringLiteral("<CHEFS>"), Categorie::ChefsDeFoyer},
        {QStringLiteral("<D1905>"), Categorie::Dirigeants1905},
        {QStringLiteral("<D1901>"), Categorie::Dirigeants1901},
        {QStringLiteral("<BAPT>"), Categorie::Baptises},
        {QStringLiteral("<BAPTEGL>"), Categorie::BaptisesDansEglise},
        {QStringLiteral("<NBPT>"), Categorie::NonBaptises},
        {QStringLiteral("<RUC>"), Categorie::SuivisPar},
        {QStringLiteral("<RAUC>"), Categorie::SuivisPar},
        {QStringLiteral("<SRP>"), Categorie::SansResponsable},
    };
    // A code missing from the table lists nothing and leaves the list as it was.
    if (!rules.contains(code)) return;
    const Categorie rule = rules.value(code);
    QString title = caption;
    int manager = 0;
    if (code == QLatin1String("<RUC>")) {
        // The followed persons of the logged-in user, through the member associated with that
        // user.
        manager = m_ctx.user.associatedMember;
        title = QStringLiteral("Personnes suivis par ") + m_ctx.user.name;
    } else if (code == QLatin1String("<RAUC>")) {
        manager = m_nav.pickMember(QStringLiteral("Sélectionnez le responsable..."), this);
        if (manager > 0) {
            try {
                title = QStringLiteral("Personnes suivis par ") +
                        NomAffiche(MemberFiles(m_ctx).read(manager), NameOrder::FirstNameFirst);
            } catch (const StoreError&) {
            }
        }
        // No person chosen: the list is emptied, as when the menu closes without a choice.
        if (manager <= 0) {
            m_list->clearRows();
            selectionChanged();
            return;
        }
    }
    const bool formers = withFormers();
    lister(title, [&](const Scan& scan) { return parCategorie(scan, rule, formers, manager); });
}
