/*
 * Edits one planned meeting of a group in a modal dialog: its responsible, date, time, place, ten
 * activities, notes, and its participants with their roles. The values live in `m_editor`.
 * `pushFields` copies them into the widgets and `pullFields` copies them back, so every step that
 * lets the editor read or replace values pulls first and pushes after. The call order is
 * `request`, which only stores the group, action and planning, then `activate`, which opens the
 * editor and fills the window, then `exec`; `edit` runs this whole sequence. Roles are typed in
 * two line edits laid over the list row, and `m_roleRow` is -1 whenever they are closed.
 */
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

#include <QApplication>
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
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Columns of the participant list; `Number` holds the member number and is the list's record
// column.
enum Column { Icon = 0, Name = 1, Role = 2, Number = 3 };
}

// The editor gets its participants' names through this function: a member number in, the displayed
// name surname first out.
FrmGestionPlanningsGroupes::FrmGestionPlanningsGroupes(AppContext& ctx, Navigator& navigator, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_nav(navigator), m_editor(ctx, [&ctx](int member) {
          MemberFiles files(ctx);
          // Zero, negative numbers and numbers beyond the member file give an empty name, without
          // reading the file.
          if (member <= 0 || member > files.count()) return QString();
          return NomAffiche(files.read(member), NameOrder::SurnameFirst);
      }) {
    setObjectName(QStringLiteral("FrmGestionPlanningsGroupes"));
    setWindowIcon(QIcon(QPixmap::fromImage(Pictures::get(QStringLiteral("group")))));
    // No button is auto-default, so Enter reaches only the default button (`m_validate`) or, while
    // a role is typed, the role editor.
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    // The width caps the characters typed, and `SelectOnFocus` is installed on every field made
    // here.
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
    // Only the place name, postal code and town get `keepCapitals`; the two address lines keep
    // what is typed.
    for (QLineEdit* e : {m_nom, m_codePostal, m_adresse3})
        keepCapitals(e);

    const QStringList names = Groups::activityNames(ctx);
    auto* activities = new QGroupBox(QStringLiteral("Activités prévues"), this);
    auto* ag = new QGridLayout(activities);
    // Ten boxes, two per row: box 5 goes to row 2, column 1. `names.value(i)` gives an empty
    // caption when there are fewer than ten names.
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
    m_list->horizontalHeader()->setStretchLastSection(false);
    // The list is filtered for Space and its viewport for resizes; both are handled in
    // `eventFilter`.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    auto* listLabel = new QLabel(
        QStringLiteral("&Intervenants : double-cliquez sur une ligne, ou appuyez sur Espace, pour saisir son rôle"),
        this);
    listLabel->setObjectName(QStringLiteral("Label_Intervenants"));
    listLabel->setWordWrap(true);
    listLabel->setBuddy(m_list);
    // The role editor: laid over the name and role cells of the row being edited, shown only then.
    m_memberName = new QLineEdit(m_list->viewport());
    m_memberName->setObjectName(QStringLiteral("NomMembre"));
    m_memberName->setReadOnly(true);
    // The name box only shows the participant beside the role and can't take focus; only `m_role`
    // is typed in.
    m_memberName->setFocusPolicy(Qt::NoFocus);
    m_memberName->hide();
    m_role = new QLineEdit(m_list->viewport());
    m_role->setObjectName(QStringLiteral("RoleMembre"));
    m_role->setMaxLength(GroupPlanningRecord::RoleWidth);
    m_role->hide();
    // The role editor is filtered so that Enter and Escape close it instead of reaching the
    // dialog.
    m_role->installEventFilter(this);
    m_addParticipant = button("Cmd_AjouterMembre", QStringLiteral("Ajouter un intervenant (+)"));
    m_removeParticipant = button("Cmd_SupprimerMembre", QStringLiteral("Supprimer des intervenants"));
    m_removeParticipant->setEnabled(false);
    // Its caption names the participant selected: it must never widen the window's right half.
    m_removeParticipant->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The minimum is the width of the first, shortest caption, so the button never shrinks below
    // it while longer captions are ignored.
    m_removeParticipant->setMinimumWidth(m_removeParticipant->sizeHint().width());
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
    auto* timeLabel = new QLabel(QStringLiteral("Heure de début"), this);
    timeLabel->setBuddy(m_time);
    // A date and a time are read whole: their boxes keep the width of their longest text.
    for (QLineEdit* e : {m_date, m_time}) {
        const QString widest = e == m_date ? QStringLiteral("00/00/00000") : QStringLiteral("00:000");
        // The width is the text's advance plus both frame widths plus 12 pixels, so the box always
        // holds its longest text.
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(widest) + 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 12);
    }
    when->addWidget(dateLabel);
    when->addWidget(m_date);
    when->addSpacing(12);
    when->addWidget(timeLabel);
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
    // One above the other: the removal's caption names the participant and needs the width.
    auto* participantButtons = new QVBoxLayout;
    participantButtons->addWidget(m_addParticipant, 0, Qt::AlignLeft);
    participantButtons->addWidget(m_removeParticipant);
    auto* right = new QVBoxLayout;
    right->addWidget(listLabel);
    right->addWidget(m_list, 1);
    right->addLayout(participantButtons);
    // Two halves of fixed shares: what the list and its buttons show never moves the other side.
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
    // Sizes are given in twips; at 96 pixels per inch the minimum width of 11000 twips comes to
    // about 733 pixels.
    setMinimumSize(Twips::toPixelsX(11000, this), Twips::toPixelsY(7000, this));
    resize(Twips::toPixelsX(12500, this), Twips::toPixelsY(8500, this));

    // If `chooseResponsible` refuses the member (a cancelled pick included), nothing on screen
    // changes. Otherwise the list is rebuilt from the editor's participants.
    connect(m_pickResponsible, &QPushButton::clicked, this, [this] {
        const int member = m_nav.pickMember(QStringLiteral("Sélectionnez le responsable"), this);
        if (!m_editor.chooseResponsible(member)) return;
        m_responsible->setText(m_editor.responsibleName);
        fillParticipants();
    });
    connect(m_inChurch, &QPushButton::clicked, this, [this] {
        // Fields are pulled first because `pushFields` rewrites every widget; without the pull,
        // whatever had been typed since the last push would be lost.
        pullFields();
        if (m_editor.placeFromChurch()) pushFields();
    });
    connect(m_atMember, &QPushButton::clicked, this, [this] {
        const int member = m_nav.pickMember(QStringLiteral("Sélectionnez le membre"), this);
        // A cancelled pick leaves the place untouched.
        if (member <= 0) return;
        pullFields();
        m_editor.place = FrmGestionGroupes::placeOfMember(m_ctx, member);
        pushFields();
    });
    keepNotesFitting(m_notes);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Any change of selection ends the role being typed, keeping its text.
        closeRoleEditor(true);
        rowSelected();
    });
    // A double click on a row (or Enter on it) edits its role; so does the space bar.
    connect(m_list, &ListControl::rowActivatedAt, this, [this](int row, int) { openRoleEditor(row); });
    // Scrolling moves the cells away from the overlaid editors, so they close.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { closeRoleEditor(true); });
    connect(m_list->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { closeRoleEditor(true); });
    // Each change of the role shows at once in its cell.
    connect(m_role, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Typing comes only while the editor is open; the guard covers a signal arriving after it
        // has closed.
        if (m_roleRow < 0) return;
        m_editor.setRole(m_roleRow, text);
        // The cell shows the role as the editor stored it, not the raw text typed.
        m_list->setText(m_roleRow, Role, m_editor.participants()[m_roleRow].role);
    });
    connect(m_addParticipant, &QPushButton::clicked, this,
            &FrmGestionPlanningsGroupes::addParticipantClicked);
    connect(m_removeParticipant, &QPushButton::clicked, this,
            &FrmGestionPlanningsGroupes::removeParticipantClicked);
    connect(m_validate, &QPushButton::clicked, this, [this] { validate(false); });
    connect(m_validateAndSend, &QPushButton::clicked, this, [this] { validate(true); });
    connect(m_abandon, &QPushButton::clicked, this, &QDialog::reject);
    m_validate->setDefault(true);
    // Entering any other field first closes the role editor, keeping what was typed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (m_roleRow >= 0 && now && now != m_role && isAncestorOf(now)) closeRoleEditor(true);
    });
}

FrmGestionPlanningsGroupes::~FrmGestionPlanningsGroupes() {
    // The editor is closed here as well as in `done`, so it is also closed when the dialog is
    // destroyed without `done`.
    m_editor.close();
}

// Nothing is read here; `activate` opens the editor with these values.
void FrmGestionPlanningsGroupes::request(int group, const QString& action, int planning) {
    m_group = group;
    m_action = action;
    m_planning = planning;
}

bool FrmGestionPlanningsGroupes::activate() {
    bool open = false;
    guarded(m_ctx, [&] {
        // The planning number is passed only for the action "<M>", and 0 for any other action. If
        // `guarded` ends without finishing the call, `open` stays false and the activation fails.
        open = m_editor.open(m_group, m_action, m_action == QLatin1String("<M>") ? m_planning : 0);
    });
    if (!open) return false;
    setWindowTitle(m_editor.caption());
    pushFields();
    fillParticipants();
    sizeColumns();
    return true;
}

int FrmGestionPlanningsGroupes::edit(AppContext& ctx, Navigator& nav, int group, const QString& action,
                                     int planning, QWidget* parent) {
    FrmGestionPlanningsGroupes w(ctx, nav, parent);
    w.request(group, action, planning);
    if (!w.activate()) return 0;
    // Returns 0 when the open fails or the dialog is abandoned, and the editor's number when it is
    // accepted.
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
    // No change signal of the notes fires while the text is loaded.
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
    // The rows are about to be rebuilt, so a role editor open on an old row is closed first,
    // keeping its text.
    closeRoleEditor(true);
    m_list->beginUpdate();
    m_list->clearRows();
    MemberFiles files(m_ctx);
    const int count = files.count();
    for (const PlanningEditor::Participant& p : m_editor.participants()) {
        m_list->addRow({QString(), p.name, p.role, QString::number(p.member)});
        // A participant whose number is above the member file's count gets no icon.
        if (p.member <= count) {
            const MemberRecord m = files.read(p.member);
            m_icons(m_list, m.Sexe, Icon, AgeEnAnnees(m.Date_de_naissance, m_ctx.todayText), -1);
        }
    }
    m_list->endUpdate();
    sizeColumns();
    m_addParticipant->setEnabled(m_editor.mayAddParticipant());
    rowSelected();
}

void FrmGestionPlanningsGroupes::rowSelected() {
    const int row = m_list->currentRow();
    const bool on = row >= 0 && row < static_cast<int>(m_editor.participants().size());
    // Removal stays disabled while a role is being typed.
    m_removeParticipant->setEnabled(on && m_roleRow < 0);
    m_removeParticipant->setText(on ? QStringLiteral("Supprimer ") + m_list->text(row, Name) +
                                          QStringLiteral(" des intervenants.")
                                    : QStringLiteral("Supprimer des intervenants"));
    m_removeParticipant->setToolTip(m_removeParticipant->text());
}

void FrmGestionPlanningsGroupes::openRoleEditor(int row) {
    // Rows outside the participants are ignored.
    if (row < 0 || row >= static_cast<int>(m_editor.participants().size())) return;
    closeRoleEditor(true);
    // `m_roleRow` is set only after selecting and scrolling. Both fire signals that call
    // `closeRoleEditor`, and while `m_roleRow` is still -1 those calls do nothing instead of
    // closing the editor just opened.
    m_list->selectRow(row);
    m_list->scrollTo(m_list->model()->index(row, Name));
    m_roleRow = row;
    // The role as it was is kept, so that Escape can put it back.
    m_roleBefore = m_editor.participants()[row].role;
    m_memberName->setText(m_list->text(row, Name));
    m_memberName->setGeometry(m_list->visualRect(m_list->model()->index(row, Name)));
    m_role->setText(m_roleBefore);
    m_role->setGeometry(m_list->visualRect(m_list->model()->index(row, Role)));
    m_memberName->show();
    m_role->show();
    m_role->raise();
    // While the role is typed, Enter and Escape belong to it, and the list stays as it is.
    m_addParticipant->setEnabled(false);
    m_removeParticipant->setEnabled(false);
    m_validate->setDefault(false);
    m_role->setFocus();
    m_role->selectAll();
}

void FrmGestionPlanningsGroupes::closeRoleEditor(bool keep) {
    if (m_roleRow < 0) return;
    const int row = m_roleRow;
    // The editor counts as closed before anything else runs. Hiding `m_role` can move the focus,
    // and `rowSelected` then reads `m_roleRow` as -1.
    m_roleRow = -1;
    if (!keep) {
        m_editor.setRole(row, m_roleBefore);
        m_list->setText(row, Role, m_editor.participants()[row].role);
    }
    m_memberName->hide();
    m_role->hide();
    m_validate->setDefault(true);
    m_addParticipant->setEnabled(m_editor.mayAddParticipant());
    rowSelected();
}

void FrmGestionPlanningsGroupes::sizeColumns() {
    // The names are read whole; a role (20 characters) takes what they leave, down to its title.
    const int room = m_list->viewport()->width() - m_list->columnWidth(Icon);
    if (room <= 0) return;
    const QFontMetrics fm = m_list->fontMetrics();
    const int margin = 16;
    int names = 0;
    for (const PlanningEditor::Participant& p : m_editor.participants())
        names = std::max(names, fm.horizontalAdvance(p.name) + margin);
    const int roleWanted = fm.horizontalAdvance(QString(GroupPlanningRecord::RoleWidth, QLatin1Char('n'))) + margin;
    const int roleLeast = m_list->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Rôle")) + 2 * margin;
    // Example: with room 400, names 250, roleWanted 180 and roleLeast 60, room minus names is 150,
    // which lies in [60, 180], so the role gets 150 and the names 250. With names at 380, the 20
    // left is raised to 60 and the names get 340. The lower bound never exceeds the upper, because
    // min(roleLeast, room/2) ≤ roleLeast ≤ max(roleWanted, roleLeast).
    const int role = std::clamp(room - names, std::min(roleLeast, room / 2), std::max(roleWanted, roleLeast));
    m_list->setColumnWidth(Role, role);
    m_list->setColumnWidth(Name, room - role);
}

void FrmGestionPlanningsGroupes::reject() {
    closeRoleEditor(true);
    pullFields();
    // Questions that can lose data default to "no".
    if (m_editor.changed() &&
        m_ctx.dialogs.question(Dialogs::Icon::Question, m_ctx.programTitle, AbandonQuestion, true) !=
            Dialogs::Answer::Yes)
        return;
    QDialog::reject();
}

bool FrmGestionPlanningsGroupes::eventFilter(QObject* watched, QEvent* event) {
    // The list's room changed (the window, a scroll bar): its columns share it again.
    if (watched == m_list->viewport() && event->type() == QEvent::Resize) {
        // A resize moves the cells under the overlaid editors, so they close before the columns
        // are shared again.
        closeRoleEditor(true);
        sizeColumns();
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == m_role && m_roleRow >= 0) {
        // Enter keeps the role, Escape takes it back; either way the planning stays open.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            closeRoleEditor(key != Qt::Key_Escape);
            m_list->setFocus();
            return true;
        }
    } else if (watched == m_list && key == Qt::Key_Space && m_list->currentRow() >= 0) {
        openRoleEditor(m_list->currentRow());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FrmGestionPlanningsGroupes::addParticipantClicked() {
    // Checked again here because the plus key also calls this method.
    if (!m_editor.mayAddParticipant()) return;
    const int member = m_nav.pickMember(QStringLiteral("Sélectionnez un membre"), this);
    int row = -1;
    // Any outcome of `addParticipant` other than `Appended`, a cancelled pick included, leaves the
    // list as it is. Otherwise the list is rebuilt and the new row's role opens at once.
    if (m_editor.addParticipant(member, &row) != PlanningEditor::Added::Appended) return;
    fillParticipants();
    openRoleEditor(row);
}

void FrmGestionPlanningsGroupes::removeParticipantClicked() {
    const int row = m_list->currentRow();
    if (row < 0) return;
    m_editor.removeParticipant(row);
    fillParticipants();
    // The same index is selected again, or the last row when the removed row was last; an empty
    // list gives -1.
    m_list->selectRow(std::min(row, m_list->rowCount() - 1));
    rowSelected();
}

void FrmGestionPlanningsGroupes::validate(bool send) {
    closeRoleEditor(true);
    pullFields();
    PlanningEditor::Refusal refusal = PlanningEditor::Refusal::None;
    bool written = false;
    // If `guarded` ends the call early, `refusal` stays `None` but `written` stays false. The
    // switch then falls through to the return below, and the dialog stays open.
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
    // The dialog stays open with the focus left where it was.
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
    // Plus adds a participant only when the focus is outside every text field, so a "+" can still
    // be typed in the role, the notes or the line edits.
    if (event->key() == Qt::Key_Plus && m_addParticipant->isEnabled() && !m_role->hasFocus() &&
        !m_notes->hasFocus() && qobject_cast<QLineEdit*>(focusWidget()) == nullptr) {
        addParticipantClicked();
        return;
    }
    // Delete removes the current participant only while the list has the focus.
    if (event->key() == Qt::Key_Delete && m_list->hasFocus()) {
        removeParticipantClicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmGestionPlanningsGroupes::done(int result) {
    // Every way out (accept, reject, Escape) passes here, so the editor is closed before the
    // dialog returns.
    m_editor.close();
    QDialog::done(result);
}
