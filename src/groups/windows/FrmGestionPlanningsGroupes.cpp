#include "groups/windows/FrmGestionPlanningsGroupes.h"

#include "directory/MemberFiles.h"
#include "directory/MemberOps.h"
#include "groups/GroupPlannings.h"
#include "groups/Groups.h"
#include "groups/overview/GroupOverview.h"
#include "groups/windows/FrmGestionGroupes.h"
#include "store/AppContext.h"
#include "ui/EditorKeys.h"
#include "ui/ListControl.h"
#include "ui/Navigator.h"
#include "ui/Pictures.h"
#include "ui/StoreErrors.h"
#include "ui/SelectOnFocus.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
enum Column { Icon = 0, Name = 1, Role = 2, Number = 3 };
}

FrmGestionPlanningsGroupes::FrmGestionPlanningsGroupes(AppContext& ctx, Navigator& navigator, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_nav(navigator), m_editor(ctx, [&ctx](int member) {
          MemberFiles files(ctx);
          if (member <= 0 || member > files.count()) return QString();
          return NomAffiche(files.read(member), NameOrder::SurnameFirst);
      }) {
    setObjectName(QStringLiteral("FrmGestionPlanningsGroupes"));
    setWindowIcon(QIcon(QPixmap::fromImage(Pictures::get(QStringLiteral("group")))));
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    auto field = [this](const char* name, int width) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(width);
        SelectOnFocus::install(e);
        return e;
    };
    m_responsible = new QLabel(this);
    m_responsible->setObjectName(QStringLiteral("NomPasteur"));
    m_responsible->setStyleSheet(QStringLiteral(
        "QLabel { color: rgb(1, 71, 107); background-color: rgb(255, 255, 204); padding: 2px; }"));
    m_pickResponsible = button("InterroPasteur", QStringLiteral("?"));
    m_pickResponsible->setToolTip(QStringLiteral("Choisir le responsable"));
    m_date = field("DateRencontre", 10);
    m_date->setAlignment(Qt::AlignCenter);
    m_time = field("HeureRencontre", 5);
    m_time->setAlignment(Qt::AlignCenter);

    m_inChurch = button("Cmd_DansEglise", ChampTexte(ctx.TexteCatalogue(124), ctx.structureKind()));
    m_atMember = button("Cmd_ChezMembre", QStringLiteral("Chez un membre"));
    m_nom = field("Nom", 40);
    m_adresse1 = field("Adresse1", 40);
    m_adresse2 = field("Adresse2", 40);
    m_codePostal = field("CodePostal", 9);
    m_adresse3 = field("Adresse3", 35);
    for (QLineEdit* e : {m_nom, m_codePostal, m_adresse3})
        keepCapitals(e);

    const QStringList names = Groups::activityNames(ctx);
    auto* activities = new QGroupBox(QStringLiteral("Activités prévues"), this);
    auto* ag = new QGridLayout(activities);
    for (int i = 0; i < 10; ++i) {
        m_activities[i] = new QCheckBox(names.value(i), activities);
        m_activities[i]->setObjectName(QStringLiteral("Check1(%1)").arg(i));
        ag->addWidget(m_activities[i], i / 2, i % 2);
    }
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(QStringLiteral("Texte"));
    m_notes->setTabChangesFocus(true);
    auto* notesLabel = new QLabel(QStringLiteral("&Notes (2 sauts de  lignes maximum)"), this);
    notesLabel->setBuddy(m_notes);

    m_list = new ListControl(this);
    m_list->setObjectName(QStringLiteral("TList1"));
    m_list->setUp(4, QStringLiteral("|Intervenant|Rôle|"), QStringLiteral("CLLI"), QStringLiteral("800|||"),
                  QStringLiteral("PWWW"));
    m_list->setRecordColumn(Number);
    m_list->setRowHeightTwips(325);
    m_list->setSearchColumn(Name);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_memberName = field("NomMembre", 60);
    m_memberName->setReadOnly(true);
    m_role = field("RoleMembre", GroupPlanningRecord::RoleWidth);
    m_addParticipant = button("Cmd_AjouterMembre", QStringLiteral("Ajouter un intervenant (+)"));
    m_removeParticipant = button("Cmd_SupprimerMembre", QStringLiteral("Supprimer des intervenants"));
    m_removeParticipant->setEnabled(false);
    m_validate = button("Valider(0)", QStringLiteral("&Valider"));
    m_validateAndSend = button("Valider(1)", QStringLiteral("Valider et envoyer au groupe"));
    m_abandon = button("Abandonner", QStringLiteral("A&bandonner"));

    // Layout: the meeting on the left, its participants on the right, the buttons at the foot.
    auto* who = new QHBoxLayout;
    who->addWidget(new QLabel(QStringLiteral("Responsable de la rencontre"), this));
    who->addWidget(m_responsible, 1);
    who->addWidget(m_pickResponsible);
    auto* when = new QHBoxLayout;
    auto* dateLabel = new QLabel(QStringLiteral("&Date de la rencontre"), this);
    dateLabel->setBuddy(m_date);
    when->addWidget(dateLabel);
    when->addWidget(m_date);
    when->addWidget(new QLabel(QStringLiteral("Heure de début"), this));
    when->addWidget(m_time);
    when->addStretch(1);
    QGroupBox* place =
        FrmGestionGroupes::placeFrame(QStringLiteral("Lieu (Nom et adresse)"), this, m_inChurch, m_atMember,
                                      {m_nom, m_adresse1, m_adresse2, m_codePostal, m_adresse3});
    auto* left = new QVBoxLayout;
    left->addLayout(who);
    left->addLayout(when);
    left->addWidget(place);
    left->addWidget(activities);
    left->addWidget(notesLabel);
    left->addWidget(m_notes, 1);
    auto* roleRow = new QHBoxLayout;
    roleRow->addWidget(m_memberName, 1);
    roleRow->addWidget(m_role, 1);
    auto* participantButtons = new QHBoxLayout;
    participantButtons->addWidget(m_addParticipant);
    participantButtons->addWidget(m_removeParticipant, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(m_list, 1);
    right->addLayout(roleRow);
    right->addLayout(participantButtons);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 1);
    middle->addLayout(right, 1);
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(m_validate);
    foot->addWidget(m_validateAndSend);
    foot->addWidget(m_abandon);
    auto* column = new QVBoxLayout(this);
    column->addLayout(middle, 1);
    column->addLayout(foot);
    setMinimumSize(Twips::toPixelsX(11000, this), Twips::toPixelsY(7000, this));
    resize(Twips::toPixelsX(12500, this), Twips::toPixelsY(8500, this));

    connect(m_pickResponsible, &QPushButton::clicked, this, [this] {
        const int member = m_nav.pickMember(QStringLiteral("Sélectionnez le responsable"), this);
        if (!m_editor.chooseResponsible(member)) return;
        m_responsible->setText(m_editor.responsibleName);
        fillParticipants();
    });
    connect(m_inChurch, &QPushButton::clicked, this, [this] {
        pullFields();
        if (m_editor.placeFromChurch()) pushFields();
    });
    connect(m_atMember, &QPushButton::clicked, this, [this] {
        const int member = m_nav.pickMember(QStringLiteral("Sélectionnez le membre"), this);
        if (member <= 0) return;
        pullFields();
        m_editor.place = FrmGestionGroupes::placeOfMember(m_ctx, member);
        pushFields();
    });
    // Notes hold 240 bytes as stored, CR LF counted: typing stops there.
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        const QString typed = m_notes->toPlainText();
        const QString kept = GroupPlannings::fittingNotes(typed);
        if (kept == typed) return;
        const QSignalBlocker block(m_notes);
        m_notes->setPlainText(kept);
        m_notes->moveCursor(QTextCursor::End);
    });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FrmGestionPlanningsGroupes::rowSelected);
    connect(m_role, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int row = m_list->currentRow();
        if (row < 0) return;
        m_editor.setRole(row, text);
        m_list->setText(row, Role, m_editor.participants()[row].role);
    });
    connect(m_addParticipant, &QPushButton::clicked, this,
            &FrmGestionPlanningsGroupes::addParticipantClicked);
    connect(m_removeParticipant, &QPushButton::clicked, this,
            &FrmGestionPlanningsGroupes::removeParticipantClicked);
    connect(m_validate, &QPushButton::clicked, this, [this] { validate(false); });
    connect(m_validateAndSend, &QPushButton::clicked, this, [this] { validate(true); });
    connect(m_abandon, &QPushButton::clicked, this, &QDialog::reject);
    m_validate->setDefault(true);
}

FrmGestionPlanningsGroupes::~FrmGestionPlanningsGroupes() {
    m_editor.close();
}

void FrmGestionPlanningsGroupes::request(int group, const QString& action, int planning) {
    m_group = group;
    m_action = action;
    m_planning = planning;
}

bool FrmGestionPlanningsGroupes::activate() {
    bool open = false;
    guarded(m_ctx, [&] {
        open = m_editor.open(m_group, m_action, m_action == QLatin1String("<M>") ? m_planning : 0);
    });
    if (!open) return false;
    setWindowTitle(m_editor.caption());
    pushFields();
    fillParticipants();
    return true;
}

int FrmGestionPlanningsGroupes::edit(AppContext& ctx, Navigator& nav, int group, const QString& action,
                                     int planning, QWidget* parent) {
    FrmGestionPlanningsGroupes w(ctx, nav, parent);
    w.request(group, action, planning);
    if (!w.activate()) return 0;
    return w.exec() == QDialog::Accepted ? w.m_editor.number() : 0;
}

void FrmGestionPlanningsGroupes::pushFields() {
    m_responsible->setText(m_editor.responsibleName);
    m_date->setText(m_editor.date);
    m_time->setText(m_editor.time);
    m_nom->setText(m_editor.place.Nom);
    m_adresse1->setText(m_editor.place.Adresse1);
    m_adresse2->setText(m_editor.place.Adresse2);
    m_codePostal->setText(m_editor.place.CodePostal);
    m_adresse3->setText(m_editor.place.Adresse3);
    for (int i = 0; i < 10; ++i)
        m_activities[i]->setChecked(m_editor.activities[i]);
    const QSignalBlocker block(m_notes);
    m_notes->setPlainText(m_editor.notes);
}

void FrmGestionPlanningsGroupes::pullFields() {
    m_editor.date = m_date->text();
    m_editor.time = m_time->text();
    m_editor.place = {m_nom->text(), m_adresse1->text(), m_adresse2->text(), m_codePostal->text(),
                      m_adresse3->text()};
    for (int i = 0; i < 10; ++i)
        m_editor.activities[i] = m_activities[i]->isChecked();
    m_editor.notes = m_notes->toPlainText();
}

void FrmGestionPlanningsGroupes::fillParticipants() {
    m_list->beginUpdate();
    m_list->clearRows();
    MemberFiles files(m_ctx);
    const int count = files.count();
    for (const PlanningEditor::Participant& p : m_editor.participants()) {
        m_list->addRow({QString(), p.name, p.role, QString::number(p.member)});
        if (p.member <= count) {
            const MemberRecord m = files.read(p.member);
            m_icons(m_list, m.Sexe, Icon, AgeEnAnnees(m.Date_de_naissance, m_ctx.todayText), -1);
        }
    }
    m_list->endUpdate();
    m_addParticipant->setEnabled(m_editor.mayAddParticipant());
    rowSelected();
}

void FrmGestionPlanningsGroupes::rowSelected() {
    const int row = m_list->currentRow();
    const bool on = row >= 0 && row < static_cast<int>(m_editor.participants().size());
    m_removeParticipant->setEnabled(on);
    m_role->setEnabled(on);
    m_removeParticipant->setText(on ? QStringLiteral("Supprimer ") + m_list->text(row, Name) +
                                          QStringLiteral(" des intervenants.")
                                    : QStringLiteral("Supprimer des intervenants"));
    m_memberName->setText(on ? m_list->text(row, Name) : QString());
    m_role->setText(on ? m_editor.participants()[row].role : QString());
}

void FrmGestionPlanningsGroupes::addParticipantClicked() {
    if (!m_editor.mayAddParticipant()) return;
    const int member = m_nav.pickMember(QStringLiteral("Sélectionnez un membre"), this);
    int row = -1;
    if (m_editor.addParticipant(member, &row) != PlanningEditor::Added::Appended) return;
    fillParticipants();
    m_list->selectRow(row);
    rowSelected();
    m_role->setFocus();
}

void FrmGestionPlanningsGroupes::removeParticipantClicked() {
    const int row = m_list->currentRow();
    if (row < 0) return;
    m_editor.removeParticipant(row);
    fillParticipants();
    m_list->selectRow(std::min(row, m_list->rowCount() - 1));
    rowSelected();
}

void FrmGestionPlanningsGroupes::validate(bool send) {
    pullFields();
    PlanningEditor::Refusal refusal = PlanningEditor::Refusal::None;
    bool written = false;
    guarded(m_ctx, [&] {
        refusal = m_editor.validate();
        written = refusal == PlanningEditor::Refusal::None;
    });
    switch (refusal) {
    case PlanningEditor::Refusal::NoResponsible:
        m_pickResponsible->setFocus();
        return;
    case PlanningEditor::Refusal::BadDate:
        m_date->setFocus();
        return;
    case PlanningEditor::Refusal::BadTime:
        m_time->setFocus();
        return;
    case PlanningEditor::Refusal::TooManyLines:
        m_notes->setFocus();
        return;
    case PlanningEditor::Refusal::OtherCopy:
        return;
    case PlanningEditor::Refusal::TheirsKept:
        reject(); // nothing written, nothing mailed
        return;
    case PlanningEditor::Refusal::None:
        break;
    }
    if (!written) return;
    if (send) {
        // The planning is saved whatever becomes of the mail.
        guarded(m_ctx, [&] {
            GroupOverview::mailToGroup(m_ctx, m_editor.group, m_editor.groupLabel, m_editor.TextePlanning(),
                                       m_nav.mailOutlets());
        });
    }
    accept();
}

void FrmGestionPlanningsGroupes::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Plus && m_addParticipant->isEnabled() && !m_role->hasFocus() &&
        !m_notes->hasFocus() && qobject_cast<QLineEdit*>(focusWidget()) == nullptr) {
        addParticipantClicked();
        return;
    }
    if (event->key() == Qt::Key_Delete && m_list->hasFocus()) {
        removeParticipantClicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmGestionPlanningsGroupes::done(int result) {
    m_editor.close();
    QDialog::done(result);
}
