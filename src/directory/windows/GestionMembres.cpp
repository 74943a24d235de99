/*
 * Edits one member of the directory in a five-tab window: contact details, membership and the two
 * associations, groups, photo and events. The edited values live in `m_editor.form`. `pushForm`
 * copies them into the widgets and `pullForm` copies the widgets back. The signal handlers wired
 * in `connectRules` pull the form, let the editor decide, then push or re-apply the enabling
 * rules; `m_pushing` stops a push from feeding back into them. The command buttons call the editor
 * and then `afterChange` redraws everything. `event` hooks the MDI sub-window so that each
 * activation runs `activation` and each loss of focus sorts the index.
 */
#include "directory/windows/GestionMembres.h"
#include "ui/Navigator.h"

#include "common/Cp1252.h"
#include "common/StoreError.h"
#include "directory/MemberOps.h"
#include "directory/windows/AfficherPhoto.h"
#include "directory/windows/Note_Membre.h"
#include "groups/Groups.h"
#include "store/AppContext.h"
#include "store/ChurchRecord.h"
#include "store/CoreRecords.h"
#include "ui/EditorKeys.h"
#include "ui/ListControl.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The colours carry state, not only looks: `pullForm` reads each data label's flag back through
// `isRed`, so a label's palette is where the flag is kept between a push and the next pull.
const QColor kRed(185, 0, 0);
const QColor kGreen(34, 114, 10);
// Background of the type cell for a group row whose category is not the first one (see
// `fillGroups`).
const QColor kLightYellow(255, 255, 235);
// Side of the square photo area, in twips; also passed to `AfficherImage` as the size to fit.
constexpr int PhotoTwips = 2055;

// Column indexes of `m_groups`. Only the first three columns have captions and widths in
// `buildTab2`, so code, group number and sort key ride along as data read back by index, e.g.
// `GCode` in `groupSelected`.
enum GroupColumn { GType = 0, GLabel = 1, GCategory = 2, GCode = 3, GNumber = 4, GKey = 5 };
// Column indexes of `m_events`. The number and date key columns have empty captions and widths in
// `buildTab4`.
enum EventColumn { ENumber = 0, EKey = 1, EDate = 2, EType = 3, EInfo = 4, EPlace = 5 };

// Captions of the nine labels that can be switched red or green by double-click. The index order
// is shared with `form.rouge`, the buddy array in `buildTab0` and the grid placement (e.g. 7 is
// the profession, 8 the family situation).
const char* const kDataLabels[9] = {"Né(e) le", "&Adresse",   "Téléphone domicile",
                                    "&Fax",     "Portable",   "Téléphone travail",
                                    "E-mail",   "Profession", "Situation familiale "};

// Red when the flag is on, green otherwise; only `WindowText` is changed, so other palette roles
// stay as they are.
void colour(QLabel* label, bool red) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, red ? kRed : kGreen);
    label->setPalette(p);
}

// Exact comparison with `kRed`: any other text colour, including the default one, reads as off.
bool isRed(const QLabel* label) {
    return label->palette().color(QPalette::WindowText) == kRed;
}

// Clamps a stored index into the list. For a three-item list, 5 selects item 2 and -4 selects item
// 0; an empty list gets -1, which shows nothing.
void setIndex(QComboBox* combo, int index) {
    combo->setCurrentIndex(combo->count() > 0 ? std::clamp(index, 0, combo->count() - 1) : -1);
}

// A caption of the catalogue with one alternative per structure kind.
QString kindText(AppContext& ctx, int n) {
    return ChampTexte(ctx.TexteCatalogue(n), ctx.structureKind());
}

} // namespace

// The constructor builds the tabs, lays them out, wires the buttons and rules, then pushes the
// initial form before `showState` sets what is enabled.
GestionMembres::GestionMembres(AppContext& ctx, Navigator& navigator, QWidget* parent)
    : EditorWindow(parent), m_ctx(ctx), m_nav(navigator), m_editor(ctx),
      m_buttons(this, {QStringLiteral("Ajouter (+) au répertoire"), QStringLiteral("Supprimer du répertoire"),
                       QStringLiteral("Fermer")}) {
    setObjectName(QStringLiteral("GestionMembres"));
    setWindowTitle(QStringLiteral("Gestion des membres et des contacts"));
    // Default notes handler; the Notes button calls it only when set, so it can be replaced or
    // cleared.
    openNotes = [this](int member) {
        Note_Membre notes(m_ctx, this);
        notes.setLeNumeroDeMembre(member);
        notes.exec();
    };

    // The tab order is relied on elsewhere: `afterChange` returns to tab 0, the Delete key on
    // events acts only on tab 4, and a validation refusal selects `refusal.tab`.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->addTab(buildTab0(), QStringLiteral("&Coordonnées"));
    m_tabs->addTab(buildTab1(), kindText(ctx, 187));
    m_tabs->addTab(buildTab2(), CoreRecords::DesignationGroupes(ctx));
    m_tabs->addTab(buildTab3(), QStringLiteral("&Photo"));
    m_tabs->addTab(buildTab4(), QStringLiteral("Evénements"));

    QHBoxLayout* top = m_buttons.makeTopRow();
    QHBoxLayout* bottom = m_buttons.makeBottomRow();
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(m_tabs, 1);
    column->addLayout(bottom);

    // The minimum size is given in twips and converted for this widget's screen: 11500 by 7800
    // twips.
    setMinimumSize(Twips::toPixelsX(11500, this), Twips::toPixelsY(7800, this));
    connect(m_buttons.add, &QPushButton::clicked, this, &GestionMembres::addClicked);
    connect(m_buttons.modify, &QPushButton::clicked, this, &GestionMembres::modifyClicked);
    connect(m_buttons.remove, &QPushButton::clicked, this, &GestionMembres::deleteClicked);
    connect(m_buttons.validate, &QPushButton::clicked, this, &GestionMembres::validateClicked);
    connect(m_buttons.abandon, &QPushButton::clicked, this, &GestionMembres::abandonClicked);
    connect(m_buttons.close, &QPushButton::clicked, this, &GestionMembres::closeWindow);
    // Rules are connected only after every tab exists, because their lambdas capture widgets from
    // all of them. `pushForm` then runs with `m_pushing` set, so it fires none of them.
    connectRules();
    pushForm();
    showState();
    // Focus starts on Modify, the usual first action when nothing is being edited.
    m_buttons.modify->setFocus();
}

QWidget* GestionMembres::buildTab0() {
    auto* tab = new QWidget(this);
    // Every line field gets a length limit and this window's event filter (select-all on focus);
    // some also keep capitals.
    auto field = [this, tab](const char* name, int width, bool capitals = false) {
        auto* e = new QLineEdit(tab);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(width);
        e->installEventFilter(this);
        if (capitals) keepCapitals(e);
        return e;
    };
    auto label = [tab](const QString& text) { return new QLabel(text, tab); };
    // The nine data labels get the filter so that a double-click while editing toggles their
    // red/green flag.
    for (int i = 0; i < 9; ++i) {
        m_dataLabels[i] = new QLabel(QString::fromUtf8(kDataLabels[i]), tab);
        m_dataLabels[i]->setObjectName(QStringLiteral("Label0(%1)").arg(i));
        m_dataLabels[i]->setToolTip(
            QStringLiteral("Double-cliquez pour rendre la donnée confidentielle ou non"));
        m_dataLabels[i]->installEventFilter(this);
    }
    m_sexe = new QComboBox(tab);
    m_sexe->setObjectName(QStringLiteral("Sexe"));
    m_sexe->addItems({QStringLiteral("M"), QStringLiteral("F")});
    m_civilite = new QComboBox(tab);
    m_civilite->setObjectName(QStringLiteral("Civilite"));
    // Editable but with `NoInsert`: typed text never becomes a new entry of the list. The typed
    // form is normalised in `connectRules`.
    m_civilite->setEditable(true);
    m_civilite->setInsertPolicy(QComboBox::NoInsert);
    m_civilite->addItems(m_editor.civilites);
    // At most four characters can be typed in the civility.
    m_civilite->lineEdit()->setMaxLength(4);
    // Wide enough for the widest short form as typed, with the line's margins and cursor.
    int widest = 0;
    for (const QString& c : m_editor.civilites)
        widest = std::max(widest, m_civilite->fontMetrics().horizontalAdvance(c));
    QStyleOptionComboBox civility;
    civility.initFrom(m_civilite);
    civility.editable = true;
    // The text line is the widest civility plus 6 pixels; the style then adds the frame and arrow
    // to give the minimum width.
    const QSize line(widest + 6, m_civilite->fontMetrics().height());
    m_civilite->setMinimumWidth(
        m_civilite->style()->sizeFromContents(QStyle::CT_ComboBox, &civility, line, m_civilite).width());
    // The filter watches the inner line edit, whose focus-in proposes a default civility in
    // `eventFilter`.
    m_civilite->lineEdit()->installEventFilter(this);
    m_civiliteLongue = new QLabel(tab);
    m_civiliteLongue->setObjectName(QStringLiteral("Label_CiviliteLongue"));
    m_nom = field("Nom", 25, true);
    m_nomNaissance = field("Nom_de_naissance", 25, true);
    m_prenom = field("Prenom", 25);
    m_naissance = field("Date_de_naissance", 10);
    m_lieuNaissance = field("Lieu_de_naissance", 30, true);
    m_etranger = new QCheckBox(QStringLiteral("Etranger de nationalité"), tab);
    m_etranger->setObjectName(QStringLiteral("Etranger"));
    m_nationalite = field("Nationalite", 15, true);
    m_profession = field("Profession", 30);
    m_situation = new QComboBox(tab);
    m_situation->setObjectName(QStringLiteral("ComboSituationFamiliale"));
    m_situation->addItems(m_editor.situations);
    m_head = new QLabel(tab);
    m_head->setObjectName(QStringLiteral("Lbl_NomChefDuFoyer"));
    m_head->setStyleSheet(
        QStringLiteral("QLabel { color: rgb(1, 71, 107); background-color: rgb(255, 255, 204); "
                       "padding: 2px; }"));
    m_head->setToolTip(QStringLiteral("Double-cliquez pour retirer le chef du foyer"));
    // Filtered so that a double-click removes the head of household, only while the label is
    // enabled.
    m_head->installEventFilter(this);
    m_interroMembre = new QPushButton(QStringLiteral("..."), tab);
    m_interroMembre->setObjectName(QStringLiteral("InterroMembre"));
    m_interroMembre->setToolTip(QStringLiteral("Choisir le chef du foyer"));
    m_position = new QComboBox(tab);
    m_position->setObjectName(QStringLiteral("ComboPosition"));
    m_position->addItems(m_editor.positions);
    m_adresse1 = field("Adresse1", 40);
    m_adresse2 = field("Adresse2", 40);
    m_codePostal = field("CodePostal", 9, true);
    m_adresse3 = field("Adresse3", 35, true);
    m_telDomicile = field("TelephoneDomicile", 20);
    m_fax = field("Fax", 20);
    m_portable = field("Portable", 20);
    m_telTravail = field("TelephoneTravail", 20);
    m_email = field("EMail", 40);
    m_notes = new QPushButton(QStringLiteral("Notes personnelles sur le membre"), tab);
    m_notes->setObjectName(QStringLiteral("Cmd_notes"));
    // The labels name their fields, so that their shortcut letters reach them.
    const std::array<QWidget*, 9> buddies{m_naissance,  m_adresse1, m_telDomicile, m_fax,      m_portable,
                                          m_telTravail, m_email,    m_profession,  m_situation};
    for (int i = 0; i < 9; ++i)
        m_dataLabels[i]->setBuddy(buddies[i]);
    // Just wide enough for "..." plus 24 pixels of margin.
    m_interroMembre->setFixedWidth(m_interroMembre->fontMetrics().horizontalAdvance(QStringLiteral("...")) +
                                   24);
    // Catalogue caption 71, wrapped and shown in red.
    m_info = new QLabel(m_ctx.TexteCatalogue(71), tab);
    m_info->setObjectName(QStringLiteral("Label_Info"));
    m_info->setWordWrap(true);
    colour(m_info, true);

    // Four columns of label/field pairs; `r` moves to the next row on the last widget of each row.
    // Only columns 1 and 3 stretch.
    auto* g = new QGridLayout(tab);
    auto* civ = new QHBoxLayout;
    civ->addWidget(m_civilite);
    civ->addWidget(m_civiliteLongue, 1);
    auto* headRow = new QHBoxLayout;
    headRow->addWidget(m_head, 1);
    headRow->addWidget(m_interroMembre);
    int r = 0;
    g->addWidget(label(QStringLiteral("Sexe")), r, 0);
    g->addWidget(m_sexe, r, 1);
    g->addWidget(label(QStringLiteral("Civilité")), r, 2);
    g->addLayout(civ, r++, 3);
    g->addWidget(label(QStringLiteral("Nom")), r, 0);
    g->addWidget(m_nom, r, 1);
    g->addWidget(label(QStringLiteral("Nom de naissance")), r, 2);
    g->addWidget(m_nomNaissance, r++, 3);
    g->addWidget(label(QStringLiteral("Prénom")), r, 0);
    g->addWidget(m_prenom, r, 1);
    g->addWidget(m_dataLabels[7], r, 2);
    g->addWidget(m_profession, r++, 3);
    g->addWidget(m_dataLabels[0], r, 0);
    g->addWidget(m_naissance, r, 1);
    g->addWidget(label(QStringLiteral("à")), r, 2);
    g->addWidget(m_lieuNaissance, r++, 3);
    // The foreigner check box spans the label and field columns of its row.
    g->addWidget(m_etranger, r, 0, 1, 2);
    g->addWidget(label(QStringLiteral("Nationalité")), r, 2);
    g->addWidget(m_nationalite, r++, 3);
    g->addWidget(m_dataLabels[8], r, 0);
    g->addWidget(m_situation, r++, 1);
    g->addWidget(label(QStringLiteral("Chef du foyer")), r, 0);
    g->addLayout(headRow, r, 1);
    g->addWidget(label(QStringLiteral("Position par rapport au chef du foyer")), r, 2);
    g->addWidget(m_position, r++, 3);
    g->addWidget(m_dataLabels[1], r, 0);
    // The two address lines span columns 1 to 3 and take a row each.
    g->addWidget(m_adresse1, r++, 1, 1, 3);
    g->addWidget(m_adresse2, r++, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Code postal")), r, 0);
    g->addWidget(m_codePostal, r, 1);
    g->addWidget(label(QStringLiteral("Ville")), r, 2);
    g->addWidget(m_adresse3, r++, 3);
    g->addWidget(m_dataLabels[2], r, 0);
    g->addWidget(m_telDomicile, r, 1);
    g->addWidget(m_dataLabels[3], r, 2);
    g->addWidget(m_fax, r++, 3);
    g->addWidget(m_dataLabels[4], r, 0);
    g->addWidget(m_portable, r, 1);
    g->addWidget(m_dataLabels[5], r, 2);
    g->addWidget(m_telTravail, r++, 3);
    g->addWidget(m_dataLabels[6], r, 0);
    g->addWidget(m_email, r, 1);
    g->addWidget(m_notes, r++, 3);
    g->addWidget(m_info, r++, 0, 1, 4);
    // The empty row after the last one takes the spare height, keeping the fields at the top.
    g->setRowStretch(r, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    return tab;
}

QWidget* GestionMembres::buildTab1() {
    auto* tab = new QWidget(this);
    // Unlike the first tab's helper, it takes the owner, so fields can live inside the group
    // boxes.
    auto field = [this](QWidget* owner, const char* name, int width, bool capitals = false) {
        auto* e = new QLineEdit(owner);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(width);
        e->installEventFilter(this);
        if (capitals) keepCapitals(e);
        return e;
    };
    m_positionConfidentielle = new QCheckBox(tab);
    m_positionConfidentielle->setObjectName(QStringLiteral("Check_position_eglise_confidentielle"));
    // The caption is filtered so that clicking it toggles the confidentiality box (see
    // `eventFilter`).
    m_positionLabel = new QLabel(m_ctx.TexteCatalogue(80), tab);
    m_positionLabel->setObjectName(QStringLiteral("Label_position_eglise_confidentielle"));
    m_positionLabel->installEventFilter(this);
    m_contact = field(tab, "Text_date_contact", 10);

    auto* bapteme = new QGroupBox(kindText(m_ctx, 188), tab);
    bapteme->setObjectName(QStringLiteral("Frame_bapteme"));
    m_dateBapteme = field(bapteme, "Date_de_bapteme", 10);
    m_baptiseur = field(bapteme, "Baptiseur", 18, true);
    // Checking this box fills the place of baptism from the first association frame's title (see
    // `connectRules`).
    m_bapteme = new QCheckBox(kindText(m_ctx, 186), bapteme);
    m_bapteme->setObjectName(QStringLiteral("Bapteme_dans_eglise"));
    m_lieuBapteme = field(bapteme, "Lieu_de_bapteme", 30, true);
    auto* bg = new QGridLayout(bapteme);
    bg->addWidget(new QLabel(kindText(m_ctx, 128), bapteme), 0, 0);
    bg->addWidget(m_dateBapteme, 0, 1);
    bg->addWidget(new QLabel(QStringLiteral("Par"), bapteme), 0, 2);
    bg->addWidget(m_baptiseur, 0, 3);
    bg->addWidget(m_bapteme, 1, 0, 1, 4);
    bg->addWidget(new QLabel(kindText(m_ctx, 147), bapteme), 2, 0);
    bg->addWidget(m_lieuBapteme, 2, 1, 1, 3);

    auto* participation = new QGroupBox(kindText(m_ctx, 189), tab);
    participation->setObjectName(QStringLiteral("Frame_Participation"));
    m_participEntree = field(participation, "Particip_Entree", 10);
    m_participSortie = field(participation, "Particip_Sortie", 10);
    auto* pg = new QHBoxLayout(participation);
    pg->addWidget(new QLabel(QStringLiteral("Depuis le"), participation));
    pg->addWidget(m_participEntree);
    pg->addWidget(new QLabel(QStringLiteral("jusqu'au"), participation));
    pg->addWidget(m_participSortie);

    m_pastor = new QLabel(tab);
    m_pastor->setObjectName(QStringLiteral("NomPasteur"));
    m_pastor->setStyleSheet(
        QStringLiteral("QLabel { color: rgb(1, 71, 107); background-color: rgb(255, 255, 204); "
                       "padding: 2px; }"));
    m_pastor->setToolTip(QStringLiteral("Double-cliquez pour retirer le responsable"));
    m_pastor->installEventFilter(this);
    m_interroPasteur = new QPushButton(QStringLiteral("..."), tab);
    m_interroPasteur->setObjectName(QStringLiteral("InterroPasteur"));
    m_interroPasteur->setFixedWidth(m_interroPasteur->fontMetrics().horizontalAdvance(QStringLiteral("...")) +
                                    24);

    // The church's two legal bodies name the frames when the church details give their names.
    QStringList names{QStringLiteral("Association cultuelle (1905)"),
                      QStringLiteral("Association de la loi 1901")};
    // Reads at most the first two church records (record numbers start at 1) to name the two
    // frames. A blank name or a store error keeps the default caption, and with a single record
    // the second default stays.
    try {
        OpenedSlot o(m_ctx.files, Slot::Church);
        for (int i = 0; i < 2 && i < m_ctx.files.count(Slot::Church); ++i) {
            const QString name = m_ctx.files.read<ChurchRecord>(Slot::Church, i + 1).Nom.trimmed();
            if (!name.isEmpty()) names[i] = name;
        }
    } catch (const StoreError&) {
    }
    auto* right = new QVBoxLayout;
    // The two association frames share one layout. Index 0 uses catalogue caption 129 and index 1
    // uses 130.
    for (int i = 0; i < 2; ++i) {
        auto* frame = new QGroupBox(names[i], tab);
        frame->setObjectName(QStringLiteral("FrameAssociation(%1)").arg(i));
        m_frames[i] = frame;
        m_estMembre[i] = new QCheckBox(kindText(m_ctx, i == 0 ? 129 : 130), frame);
        m_estMembre[i]->setObjectName(QStringLiteral("Est_Membre(%1)").arg(i));
        m_entree[i] = field(frame, "Date_Entree", 10);
        // Renamed with its index so that each frame's field has its own object name; validation
        // finds the field to focus by name.
        m_entree[i]->setObjectName(QStringLiteral("Date_Entree(%1)").arg(i));
        m_sortie[i] = field(frame, "Date_Sortie", 10);
        m_sortie[i]->setObjectName(QStringLiteral("Date_Sortie(%1)").arg(i));
        m_raison[i] = new QComboBox(frame);
        m_raison[i]->setObjectName(QStringLiteral("Raison_Sortie(%1)").arg(i));
        m_raison[i]->addItems(m_editor.raisons);
        m_estDirigeant[i] = new QCheckBox(QStringLiteral("Dirigeant"), frame);
        m_estDirigeant[i]->setObjectName(QStringLiteral("Est_dirigeant(%1)").arg(i));
        m_typeDirigeant[i] = new QComboBox(frame);
        m_typeDirigeant[i]->setObjectName(QStringLiteral("Type_dirigeant(%1)").arg(i));
        m_typeDirigeant[i]->setEditable(true);
        // Typed types are inserted in order, so the initial items are sorted case-insensitively
        // first.
        m_typeDirigeant[i]->setInsertPolicy(QComboBox::InsertAlphabetically);
        QStringList types = m_editor.typesDirigeant;
        types.sort(Qt::CaseInsensitive);
        m_typeDirigeant[i]->addItems(types);
        // At most twenty characters can be typed in the leader type.
        m_typeDirigeant[i]->lineEdit()->setMaxLength(20);
        auto* fg = new QGridLayout(frame);
        fg->addWidget(m_estMembre[i], 0, 0, 1, 4);
        fg->addWidget(new QLabel(QStringLiteral("Date d'entrée"), frame), 1, 0);
        fg->addWidget(m_entree[i], 1, 1);
        fg->addWidget(new QLabel(QStringLiteral("Date de sortie"), frame), 1, 2);
        fg->addWidget(m_sortie[i], 1, 3);
        fg->addWidget(new QLabel(QStringLiteral("Raison de la sortie"), frame), 2, 0);
        fg->addWidget(m_raison[i], 2, 1, 1, 3);
        fg->addWidget(m_estDirigeant[i], 3, 0);
        fg->addWidget(new QLabel(QStringLiteral("Type de dirigeant"), frame), 3, 1);
        fg->addWidget(m_typeDirigeant[i], 3, 2, 1, 2);
        right->addWidget(frame);
    }
    right->addStretch(1);

    auto* left = new QVBoxLayout;
    auto* conf = new QHBoxLayout;
    conf->addWidget(m_positionConfidentielle);
    conf->addWidget(m_positionLabel, 1);
    left->addLayout(conf);
    auto* contact = new QHBoxLayout;
    contact->addWidget(new QLabel(QStringLiteral("Date du premier contact"), tab));
    contact->addWidget(m_contact);
    contact->addStretch(1);
    left->addLayout(contact);
    left->addWidget(bapteme);
    left->addWidget(participation);
    auto* pastorRow = new QHBoxLayout;
    pastorRow->addWidget(new QLabel(QStringLiteral("Responsable du suivi pastoral"), tab));
    pastorRow->addWidget(m_pastor, 1);
    pastorRow->addWidget(m_interroPasteur);
    left->addLayout(pastorRow);
    left->addStretch(1);

    // Left and right columns get equal stretch.
    auto* h = new QHBoxLayout(tab);
    h->addLayout(left, 1);
    h->addLayout(right, 1);
    return tab;
}

QWidget* GestionMembres::buildTab2() {
    auto* tab = new QWidget(this);
    auto* info = new QLabel(m_ctx.TexteCatalogue(394), tab);
    info->setObjectName(QStringLiteral("Label_Infogroupe"));
    info->setWordWrap(true);
    info->setStyleSheet(
        QStringLiteral("QLabel { color: white; background-color: rgb(0, 0, 160); padding: 4px; }"));
    m_groups = new ListControl(tab);
    m_groups->setObjectName(QStringLiteral("TListGroupe"));
    // Six columns, of which only type, label and member category have captions and widths; the
    // three others carry `GCode`, `GNumber` and `GKey`.
    m_groups->setUp(6, QStringLiteral("Type|Libellé|Catégorie de membre|||"), QStringLiteral("LLLIII"),
                    QStringLiteral("2200|4000|3000|||"), QStringLiteral("WWWWWW"));
    m_groups->setRowHeightTwips(350);
    // Filtered for the Delete key, which removes the current group row.
    m_groups->installEventFilter(this);
    m_addGroup = new QPushButton(QStringLiteral("Ajouter"), tab);
    m_addGroup->setObjectName(QStringLiteral("CmdAjouterAUnGroupe"));
    m_removeGroup = new QPushButton(QStringLiteral("Supprimer"), tab);
    m_removeGroup->setObjectName(QStringLiteral("CmdSupprimerDugroupe"));
    m_categoryLabel = new QLabel(QStringLiteral("Catégorie du membre"), tab);
    m_categoryLabel->setObjectName(QStringLiteral("Label_CategorieMembre"));
    m_categories = new QComboBox(tab);
    m_categories->setObjectName(QStringLiteral("Combo_CategoriesMembre"));
    m_categories->addItems(Groups::RemplirCategories(m_ctx, false, true));
    auto* row = new QHBoxLayout;
    row->addWidget(m_addGroup);
    row->addWidget(m_removeGroup);
    row->addStretch(1);
    row->addWidget(m_categoryLabel);
    row->addWidget(m_categories, 1);
    auto* v = new QVBoxLayout(tab);
    v->addWidget(info);
    v->addWidget(m_groups, 1);
    v->addLayout(row);
    connect(m_addGroup, &QPushButton::clicked, this, &GestionMembres::addGroupClicked);
    connect(m_removeGroup, &QPushButton::clicked, this, &GestionMembres::removeGroupClicked);
    connect(m_groups->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &GestionMembres::groupSelected);
    // The category code is the first character of the chosen item. `fillGroups` rebuilds the rows
    // and loses the selection, so the same row is selected again afterwards.
    connect(m_categories, &QComboBox::activated, this, [this](int index) {
        const int row = m_groups->currentRow();
        if (row < 0 || index < 0) return;
        m_editor.setGroupCode(row, m_categories->itemText(index).at(0));
        fillGroups();
        m_groups->selectRow(row);
    });
    return tab;
}

QWidget* GestionMembres::buildTab3() {
    auto* tab = new QWidget(this);
    m_photoFile = new QPushButton(QStringLiteral("Rechercher la photo"), tab);
    m_photoFile->setObjectName(QStringLiteral("Cmd_Fichier_photo"));
    m_removePhoto = new QPushButton(QStringLiteral("Supprimer la photo"), tab);
    m_removePhoto->setObjectName(QStringLiteral("CmdSupprimerPhoto"));
    m_photo = new QLabel(tab);
    m_photo->setObjectName(QStringLiteral("Photo(0)"));
    // Fixed square of `PhotoTwips` on each side, converted per axis.
    m_photo->setFixedSize(Twips::toPixelsX(PhotoTwips, tab), Twips::toPixelsY(PhotoTwips, tab));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_photoFile);
    buttons->addWidget(m_removePhoto);
    buttons->addStretch(1);
    auto* h = new QHBoxLayout(tab);
    h->addLayout(buttons);
    h->addWidget(m_photo, 0, Qt::AlignTop);
    h->addStretch(1);
    connect(m_photoFile, &QPushButton::clicked, this, &GestionMembres::photoFileClicked);
    // Removing the photo only changes the editor; `showPhoto` then hides the picture.
    connect(m_removePhoto, &QPushButton::clicked, this, [this] {
        m_editor.removePhoto();
        showPhoto();
    });
    return tab;
}

QWidget* GestionMembres::buildTab4() {
    auto* tab = new QWidget(this);
    m_events = new ListControl(tab);
    m_events->setObjectName(QStringLiteral("TList_Evenements"));
    // The first two columns hold the event number and its date key with no caption or width; the
    // visible ones are date, event, information and place.
    m_events->setUp(6, QStringLiteral("||Date|Evénement|Infos complémentaires|Lieu"),
                    QStringLiteral("IICLLL"), QStringLiteral("||1300|2400|3300|2800"),
                    QStringLiteral("WWPWWW"));
    m_events->setRowHeightTwips(300);
    m_events->installEventFilter(this);
    m_addEvent = new QPushButton(QStringLiteral("Ajouter"), tab);
    m_addEvent->setObjectName(QStringLiteral("Cmd_AjouterEvenement"));
    m_modifyEvent = new QPushButton(QStringLiteral("Modifier"), tab);
    m_modifyEvent->setObjectName(QStringLiteral("Cmd_ModifierEvenement"));
    m_removeEvent = new QPushButton(QStringLiteral("Supprimer"), tab);
    m_removeEvent->setObjectName(QStringLiteral("Cmd_SupprimerEvenement"));
    auto* row = new QHBoxLayout;
    row->addWidget(m_addEvent);
    row->addWidget(m_modifyEvent);
    row->addWidget(m_removeEvent);
    row->addStretch(1);
    auto* v = new QVBoxLayout(tab);
    v->addWidget(m_events, 1);
    v->addLayout(row);
    connect(m_addEvent, &QPushButton::clicked, this, &GestionMembres::addEventClicked);
    connect(m_modifyEvent, &QPushButton::clicked, this, &GestionMembres::modifyEventClicked);
    connect(m_removeEvent, &QPushButton::clicked, this, &GestionMembres::removeEventClicked);
    // Activating a row opens it for modification only when Modify is enabled, that is while
    // editing with a selection.
    connect(m_events, &ListControl::rowActivated, this, [this](int) {
        if (m_modifyEvent->isEnabled()) modifyEventClicked();
    });
    connect(m_events->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &GestionMembres::eventSelected);
    return tab;
}

// The rules of the fields while editing; each reads the form, lets the core decide, shows it.
void GestionMembres::connectRules() {
    // The shared rule handler. `m_pushing` stops a `pushForm` in progress from pulling half-pushed
    // widgets back into the form, and nothing runs outside editing.
    auto rules = [this] {
        if (m_pushing || !m_editor.editing()) return;
        pullForm();
        applyRules();
    };
    connect(m_sexe, &QComboBox::currentIndexChanged, this, rules);
    connect(m_nom, &QLineEdit::textChanged, this, rules);
    // Unchecking "foreigner" clears the nationality, but not during a push, which sets both fields
    // from the form.
    connect(m_etranger, &QCheckBox::toggled, this, [this, rules](bool on) {
        if (!on && !m_pushing) m_nationalite->clear();
        rules();
    });
    connect(m_bapteme, &QCheckBox::toggled, this, [this, rules](bool on) {
        // Uppercased and cut to 30 characters, the length limit of the place field.
        if (on && !m_pushing) m_lieuBapteme->setText(Cp1252::upper(m_frames[0]->title()).left(30));
        rules();
    });
    for (int i = 0; i < 2; ++i) {
        // Entry and exit dates and membership of association `i` go through `setAssociation`,
        // which may change the form. So the form is pushed back before the rules run.
        auto association = [this, i] {
            if (m_pushing || !m_editor.editing()) return;
            pullForm();
            m_editor.setAssociation(i);
            pushForm();
            applyRules();
        };
        // `textEdited` and `clicked` fire only on user action, not on the `setText` and
        // `setChecked` calls of `pushForm`.
        connect(m_entree[i], &QLineEdit::textEdited, this, association);
        connect(m_sortie[i], &QLineEdit::textEdited, this, association);
        connect(m_estMembre[i], &QCheckBox::clicked, this, association);
        // Unchecking "leader" empties the leader type; the rule then disables it.
        connect(m_estDirigeant[i], &QCheckBox::toggled, this, [this, i, rules](bool on) {
            if (!on && !m_pushing) m_typeDirigeant[i]->setEditText(QString());
            rules();
        });
    }
    // Not guarded by `m_pushing`; `pushForm` blocks this combo's signals itself. Rewriting the
    // text runs under a blocker, so the handler is not re-entered by its own change.
    connect(m_civilite, &QComboBox::editTextChanged, this, [this](const QString& text) {
        const QString kept = MemberEditor::civiliteTapee(text);
        if (kept != text) {
            const QSignalBlocker block(m_civilite);
            m_civilite->setEditText(kept);
        }
        // The long form is shown only for a non-blank civility.
        m_civiliteLongue->setText(kept.trimmed().isEmpty() ? QString() : CiviliteLongue(m_ctx, kept));
    });
    // Only a user choice reaches this handler. The editor adjusts the form for the chosen
    // position, which is then shown again.
    connect(m_position, &QComboBox::activated, this, [this](int index) {
        pullForm();
        m_editor.positionChosen(index);
        pushForm();
        applyRules();
    });
    // The label's colour follows the box, and is painted from the form by `paintLabels`.
    connect(m_positionConfidentielle, &QCheckBox::toggled, this,
            [this](bool on) { colour(m_positionLabel, on); });
    connect(m_interroMembre, &QPushButton::clicked, this, &GestionMembres::headClicked);
    connect(m_interroPasteur, &QPushButton::clicked, this, &GestionMembres::pastorClicked);
    connect(m_notes, &QPushButton::clicked, this, [this] {
        // The notes are opened for the editor's member number.
        if (openNotes) openNotes(m_editor.number());
    });
}

// Sets which fields are usable from the form and editing state. The widgets are disabled outside
// editing, whatever the form holds.
void GestionMembres::applyRules() {
    const bool on = m_editor.editing();
    const MemberEditor::Form& f = m_editor.form;
    // Sex index 0 is "M" (items M, F): for it the birth name mirrors the name, copied without
    // signals, and the field stays disabled; only "F" can edit it.
    if (f.sexe == 0) {
        const QSignalBlocker block(m_nomNaissance);
        m_nomNaissance->setText(m_nom->text());
    }
    m_nomNaissance->setEnabled(on && f.sexe == 1);
    m_nationalite->setEnabled(on && f.Etranger);
    m_lieuBapteme->setEnabled(on && !f.Bapteme_dans_eglise);
    for (int i = 0; i < 2; ++i) {
        // The exit reason is usable only once that association has a non-blank exit date.
        m_raison[i]->setEnabled(on && !f.Date_Sortie[i].trimmed().isEmpty());
        m_typeDirigeant[i]->setEnabled(on && f.Est_dirigeant[i]);
    }
    // Head of household and position are usable only when the editor reports no household.
    const bool household = on && !m_editor.hasHousehold();
    for (QWidget* w : std::initializer_list<QWidget*>{m_head, m_interroMembre, m_position})
        w->setEnabled(household);
}

void GestionMembres::paintLabels() {
    for (int i = 0; i < 9; ++i)
        colour(m_dataLabels[i], m_editor.form.rouge[i]);
    colour(m_positionLabel, m_editor.form.positionConfidentielle);
}

// Writes the whole form into the widgets. `m_pushing` keeps the rule handlers from pulling
// meanwhile. It does not apply the enabling rules, so callers follow it with `applyRules` or
// `showState`.
void GestionMembres::pushForm() {
    m_pushing = true;
    const MemberEditor::Form& f = m_editor.form;
    const QSignalBlocker block(m_civilite);
    // Out-of-range stored indexes are clamped by `setIndex` rather than leaving a combo on -1.
    setIndex(m_sexe, f.sexe);
    m_civilite->setEditText(f.Civilite);
    m_civiliteLongue->setText(f.Civilite.trimmed().isEmpty() ? QString() : CiviliteLongue(m_ctx, f.Civilite));
    m_nom->setText(f.Nom);
    m_nomNaissance->setText(f.Nom_de_naissance);
    m_prenom->setText(f.Prenom);
    m_naissance->setText(f.Date_de_naissance);
    m_lieuNaissance->setText(f.Lieu_de_naissance);
    m_etranger->setChecked(f.Etranger);
    m_nationalite->setText(f.Nationalite);
    m_profession->setText(f.Profession);
    setIndex(m_situation, f.situation);
    setIndex(m_position, f.position);
    // Head and pastor names come from the editor, not from the form fields.
    m_head->setText(m_editor.headName());
    m_adresse1->setText(f.Adresse1);
    m_adresse2->setText(f.Adresse2);
    m_codePostal->setText(f.CodePostal);
    m_adresse3->setText(f.Adresse3);
    m_telDomicile->setText(f.TelephoneDomicile);
    m_fax->setText(f.Fax);
    m_portable->setText(f.Portable);
    m_telTravail->setText(f.TelephoneTravail);
    m_email->setText(f.EMail);
    m_positionConfidentielle->setChecked(f.positionConfidentielle);
    m_contact->setText(f.Text_date_contact);
    m_dateBapteme->setText(f.Date_de_bapteme);
    m_baptiseur->setText(f.Baptiseur);
    m_bapteme->setChecked(f.Bapteme_dans_eglise);
    m_lieuBapteme->setText(f.Lieu_de_bapteme);
    m_participEntree->setText(f.Particip_Entree);
    m_participSortie->setText(f.Particip_Sortie);
    m_pastor->setText(m_editor.pastorName());
    for (int i = 0; i < 2; ++i) {
        m_estMembre[i]->setChecked(f.Est_Membre[i]);
        m_estDirigeant[i]->setChecked(f.Est_dirigeant[i]);
        m_entree[i]->setText(f.Date_Entree[i]);
        m_sortie[i]->setText(f.Date_Sortie[i]);
        setIndex(m_raison[i], f.raison[i]);
        m_typeDirigeant[i]->setEditText(f.Type_dirigeant[i]);
    }
    // The label colours are set last from `form.rouge` and the position flag.
    paintLabels();
    m_pushing = false;
}

// Reads every widget back into the form. A combo with no selection (-1) is stored as 0 through
// `std::max`.
void GestionMembres::pullForm() {
    MemberEditor::Form& f = m_editor.form;
    f.sexe = std::max(0, m_sexe->currentIndex());
    // Editable combos are read through `currentText`, so typed text is kept even when it is not in
    // the list.
    f.Civilite = m_civilite->currentText();
    f.Nom = m_nom->text();
    f.Nom_de_naissance = m_nomNaissance->text();
    f.Prenom = m_prenom->text();
    f.Date_de_naissance = m_naissance->text();
    f.Lieu_de_naissance = m_lieuNaissance->text();
    f.Etranger = m_etranger->isChecked();
    f.Nationalite = m_nationalite->text();
    f.Profession = m_profession->text();
    f.situation = std::max(0, m_situation->currentIndex());
    f.position = std::max(0, m_position->currentIndex());
    f.Adresse1 = m_adresse1->text();
    f.Adresse2 = m_adresse2->text();
    f.CodePostal = m_codePostal->text();
    f.Adresse3 = m_adresse3->text();
    f.TelephoneDomicile = m_telDomicile->text();
    f.Fax = m_fax->text();
    f.Portable = m_portable->text();
    f.TelephoneTravail = m_telTravail->text();
    f.EMail = m_email->text();
    f.positionConfidentielle = m_positionConfidentielle->isChecked();
    f.Text_date_contact = m_contact->text();
    f.Date_de_bapteme = m_dateBapteme->text();
    f.Baptiseur = m_baptiseur->text();
    f.Bapteme_dans_eglise = m_bapteme->isChecked();
    f.Lieu_de_bapteme = m_lieuBapteme->text();
    f.Particip_Entree = m_participEntree->text();
    f.Particip_Sortie = m_participSortie->text();
    for (int i = 0; i < 2; ++i) {
        f.Est_Membre[i] = m_estMembre[i]->isChecked();
        f.Est_dirigeant[i] = m_estDirigeant[i]->isChecked();
        f.Date_Entree[i] = m_entree[i]->text();
        f.Date_Sortie[i] = m_sortie[i]->text();
        f.raison[i] = std::max(0, m_raison[i]->currentIndex());
        f.Type_dirigeant[i] = m_typeDirigeant[i]->currentText();
    }
    // The confidentiality flags are not in any input widget; they are read from the label colours
    // that double-clicks toggle.
    for (int i = 0; i < 9; ++i)
        f.rouge[i] = isRed(m_dataLabels[i]);
}

// Rebuilds the group list from the editor's rows. The category column is filled only for a known
// code: empty for the first category; for any other, its label and a light yellow type cell.
void GestionMembres::fillGroups() {
    m_groups->beginUpdate();
    m_groups->clearRows();
    for (const MemberEditor::GroupRow& g : m_editor.groupRows) {
        const int row = m_groups->addRow(
            {g.type, g.label, QString(), QString(g.code), QString::number(g.group), g.sortKey()});
        const MemberEditor::Category c = m_editor.category(g.code);
        if (!c.known) continue; // a code of no category: the row stays as it is
        m_groups->setText(row, GCategory, c.first ? QString() : c.label);
        if (!c.first) {
            ListCellFormat f = m_groups->format(row, GType);
            f.background = kLightYellow;
            m_groups->setFormat(row, GType, f);
        }
    }
    m_groups->endUpdate();
    // Rebuilding clears the selection, so the remove button and category combo are reset through
    // `groupSelected`.
    groupSelected();
}

// Rebuilds the event list in the editor's order, then refreshes Modify and Remove for the now
// empty selection.
void GestionMembres::fillEvents() {
    m_events->beginUpdate();
    m_events->clearRows();
    for (const EventRow& e : m_editor.eventRows)
        m_events->addRow({QString::number(e.number), e.cleDate, e.date, e.type, e.info, e.place});
    m_events->endUpdate();
    eventSelected();
}

void GestionMembres::showPhoto() {
    // A picture that cannot be read is only not shown: the file stays unless the user removes it.
    m_photo->setVisible(AfficherImage(m_photo, m_editor.photoToShow(), PhotoTwips));
}

// Applies the editing state to all tabs. Each line edit, combo, check box, button and list is
// enabled or disabled together; labels are left alone.
void GestionMembres::showState() {
    const bool editing = m_editor.editing();
    m_buttons.showEditing(editing);
    for (int t = 0; t < m_tabs->count(); ++t) {
        for (QWidget* w : m_tabs->widget(t)->findChildren<QWidget*>()) {
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) ||
                qobject_cast<QPushButton*>(w) || qobject_cast<ListControl*>(w))
                w->setEnabled(editing);
        }
    }
    // Category and remove-group start disabled; `fillGroups`, through `groupSelected`, re-enables
    // them when a row is selected.
    m_categories->setEnabled(false);
    m_removeGroup->setEnabled(false);
    // Runs after the blanket enable, so the conditional fields are disabled again where their
    // rules say so.
    applyRules();
    fillGroups();
    fillEvents();
    showPhoto();
}

// Enables removal and category choice only while editing with a selected row. The category combo
// is cleared, then set to the entry whose first letter equals the row's code; with no match it
// stays empty.
void GestionMembres::groupSelected() {
    const int row = m_groups->currentRow();
    const bool on = m_editor.editing() && row >= 0 && !m_groups->selectedRowNumbers().isEmpty();
    m_removeGroup->setEnabled(on);
    m_categories->setEnabled(on);
    m_categories->setCurrentIndex(-1);
    if (!on) {
        m_categoryLabel->setText(QStringLiteral("Catégorie du membre"));
        return;
    }
    // Catalogue caption 391, built with the selected group's label.
    m_categoryLabel->setText(m_ctx.TexteCatalogue(391, m_groups->text(row, GLabel)));
    const QString code = m_groups->text(row, GCode);
    for (int i = 0; i < m_categories->count(); ++i) {
        if (m_categories->itemText(i).left(1) == code) {
            m_categories->setCurrentIndex(i);
            break;
        }
    }
}

void GestionMembres::eventSelected() {
    // Modify and Remove need editing, a current row and a non-empty selection.
    const bool on =
        m_editor.editing() && m_events->currentRow() >= 0 && !m_events->selectedRowNumbers().isEmpty();
    m_modifyEvent->setEnabled(on);
    m_removeEvent->setEnabled(on);
}

// Sorts the index if the editor has it marked modified (errors reported by `guarded`) before the
// member picker opens. A result of zero or less means nothing was chosen.
int GestionMembres::pick(const QString& caption) {
    guarded(m_ctx, [this] { m_editor.TrierIndexSiModifie(); });
    return m_nav.pickMember(caption, this);
}

// Shared refresh after any command: widgets from the form, enabling from the state, back to the
// first tab.
void GestionMembres::afterChange() {
    pushForm();
    showState();
    m_tabs->setCurrentIndex(0);
}

void GestionMembres::addClicked() {
    guarded(m_ctx, [&] {
        // The focus goes to the first field only if the editor actually started a new entry.
        const bool started = m_editor.add();
        afterChange();
        if (started) m_sexe->setFocus();
    });
}

void GestionMembres::modifyClicked() {
    // `mayAct` gates Modify before the picker opens; a cancelled pick leaves everything unchanged.
    if (!m_editor.mayAct()) return;
    const int member = pick(QStringLiteral("Sélectionnez pour modifier"));
    if (member <= 0) return;
    guarded(m_ctx, [&] {
        const bool started = m_editor.modify(member);
        afterChange();
        if (started) m_sexe->setFocus();
    });
}

void GestionMembres::deleteClicked() {
    if (!m_editor.mayAct()) return;
    const int member = pick(QStringLiteral("Sélectionnez pour supprimer"));
    if (member <= 0) return;
    // The person is pushed and the state shown before the confirmation. `membersChanged` is
    // emitted only when the deletion is confirmed.
    guarded(m_ctx, [&] {
        // The person is shown while the question is asked.
        if (m_editor.showForDeletion(member)) {
            pushForm();
            showState();
            if (m_editor.confirmDeletion()) Q_EMIT membersChanged();
        }
    });
    // Runs whether or not the person was shown or deleted, to redraw from the editor's state
    // afterwards.
    afterChange();
    m_buttons.modify->setFocus();
}

void GestionMembres::validateClicked() {
    if (!m_editor.editing()) return;
    // The widgets are pulled first, so the editor validates what is on screen.
    pullForm();
    bool closeAfter = false;
    MemberEditor::Refusal refusal;
    // A store error is reported by `guarded` and leaves the window editing, with nothing emitted.
    if (!guarded(m_ctx, [&] { refusal = m_editor.validate(&closeAfter); })) return;
    if (refusal.refused) {
        pushForm(); // the dates already rewritten
        applyRules();
        // On refusal the faulty field is shown: its tab, then the child whose object name the
        // editor gave, if one exists.
        m_tabs->setCurrentIndex(refusal.tab);
        if (auto* w = findChild<QWidget*>(refusal.field)) w->setFocus();
        return;
    }
    // Other windows are told before this one refreshes; a close request is honoured only after the
    // refresh.
    Q_EMIT membersChanged();
    afterChange();
    if (closeAfter) {
        closeWindow();
        return;
    }
    m_buttons.modify->setFocus();
}

void GestionMembres::abandonClicked() {
    // The editor drops the edit and `afterChange` shows its current state.
    m_editor.abandon();
    afterChange();
    m_buttons.modify->setFocus();
}

void GestionMembres::headClicked() {
    // Pulled first so the form is current while the picker is open. The form is pushed only if the
    // editor accepted the head, but the rules are applied in both cases.
    pullForm();
    const int member = pick(QStringLiteral("Sélectionnez le chef du foyer"));
    if (m_editor.chooseHead(member)) pushForm();
    applyRules();
}

void GestionMembres::pastorClicked() {
    // No pull or push here: only the pastor label is refreshed, so edits in the other widgets stay
    // on screen and are pulled later.
    const int member = pick(QStringLiteral("Sélectionnez le responsable..."));
    m_editor.choosePastor(member);
    m_pastor->setText(m_editor.pastorName());
}

void GestionMembres::addGroupClicked() {
    // A pick of zero or less cancels. `addGroup` returns the new row, or a negative value when
    // there is nothing to select.
    const int group = m_nav.pickGroup(QStringLiteral("Appartenir à un groupe"), this);
    if (group <= 0) return;
    const int row = m_editor.addGroup(group);
    fillGroups();
    if (row >= 0) m_groups->selectRow(row);
}

// After removal the same index stays selected, or the last row: removing row 3 of 4 leaves 3 rows
// and selects min(3, 2) = 2.
void GestionMembres::removeGroupClicked() {
    const int row = m_groups->currentRow();
    if (row < 0 || !m_editor.editing()) return;
    m_editor.removeGroupRow(row);
    fillGroups();
    if (m_groups->rowCount() > 0) m_groups->selectRow(std::min(row, m_groups->rowCount() - 1));
}

void GestionMembres::addEventClicked() {
    // Pulled first so the editor's form is current before the person name is asked for the event
    // dialog. The selection is cleared and -1 is passed as the row.
    pullForm();
    int selected = -1;
    m_events->clearSelection();
    if (m_nav.enterEvent(m_editor.eventRows, selected, m_editor.eventPersonName(), this)) {
        // Events are sorted and the list rebuilt only when the dialog reports a change.
        m_editor.sortEvents();
        fillEvents();
    }
}

void GestionMembres::modifyEventClicked() {
    // Editing needs a current row, which is passed as the row to edit.
    int selected = m_events->currentRow();
    if (selected < 0) return;
    pullForm();
    if (m_nav.enterEvent(m_editor.eventRows, selected, m_editor.eventPersonName(), this)) {
        m_editor.sortEvents();
        fillEvents();
    }
}

void GestionMembres::removeEventClicked() {
    const int row = m_events->currentRow();
    // Acts only while editing, with the same reselection rule as groups.
    if (row < 0 || !m_editor.editing()) return;
    m_editor.removeEvent(row);
    fillEvents();
    if (m_events->rowCount() > 0) m_events->selectRow(std::min(row, m_events->rowCount() - 1));
}

// Pulled first so the dialog title uses the first name and name as typed.
void GestionMembres::photoFileClicked() {
    pullForm();
    const QString title = QStringLiteral("Fichier avec la photo de ") + m_editor.form.Prenom.trimmed() +
                          QLatin1Char(' ') + m_editor.form.Nom.trimmed();
    const QString path =
        m_ctx.dialogs.openFile(title, m_ctx.outputFolder, QStringLiteral("Fichier jpg (*.jpg)"));
    // An empty path, or one that is just the filter pattern, counts as a cancel.
    if (path.isEmpty() || path == QLatin1String("*.jpg")) return;
    QImageReader reader(path);
    // The file must exist and decode as an image; otherwise an error is shown and the photo stays
    // unchanged.
    if (!QFileInfo(path).isFile() || reader.read().isNull()) {
        m_ctx.dialogs.message(Dialogs::Icon::Error, m_ctx.programTitle,
                              QStringLiteral("Fichier image incorrect !"));
        return;
    }
    m_editor.choosePhoto(path);
    showPhoto();
}

// Called, deferred, on each sub-window activation. The editor decides whether there is anything to
// load; a store error is shown and the window stays as it was.
void GestionMembres::activation() {
    try {
        if (!m_editor.activated()) return;
    } catch (const StoreError& e) {
        showStoreError(m_ctx, e);
        return;
    }
    afterChange();
    m_sexe->setFocus();
}

void GestionMembres::closeWindow() {
    // Inside an MDI area the sub-window is closed, so its frame goes too; otherwise the widget
    // closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// Handles the filtered widgets' events. Events it does not consume go on to the base class.
bool GestionMembres::eventFilter(QObject* watched, QEvent* event) {
    const bool editing = m_editor.editing();
    // Double-clicks act only while editing. A data label toggles its red/green flag, which
    // `pullForm` later reads.
    if (event->type() == QEvent::MouseButtonDblClick && editing) {
        for (int i = 0; i < 9; ++i) {
            if (watched == m_dataLabels[i]) {
                colour(m_dataLabels[i], !isRed(m_dataLabels[i]));
                return true;
            }
        }
        // The head of household is removed only while its label is enabled by `applyRules`; the
        // position goes back to index 0.
        if (watched == m_head && m_head->isEnabled()) {
            m_editor.removeHead();
            m_head->clear();
            setIndex(m_position, 0);
            return true;
        }
        if (watched == m_pastor) {
            m_editor.removePastor();
            m_pastor->clear();
            return true;
        }
    }
    // A click on the caption of the position box toggles the box, which recolours the caption.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_positionLabel && editing) {
        m_positionConfidentielle->toggle();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Delete removes the current group row only when its button is enabled.
        if (key->key() == Qt::Key_Delete && watched == m_groups && m_removeGroup->isEnabled()) {
            removeGroupClicked();
            return true;
        }
        // Delete on events also requires the events tab (index 4) to be current.
        if (key->key() == Qt::Key_Delete && watched == m_events && m_removeEvent->isEnabled() &&
            m_tabs->currentIndex() == 4) {
            removeEventClicked();
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        // On entering an empty civility while editing, with more than one choice, the form is
        // pulled and the editor's default civility is proposed.
        if (watched == m_civilite->lineEdit() && editing && m_civilite->currentText().isEmpty() &&
            m_civilite->count() > 1) {
            pullForm();
            m_civilite->setEditText(m_editor.defaultCivility());
        }
        // Select-all is deferred to the event loop so it runs after the line edit has handled its
        // own focus event.
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    return QWidget::eventFilter(watched, event);
}

bool GestionMembres::event(QEvent* event) {
    // On reparenting into a sub-window, connects it once; a dynamic property marks the sub-window
    // so that a later reparent does not add duplicate connections.
    if (event->type() == QEvent::ParentChange) {
        auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (sub && !sub->property("GestionMembresHooked").toBool()) {
            sub->setProperty("GestionMembresHooked", true);
            // Each activation reads the pending request, after the activation itself.
            connect(sub, &QMdiSubWindow::aboutToActivate, this,
                    [this] { QTimer::singleShot(0, this, &GestionMembres::activation); });
            // The index is sorted when the window loses the focus.
            connect(sub, &QMdiSubWindow::windowStateChanged, this,
                    [this](Qt::WindowStates before, Qt::WindowStates now) {
                        // Only the change from active to inactive sorts; store errors are ignored
                        // here.
                        if ((before & Qt::WindowActive) && !(now & Qt::WindowActive)) {
                            try {
                                m_editor.TrierIndexSiModifie();
                            } catch (const StoreError&) {
                            }
                        }
                    });
        }
    }
    // Outside of the sub-window hook, deactivation of the window also sorts the index, with errors
    // ignored.
    if (event->type() == QEvent::WindowDeactivate) {
        try {
            m_editor.TrierIndexSiModifie();
        } catch (const StoreError&) {
        }
    }
    return QWidget::event(event);
}

void GestionMembres::closing() {
    // The editor's closing work runs with store errors reported by `guarded`.
    guarded(m_ctx, [this] { m_editor.closing(); });
}

// True when Add is enabled, as `showEditing` left it.
bool GestionMembres::plusAdds() const {
    return m_buttons.add->isEnabled();
}
