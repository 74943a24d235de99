/*
 * Creates the widgets of a follow-up sheet directly on a caller's parent, lays them out in a
 * two-column grid, and copies values between them and a SheetFields. setLists must fill the two
 * combo boxes before show, because show selects items by index. The time field exists only when
 * withTime is set, and every method that touches it checks for null first. read copies back the
 * motive, date, place, duration and notes, but not the names or the time, which the caller
 * handles. A double click on an enabled name label emits the same signal as that label's search
 * button, through eventFilter.
 */
#include "pastoral/windows/SheetForm.h"

#include "pastoral/Pastoral.h"
#include "pastoral/SheetFields.h"
#include "ui/SelectOnFocus.h"
#include "ui/Twips.h"
#include "ui/EditorKeys.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

namespace {

QLabel* nameLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    // 3600 twips are converted for the parent's screen, so the label keeps room for a full name
    // before anything is chosen.
    l->setMinimumWidth(Twips::toPixelsX(3600, parent));
    l->setStyleSheet(QStringLiteral("color: rgb(1,71,107); background: rgb(255,255,204); padding: 2px;"));
    l->setToolTip(QStringLiteral("Double-cliquez pour choisir"));
    return l;
}

QToolButton* findButton(QWidget* parent, const char* name, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("?"));
    b->setToolTip(tip);
    return b;
}

} // namespace

// The form is a QObject child of the parent, so it and its event filters are deleted with the
// parent. The widgets stay unplaced until addTo runs.
SheetForm::SheetForm(QWidget* parent, bool withTime) : QObject(parent) {
    memberName = nameLabel(parent, "NomMembre");
    findMember = findButton(parent, "InterroMembre", QStringLiteral("Choisir le membre rencontré"));
    responsibleName = nameLabel(parent, "NomPasteur");
    findResponsible = findButton(parent, "InterroPasteur", QStringLiteral("Choisir le responsable"));
    motive = new QComboBox(parent);
    motive->setObjectName(QStringLiteral("Type_Visite"));
    place = new QComboBox(parent);
    place->setObjectName(QStringLiteral("Lieu_Visite"));
    // Every line edit gets a fixed width in twips and a maximum length, and selects its text on
    // focus.
    auto line = [&](const char* name, int length, Qt::Alignment align, int twips) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(length);
        e->setAlignment(align);
        e->setFixedWidth(Twips::toPixelsX(twips, parent));
        SelectOnFocus::install(e);
        return e;
    };
    // Lengths: date 10 characters, time 5, duration 3.
    date = line("Date_Visite", 10, Qt::AlignCenter, 1400);
    if (withTime) time = line("HeureRencontre", 5, Qt::AlignCenter, 900);
    duration = line("Duree_visite", 3, Qt::AlignRight, 700);
    // Only digits, whatever is typed or pasted.
    connect(duration, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // setText does not emit textEdited, so rewriting the field does not call this handler
        // again. It is skipped when nothing was dropped, so an accepted keystroke leaves the
        // cursor where it was.
        const QString kept = Pastoral::typedDuration(typed);
        if (kept != typed) duration->setText(kept);
    });
    notes = new QPlainTextEdit(parent);
    notes->setObjectName(QStringLiteral("Texte"));
    notes->setTabChangesFocus(true);
    // The fixed height is four line spacings plus 12 pixels.
    notes->setFixedHeight(notes->fontMetrics().lineSpacing() * 4 + 12);
    keepNotesFitting(notes);
    // These filters are what let eventFilter turn double clicks on the labels into memberWanted
    // and responsibleWanted.
    memberName->installEventFilter(this);
    responsibleName->installEventFilter(this);
    connect(findMember, &QToolButton::clicked, this, &SheetForm::memberWanted);
    connect(findResponsible, &QToolButton::clicked, this, &SheetForm::responsibleWanted);
}

void SheetForm::addTo(QGridLayout* grid) const {
    QWidget* parent = memberName->parentWidget();
    // Each name label takes the stretch, and its "?" button keeps its own size to the right.
    auto pair = [](QWidget* a, QWidget* b) {
        auto* h = new QHBoxLayout;
        h->addWidget(a, 1);
        h->addWidget(b);
        return h;
    };
    // A buddy lets the "&" mnemonic in a caption move focus to its field. The member and
    // responsible captions get none, since their labels take no focus.
    auto caption = [parent](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, parent);
        if (buddy) l->setBuddy(buddy);
        return l;
    };
    // The row counter advances only for rows actually added, so without a time field the place,
    // duration and notes rows move up by one.
    int row = 0;
    grid->addWidget(caption(QStringLiteral("Membre"), nullptr), row, 0);
    grid->addLayout(pair(memberName, findMember), row++, 1);
    grid->addWidget(caption(QStringLiteral("Responsable"), nullptr), row, 0);
    grid->addLayout(pair(responsibleName, findResponsible), row++, 1);
    grid->addWidget(caption(QStringLiteral("Motif de rencontre"), motive), row, 0);
    grid->addWidget(motive, row++, 1);
    grid->addWidget(caption(QStringLiteral("&Date de la rencontre"), date), row, 0);
    grid->addWidget(date, row++, 1, Qt::AlignLeft);
    if (time) {
        grid->addWidget(caption(QStringLiteral("&Heure de la rencontre"), time), row, 0);
        grid->addWidget(time, row++, 1, Qt::AlignLeft);
    }
    grid->addWidget(caption(QStringLiteral("&Lieu de rencontre"), place), row, 0);
    grid->addWidget(place, row++, 1);
    grid->addWidget(caption(QStringLiteral("Durée en minutes"), duration), row, 0);
    grid->addWidget(duration, row++, 1, Qt::AlignLeft);
    grid->addWidget(caption(QStringLiteral("&Notes (3 lignes maximum)"), notes), row, 0, Qt::AlignTop);
    grid->addWidget(notes, row++, 1);
    // Only the field column stretches, so the captions keep their natural width.
    grid->setColumnStretch(1, 1);
}

void SheetForm::setLists(const SheetFields& fields) const {
    // Each combo box is cleared first, so calling setLists again replaces the items instead of
    // appending to them.
    motive->clear();
    motive->addItems(fields.motives);
    place->clear();
    place->addItems(fields.places);
}

void SheetForm::show(const SheetFields& f) const {
    memberName->setText(f.memberName);
    responsibleName->setText(f.responsibleName);
    motive->setCurrentIndex(f.motive);
    date->setText(f.date);
    place->setCurrentIndex(f.place);
    duration->setText(f.duration);
    notes->setPlainText(f.notes);
}

void SheetForm::read(SheetFields& f) const {
    // The combo boxes give back their item positions, the same indices that show sets.
    f.motive = motive->currentIndex();
    f.date = date->text();
    f.place = place->currentIndex();
    f.duration = duration->text();
    f.notes = notes->toPlainText();
}

void SheetForm::setEditable(bool editable) const {
    // The name labels are disabled too, which also stops eventFilter from acting on double clicks.
    for (QWidget* w : std::initializer_list<QWidget*>{memberName, findMember, responsibleName,
                                                      findResponsible, motive, date, place, duration, notes})
        w->setEnabled(editable);
    if (time) time->setEnabled(editable);
}

bool SheetForm::eventFilter(QObject* watched, QEvent* event) {
    // Only double clicks on an enabled name label are consumed; every other event goes on to the
    // default handling.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == memberName && memberName->isEnabled()) {
            Q_EMIT memberWanted();
            return true;
        }
        if (watched == responsibleName && responsibleName->isEnabled()) {
            Q_EMIT responsibleWanted();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
