/*
 * Lays out the report editor's fields, fills them from ReportEditor with showState, and reads the
 * typed date, activities, notes and visitors back with pullFields before the editor uses them.
 * Buttons and Navigator pickers become editor calls, each run under guarded. After each call the
 * window redraws all or part of itself from the editor. Requests from other windows are stored in
 * the editor and acted on once the window is visible. The fields are enabled only while the editor
 * is editing.
 */
#include "reports/windows/FrmGestionRapports.h"

#include "reports/windows/FrmChoixRapport.h"
#include "store/AppContext.h"
#include "ui/ChildActivation.h"
#include "ui/ListControl.h"
#include "ui/Navigator.h"
#include "ui/Pictures.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
enum Column { Icon = 0, Name = 1, Number = 2 };

// A small "?" button set beside a name label to open the matching picker.
QToolButton* findButton(QWidget* parent, const char* name, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("?"));
    b->setToolTip(tip);
    return b;
}
} // namespace

FrmGestionRapports::FrmGestionRapports(AppContext& ctx, Navigator& navigator, QWidget* parent)
    : EditorWindow(parent), m_ctx(ctx), m_nav(navigator), m_editor(ctx, reportPeople(ctx)),
      m_buttons(this,
                {QStringLiteral("Ajouter (+)"), QStringLiteral("Supprimer"), QStringLiteral("Fermer")}) {
    setObjectName(QStringLiteral("FrmGestionRapports"));
    setWindowTitle(QStringLiteral("Réunion des groupes / des cellules : gestion des rapports"));
    setWindowIcon(QIcon(QPixmap::fromImage(Pictures::get(QStringLiteral("group"), 32))));
    // pickReport holds the report picker as a function; the handlers pick nothing when it is
    // empty.
    pickReport = [this](const QString& caption) { return FrmChoixRapport::choose(m_ctx, caption, this); };

    m_group = personLabel(this, QStringLiteral("NomDuGroupe"), [this] { findGroup(); });
    m_group->setToolTip(QStringLiteral("Double-cliquez pour choisir"));
    m_findGroup = findButton(this, "InterroGroupe", QStringLiteral("Choisir le groupe"));
    m_leader = personLabel(this, QStringLiteral("NomPasteur"), [this] { findLeader(); });
    m_leader->setToolTip(QStringLiteral("Double-cliquez pour choisir"));
    m_findLeader = findButton(this, "InterroPasteur", QStringLiteral("Choisir le responsable"));
    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("DateRencontre"));
    m_date->setMaxLength(10);
    m_date->setAlignment(Qt::AlignCenter);
    m_date->setFixedWidth(Twips::toPixelsX(1400, this));
    auto* dateLabel = new QLabel(QStringLiteral("&Date de la rencontre"), this);
    dateLabel->setBuddy(m_date);

    auto* activities = new QGroupBox(QStringLiteral("Activités"), this);
    auto* ag = new QGridLayout(activities);
    for (int i = 0; i < 10; ++i) {
        // value(i) gives an empty caption past the known names, and showState keeps such boxes
        // disabled.
        m_activities[i] = new QCheckBox(m_editor.activityNames.value(i), activities);
        m_activities[i]->setObjectName(QStringLiteral("Check1(%1)").arg(i));
        ag->addWidget(m_activities[i], i / 2, i % 2);
    }
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(QStringLiteral("Texte"));
    m_notes->setTabChangesFocus(true);
    // About three lines high, matching the notes' limit of two line breaks.
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 3 + 14);
    auto* notesLabel = new QLabel(QStringLiteral("&Notes (2 sauts de  lignes maximum)"), this);
    notesLabel->setBuddy(m_notes);

    auto* presents = new QGroupBox(QStringLiteral("Présents à la rencontre"), this);
    m_list = new ListControl(presents);
    m_list->setObjectName(QStringLiteral("TList1"));
    m_list->setUp(3, QStringLiteral("||"), QStringLiteral("CLI"), QStringLiteral("800||"),
                  QStringLiteral("PWW"));
    m_list->setRecordColumn(Number);
    m_list->setRowHeightTwips(325);
    m_list->setSearchColumn(Name);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_addPresent = new QPushButton(QStringLiteral("Ajouter un membre présent"), presents);
    m_addPresent->setObjectName(QStringLiteral("Cmd_AjouterMembre"));
    m_addPresent->setAutoDefault(false);
    m_removePresent = new QPushButton(QStringLiteral("Supprimer des membres présents"), presents);
    m_removePresent->setObjectName(QStringLiteral("Cmd_SupprimerMembre"));
    m_removePresent->setAutoDefault(false);
    m_visitors = new QLineEdit(presents);
    m_visitors->setObjectName(QStringLiteral("NombreVisiteurs"));
    m_visitors->setMaxLength(4);
    m_visitors->setAlignment(Qt::AlignRight);
    m_visitors->setFixedWidth(Twips::toPixelsX(700, this));
    // Allows at most four digits to be typed; validate still checks the number itself.
    m_visitors->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), this));
    auto* visitorsLabel = new QLabel(QStringLiteral("Nombre de visiteurs"), presents);
    visitorsLabel->setBuddy(m_visitors);
    auto* pl = new QVBoxLayout(presents);
    pl->addWidget(m_list, 1);
    pl->addWidget(m_addPresent);
    pl->addWidget(m_removePresent);
    auto* visitorsRow = new QHBoxLayout;
    visitorsRow->addWidget(visitorsLabel);
    visitorsRow->addWidget(m_visitors);
    visitorsRow->addStretch(1);
    pl->addLayout(visitorsRow);

    m_sendTo = new QPushButton(QStringLiteral("&Valider et envoyer vers..."), this);
    m_sendTo->setObjectName(QStringLiteral("Valider(1)"));
    m_sendTo->setAutoDefault(false);
    m_sendToGroup = new QPushButton(QStringLiteral("&Valider et envoyer au groupe"), this);
    m_sendToGroup->setObjectName(QStringLiteral("Valider(2)"));
    m_sendToGroup->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Groupe"), this), 0, 0);
    fields->addWidget(m_group, 0, 1);
    fields->addWidget(m_findGroup, 0, 2);
    fields->addWidget(dateLabel, 1, 0);
    fields->addWidget(m_date, 1, 1, Qt::AlignLeft);
    fields->addWidget(new QLabel(QStringLiteral("Responsable de la rencontre"), this), 2, 0);
    fields->addWidget(m_leader, 2, 1);
    fields->addWidget(m_findLeader, 2, 2);
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(activities);
    left->addWidget(notesLabel);
    left->addWidget(m_notes);
    left->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 1);
    middle->addWidget(presents, 1);
    auto* bottom = m_buttons.makeBottomRow();
    bottom->insertWidget(2, m_sendTo);
    bottom->insertWidget(3, m_sendToGroup);
    auto* column = new QVBoxLayout(this);
    column->addLayout(m_buttons.makeTopRow());
    column->addSpacing(8);
    column->addLayout(middle, 1);
    column->addLayout(bottom);
    setMinimumSize(Twips::toPixelsX(10500, this), Twips::toPixelsY(7200, this));

    connect(m_buttons.add, &QPushButton::clicked, this, &FrmGestionRapports::addClicked);
    connect(m_buttons.modify, &QPushButton::clicked, this, &FrmGestionRapports::modifyClicked);
    connect(m_buttons.remove, &QPushButton::clicked, this, &FrmGestionRapports::deleteClicked);
    connect(m_buttons.validate, &QPushButton::clicked, this,
            [this] { validateWith(ReportEditor::Send::None); });
    connect(m_sendTo, &QPushButton::clicked, this, [this] { validateWith(ReportEditor::Send::ToPerson); });
    connect(m_sendToGroup, &QPushButton::clicked, this,
            [this] { validateWith(ReportEditor::Send::ToGroup); });
    connect(m_buttons.abandon, &QPushButton::clicked, this, &FrmGestionRapports::abandonClicked);
    connect(m_buttons.close, &QPushButton::clicked, this, &FrmGestionRapports::closeWindow);
    connect(m_findGroup, &QToolButton::clicked, this, &FrmGestionRapports::findGroup);
    connect(m_findLeader, &QToolButton::clicked, this, &FrmGestionRapports::findLeader);
    connect(m_addPresent, &QPushButton::clicked, this, &FrmGestionRapports::addPresentClicked);
    connect(m_removePresent, &QPushButton::clicked, this, &FrmGestionRapports::removePresentClicked);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FrmGestionRapports::rowSelected);
    showState();
}

// Full redraw from the editor. Whether it is editing decides which controls are enabled, and an
// activity box also needs a caption.
void FrmGestionRapports::showState() {
    const bool on = m_editor.editing();
    m_buttons.showEditing(on);
    m_sendTo->setEnabled(on);
    m_sendToGroup->setEnabled(on);
    for (QWidget* w : std::initializer_list<QWidget*>{m_group, m_findGroup, m_leader, m_findLeader, m_date,
                                                      m_notes, m_list, m_visitors})
        w->setEnabled(on);
    m_group->setText(m_editor.groupLabel);
    m_leader->setText(m_editor.leaderName);
    m_date->setText(m_editor.date);
    for (int i = 0; i < 10; ++i) {
        m_activities[i]->setChecked(m_editor.activities[i]);
        m_activities[i]->setEnabled(on && !m_activities[i]->text().isEmpty());
    }
    m_notes->setPlainText(m_editor.notes);
    m_visitors->setText(m_editor.visitors);
    fillPresents();
}

// Copies typed values into the editor. The editor then holds what was typed before it checks,
// saves or mails the report, and before a later showState redraws the fields.
void FrmGestionRapports::pullFields() {
    m_editor.date = m_date->text();
    for (int i = 0; i < 10; ++i)
        m_editor.activities[i] = m_activities[i]->isChecked();
    m_editor.notes = m_notes->toPlainText();
    m_editor.visitors = m_visitors->text();
}

// Rebuilds the list in the editor's order, with column Number holding each member number. The add
// button stays disabled once MaxPresent persons are listed.
void FrmGestionRapports::fillPresents() {
    m_list->beginUpdate();
    m_list->clearRows();
    for (const ReportEditor::Present& p : m_editor.presents()) {
        m_list->addRow({QString(), p.name, QString::number(p.member)});
        m_icons(m_list, p.sex, Icon, p.age, -1);
    }
    m_list->endUpdate();
    m_addPresent->setEnabled(m_editor.editing() && m_editor.mayAddPresent());
    rowSelected();
}

// The remove button names the selected person. It is enabled only while editing with a row
// selected.
void FrmGestionRapports::rowSelected() {
    const int row = m_list->currentRow();
    const bool on = m_editor.editing() && row >= 0 && row < m_list->rowCount();
    m_removePresent->setEnabled(on);
    m_removePresent->setText(on ? QStringLiteral("Supprimer ") + m_list->text(row, Name) +
                                      QStringLiteral(" des présents.")
                                : QStringLiteral("Supprimer des membres présents"));
}

bool FrmGestionRapports::plusAdds() const {
    return m_buttons.add->isEnabled();
}

void FrmGestionRapports::addClicked() {
    guarded(m_ctx, [&] { m_editor.add(); });
    showState();
    // Focus goes to the group button only when add actually began an edit.
    if (m_editor.editing()) m_findGroup->setFocus();
}

void FrmGestionRapports::modifyClicked() {
    // mayAct is asked before the picker opens, as ReportEditor::modify expects. A 0 from the
    // picker makes modify refuse.
    if (m_editor.editing() || !m_editor.mayAct()) return;
    const int report = pickReport ? pickReport(QStringLiteral("Choisissez le rapport à modifier")) : 0;
    guarded(m_ctx, [&] { m_editor.modify(report); });
    showState();
    if (m_editor.editing()) m_date->setFocus();
}

void FrmGestionRapports::deleteClicked() {
    if (m_editor.editing() || !m_editor.mayAct()) return;
    const int report = pickReport ? pickReport(QStringLiteral("Choisissez le rapport à modifier")) : 0;
    if (report <= 0) return;
    // The showState between the two steps shows the chosen report behind the question. The second
    // showState shows the idle state after either answer.
    bool shown = false;
    guarded(m_ctx, [&] { shown = m_editor.showForDeletion(report); });
    showState(); // the report shows behind the question
    if (shown) guarded(m_ctx, [&] { m_editor.confirmDeletion(); });
    showState();
}

void FrmGestionRapports::findGroup() {
    if (!m_editor.editing()) return;
    // Typed fields are copied into the editor first. Afterwards only the group label and the
    // present list are redrawn, since chooseGroup may fill the list.
    pullFields();
    const int group = m_nav.pickGroup(QStringLiteral("Choisissez le groupe"), this);
    guarded(m_ctx, [&] { m_editor.chooseGroup(group); });
    m_group->setText(m_editor.groupLabel);
    fillPresents();
}

void FrmGestionRapports::findLeader() {
    if (!m_editor.editing()) return;
    pullFields();
    const int member = m_nav.pickMember(QStringLiteral("Sélectionnez le responsable"), this);
    guarded(m_ctx, [&] { m_editor.chooseLeader(member); });
    m_leader->setText(m_editor.leaderName);
    fillPresents();
}

void FrmGestionRapports::addPresentClicked() {
    if (!m_editor.editing() || !m_editor.mayAddPresent()) return;
    const int member = m_nav.pickMember(QStringLiteral("Ajouter un membre présent à la rencontre"), this);
    // row stays -1 unless addPresent finds or appends the member. The list is rebuilt only when
    // someone was appended; a member already listed is just selected.
    int row = -1;
    ReportEditor::Added added = ReportEditor::Added::Nothing;
    guarded(m_ctx, [&] { added = m_editor.addPresent(member, &row); });
    if (added == ReportEditor::Added::Appended) fillPresents();
    if (row >= 0) m_list->selectRow(row);
    rowSelected();
}

void FrmGestionRapports::removePresentClicked() {
    const int row = m_list->currentRow();
    if (!m_editor.editing() || row < 0) return;
    m_editor.removePresent(row);
    fillPresents();
    // Keeps the selection at the same place, or on the last row when the last one was removed.
    if (m_list->rowCount() > 0) m_list->selectRow(std::min(row, m_list->rowCount() - 1));
    rowSelected();
}

void FrmGestionRapports::validateWith(ReportEditor::Send send) {
    if (!m_editor.editing()) return;
    pullFields();
    bool closeAfter = false;
    ReportEditor::Refusal refusal = ReportEditor::Refusal::None;
    const auto pick = [this] {
        return m_nav.pickMember(QStringLiteral("Sélectionnez le destinataire"), this);
    };
    // When guarded returns false, the window is left as it is. Each refusal puts the focus on the
    // field at fault, and OtherCopy leaves the edit untouched.
    if (!guarded(m_ctx, [&] { refusal = m_editor.validate(send, pick, m_nav.mailOutlets(), &closeAfter); }))
        return;
    switch (refusal) {
    case ReportEditor::Refusal::NoGroup:
        m_findGroup->setFocus();
        return;
    case ReportEditor::Refusal::NoLeader:
        m_findLeader->setFocus();
        return;
    case ReportEditor::Refusal::BadDate:
        m_date->setFocus();
        return;
    case ReportEditor::Refusal::TooManyLines:
        m_notes->setFocus();
        return;
    case ReportEditor::Refusal::BadVisitors:
        m_visitors->setFocus();
        return;
    case ReportEditor::Refusal::OtherCopy:
        return;
    case ReportEditor::Refusal::None:
        break;
    }
    // On success the editor is idle. The window also closes when the report came from another
    // window's request.
    showState();
    m_buttons.add->setFocus();
    if (closeAfter) closeWindow();
}

void FrmGestionRapports::abandonClicked() {
    m_editor.abandon();
    showState();
}

void FrmGestionRapports::closeWindow() {
    closeChild(this);
}

void FrmGestionRapports::request(const QString& action, int report) {
    m_editor.request(report, action);
    // A request sent to a hidden window waits for showEvent.
    if (isVisible()) applyRequest();
}

void FrmGestionRapports::applyRequest() {
    bool changed = false;
    // activate acts on a stored request once. Nothing is redrawn when it changed nothing.
    guarded(m_ctx, [&] { changed = m_editor.activate(); });
    if (!changed) return;
    showState();
    if (m_editor.editing()) m_date->setFocus();
}

void FrmGestionRapports::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyRequest();
}

void FrmGestionRapports::keyPressEvent(QKeyEvent* event) {
    // Delete pressed in the present list removes the selected person, like the remove button.
    if (event->key() == Qt::Key_Delete && m_list->hasFocus()) {
        removePresentClicked();
        return;
    }
    EditorWindow::keyPressEvent(event);
}
