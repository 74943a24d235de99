/*
 * Shows one month's birthdays in a list. The month combo and the Voir button call fill, which
 * reads Birthdays::ofMonth through a directory scan and rewrites every row; the constructor ends
 * by choosing today's month, which fills the list once. Each row keeps the member number in a last
 * column, which rowActivated uses to open the card and the member menu uses as its record column.
 * A click on a linked address goes to the mail hand-off instead of the card. The print button and
 * the list's own print request share print and differ only in the title's first word.
 */
#include "directory/windows/FrmAnniversaires.h"

#include "directory/Birthdays.h"
#include "mail/MailHandOff.h"
#include "store/AppContext.h"
#include "store/Dates.h"
#include "ui/ChildActivation.h"
#include "ui/ListControl.h"
#include "ui/Navigator.h"
#include "ui/Pictures.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Columns (from 0).
enum Col { CDate, CAge, CIcon, CName, CPhone, CMail, CNumber };

// Indexed 0 to 11 in the combo's item order, so the combo index plus one is the month number that
// month() returns.
const char* const Months[] = {"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                              "Juillet", "Août",    "Septembre", "Octobre", "Novembre", "Décembre"};
// Background of the rows whose birthday is today, from the date column to the address.
const QColor TodayBackground(255, 255, 235);
} // namespace

FrmAnniversaires::FrmAnniversaires(AppContext& ctx, Navigator& navigator, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_nav(navigator) {
    setObjectName(QStringLiteral("FrmAnniversaires"));
    setWindowTitle(QStringLiteral("Anniversaires"));
    setWindowIcon(QIcon(QPixmap::fromImage(Pictures::get(QStringLiteral("cake"), 32))));
    setMinimumSize(Twips::toPixelsX(10500, this), Twips::toPixelsY(4600, this));

    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("Combo1"));
    for (const char* name : Months)
        m_month->addItem(QString::fromUtf8(name));
    auto* view = new QPushButton(QStringLiteral("&Voir"), this);
    view->setObjectName(QStringLiteral("Voir"));
    view->setDefault(true);
    auto* print = new QPushButton(QStringLiteral("Imprimer"), this);
    print->setObjectName(QStringLiteral("Cmd_Imprimer"));
    auto* quit = new QPushButton(QStringLiteral("Fermer"), this);
    quit->setObjectName(QStringLiteral("Quitter"));

    m_list = new ListControl(this);
    m_list->setObjectName(QStringLiteral("TList1"));
    // Seven columns in Col order; the width of the name column is left empty here because
    // sizeColumns sets it from the viewport.
    m_list->setUp(7, QStringLiteral("Date naiss.|Âge fêté||Nom et prénom|Portable ou tél. dom.|E-mail|"),
                  QStringLiteral("CCCLLLI"), QStringLiteral("1800|1000|800||2300|2300|"),
                  QStringLiteral("PWWWWWW"));
    m_list->setRowHeightTwips(ctx.listRowHeight);
    m_list->setRecordColumn(CNumber);
    m_list->setPrintRange(1, 6);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Anniversaires du mois de"), this));
    top->addWidget(m_month);
    top->addStretch(1);
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* buttons = new QHBoxLayout(frame);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {view, print, quit})
        buttons->addWidget(b);
    top->addWidget(frame);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addLayout(top);
    column->addWidget(m_list, 1);

    // activated fires only on a user's choice, so setMonth calls fill itself rather than relying
    // on this connection.
    connect(m_month, &QComboBox::activated, this, [this] { fill(); });
    connect(view, &QPushButton::clicked, this, &FrmAnniversaires::fill);
    connect(print, &QPushButton::clicked, this, [this] { this->print(true); });
    connect(quit, &QPushButton::clicked, this, [this] { closeChild(this); });
    connect(m_list, &ListControl::printRequested, this, [this] { this->print(false); });
    connect(m_list, &ListControl::rowActivatedAt, this, &FrmAnniversaires::rowActivated);
    // A click on an address writes to the person: once, even as part of a double click.
    connect(m_list, &ListControl::cellClicked, this, [this](int row, int column) {
        if (column == CMail && m_list->format(row, column).link) writeTo(row);
    });
    // The member menu is keyed by the number column, with a function giving an empty text and one
    // that refills the list.
    m_nav.attachMemberMenu(*m_list, {CNumber, [] { return QString(); }, [this] { fill(); }});

    resize(Twips::toPixelsX(10500, this), Twips::toPixelsY(7000, this));
    // On opening, the month of today.
    setMonth(Dates::month(ctx.todayText));
}

int FrmAnniversaires::month() const {
    return m_month->currentIndex() + 1;
}

void FrmAnniversaires::setMonth(int month) {
    // Out-of-range months are clamped: 0 shows January and 13 shows December; the combo index is
    // the month less one.
    m_month->setCurrentIndex(std::clamp(month, 1, 12) - 1);
    fill();
}

void FrmAnniversaires::fill() {
    std::vector<Birthdays::Row> rows;
    // The scan exists only inside the guarded call, and rows is filled from it before the list is
    // touched.
    guarded(m_ctx, [&] {
        const DirectorySearch::Scan scan(m_ctx);
        rows = Birthdays::ofMonth(scan, month(), m_ctx.todayText);
    });
    m_list->beginUpdate();
    m_list->clearRows();
    const QImage cake =
        Pictures::get(QStringLiteral("cake"), Twips::toPixelsY(IconeSexeAge::PictureTwips, this));
    for (const Birthdays::Row& r : rows) {
        const int row =
            m_list->addRow({r.birthDate, r.ageThisYear ? QString::number(*r.ageThisYear) : QString(),
                            QString(), r.name, r.phone, r.email, QString::number(r.member)});
        m_icons(m_list, r.sex, CIcon, r.age, row);
        m_list->setLink(row, CName);
        if (!r.email.isEmpty()) m_list->setLink(row, CMail);
        // Today's rows are tinted and carry the cake in the date column; every other row is set 25
        // taller than the configured row height.
        if (r.today) {
            for (int c = CDate; c <= CMail; ++c) {
                ListCellFormat f = m_list->format(row, c);
                f.background = TodayBackground;
                m_list->setFormat(row, c, f);
            }
            m_list->setPicture(row, CDate, cake);
        } else {
            m_list->setRowHeightOf(row, m_ctx.listRowHeight + 25);
        }
    }
    m_list->endUpdate();
    sizeColumns();
}

QString FrmAnniversaires::printTitle(bool button) const {
    return (button ? QStringLiteral("Anniversaire ") : QStringLiteral("Anniversaires ")) +
           m_month->currentText();
}

void FrmAnniversaires::print(bool button) {
    m_list->setPrintTitle(printTitle(button));
    m_nav.printList(*m_list);
}

void FrmAnniversaires::rowActivated(int row, int column) {
    if (column == CMail && m_list->format(row, column).link) return; // an address writes, see cellClicked
    // recordNumber reads the number column; a value of 0 or less opens no card.
    const int member = m_list->recordNumber(row);
    if (member > 0) m_nav.showMemberCard(member);
}

void FrmAnniversaires::writeTo(int row) {
    // The address shown comes from the masked person: nobody is written to at an address the
    // user may not see.
    const QString address = m_list->text(row, CMail);
    if (address.isEmpty()) return;
    guarded(m_ctx, [&] {
        // The name shown in the row goes to the mail hand-off along with the address.
        MailHandOff::EnvoyerA(m_ctx, {address, m_list->text(row, CName)}, m_nav.mailOutlets(),
                              m_ctx.TexteCatalogue(99));
    });
}

void FrmAnniversaires::sizeColumns() {
    // 8200 is the sum of the fixed widths 1800+1000+800+2300+2300. For example, a 10000-twip
    // viewport gives the name 1800, and any viewport below 9700 twips leaves it at 1500.
    const int listTwips = Twips::fromPixelsX(m_list->viewport()->width(), this);
    // The age and telephone titles need more than 900 and 1600 twips: the name takes the rest.
    m_list->setColumnWidth(CName, Twips::toPixelsX(std::max(1500, listTwips - 8200), this));
}

void FrmAnniversaires::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The name column depends on the viewport width, so it is sized again on every resize.
    sizeColumns();
}

void FrmAnniversaires::keyPressEvent(QKeyEvent* event) {
    // Escape closes the window through closeChild, just as Fermer does.
    if (event->key() == Qt::Key_Escape) {
        closeChild(this);
        return;
    }
    QWidget::keyPressEvent(event);
}
