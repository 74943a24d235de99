/*
 * Edits the church details in one dialog: the master's name, the kind of structure, two bodies'
 * addresses, the mailing settings, the member categories and the group types. The constructor
 * loads everything into `m_details` and spreads it over the controls. `valider` copies the
 * controls back through `readControls`, lets `check` refuse one field, then saves; when no group
 * exists yet, it asks whether to create the standard groups. The kind chosen renames the first two
 * tabs and the window, and while there are no groups it also replaces the group types. The type
 * list is edited in place through one hidden line edit laid over the current cell.
 */
#include "frame/windows/CoordonneesEglise.h"

#include "common/Cp1252.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/Catalogue.h"
#include "ui/ListControl.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace ChurchDetails;

namespace {

// Makes a line edit capped at `length` characters. With `capitals`, each user edit is uppercased
// through Cp1252::upper and the cursor stays where it was. setText emits no textEdited, so the
// handler does not call itself.
QLineEdit* edit(QWidget* parent, const QString& name, int length, bool capitals = false, bool bold = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(length);
    if (bold) {
        QFont f = e->font();
        f.setBold(true);
        e->setFont(f);
    }
    if (capitals) {
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
            const int at = e->cursorPosition();
            e->setText(Cp1252::upper(text));
            e->setCursorPosition(at);
        });
    }
    return e;
}

QLabel* heading(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    // White bold text on a steel blue band, used for the headings of the groups tab.
    l->setStyleSheet(
        QStringLiteral("background: rgb(70, 130, 180); color: white; font-weight: bold; padding: 2px;"));
    return l;
}

} // namespace

CoordonneesEglise::CoordonneesEglise(AppContext& ctx, Links links, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_ctx(ctx),
      m_links(std::move(links)) {
    setObjectName(QStringLiteral("CoordonneesEglise"));
    m_details = load(ctx);
    // The number of group types already saved. Rows beyond it are new, and finirEditionType may
    // drop the last of them when it is blank.
    m_savedTypes = static_cast<int>(m_details.types.size());

    m_master = edit(this, QStringLiteral("NomDuMaitre"), 20, false, true);
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("Combo_TypeStructure"));
    // The kinds are fields 1 to 10 of catalogue text 120, stopping at the first empty field; the
    // combo index is the kind minus 1.
    for (int i = 1; i <= 10; ++i) {
        const QString kind = ChampTexte(ctx.TexteCatalogue(120), i);
        if (kind.isEmpty()) break;
        m_kind->addItem(kind);
    }
    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("Prénom et NOM du « maître » de la base de données"), m_master);
    top->addRow(QStringLiteral("Type de structure"), m_kind);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    // The tab titles stay empty here; kindChanged sets them from the kind.
    m_tabs->addTab(bodyTab(0), QString());
    m_tabs->addTab(bodyTab(1), QString());
    m_tabs->addTab(mailingTab(), QStringLiteral("Configuration mailing"));
    m_tabs->addTab(groupsTab(), QStringLiteral("Configuration groupes"));

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    auto* quit = new QPushButton(QStringLiteral("Abandonner"), this);
    quit->setObjectName(QStringLiteral("Quitter"));
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(m_ok);
    foot->addWidget(quit);

    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(m_tabs, 1);
    column->addLayout(foot);

    connect(m_ok, &QPushButton::clicked, this, &CoordonneesEglise::valider);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    // The second body takes the church's address while it has none of its own.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        // Runs each time the second body's tab is opened while all four of its address fields are
        // blank; its name, phones, mail and site are never copied.
        if (tab != 1) return;
        const Body& b = m_bodies[1];
        if (!b.adresse1->text().trimmed().isEmpty() || !b.adresse2->text().trimmed().isEmpty() ||
            !b.adresse3->text().trimmed().isEmpty() || !b.codePostal->text().trimmed().isEmpty())
            return;
        b.adresse1->setText(m_bodies[0].adresse1->text());
        b.adresse2->setText(m_bodies[0].adresse2->text());
        b.codePostal->setText(m_bodies[0].codePostal->text());
        b.adresse3->setText(m_bodies[0].adresse3->text());
    });

    // The data.
    for (int i = 0; i < 2; ++i) {
        const ChurchRecord& r = m_details.bodies[i];
        const Body& b = m_bodies[i];
        b.nom->setText(r.Nom);
        b.adresse1->setText(r.Adresse1);
        b.adresse2->setText(r.Adresse2);
        b.codePostal->setText(r.CodePostal);
        b.adresse3->setText(r.Adresse3);
        b.telephone->setText(r.Telephone);
        b.fax->setText(r.Fax);
        b.email->setText(r.EMail);
        b.site->setText(r.Site);
    }
    m_master->setText(m_details.master);
    m_nationality->setText(m_details.nationality);
    m_maxRecipients->setText(QString::number(m_details.maxRecipients));
    m_viaMailer->setChecked(m_details.viaMailer);
    // The separator shown is the first item that starts with the stored separator's first
    // character. With no stored separator or no match, the first item stays.
    m_separator->setCurrentIndex(0);
    for (int i = 0; i < m_separator->count(); ++i) {
        if (!m_details.separator.isEmpty() &&
            m_separator->itemText(i).startsWith(m_details.separator.left(1))) {
            m_separator->setCurrentIndex(i);
            break;
        }
    }
    for (int j = 0; j < 10; ++j) {
        m_codes[j]->setText(m_details.categories[j].CodeCategorie);
        m_labels[j]->setText(m_details.categories[j].LibelleCategorie);
    }
    // The saved types go in first; kindChanged below replaces them with the kind's types when no
    // group exists.
    fillTypes(m_details.designation, m_details.types);
    connect(m_kind, qOverload<int>(&QComboBox::currentIndexChanged), this, &CoordonneesEglise::kindChanged);
    // The stored kind picks item kind - 1 when the combo has that many items, else the first item:
    // with 5 items, kind 3 gives index 2 and kind 7 gives 0.
    m_kind->setCurrentIndex(m_kind->count() >= m_details.kind ? m_details.kind - 1 : 0);
    // Called directly because setting an index the combo already has emits no currentIndexChanged,
    // which would leave the tab titles and the window title empty.
    kindChanged(m_kind->currentIndex());
    m_tabs->setCurrentIndex(0);

    // Every line edit, the hidden type editor included, selects its text on focus through
    // eventFilter.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    resize(Twips::toPixelsX(12500, this), Twips::toPixelsY(8200, this));
}

QWidget* CoordonneesEglise::bodyTab(int i) {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    const auto name = [i](const char* field) {
        // Object names such as "Nom(0)" and "Nom(1)" tell the two bodies apart.
        return QStringLiteral("%1(%2)").arg(QLatin1String(field)).arg(i);
    };
    Body& b = m_bodies[i];
    b.nom = edit(page, name("Nom"), 40, true, true);
    b.adresse1 = edit(page, name("Adresse1"), 40);
    b.adresse2 = edit(page, name("Adresse2"), 40);
    // The postal code and the town share one row, and the label's shortcut leads to the postal
    // code.
    b.codePostal = edit(page, name("CodePostal"), 9, true, true);
    b.adresse3 = edit(page, name("Adresse3"), 35, true, true);
    b.telephone = edit(page, name("Telephone"), 20);
    b.fax = edit(page, name("Fax"), 20);
    b.email = edit(page, name("EMail"), 30);
    b.site = edit(page, name("Site"), 30);
    auto* town = new QHBoxLayout;
    town->addWidget(b.codePostal);
    town->addWidget(b.adresse3, 1);
    form->addRow(QStringLiteral("&Nom"), b.nom);
    form->addRow(QStringLiteral("&Adresse"), b.adresse1);
    form->addRow(QString(), b.adresse2);
    auto* townLabel = new QLabel(QStringLiteral("&Code postal et ville"), page);
    townLabel->setBuddy(b.codePostal);
    form->addRow(townLabel, town);
    form->addRow(QStringLiteral("&Téléphone"), b.telephone);
    form->addRow(QStringLiteral("&Fax"), b.fax);
    form->addRow(QStringLiteral("E-mail"), b.email);
    form->addRow(QStringLiteral("&Site"), b.site);
    // Only the first body's tab has the nationality.
    if (i == 0) {
        m_nationality = edit(page, QStringLiteral("Text_NationalitePays"), 20);
        form->addRow(QStringLiteral("Nationalité du pays"), m_nationality);
    }
    return page;
}

QWidget* CoordonneesEglise::mailingTab() {
    auto* page = new QWidget(this);
    m_viaMailer = new QCheckBox(m_ctx.TexteCatalogue(103), page);
    m_viaMailer->setObjectName(QStringLiteral("Check_EnvoiParMARISMails"));
    auto* configure = new QPushButton(QStringLiteral("Configurer ou lancer Maris Mails"), page);
    configure->setObjectName(QStringLiteral("Config_MARISMails"));
    auto* label = new QLabel(m_ctx.TexteCatalogue(102), page);
    label->setObjectName(QStringLiteral("Label_MaxiDestinataires"));
    label->setWordWrap(true);
    m_maxRecipients = edit(page, QStringLiteral("Nombre_maxi_destinataires"), 3);
    m_maxRecipients->setAlignment(Qt::AlignRight);
    // Zero to three digits, so the box may also be left empty; readControls then stores -1.
    m_maxRecipients->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), m_maxRecipients));
    m_maxRecipients->setMaximumWidth(Twips::toPixelsX(800, this));
    m_separator = new QComboBox(page);
    m_separator->setObjectName(QStringLiteral("Combo_SeparateurAdresseMail"));
    for (int i = 1; i <= 20; ++i) {
        const QString s = ChampTexte(m_ctx.TexteCatalogue(105), i);
        if (s.isEmpty()) break;
        m_separator->addItem(s);
    }
    auto* grid = new QGridLayout(page);
    grid->addWidget(m_viaMailer, 0, 0, 1, 2);
    grid->addWidget(configure, 1, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(label, 2, 0);
    grid->addWidget(m_maxRecipients, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Séparateur d'adresses mails"), page), 3, 0);
    grid->addWidget(m_separator, 3, 1);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(0, 1);
    // Sending through the mailer sets the maximum to 0 and disables it and the separator.
    // Unchecking enables them again without bringing back the former value. The constructor checks
    // the box from the data after filling the maximum, so a saved "yes" also shows 0.
    connect(m_viaMailer, &QCheckBox::toggled, this, [this](bool on) {
        if (on) m_maxRecipients->setText(QStringLiteral("0"));
        m_maxRecipients->setEnabled(!on);
        m_separator->setEnabled(!on);
    });
    connect(configure, &QPushButton::clicked, this, [this] {
        // Does nothing when the caller gave no startMailer.
        if (m_links.startMailer) m_links.startMailer();
    });
    return page;
}

QWidget* CoordonneesEglise::groupsTab() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->addWidget(heading(page, QStringLiteral("Label_categorie_membre_groupe"), m_ctx.TexteCatalogue(330)),
                    0, 0, 1, 2);
    auto* code = new QLabel(QStringLiteral("Code"), page);
    auto* label = new QLabel(QStringLiteral("Libellé"), page);
    for (QLabel* l : {code, label})
        l->setStyleSheet(QStringLiteral("background: rgb(218, 227, 232); padding: 1px;"));
    grid->addWidget(code, 1, 0);
    grid->addWidget(label, 1, 1);
    for (int j = 0; j < 10; ++j) {
        m_codes[j] = edit(page, QStringLiteral("CodeCategorie(%1)").arg(j), 1);
        // The codes cannot be changed, and the first two labels cannot either.
        m_codes[j]->setReadOnly(true);
        m_codes[j]->setAlignment(Qt::AlignCenter);
        m_codes[j]->setMaximumWidth(Twips::toPixelsX(500, this));
        m_labels[j] = edit(page, QStringLiteral("LibelleCategorie(%1)").arg(j), 30);
        m_labels[j]->setReadOnly(j < 2);
        grid->addWidget(m_codes[j], j + 2, 0);
        grid->addWidget(m_labels[j], j + 2, 1);
    }
    auto* types = new QVBoxLayout;
    types->addWidget(heading(page, QStringLiteral("Label_AideTypesGroupes"), m_ctx.TexteCatalogue(395)));
    m_designation = edit(page, QStringLiteral("LibelleTypeGroupes"), 25);
    types->addWidget(new QLabel(QStringLiteral("Désignation générale des groupes"), page));
    types->addWidget(m_designation);
    types->addWidget(new QLabel(QStringLiteral("Types de groupe"), page));
    m_types = new ListControl(page);
    m_types->setObjectName(QStringLiteral("TList_TypesGroupe"));
    m_types->setUp(2, QStringLiteral("|Libellé"), QStringLiteral("CL"), QStringLiteral("800|3000"),
                   QStringLiteral("WW"));
    m_types->setRowHeightTwips(325);
    m_types->horizontalHeader()->setStretchLastSection(true);
    types->addWidget(m_types, 1);
    // The editor is a child of the list's viewport so that visualRect, which is in viewport
    // coordinates, places it exactly over the label cell.
    m_typeEditor = edit(m_types->viewport(), QStringLiteral("Libelle_TypeGroupe"), 25);
    m_typeEditor->hide();
    m_addType = new QPushButton(QStringLiteral("Ajouter un type de groupe"), page);
    m_addType->setObjectName(QStringLiteral("Cmd_AjouterTypegroupe"));
    types->addWidget(m_addType);
    auto* help = new QLabel(m_ctx.TexteCatalogue(49), page);
    help->setObjectName(QStringLiteral("Label_AideTypeGroupe"));
    help->setAlignment(Qt::AlignCenter);
    help->setWordWrap(true);
    types->addWidget(help);
    grid->addLayout(types, 0, 2, 12, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    connect(m_addType, &QPushButton::clicked, this, &CoordonneesEglise::ajouterType);
    connect(m_types, &ListControl::rowActivated, this, [this] { editerType(); });
    // The cell follows the editor as the user types, so the list always holds the text being
    // entered.
    connect(m_typeEditor, &QLineEdit::textChanged, this, [this](const QString& text) {
        const int row = m_types->currentRow();
        if (m_typeEditor->isVisible() && row >= 0) m_types->setText(row, 1, text);
    });
    connect(m_typeEditor, &QLineEdit::returnPressed, this, [this] {
        finirEditionType();
        m_types->setFocus();
    });
    // Return is handled above while the editor still has the focus; this handler catches a click
    // elsewhere, after which the editor has lost it.
    connect(m_typeEditor, &QLineEdit::editingFinished, this, [this] {
        if (!m_typeEditor->hasFocus()) finirEditionType();
    });
    // Scrolling would leave the editor over the wrong row, so editing ends first.
    connect(m_types->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { finirEditionType(); });
    m_types->installEventFilter(this);
    return page;
}

void CoordonneesEglise::fillTypes(const QString& designation, const QStringList& types) {
    m_designation->setText(designation);
    m_types->clearRows();
    for (int i = 0; i < types.size(); ++i)
        m_types->addRow({Basic::rightTrimmed(QString::number(i + 1).rightJustified(2)), types[i]});
    // Every row shown now counts as saved, so none of them can be dropped as a blank new row.
    m_savedTypes = static_cast<int>(types.size());
    m_addType->setEnabled(mayAddGroupType(m_types->rowCount()));
}

void CoordonneesEglise::kindChanged(int index) {
    const int kind = index + 1;
    m_tabs->setTabText(0, ChampTexte(m_ctx.TexteCatalogue(121), kind));
    m_tabs->setTabText(1, ChampTexte(m_ctx.TexteCatalogue(122), kind));
    setWindowTitle(ChampTexte(m_ctx.TexteCatalogue(123), kind));
    // Without groups, the types are those of the kind chosen; once groups exist, they stay.
    if (m_links.groupCount && m_links.groupCount() == 0) {
        QString designation;
        QStringList types;
        // The lists start empty, so a failed read leaves no types and clears the list.
        guarded(m_ctx, [&] { groupTypesOfKind(m_ctx, kind, designation, types); });
        fillTypes(designation, types);
    }
}

void CoordonneesEglise::ajouterType() {
    // An edit in progress is ended first, so a blank new row is dropped before the limit is
    // checked.
    finirEditionType();
    if (!mayAddGroupType(m_types->rowCount())) return;
    // The new row is numbered from the count before adding and is not right-justified: with 4 rows
    // it gets "5".
    const int row = m_types->addRow({QString::number(m_types->rowCount() + 1), QString()});
    m_types->selectRow(row);
    m_addType->setEnabled(mayAddGroupType(m_types->rowCount()));
    editerType();
}

void CoordonneesEglise::editerType() {
    const int row = m_types->currentRow();
    if (row < 0) return;
    m_types->scrollTo(m_types->model()->index(row, 1));
    m_typeEditor->setGeometry(m_types->visualRect(m_types->model()->index(row, 1)));
    m_typeEditor->setText(m_types->text(row, 1));
    m_typeEditor->show();
    m_typeEditor->setFocus();
    // OK stops being the default so that Return in the editor ends the edit instead of validating
    // the dialog.
    m_ok->setDefault(false);
}

void CoordonneesEglise::finirEditionType() {
    if (!m_typeEditor->isVisible()) return;
    m_typeEditor->hide();
    m_ok->setDefault(true);
    const int last = m_types->rowCount() - 1;
    // Only the last row is removed, and only when it is new since the last save and blank. With 4
    // saved types, a blank fifth row goes, while a saved type that was emptied stays as an empty
    // row.
    if (last >= m_savedTypes && m_types->text(last, 1).trimmed().isEmpty()) {
        m_types->removeRow(last);
        m_addType->setEnabled(mayAddGroupType(m_types->rowCount()));
    }
}

bool CoordonneesEglise::eventFilter(QObject* watched, QEvent* event) {
    // Space on the type list opens the editor on the current row and is consumed.
    if (watched == m_types && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        editerType();
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        // Deferred so the text is selected after the focus change and after any mouse click that
        // caused it.
        if (auto* e = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, e, [e] { e->selectAll(); });
    }
    return QDialog::eventFilter(watched, event);
}

void CoordonneesEglise::readControls() {
    for (int i = 0; i < 2; ++i) {
        ChurchRecord& r = m_details.bodies[i];
        const Body& b = m_bodies[i];
        r.Nom = b.nom->text();
        r.Adresse1 = b.adresse1->text();
        r.Adresse2 = b.adresse2->text();
        r.CodePostal = b.codePostal->text();
        r.Adresse3 = b.adresse3->text();
        r.Telephone = b.telephone->text();
        r.Fax = b.fax->text();
        r.EMail = b.email->text();
        r.Site = b.site->text();
    }
    m_details.master = m_master->text();
    m_details.kind = m_kind->currentIndex() + 1;
    bool numeric = false;
    const int max = m_maxRecipients->text().toInt(&numeric);
    // Empty or non-numeric text becomes -1.
    m_details.maxRecipients = numeric ? max : -1;
    m_details.viaMailer = m_viaMailer->isChecked();
    // Only the first character of the chosen item is stored.
    m_details.separator = m_separator->currentText().left(1);
    m_details.nationality = m_nationality->text();
    // The codes are read-only and are not read back; only the labels are.
    for (int j = 0; j < 10; ++j)
        m_details.categories[j].LibelleCategorie = m_labels[j]->text();
    m_details.designation = m_designation->text();
    m_details.types.clear();
    for (int row = 0; row < m_types->rowCount(); ++row)
        m_details.types << m_types->text(row, 1);
}

void CoordonneesEglise::valider() {
    // Ends a type edit first, so its text is in the list and a blank new row is gone before the
    // controls are read.
    finirEditionType();
    readControls();
    // Each refusal brings the field's tab to the front, reports the problem and puts the focus on
    // the field; nothing is saved.
    switch (check(m_ctx, m_details)) {
    case Problem::MaxRecipients:
        m_tabs->setCurrentIndex(2);
        m_ctx.AfficherMessage(103);
        m_maxRecipients->setFocus();
        return;
    case Problem::ChurchMail:
        m_tabs->setCurrentIndex(0);
        m_ctx.AfficherMessage(173);
        m_bodies[0].email->setFocus();
        return;
    case Problem::MasterNameTaken:
        // "<vbCrLf>" in the text marks a line break and is replaced by one.
        m_ctx.dialogs.message(
            Dialogs::Icon::Warning, m_ctx.programTitle,
            QStringLiteral("Un autre utilisateur porte déjà le nom « %1 ».<vbCrLf>Le maître de la "
                           "base de données doit avoir un nom à lui.")
                .arg(m_master->text().trimmed())
                .replace(QStringLiteral("<vbCrLf>"), QStringLiteral("\n")));
        m_master->setFocus();
        return;
    case Problem::None:
        break;
    }
    // guarded returns false when the save failed; the dialog then stays open with the user's
    // entries.
    if (!guarded(m_ctx, [&] { save(m_ctx, m_details); })) return;
    // The master's name and the type labels are shown again as m_details holds them after the
    // save.
    m_master->setText(m_details.master);
    for (int row = 0; row < m_types->rowCount(); ++row)
        m_types->setText(row, 1, m_details.types.value(row));
    // The rows now match what was saved.
    m_savedTypes = m_types->rowCount();
    // After the save, when no group exists yet, the user is asked about the kind chosen. Any
    // answer but Yes keeps the dialog open on the kind, with the details already saved.
    if (m_links.groupCount && m_links.groupCount() == 0) {
        const auto answer =
            m_ctx.dialogs.question(Dialogs::Icon::Question, m_ctx.programTitle,
                                   m_ctx.TexteCatalogue(346, m_kind->currentText()), true, false);
        if (answer != Dialogs::Answer::Yes) {
            m_kind->setFocus();
            return;
        }
        // A failure to create the groups also keeps the dialog open; without a
        // createStandardGroups link, creation is skipped and the dialog is accepted.
        if (m_links.createStandardGroups && !guarded(m_ctx, m_links.createStandardGroups)) return;
    }
    accept();
}
