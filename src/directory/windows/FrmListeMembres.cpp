/*
 * Lists an association's members or officers at a given date inside AssociationListWindow. The
 * kind radios and the date field call invalidate when the user changes them. rebuild checks the
 * date, fills in a default nationality when none is set, scans the directory and adds one row per
 * AdminLists::ListRow, keeping the member number in a hidden record column. title comes from the
 * kind, the association and the date as rebuild left it. sizeColumns spreads the width by the
 * window size and then by content.
 */
#include "directory/windows/FrmListeMembres.h"

#include "directory/AdminLists.h"
#include "directory/DirectorySearch.h"
#include "store/AppContext.h"
#include "store/Dates.h"
#include "ui/ListControl.h"
#include "ui/SelectOnFocus.h"
#include "ui/Twips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
enum Column {
    Icon,
    Surname,
    FirstName,
    BirthDate,
    BirthPlace,
    Nationality,
    Address,
    Profession,
    Entry,
    Code,
    Member,
    Count
};
}

FrmListeMembres::FrmListeMembres(AppContext& ctx, Navigator& navigator, QWidget* parent)
    : AssociationListWindow(ctx, navigator, QStringLiteral("FrmListeMembres"),
                            QStringLiteral("Liste des membres ou des dirigeants"), QStringLiteral("member"),
                            Member, parent) {
    setMinimumSize(Twips::toPixelsX(9900, this), Twips::toPixelsY(4600, this));
    auto* kinds = new QVBoxLayout;
    kinds->addWidget(new QLabel(QStringLiteral("Liste des..."), this));
    const char* captions[2] = {"membres", "dirigeants"};
    for (int i = 0; i < 2; ++i) {
        m_kinds[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        m_kinds[i]->setObjectName(QStringLiteral("Option2_%1").arg(i));
        kinds->addWidget(m_kinds[i]);
    }
    m_kinds[0]->setChecked(true);
    for (QRadioButton* b : m_kinds)
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on) invalidate();
        });
    choiceRow()->addLayout(kinds);
    choiceRow()->addWidget(new QLabel(QStringLiteral("Date d'établissement de la liste "), this));
    m_date = new QLineEdit(ctx.todayText, this);
    m_date->setObjectName(QStringLiteral("DateListe"));
    m_date->setAlignment(Qt::AlignCenter);
    m_date->setMaximumWidth(Twips::toPixelsX(1400, this));
    SelectOnFocus::install(m_date);
    // textEdited fires only on typing, so rebuild writing the date back does not invalidate the
    // list again.
    connect(m_date, &QLineEdit::textEdited, this, [this] { invalidate(); });
    choiceRow()->addWidget(m_date);

    m_list->setUp(
        Count,
        QStringLiteral("|NOM|Prénom|Date naiss.|Lieu naiss.|Nationalité|Adresse|Profession|Date entrée||"),
        QStringLiteral("CLLCLLLLCII"), QStringLiteral("800|||1200|||||1300|0|0"),
        QStringLiteral("PWWWWWWWMWW"));
    m_list->setWordWrap(true);
    m_list->setPrintRange(Icon + 1, Entry + 1);
}

bool FrmListeMembres::officers() const {
    return m_kinds[1]->isChecked();
}

bool FrmListeMembres::rebuild() {
    if (m_ctx.settings.NationalitePays.trimmed().isEmpty())
        m_ctx.settings.NationalitePays = m_ctx.TexteCatalogue(90).leftJustified(20, QLatin1Char(' '), true);
    const QString date = Dates::stored(m_date->text());
    // Dates::stored returns an empty text for a date it cannot read. The list is then not built,
    // and after the message the field gets focus with its text selected.
    if (date.isEmpty()) {
        m_ctx.AfficherMessage(200);
        QTimer::singleShot(0, m_date, [this] {
            m_date->setFocus();
            m_date->selectAll();
        });
        return false;
    }
    // The normalized date replaces what was typed, and title reads it from the field.
    m_date->setText(date);
    const DirectorySearch::Scan scan(m_ctx);
    const auto rows =
        AdminLists::membersList(scan, association(), officers(), date, m_ctx.settings.NationalitePays);
    for (const AdminLists::ListRow& r : rows) {
        const int row =
            m_list->addRow({QString(), r.surname, r.firstName, r.birthDate, r.birthPlace, r.nationality,
                            r.address, r.profession, r.entryDate, r.code, QString::number(r.member)});
        m_icons(m_list, r.sex, Icon, r.age, row);
        m_list->setLink(row, Surname);
    }
    // The columns are sized after the rows are in, because the last step shares the width by
    // content.
    sizeColumns();
    return true;
}

QString FrmListeMembres::title() const {
    return AdminLists::listTitle(officers(), associationName(), m_date->text());
}

void FrmListeMembres::sizeColumns() {
    // c scales the fixed columns once the window passes 9900 twips; at 9900 twips or less each
    // name, place or nationality column gets 1000 and the profession column gets 1200.
    const double c = std::max(1.0, Twips::fromPixelsX(width(), this) / 9900.0);
    const int listTwips = Twips::fromPixelsX(m_list->viewport()->width(), this);
    for (int col : {Surname, FirstName, BirthPlace, Nationality})
        m_list->setColumnWidth(col, Twips::toPixelsX(static_cast<int>(1000 * c), this));
    for (int col : {Profession})
        m_list->setColumnWidth(col, Twips::toPixelsX(static_cast<int>(1200 * c), this));
    // The address takes what remains after 3600 twips and the 5200 c of the five scaled columns,
    // never less than 1500. For example, c = 1 and a 12000-twip viewport give 12000-3600-5200 =
    // 3200.
    m_list->setColumnWidth(
        Address, Twips::toPixelsX(std::max(1500, listTwips - 3600 - static_cast<int>(5200 * c)), this));
    // The room shared again by what the rows hold, so names and places are not cut for nothing.
    m_list->shareWidthByContent({Surname, FirstName, BirthPlace, Nationality, Address, Profession});
}

void FrmListeMembres::resizeEvent(QResizeEvent* event) {
    AssociationListWindow::resizeEvent(event);
    sizeColumns();
}
