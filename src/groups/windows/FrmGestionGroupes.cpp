/*
 * Window around a GroupEditor, with the group's type, label, meeting place and dates on the left
 * and its members, with their category controls, on the right. pushFields copies the editor's
 * values into the widgets and pullFields copies them back, and each action pulls or pushes around
 * its editor call. fillMembers then rebuilds the list from the editor's rows, and showState
 * enables the controls according to whether an edit is open. The editor holds the memberships
 * while the list mirrors them, and each list row carries the member number in its Number column.
 */
#include "groups/windows/FrmGestionGroupes.h"

#include "ui/EditorKeys.h"

#include "common/Cp1252.h"
#include "directory/MemberFileView.h"
#include "directory/MemberFiles.h"
#include "directory/MemberMask.h"
#include "directory/MemberOps.h"
#include "groups/Groups.h"
#include "store/AppContext.h"
#include "store/CoreRecords.h"
#include "store/RecordLayout.h"
#include "ui/ListControl.h"
#include "ui/Navigator.h"
#include "ui/Twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Row backgrounds: the pale yellow for the first category and the light yellow for the others,
// applied in lookOfRow.
const QColor kPaleYellow(247, 242, 181);
const QColor kLightYellow(255, 255, 235);

// Columns of the member list. Number holds the member number that recordNumber and listRowOf read.
enum Column { Icon = 0, Name = 1, Label = 2, Code = 3, Number = 4 };

} // namespace

FrmGestionGroupes::FrmGestionGroupes(AppContext& ctx, Navigator& navigator, QWidget* parent)
    : EditorWindow(parent), m_ctx(ctx), m_nav(navigator), m_editor(ctx),
      m_buttons(this,
                {QStringLiteral("Ajouter (+)"), QStringLiteral("Supprimer"), QStringLiteral("Fermer")}) {
    setObjectName(QStringLiteral("FrmGestionGroupes"));
    setWindowTitle(ctx.TexteCatalogue(382, CoreRecords::DesignationGroupes(ctx)));
    // The editor's names are read straight from the member file, without the masking the list
    // applies.
    m_editor.memberName = [this](int member) {
        return NomAffiche(MemberFiles(m_ctx).read(member), NameOrder::SurnameFirst);
    };

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    auto field = [this](const char* name, int width) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(width);
        e->installEventFilter(this); // the whole text is selected on entering
        return e;
    };
    m_inChurch = button("Cmd_DansEglise", ChampTexte(ctx.TexteCatalogue(124), ctx.structureKind()));
    m_atMember = button("Cmd_ChezMembre", QStringLiteral("Chez un membre"));
    m_addMember = button("CmdAjouterMembre", QStringLiteral("Ajouter"));
    m_removeMember = button("CmdSupprimerMembre", QStringLiteral("Supprimer"));

    m_types = new QComboBox(this);
    m_types->setObjectName(QStringLiteral("Combo_TypeGroupe"));
    m_types->addItems(Groups::RemplirTypesGroupe(ctx, false));
    m_typeLabel = new QLabel(this);
    m_typeLabel->setObjectName(QStringLiteral("Label_TypeGroupe"));
    m_typeLabel->setAutoFillBackground(true);
    // The count caption grows with the type's name and the numbers: it wraps rather than being cut.
    m_typeLabel->setWordWrap(true);
    m_typeLabel->setStyleSheet(
        QStringLiteral("QLabel { background-color: rgb(255, 255, 204); padding: 2px; }"));

    m_label = field("Libelle", 40);
    m_label->setAlignment(Qt::AlignCenter);
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);
    m_info = new QLabel(ctx.TexteCatalogue(383), this);
    m_info->setObjectName(QStringLiteral("Label_Info"));
    m_info->setWordWrap(true);
    m_info->setStyleSheet(QStringLiteral("QLabel { background-color: white; padding: 4px; }"));

    m_nom = field("Nom", 40);
    m_adresse1 = field("Adresse1", 40);
    m_adresse2 = field("Adresse2", 40);
    m_codePostal = field("CodePostal", 9);
    m_adresse3 = field("Adresse3", 35);
    m_dates = field("Date_Reunion", 40);
    for (QLineEdit* e : {m_nom, m_codePostal, m_adresse3})
        keepCapitals(e);

    m_list = new ListControl(this);
    m_list->setObjectName(QStringLiteral("TList1"));
    // Five columns with Number as the record column. Searching runs on Name, and printing covers
    // columns 2 to 3.
    m_list->setUp(5, QStringLiteral("||||"), QStringLiteral("CLLII"), QStringLiteral("800|1800|||"),
                  QStringLiteral("PWWWW"));
    m_list->setRecordColumn(Number);
    m_list->setTitlesVisible(false);
    m_list->setRowHeightTwips(325);
    m_list->setSearchColumn(Name);
    m_list->setPrintRange(2, 3);
    // Lets eventFilter catch the Delete key on the list.
    m_list->installEventFilter(this);
    // The label column takes what the picture and name columns leave.
    m_list->horizontalHeader()->setStretchLastSection(true);

    m_categoryLabel = new QLabel(QStringLiteral("Catégorie du membre"), this);
    m_categoryLabel->setObjectName(QStringLiteral("Label_CategorieMembre"));
    // It names the selected member: wrapped, a long name never pushes the panels apart.
    m_categoryLabel->setWordWrap(true);
    m_categories = new QComboBox(this);
    m_categories->setObjectName(QStringLiteral("Combo1"));
    m_categories->addItems(Groups::RemplirCategories(ctx, false, true));

    // Layout: actions on top, the group on the left, its members on the right.
    QHBoxLayout* top = m_buttons.makeTopRow();

    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(m_types, 2);
    typeRow->addWidget(m_typeLabel, 3);

    QGroupBox* place = placeFrame(QStringLiteral("Lieu de rencontre"), this, m_inChurch, m_atMember,
                                  {m_nom, m_adresse1, m_adresse2, m_codePostal, m_adresse3});
    auto* dates = new QGroupBox(QStringLiteral("Dates"), this);
    auto* dl = new QVBoxLayout(dates);
    dl->addWidget(m_dates);

    auto* left = new QVBoxLayout;
    left->addLayout(typeRow);
    left->addWidget(m_label);
    left->addWidget(m_info);
    left->addWidget(place);
    left->addWidget(dates);
    left->addStretch(1);

    auto* memberButtons = new QHBoxLayout;
    memberButtons->addWidget(m_categoryLabel, 1);
    memberButtons->addWidget(m_categories, 1);
    auto* memberActions = new QHBoxLayout;
    memberActions->addStretch(1);
    memberActions->addWidget(m_addMember);
    memberActions->addWidget(m_removeMember);
    auto* right = new QVBoxLayout;
    right->addWidget(m_list, 1);
    right->addLayout(memberButtons);
    right->addLayout(memberActions);

    // Two halves of fixed shares: what the lists and captions show never moves the other side.
    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 1);
    middle->addLayout(right, 1);
    QHBoxLayout* bottom = m_buttons.makeBottomRow();
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addLayout(middle, 1);
    column->addLayout(bottom);
    setMinimumSize(Twips::toPixelsX(10500, this), Twips::toPixelsY(6600, this));
    resize(Twips::toPixelsX(12500, this), Twips::toPixelsY(7400, this));

    connect(m_buttons.add, &QPushButton::clicked, this, &FrmGestionGroupes::addClicked);
    connect(m_buttons.modify, &QPushButton::clicked, this, &FrmGestionGroupes::modifyClicked);
    connect(m_buttons.remove, &QPushButton::clicked, this, &FrmGestionGroupes::deleteClicked);
    connect(m_buttons.validate, &QPushButton::clicked, this, &FrmGestionGroupes::validateClicked);
    connect(m_buttons.abandon, &QPushButton::clicked, this, &FrmGestionGroupes::abandonClicked);
    connect(m_buttons.close, &QPushButton::clicked, this, &FrmGestionGroupes::closeWindow);
    connect(m_addMember, &QPushButton::clicked, this, &FrmGestionGroupes::addMemberClicked);
    connect(m_removeMember, &QPushButton::clicked, this, &FrmGestionGroupes::removeMemberClicked);
    // The typed fields are pulled first so that the push after the editor's change does not lose
    // them. When placeFromChurch returns false, the widgets are left as they are.
    connect(m_inChurch, &QPushButton::clicked, this, [this] {
        pullFields();
        if (m_editor.placeFromChurch()) pushFields();
    });
    connect(m_atMember, &QPushButton::clicked, this, [this] {
        const int member = m_nav.pickMember(QStringLiteral("Sélectionnez le membre"), this);
        // A number of 0 or less means no member was picked, and nothing changes.
        if (member <= 0) return;
        pullFields();
        m_editor.setPlace(placeOfMember(m_ctx, member));
        pushFields();
    });
    connect(m_types, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Outside an edit the combo change is ignored. pushFields also blocks this signal, so only
        // the user's choice updates the editor.
        if (!m_editor.editing() || index < 0) return;
        m_editor.typeIndex = index;
        refreshCount();
    });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FrmGestionGroupes::rowSelected);
    connect(m_list, &ListControl::rowActivated, this, [this](int row) {
        const int member = m_list->recordNumber(row);
        if (member > 0) m_nav.showMemberCard(member);
    });
    // The rows are the group being edited: nothing to read again behind the user's back.
    m_nav.attachMemberMenu(*m_list, {Number, [] { return QString(); }, {}});
    // Connected to activated, which fires only on the user's choice, so the index that rowSelected
    // sets does not rewrite the code. The code is the first character of the item text.
    connect(m_categories, &QComboBox::activated, this, [this](int index) {
        const int row = m_list->currentRow();
        if (row < 0 || index < 0) return;
        const QChar code = m_categories->itemText(index).at(0);
        m_editor.setCode(m_list->recordNumber(row), code);
        m_list->setText(row, Code, QString(code));
        lookOfRow(row);
        refreshCount();
    });
    showState();
}

// A row of the two buttons, then three full-width lines, then the postal code and the last field
// side by side, stretched 1 to 3.
QGroupBox* FrmGestionGroupes::placeFrame(const QString& title, QWidget* owner, QWidget* inChurch,
                                         QWidget* atMember, const std::array<QWidget*, 5>& fields) {
    auto* place = new QGroupBox(title, owner);
    auto* grid = new QGridLayout(place);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(inChurch);
    buttons->addWidget(atMember);
    grid->addLayout(buttons, 0, 0, 1, 2);
    for (int line = 0; line < 3; ++line)
        grid->addWidget(fields[line], line + 1, 0, 1, 2);
    grid->addWidget(fields[3], 4, 0);
    grid->addWidget(fields[4], 4, 1);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(0, 1);
    return place;
}

// The member as the user may see them: the name first name first, upper-cased through Cp1252, and
// the trimmed address lines.
MeetingPlace FrmGestionGroupes::placeOfMember(AppContext& ctx, int member) {
    const MaskedMember m = MasquerPourUtilisateur(ctx, MemberFiles(ctx).read(member), member);
    return {Cp1252::upper(NomAffiche(m, NameOrder::FirstNameFirst)), m.Adresse1.trimmed(),
            m.Adresse2.trimmed(), m.CodePostal.trimmed(), m.Adresse3.trimmed()};
}

void FrmGestionGroupes::showState() {
    const bool editing = m_editor.editing();
    m_buttons.showEditing(editing);
    // Only these controls follow the edit state here. The remove button and the category combo are
    // left to rowSelected.
    for (QWidget* w : std::initializer_list<QWidget*>{m_types, m_typeLabel, m_inChurch, m_atMember, m_label,
                                                      m_nom, m_adresse1, m_adresse2, m_codePostal, m_adresse3,
                                                      m_dates, m_list, m_addMember})
        w->setEnabled(editing);
    rowSelected();  // the member controls follow the selected row
    refreshCount(); // idle: the type's name; editing: the count caption
}

void FrmGestionGroupes::pushFields() {
    {
        const QSignalBlocker block(m_types);
        // The editor's type is held to the last item, and set to -1 for an empty combo. The
        // blocker keeps this change from reaching the editor through the combo's handler.
        m_types->setCurrentIndex(m_types->count() > 0 ? std::min(m_editor.typeIndex, m_types->count() - 1)
                                                      : -1);
    }
    m_label->setText(m_editor.Libelle);
    m_nom->setText(m_editor.Nom);
    m_adresse1->setText(m_editor.Adresse1);
    m_adresse2->setText(m_editor.Adresse2);
    m_codePostal->setText(m_editor.CodePostal);
    m_adresse3->setText(m_editor.Adresse3);
    m_dates->setText(m_editor.Date_Reunion);
}

void FrmGestionGroupes::pullFields() {
    // No selection, that is -1, is stored as type 0.
    m_editor.typeIndex = std::max(0, m_types->currentIndex());
    m_editor.Libelle = m_label->text();
    m_editor.Nom = m_nom->text();
    m_editor.Adresse1 = m_adresse1->text();
    m_editor.Adresse2 = m_adresse2->text();
    m_editor.CodePostal = m_codePostal->text();
    m_editor.Adresse3 = m_adresse3->text();
    m_editor.Date_Reunion = m_dates->text();
}

// The list shows the editor's rows: name, category label and colour, the sex-and-age picture.
void FrmGestionGroupes::fillMembers() {
    m_list->beginUpdate();
    m_list->clearRows();
    if (!m_editor.rows().empty()) {
        const MemberFileView view(m_ctx);
        const MemberMask mask(m_ctx);
        for (const GroupEditor::Row& r : m_editor.rows()) {
            // Rows numbered past the end of the member file are not listed, though they stay in
            // the editor.
            if (r.member > view.count()) continue;
            const MemberRecord rec =
                decodeRecord<MemberRecord>(QByteArray(view.record(r.member), MemberRecord::Length));
            const MaskedMember m = mask.mask(rec, r.member);
            const int row = m_list->addRow({QString(), NomAffiche(m, NameOrder::SurnameFirst), QString(),
                                            QString(r.code), QString::number(r.member)});
            lookOfRow(row);
            m_icons(m_list, m.Sexe, Icon, AgeEnAnnees(m.Date_de_naissance, m_ctx.todayText), row);
        }
    }
    // Sorted by name after filling, so list rows do not follow the editor's order; use listRowOf
    // or recordNumber, not the row position.
    m_list->sortAscending(Name);
    m_list->endUpdate();
    sizeColumns();
    refreshCount();
}

int FrmGestionGroupes::appendRow(int member, QChar code) {
    // The record is read and masked anew for the single added member.
    const MaskedMember m = MasquerPourUtilisateur(m_ctx, MemberFiles(m_ctx).read(member), member);
    m_list->addRow({QString(), NomAffiche(m, NameOrder::SurnameFirst), QString(), QString(code),
                    QString::number(member)});
    const int last = m_list->rowCount() - 1;
    lookOfRow(last);
    m_icons(m_list, m.Sexe, Icon, AgeEnAnnees(m.Date_de_naissance, m_ctx.todayText), last);
    m_list->sortAscending(Name);
    sizeColumns();
    // The sort has moved the new row, so it is found again by member number.
    return listRowOf(member);
}

void FrmGestionGroupes::lookOfRow(int row) {
    const QString code = m_list->text(row, Code);
    // An empty code is passed as a null QChar.
    const GroupEditor::Category c = m_editor.category(code.isEmpty() ? QChar() : code.at(0));
    if (!c.known) return; // a code of no category: the row stays as it is
    m_list->setText(row, Label, c.label);
    ListCellFormat f = m_list->format(row, Icon);
    f.background = c.first ? kPaleYellow : kLightYellow;
    m_list->setFormat(row, Icon, f);
}

int FrmGestionGroupes::listRowOf(int member) const {
    const QString key = QString::number(member);
    // A linear search on the Number text, returning -1 when the member is not listed.
    for (int row = 0; row < m_list->rowCount(); ++row) {
        if (m_list->text(row, Number) == key) return row;
    }
    return -1;
}

void FrmGestionGroupes::refreshCount() {
    const QString type = m_types->currentText();
    m_typeLabel->setText(m_editor.editing() ? m_editor.countCaption(type) : type);
}

void FrmGestionGroupes::rowSelected() {
    const int row = m_list->currentRow();
    // Cleared first, so a code with no matching item leaves the combo blank.
    m_categories->setCurrentIndex(-1);
    // Member controls need both a selected row and an open edit.
    const bool on = row >= 0 && m_editor.editing();
    m_removeMember->setEnabled(on);
    m_categories->setEnabled(on);
    if (!on) {
        m_categoryLabel->setText(QStringLiteral("Catégorie du membre"));
        return;
    }
    m_categoryLabel->setText(m_ctx.TexteCatalogue(392, m_list->text(row, Name)));
    const QString code = m_list->text(row, Code);
    for (int i = 0; i < m_categories->count(); ++i) {
        if (m_categories->itemText(i).left(1) == code) {
            m_categories->setCurrentIndex(i);
            break;
        }
    }
}

void FrmGestionGroupes::addClicked() {
    // The window is refreshed whatever add returns. The label only takes focus when an edit has
    // started.
    const bool started = m_editor.add();
    fillMembers();
    pushFields();
    showState();
    if (started) m_label->setFocus();
}

void FrmGestionGroupes::modifyClicked() {
    // Checked before the picker opens, so no group is asked for when the editor refuses to act.
    if (!m_editor.mayAct()) return;
    const int group = m_nav.pickGroup(QStringLiteral("Choisissez le groupe à modifier"), this);
    if (group <= 0) return;
    const bool started = m_editor.modify(group);
    pushFields();
    fillMembers();
    showState();
    if (started) m_label->setFocus();
}

void FrmGestionGroupes::deleteClicked() {
    if (!m_editor.mayAct()) return;
    const int group = m_nav.pickGroup(QStringLiteral("Choisissez le groupe à supprimer"), this);
    if (group <= 0) return;
    // The group is shown while the question is asked.
    if (m_editor.showForDeletion(group)) {
        pushFields();
        fillMembers();
        m_editor.confirmDeletion();
    }
    pushFields();
    fillMembers();
    showState();
}

void FrmGestionGroupes::validateClicked() {
    // The typed values must reach the editor before it checks them.
    pullFields();
    bool closeAfter = false;
    const GroupEditor::Refusal refusal = m_editor.validate(&closeAfter);
    // With an empty label, focus goes back to it and nothing on the form is refreshed.
    if (refusal == GroupEditor::Refusal::EmptyLabel) {
        m_label->setFocus();
        return;
    }
    if (refusal == GroupEditor::Refusal::OtherCopy) return; // the edit goes on
    pushFields();
    fillMembers();
    showState();
    // The editor decides through closeAfter whether the window closes after a successful
    // validation.
    if (closeAfter) {
        closeWindow();
        return;
    }
    m_buttons.add->setFocus();
}

void FrmGestionGroupes::abandonClicked() {
    m_editor.abandon();
    pushFields();
    fillMembers();
    showState();
}

void FrmGestionGroupes::addMemberClicked() {
    const int member = m_nav.pickMember(QStringLiteral("Sélectionnez pour ajouter au groupe"), this);
    if (member <= 0) return;
    // A picked member joins as ordinary ("O"). Appended gives a new row, and Updated resets the
    // existing row's code to "O". Any other result leaves the list untouched.
    const auto added = m_editor.addMember(member, QLatin1Char('O'));
    if (added == GroupEditor::Added::Appended) {
        m_list->selectRow(appendRow(member, QLatin1Char('O')));
    } else if (added == GroupEditor::Added::Updated) {
        const int row = listRowOf(member);
        m_list->setText(row, Code, QStringLiteral("O"));
        lookOfRow(row);
        m_list->selectRow(row);
    }
    rowSelected();
    refreshCount();
}

void FrmGestionGroupes::removeMemberClicked() {
    const int row = m_list->currentRow();
    if (row < 0 || !m_editor.editing()) return;
    // The editor is updated before the row goes, while the row still gives the member number.
    m_editor.removeMember(m_list->recordNumber(row));
    m_list->removeRow(row);
    m_removeMember->setEnabled(false);
    // The selection stays at the same row index, or moves to the new last row. An emptied list
    // gets -1.
    m_list->selectRow(std::min(row, m_list->rowCount() - 1));
    rowSelected();
    refreshCount();
}

void FrmGestionGroupes::activation() {
    // The editor reports whether an activation request was pending; without one, nothing is
    // refreshed.
    if (!m_editor.activated()) return;
    pushFields();
    fillMembers();
    showState();
    m_label->setFocus();
}

void FrmGestionGroupes::closeWindow() {
    // Inside the main window, the MDI frame is closed together with this widget.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

bool FrmGestionGroupes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Delete is consumed on the list even when the remove button is disabled.
        if (key->key() == Qt::Key_Delete) {
            if (m_removeMember->isEnabled()) removeMemberClicked();
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        // The select-all is deferred until after the focus event, so the edit's own focus handling
        // does not undo it.
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    return QWidget::eventFilter(watched, event);
}

bool FrmGestionGroupes::event(QEvent* event) {
    // Inside the main window, each activation of the child window reads the pending request.
    if (event->type() == QEvent::ParentChange) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            // UniqueConnection keeps a later parent change from connecting the same subwindow
            // twice.
            connect(sub, &QMdiSubWindow::aboutToActivate, this, &FrmGestionGroupes::scheduleActivation,
                    Qt::UniqueConnection);
        }
    }
    return QWidget::event(event);
}

void FrmGestionGroupes::scheduleActivation() {
    // After the activation itself, so that any box it shows comes over the active window.
    QTimer::singleShot(0, this, &FrmGestionGroupes::activation);
}

void FrmGestionGroupes::sizeColumns() {
    // Names are shown whole: 1800 twips, or wider for a longer name.
    m_list->resizeColumnToContents(Name);
    // The Name column is never narrower than 1800 twips.
    m_list->setColumnWidth(Name, std::max(m_list->columnWidth(Name), Twips::toPixelsX(1800, this)));
}

void FrmGestionGroupes::closing() {
    // The editor is told that the window is closing.
    m_editor.closing();
}

bool FrmGestionGroupes::plusAdds() const {
    // The "+" shortcut adds only while the Add button is enabled.
    return m_buttons.add->isEnabled();
}
