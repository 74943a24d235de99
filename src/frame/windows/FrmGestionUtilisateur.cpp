/*
 * The user management window: a form over a UserEditor (m_editor) that holds the state of the user
 * being added or changed. Each button or field writes into the editor or calls one of its
 * operations. showState() then copies the whole editor back into the widgets and decides which
 * ones are enabled. Users are picked through pickUser, which by default opens
 * FrmChoixUtilisateur2. Members and groups are picked through the Navigator. Closing goes through
 * the MDI sub-window when there is one.
 */
#include "frame/windows/FrmGestionUtilisateur.h"
#include "ui/Navigator.h"

#include "ui/EditorKeys.h"

#include "frame/windows/FrmChoixUtilisateur2.h"
#include "store/AppContext.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// These are the captions of the first ten access boxes. Any box past them gets empty text here,
// and showState sets box 10's caption from the editor.
const char* const kRights[10] = {
    "Gestion des utilisateurs",
    "Gestion du répertoire / des événements",
    "Gestion des groupes",
    "Consultation des adresses",
    "Consultation des numéros de téléphone",
    "Consultation des informations confidentielles",
    "Consultation des mails",
    "Consultation de toutes les fiches de suivi pastoral",
    "Consultation de tous les rapports de groupes",
    "Consultation des événements (membres)",
};
} // namespace

FrmGestionUtilisateur::FrmGestionUtilisateur(AppContext& ctx, Navigator& navigator, QWidget* parent)
    : EditorWindow(parent), m_ctx(ctx), m_nav(navigator), m_editor(ctx),
      m_buttons(this,
                {QStringLiteral("Ajouter (+)"), QStringLiteral("Supprimer"), QStringLiteral("&Fermer")}) {
    setObjectName(QStringLiteral("FrmGestionUtilisateur"));
    setWindowTitle(QStringLiteral("Gérer les utilisateurs"));
    // Kept in a member callable so it can be replaced. modifyClicked and deleteClicked pass user 0
    // when it is empty.
    pickUser = [this](const QString& caption) { return FrmChoixUtilisateur2::choose(m_ctx, caption, this); };
    m_editor.groupLabel = [this](int group) { return m_nav.groupLabel(group); };

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Pseudo"));
    m_name->setMaxLength(20);
    m_member = new QLabel(this);
    m_member->setObjectName(QStringLiteral("NomMembre"));
    m_member->setFrameShape(QFrame::StyledPanel);
    m_member->setToolTip(QStringLiteral("Double-cliquez pour retirer le membre associé"));
    // The filter clears the associated member on a double click while editing.
    m_member->installEventFilter(this);
    m_findMember = new QToolButton(this);
    m_findMember->setObjectName(QStringLiteral("InterroMembre"));
    m_findMember->setText(QStringLiteral("?"));

    auto* passwords = new QGroupBox(QStringLiteral("Mot de passe"), this);
    auto* pg = new QGridLayout(passwords);
    const QString captions[2] = {QStringLiteral("Mot de passe"), QStringLiteral("Confirmer le mot de passe")};
    for (int i = 0; i < 2; ++i) {
        m_password[i] = new QLineEdit(passwords);
        m_password[i]->setObjectName(QStringLiteral("MotDePasse(%1)").arg(i));
        m_password[i]->setMaxLength(15);
        m_password[i]->setEchoMode(QLineEdit::Password);
        pg->addWidget(new QLabel(captions[i], passwords), i, 0);
        pg->addWidget(m_password[i], i, 1);
    }

    auto* rights = new QGroupBox(QStringLiteral("Niveau d'accès"), this);
    auto* rg = new QVBoxLayout(rights);
    // showState writes m_boxes[10], so this loop must create at least eleven boxes.
    for (int i = 0; i < UserEditor::Boxes; ++i) {
        m_boxes[i] = new QCheckBox(i < 10 ? QString::fromUtf8(kRights[i]) : QString(), rights);
        m_boxes[i]->setObjectName(QStringLiteral("CheckAcces(%1)").arg(i));
        rg->addWidget(m_boxes[i]);
        // The editor decides the outcome of a click and calls the lambda only when it needs a
        // group. The lambda asks the navigator for one and pairs it with its label. showState then
        // resyncs every box, so a change the editor refuses is undone on screen.
        connect(m_boxes[i], &QCheckBox::clicked, this, [this, i](bool on) {
            m_editor.toggled(i, on, [this] {
                const int group = m_nav.pickGroup(QStringLiteral("Choisissez le groupe"), this);
                return UserEditor::Group{group, m_nav.groupLabel(group)};
            });
            showState();
        });
    }

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("Label_Info"));
    m_info->setWordWrap(true);

    QHBoxLayout* top = m_buttons.makeTopRow();
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Nom de l'utilisateur"), this), 0, 0);
    form->addWidget(m_name, 0, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("Membre associé"), this), 1, 0);
    form->addWidget(m_member, 1, 1);
    form->addWidget(m_findMember, 1, 2);
    QHBoxLayout* bottom = m_buttons.makeBottomRow();
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addLayout(form);
    column->addWidget(passwords);
    column->addWidget(rights);
    column->addWidget(m_info);
    column->addLayout(bottom);
    setMinimumSize(Twips::toPixelsX(6600, this), Twips::toPixelsY(7000, this));

    connect(m_buttons.add, &QPushButton::clicked, this, &FrmGestionUtilisateur::addClicked);
    connect(m_buttons.modify, &QPushButton::clicked, this, &FrmGestionUtilisateur::modifyClicked);
    connect(m_buttons.remove, &QPushButton::clicked, this, &FrmGestionUtilisateur::deleteClicked);
    connect(m_buttons.validate, &QPushButton::clicked, this, &FrmGestionUtilisateur::validateClicked);
    connect(m_buttons.abandon, &QPushButton::clicked, this, &FrmGestionUtilisateur::abandonClicked);
    connect(m_buttons.close, &QPushButton::clicked, this, &FrmGestionUtilisateur::closeWindow);
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& t) { m_editor.name = t; });
    connect(m_password[0], &QLineEdit::textEdited, this, [this](const QString& t) {
        m_editor.passwordTyped(t);
        // Any change to the first password empties the confirmation field, so the confirmation has
        // to be typed again.
        m_password[1]->clear();
    });
    connect(m_password[1], &QLineEdit::textEdited, this,
            [this](const QString& t) { m_editor.confirmation = t; });
    connect(m_findMember, &QToolButton::clicked, this, [this] {
        const int member = m_nav.pickMember(QStringLiteral("Sélectionnez le membre"), this);
        // A cancelled pick (0 or less) keeps the current member.
        if (member > 0) m_editor.associatedMember = member;
        showState();
    });
    auto* plus =
        new QShortcut(QKeySequence(Qt::Key_Plus), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(plus, &QShortcut::activated, this, [this] {
        if (m_buttons.add->isEnabled()) addClicked();
    });
    // This brings the widgets in line with the editor's starting state.
    showState();
}

void FrmGestionUtilisateur::showState() {
    const bool editing = m_editor.editing();
    m_buttons.showEditing(editing);

    m_name->setText(m_editor.name);
    m_name->setEnabled(editing && m_editor.nameEnabled);
    const int member = m_editor.associatedMember;
    // Member 0 means none and shows an empty label.
    m_member->setText(member == 0 ? QString() : m_nav.memberName(member));
    m_member->setEnabled(editing);
    m_findMember->setEnabled(editing);
    m_password[0]->setText(m_editor.password);
    m_password[1]->setText(m_editor.confirmation);
    for (QLineEdit* p : m_password)
        p->setEnabled(editing);
    for (int i = 0; i < UserEditor::Boxes; ++i) {
        m_boxes[i]->setChecked(m_editor.checked[i]);
        bool on = m_editor.enabled[i];
        // A box can be changed only while editing and only when the editor enables it.
        m_boxes[i]->setEnabled(editing && on);
    }
    m_boxes[10]->setText(m_editor.restrictionCaption());
    m_info->setText(m_editor.info());
}

void FrmGestionUtilisateur::addClicked() {
    // A refused add changes nothing, and the focus stays where it was.
    if (m_editor.add()) {
        showState();
        m_name->setFocus();
    }
}

void FrmGestionUtilisateur::modifyClicked() {
    // mayAct is checked before the picker opens, so a refused action asks for no user.
    if (!m_editor.mayAct()) return;
    const int user = pickUser ? pickUser(QStringLiteral("Choisissez l'utilisateur à modifier")) : 0;
    // On success the focus goes to the name when it can be edited, otherwise to the first
    // password.
    if (m_editor.modify(user)) {
        showState();
        (m_name->isEnabled() ? static_cast<QWidget*>(m_name) : m_password[0])->setFocus();
    }
}

void FrmGestionUtilisateur::deleteClicked() {
    if (!m_editor.mayAct()) return;
    const int user = pickUser ? pickUser(QStringLiteral("Choisissez l'utilisateur à supprimer")) : 0;
    // A cancelled pick (0) removes nothing, but showState runs either way.
    if (user > 0) m_editor.remove(user);
    showState();
}

void FrmGestionUtilisateur::validateClicked() {
    // The fields are read again before validating, so the editor checks exactly what is on screen,
    // including text that showState set.
    m_editor.name = m_name->text();
    m_editor.password = m_password[0]->text();
    m_editor.confirmation = m_password[1]->text();
    const auto refusal = m_editor.validate();
    showState();
    // The focus goes to the field behind the refusal: the name for a blank or taken name, the
    // first password for a mismatch, and Add after a success.
    switch (refusal) {
    case UserEditor::Refusal::BlankName:
    case UserEditor::Refusal::NameTaken:
        m_name->setFocus();
        break;
    case UserEditor::Refusal::PasswordsDiffer:
        m_password[0]->setFocus();
        break;
    case UserEditor::Refusal::None:
        m_buttons.add->setFocus();
        break;
    }
}

void FrmGestionUtilisateur::abandonClicked() {
    m_editor.abandon();
    showState();
}

void FrmGestionUtilisateur::closeWindow() {
    // Inside an MDI area, closing only this widget would leave its sub-window frame open, so the
    // frame is closed instead.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

bool FrmGestionUtilisateur::eventFilter(QObject* watched, QEvent* event) {
    // This acts only while editing, matching the enabled state of the member label.
    if (watched == m_member && event->type() == QEvent::MouseButtonDblClick && m_editor.editing()) {
        m_editor.associatedMember = 0;
        showState();
        // Returning true consumes the double click.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
