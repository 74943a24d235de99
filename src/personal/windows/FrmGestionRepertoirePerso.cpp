/*
 * The personal directory editor window. A ContactEditor holds the record being edited and its
 * rules, and toForm and fromForm move that record to and from the widgets. The buttons and their
 * keyboard counterparts call ajouter, modifier, supprimer, valider, abandonner and closeWindow.
 * showState enables the fields only while editing and blanks them otherwise. Modifier, Supprimer
 * and the household search get a contact number through pickContact, and each save or deletion
 * calls contactsChanged. Store access runs inside guarded, and the contact index is sorted before
 * picks, on closing and on losing activation.
 */
#include "personal/windows/FrmGestionRepertoirePerso.h"

#include "common/Cp1252.h"
#include "directory/MemberOps.h"
#include "personal/ContactFiles.h"
#include "personal/Contacts.h"
#include "personal/windows/CategoryColours.h"
#include "store/AppContext.h"
#include "store/Catalogue.h"
#include "ui/ChildActivation.h"
#include "ui/EditorButtonSet.h"
#include "ui/Pictures.h"
#include "ui/SelectOnFocus.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The object name is what findChild uses to focus the field named by failedField after a failed
// save.
QLineEdit* field(QWidget* parent, const char* name, int width) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(width);
    return e;
}

// Keys typed in capitals, the cursor kept where it was.
void upperCaseKeys(QLineEdit* e) {
    // Reacts only to textEdited, which setText does not emit, so filling the form is left alone
    // and the setText below cannot loop.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
        const QString upper = Cp1252::upper(text);
        if (upper == text) return;
        // setText moves the cursor to the end, so the old position is put back: typing "a" in the
        // middle of "DUPnT" leaves the cursor after the new "A".
        const int at = e->cursorPosition();
        e->setText(upper);
        e->setCursorPosition(at);
    });
}

// The household label removes the link on a double click.
class HeadLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> doubleClicked;

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override {
        if (doubleClicked) doubleClicked();
    }
};

} // namespace

FrmGestionRepertoirePerso::FrmGestionRepertoirePerso(AppContext& ctx, QWidget* parent)
    : EditorWindow(parent), m_ctx(ctx), m_editor(ctx) {
    setObjectName(QStringLiteral("FrmGestionRepertoirePerso"));
    setWindowTitle(QStringLiteral("Gestion du répertoire personnel"));
    setWindowIcon(QIcon(QPixmap::fromImage(Pictures::get(QStringLiteral("directory"), 32))));

    EditorButtonSet::Captions captions;
    captions.add = QStringLiteral("Ajouter (+) au répertoire");
    captions.remove = QStringLiteral("Supprimer du répertoire");
    m_buttons = new EditorButtonSet(this, captions);
    connect(m_buttons->add, &QPushButton::clicked, this, [this] { ajouter(); });
    connect(m_buttons->modify, &QPushButton::clicked, this, [this] { modifier(); });
    connect(m_buttons->remove, &QPushButton::clicked, this, [this] { supprimer(); });
    connect(m_buttons->close, &QPushButton::clicked, this, [this] { closeWindow(); });
    connect(m_buttons->validate, &QPushButton::clicked, this, [this] { valider(); });
    connect(m_buttons->abandon, &QPushButton::clicked, this, [this] { abandonner(); });

    m_sexe = new QComboBox(this);
    m_sexe->setObjectName(QStringLiteral("Sexe"));
    // The order matters: 0 is M, 1 is F and 2 (blank) is an organisation, and sexChanged, toForm
    // and fromForm all rely on those indexes.
    m_sexe->addItems({QStringLiteral("M"), QStringLiteral("F"), QStringLiteral(" ")});
    m_sexe->setToolTip(QStringLiteral("M, F, ou vide pour un organisme (société, association, siège)"));
    m_civilite = new QComboBox(this);
    m_civilite->setObjectName(QStringLiteral("Civilite"));
    m_civilite->setEditable(true);
    // A typed civility is kept as the edit text but never added to the list.
    m_civilite->setInsertPolicy(QComboBox::NoInsert);
    m_civilite->lineEdit()->setMaxLength(4);
    const QString civilities = ctx.TexteCatalogue(96);
    // Up to ten civilities come from the fields of catalogue text 96; blank fields are skipped.
    for (int i = 1; i <= 10; ++i) {
        const QString c = ChampTexte(civilities, i).trimmed();
        if (!c.isEmpty()) m_civilite->addItem(c);
    }
    m_civiliteLongue = new QLabel(this);
    m_civiliteLongue->setObjectName(QStringLiteral("Label_CiviliteLongue"));
    m_nom = field(this, "Nom", 25);
    m_prenom = field(this, "Prenom", 25);
    m_naissance = field(this, "Date_de_naissance", 10);
    m_profession = field(this, "Profession", 30);
    m_adresse1 = field(this, "Adresse1", 40);
    m_adresse2 = field(this, "Adresse2", 40);
    m_codePostal = field(this, "CodePostal", 9);
    m_adresse3 = field(this, "Adresse3", 35);
    m_telDomicile = field(this, "TelephoneDomicile", 20);
    m_fax = field(this, "Fax", 20);
    m_portable = field(this, "Portable", 20);
    m_telTravail = field(this, "TelephoneTravail", 20);
    m_email = field(this, "EMail", 40);
    // Nom, CodePostal, Adresse3 and the civility are typed in capitals; the first name and the
    // other fields keep what is typed.
    for (QLineEdit* e : {m_nom, m_codePostal, m_adresse3})
        upperCaseKeys(e);
    upperCaseKeys(m_civilite->lineEdit());
    m_categorie = new QComboBox(this);
    m_categorie->setObjectName(QStringLiteral("Categorie"));
    m_categorieCaption = new QLabel(QStringLiteral("Catégorie principale"), this);
    m_categorieCaption->setAutoFillBackground(true);
    auto* headLabel = new HeadLabel(this);
    headLabel->setObjectName(QStringLiteral("Lbl_NomChefDuFoyer"));
    headLabel->setFrameShape(QFrame::StyledPanel);
    headLabel->setToolTip(QStringLiteral("Double-cliquez pour retirer le lien"));
    // The link can be removed only while editing and while the head search is enabled, that is,
    // when the contact has no attached members.
    headLabel->doubleClicked = [this] {
        if (!m_editor.editing() || !m_headSearch->isEnabled()) return;
        m_editor.removeHead();
        m_head->clear();
    };
    m_head = headLabel;
    m_headSearch = new QPushButton(QStringLiteral("?"), this);
    m_headSearch->setObjectName(QStringLiteral("InterroMembre"));
    m_headSearch->setToolTip(QStringLiteral("Choisir le chef du foyer ou le siège"));
    connect(m_headSearch, &QPushButton::clicked, this, [this] { chooseHead(); });

    connect(m_sexe, &QComboBox::currentIndexChanged, this, [this] { sexChanged(); });
    connect(m_civilite, &QComboBox::editTextChanged, this, [this] { civilityChanged(); });
    connect(m_categorie, &QComboBox::currentIndexChanged, this, [this] { categoryChanged(); });

    auto* grid = new QGridLayout;
    int row = 0;
    auto put = [&](const QString& caption, QWidget* w, int col = 0, int span = 1) {
        grid->addWidget(new QLabel(caption, this), row, col);
        grid->addWidget(w, row, col + 1, 1, span);
    };
    put(QStringLiteral("Sexe"), m_sexe);
    grid->addWidget(new QLabel(QStringLiteral("Civilité"), this), row, 2);
    auto* civility = new QHBoxLayout;
    civility->addWidget(m_civilite);
    civility->addWidget(m_civiliteLongue, 1);
    grid->addLayout(civility, row++, 3);
    put(QStringLiteral("Nom"), m_nom);
    m_prenomLabel = new QLabel(QStringLiteral("Prénom"), this);
    grid->addWidget(m_prenomLabel, row, 2);
    grid->addWidget(m_prenom, row, 3);
    // Kept with m_nameRow so sexChanged can stretch Nom over the first name's columns; while
    // m_grid is null, sexChanged leaves the layout alone.
    m_grid = grid;
    m_nameRow = row++;
    put(QStringLiteral("Né(e) le / Création le"), m_naissance);
    grid->addWidget(new QLabel(QStringLiteral("Profession / Fonction / Objet"), this), row, 2);
    grid->addWidget(m_profession, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("Foyer / Siège"), this), row, 0);
    auto* household = new QHBoxLayout;
    household->addWidget(m_head, 1);
    household->addWidget(m_headSearch);
    grid->addLayout(household, row++, 1, 1, 3);
    put(QStringLiteral("Adresse"), m_adresse1, 0, 3);
    ++row;
    put(QString(), m_adresse2, 0, 3);
    ++row;
    put(QStringLiteral("Code postal"), m_codePostal);
    grid->addWidget(new QLabel(QStringLiteral("Ville"), this), row, 2);
    grid->addWidget(m_adresse3, row++, 3);
    put(QStringLiteral("Téléphone domicile / siège social"), m_telDomicile);
    grid->addWidget(new QLabel(QStringLiteral("Fax"), this), row, 2);
    grid->addWidget(m_fax, row++, 3);
    put(QStringLiteral("Portable"), m_portable);
    grid->addWidget(new QLabel(QStringLiteral("Téléphone travail / Autre n° tél."), this), row, 2);
    grid->addWidget(m_telTravail, row++, 3);
    put(QStringLiteral("E-mail"), m_email, 0, 3);
    ++row;
    grid->addWidget(m_categorieCaption, row, 0);
    grid->addWidget(m_categorie, row++, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* column = new QVBoxLayout(this);
    column->addLayout(m_buttons->makeTopRow());
    column->addLayout(grid);
    column->addStretch(1);
    column->addLayout(m_buttons->makeBottomRow());

    SelectOnFocus::installInside(this);
    // The window starts idle, with the fields disabled and blank.
    showState();
}

FrmGestionRepertoirePerso::~FrmGestionRepertoirePerso() {
    delete m_buttons;
}

void FrmGestionRepertoirePerso::activation() {
    // The pending request is taken from the session, so a later activation does not act on it
    // again.
    const EditSession::Request r = m_editor.session().takeRequest();
    if (r.kind == EditSession::Request::Add) {
        ajouter();
    } else if (r.kind == EditSession::Request::Modify && r.number > 0) {
        // Set before the edit starts, so a successful valider closes the window. It is reset at
        // once if the contact could not be opened.
        m_closeAfterSave = true;
        // Sorted before the contact is opened.
        guarded(m_ctx, [&] { m_editor.sortIfNeeded(); });
        startModify(r.number);
        if (!m_editor.editing()) m_closeAfterSave = false;
    }
}

void FrmGestionRepertoirePerso::showState() {
    const bool editing = m_editor.editing();
    m_buttons->showEditing(editing);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_sexe, m_civilite, m_nom, m_prenom, m_naissance, m_profession,
                                         m_adresse1, m_adresse2, m_codePostal, m_adresse3, m_telDomicile,
                                         m_fax, m_portable, m_telTravail, m_email, m_categorie, m_head})
        w->setEnabled(editing);
    // A contact with attached members cannot be linked to a head, so the search stays disabled.
    m_headSearch->setEnabled(editing && !m_editor.hasAttached());
    if (!editing) {
        // Every line edit is blanked except the civility's own, which is cleared through
        // setEditText below.
        for (QLineEdit* e : findChildren<QLineEdit*>())
            if (e != m_civilite->lineEdit()) e->clear();
        m_civilite->setEditText(QString());
        m_head->clear();
        m_sexe->setCurrentIndex(0);
        m_categorie->setCurrentIndex(0);
    }
    // Reapplies the first-name state for the new editing state and the reset sex.
    sexChanged();
}

void FrmGestionRepertoirePerso::sexChanged() {
    const bool organisation = m_sexe->currentIndex() == 2;
    QFont f = m_nom->font();
    // The smaller font makes room for an organisation's 50-character name.
    f.setPointSize(organisation ? 8 : 10);
    m_nom->setFont(f);
    m_nom->setMaxLength(organisation ? 50 : 25);
    // An organisation has no first name, so any typed one is dropped.
    if (organisation) m_prenom->clear();
    m_prenom->setEnabled(m_editor.editing() && !organisation);
    // An organisation's name of 50 characters takes the first name's place too.
    if (!m_grid) return;
    // Nom is placed again with a span of 3 for an organisation, covering the Prénom label and box
    // columns, or a span of 1 for a person.
    m_grid->removeWidget(m_nom);
    m_grid->addWidget(m_nom, m_nameRow, 1, 1, organisation ? 3 : 1);
    m_prenomLabel->setVisible(!organisation);
    m_prenom->setVisible(!organisation);
}

void FrmGestionRepertoirePerso::civilityChanged() {
    const QString text = m_civilite->currentText();
    // At most 4 characters in capitals: typing "mme" sets "MME". That edit fires this slot again,
    // and on that second pass the text is unchanged and the long form is shown.
    const QString kept = Cp1252::upper(text.left(4));
    if (kept != text) {
        m_civilite->setEditText(kept);
        return;
    }
    // A blank civility clears the long form instead of looking it up.
    m_civiliteLongue->setText(kept.trimmed().isEmpty() ? QString() : CiviliteLongue(m_ctx, kept.trimmed()));
}

void FrmGestionRepertoirePerso::categoryChanged() {
    std::vector<ContactCategoryRecord> categories;
    // Read again on each change, so colours edited in FrmCategorie show. Index 0 (no category), or
    // an index the file lacks, keeps the window's own colours.
    guarded(m_ctx, [&] { categories = ContactFiles(m_ctx).categories(); });
    const int i = m_categorie->currentIndex();
    QPalette p = palette();
    if (i > 0 && i < static_cast<int>(categories.size())) {
        p.setColor(QPalette::Window, categoryColour(categories[i].CouleurFond));
        p.setColor(QPalette::WindowText, categoryColour(categories[i].CouleurEcriture));
    }
    m_categorieCaption->setPalette(p);
}

void FrmGestionRepertoirePerso::toForm() {
    const ContactRecord& c = m_editor.form;
    // "M" gives 0, "F" gives 1, and any other value gives 2 (organisation).
    m_sexe->setCurrentIndex(c.Sexe == QLatin1String("M") ? 0 : c.Sexe == QLatin1String("F") ? 1 : 2);
    // Called explicitly, because setCurrentIndex signals only when the index changes. It also runs
    // before Prenom is filled below, so clearing an organisation's first name does not wipe the
    // loaded value.
    sexChanged();
    m_civilite->setEditText(c.Civilite);
    m_nom->setText(c.Nom);
    m_prenom->setText(c.Prenom);
    m_naissance->setText(c.Date_de_naissance);
    m_profession->setText(c.Profession);
    m_adresse1->setText(c.Adresse1);
    m_adresse2->setText(c.Adresse2);
    m_codePostal->setText(c.CodePostal);
    m_adresse3->setText(c.Adresse3);
    m_telDomicile->setText(c.TelephoneDomicile);
    m_fax->setText(c.Fax);
    m_portable->setText(c.Portable);
    m_telTravail->setText(c.TelephoneTravail);
    m_email->setText(c.EMail);
    // A stored category outside the list leaves the combo where it was.
    if (c.Categorie >= 0 && c.Categorie < m_categorie->count()) m_categorie->setCurrentIndex(c.Categorie);
    QString head;
    // No head (0) shows an empty label without reading the store.
    if (m_editor.head() > 0)
        guarded(m_ctx, [&] { head = Contacts::NomListe(ContactFiles(m_ctx).read(m_editor.head())); });
    m_head->setText(head);
}

void FrmGestionRepertoirePerso::fromForm() {
    ContactRecord& c = m_editor.form;
    const int sex = m_sexe->currentIndex();
    // An organisation is stored with a single space as its sex.
    c.Sexe = sex == 0 ? QStringLiteral("M") : sex == 1 ? QStringLiteral("F") : QStringLiteral(" ");
    c.Civilite = m_civilite->currentText().trimmed();
    c.Nom = m_nom->text();
    // An organisation never keeps a first name, whatever the hidden box holds.
    c.Prenom = sex == 2 ? QString() : m_prenom->text().trimmed();
    c.Date_de_naissance = m_naissance->text();
    c.Profession = m_profession->text();
    c.Adresse1 = m_adresse1->text();
    c.Adresse2 = m_adresse2->text();
    c.CodePostal = m_codePostal->text();
    c.Adresse3 = m_adresse3->text();
    c.TelephoneDomicile = m_telDomicile->text();
    c.Fax = m_fax->text();
    c.Portable = m_portable->text();
    c.TelephoneTravail = m_telTravail->text();
    c.EMail = m_email->text().trimmed();
    // An empty combo has index -1, which is stored as 0 (no category).
    c.Categorie = static_cast<qint16>(std::max(0, m_categorie->currentIndex()));
}

void FrmGestionRepertoirePerso::showEditing() {
    // The list is rebuilt at each edit, so category names changed since the window opened appear.
    // It is filled before toForm selects the record's category.
    m_categorie->clear();
    guarded(m_ctx, [&] {
        for (const ContactCategoryRecord& c : ContactFiles(m_ctx).categories())
            m_categorie->addItem(c.Libelle.trimmed());
    });
    showState();
    toForm();
    m_nom->setFocus();
}

bool FrmGestionRepertoirePerso::mayPick() {
    if (m_editor.editing()) return false;
    // Another edit in progress elsewhere blocks the pick and shows message 6.
    if (m_ctx.editInProgress()) {
        m_ctx.AfficherMessage(6);
        return false;
    }
    guarded(m_ctx, [&] { m_editor.sortIfNeeded(); });
    return true;
}

void FrmGestionRepertoirePerso::ajouter() {
    // The keyboard path and the activation requests obey the same state as the button.
    if (!m_buttons->add->isEnabled()) return;
    if (!m_editor.startAdd()) return;
    showEditing();
}

void FrmGestionRepertoirePerso::startModify(int contact) {
    // 0 or less means the picker closed without a choice.
    if (contact <= 0) return;
    bool started = false;
    guarded(m_ctx, [&] { started = m_editor.startModify(contact); });
    if (!started) return;
    showEditing();
}

void FrmGestionRepertoirePerso::modifier() {
    if (!mayPick()) return;
    // Without a pickContact nothing is picked, so nothing is opened.
    if (pickContact) startModify(pickContact(QStringLiteral("Sélectionnez pour modifier")));
}

void FrmGestionRepertoirePerso::supprimer() {
    if (!mayPick()) return;
    const int contact = pickContact ? pickContact(QStringLiteral("Sélectionnez pour supprimer")) : 0;
    if (contact <= 0) return;
    bool removed = false;
    guarded(m_ctx, [&] { removed = m_editor.remove(contact); });
    // The view is told only when the deletion actually happened.
    if (removed && contactsChanged) contactsChanged();
}

void FrmGestionRepertoirePerso::chooseHead() {
    if (!m_editor.editing()) return;
    // Sorted so the picker lists the contacts in the current index order.
    guarded(m_ctx, [&] { m_editor.sortIfNeeded(); });
    const int picked =
        pickContact ? pickContact(QStringLiteral("Sélectionnez le chef du foyer / Le siège")) : 0;
    if (picked <= 0) return;
    // The typed fields are saved into the record first, so refilling the form after the head is
    // taken keeps them.
    fromForm();
    bool taken = false;
    guarded(m_ctx, [&] { taken = m_editor.chooseHead(picked); });
    if (taken) toForm();
}

void FrmGestionRepertoirePerso::valider() {
    if (!m_editor.editing()) return;
    fromForm();
    int saved = 0;
    guarded(m_ctx, [&] { saved = m_editor.validate(); });
    // A refused save leaves the editing state on and moves focus to the field named by
    // failedField, if one matches.
    if (saved <= 0) {
        if (auto* w = findChild<QWidget*>(m_editor.failedField)) w->setFocus();
        return;
    }
    showState();
    if (contactsChanged) contactsChanged();
    if (m_closeAfterSave) {
        m_closeAfterSave = false;
        m_editor.session().clearRequest();
        // The request is cleared, and the close is queued to the event loop, so it happens after
        // valider and the click that called it have returned.
        QTimer::singleShot(0, this, [this] { closeWindow(); });
    }
}

void FrmGestionRepertoirePerso::abandonner() {
    // Abandoning also cancels a close-after-save set by a Modify request.
    m_editor.abandon();
    m_closeAfterSave = false;
    showState();
}

void FrmGestionRepertoirePerso::closeWindow() {
    // The window will not close while a contact is being edited.
    if (m_editor.editing()) return;
    closeChild(this);
}

bool FrmGestionRepertoirePerso::plusAdds() const {
    return m_buttons->add->isEnabled();
}

void FrmGestionRepertoirePerso::closing() {
    guarded(m_ctx, [&] { m_editor.sortIfNeeded(); });
}

// indexDirty is checked first, so an activation change with nothing to sort touches no file.
void FrmGestionRepertoirePerso::changeEvent(QEvent* event) {
    // The index is sorted when the editor loses the focus.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && m_editor.indexDirty())
        guarded(m_ctx, [&] { m_editor.sortIfNeeded(); });
    EditorWindow::changeEvent(event);
}

