/*
 * Builds an association's entries and exits between two years inside AssociationListWindow. The
 * two editable year combos call invalidate on any change. rebuild checks both years, scans the
 * directory and adds one row per AdminLists::HistoryRow. Hidden columns keep a key, the member
 * number (the record column) and the row kind. title orders the two years before asking AdminLists
 * for the heading, and sizeColumns gives the detail column what the others leave.
 */
#include "directory/windows/FrmHistorique.h"

#include "directory/AdminLists.h"
#include "directory/DirectorySearch.h"
#include "store/AppContext.h"
#include "store/Catalogue.h"
#include "ui/ListControl.h"
#include "ui/Pictures.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {
enum Column { Icon, Name, Entry, Exit, Detail, Key, Member, Kind, Count };
}

FrmHistorique::FrmHistorique(AppContext& ctx, Navigator& navigator, QWidget* parent)
    : AssociationListWindow(ctx, navigator, QStringLiteral("FrmHistorique"),
                            QStringLiteral("Historique des membres"), QStringLiteral("calendar"), Member,
                            parent) {
    setMinimumSize(Twips::toPixelsX(10000, this), Twips::toPixelsY(4600, this));
    // The current year is the last four characters of today's text. The combos offer the 30 years
    // before it, and they default to the three years before it and the current year.
    const int current = ctx.todayText.right(4).toInt();
    const char* labels[2] = {"De", "à"};
    for (int i = 0; i < 2; ++i) {
        m_years[i] = new QComboBox(this);
        m_years[i]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        m_years[i]->setEditable(true);
        for (int y = current - 30; y <= current; ++y)
            m_years[i]->addItem(QString::number(y));
        m_years[i]->setCurrentText(QString::number(i == 0 ? current - 3 : current));
        m_years[i]->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_years[i]));
        // Any change of text, whether typed or chosen from the list, calls invalidate.
        connect(m_years[i], &QComboBox::currentTextChanged, this, [this] { invalidate(); });
        choiceRow()->addWidget(new QLabel(QString::fromUtf8(labels[i]), this));
        choiceRow()->addWidget(m_years[i]);
    }

    m_list->setUp(Count,
                  QStringLiteral("|Nom et prénom|Entrée|Sortie|%1|||")
                      .arg(ChampTexte(ctx.TexteCatalogue(143), ctx.structureKind())),
                  QStringLiteral("CLCCLIII"), QStringLiteral("800|3000|||||0|0"), QStringLiteral("PWWWWWWW"));
    m_list->setWordWrap(true);
    m_list->setPrintRange(Icon + 1, Detail + 1);
}

bool FrmHistorique::rebuild() {
    for (QComboBox* box : m_years) {
        if (!AdminLists::validYear(box->currentText())) {
            m_ctx.AfficherMessage(200);
            // Focus returns to the faulty year on the next pass of the event loop, after the
            // message; returning false stops before any scan.
            QTimer::singleShot(0, box, [box] { box->setFocus(); });
            return false;
        }
    }
    const DirectorySearch::Scan scan(m_ctx);
    const auto rows =
        AdminLists::history(m_ctx, scan, association(), m_years[0]->currentText(), m_years[1]->currentText());
    const QImage leaving = Pictures::get(QStringLiteral("door"), 16);
    const QColor totalBackground(255, 255, 235);
    for (const AdminLists::HistoryRow& r : rows) {
        QString entry = r.entry;
        // An entry may span two lines, so CRLF is turned into LF for the list's word wrap.
        entry.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        const int row =
            m_list->addRow({QString(), r.name, entry, r.exit, r.detail, r.key, QString::number(r.member),
                            QString::number(static_cast<int>(r.kind))});
        switch (r.kind) {
        case AdminLists::HistoryRow::Entry:
            m_icons(m_list, r.sex, Icon, r.age, row);
            m_list->setLink(row, Name);
            break;
        case AdminLists::HistoryRow::Exit:
            m_list->setPicture(row, Icon, leaving);
            m_list->setLink(row, Name);
            break;
        // Totals are bold, tinted and twice the row height, so that their two lines fit.
        case AdminLists::HistoryRow::Total:
            for (int c = Icon; c <= Detail; ++c) {
                ListCellFormat f = m_list->format(row, c);
                f.bold = true;
                f.background = totalBackground;
                m_list->setFormat(row, c, f);
            }
            m_list->setRowHeightOf(row, 2 * m_list->rowHeightTwips());
            break;
        }
    }
    return true;
}

QString FrmHistorique::title() const {
    QString from = m_years[0]->currentText(), to = m_years[1]->currentText();
    // This is a plain text comparison, which orders years of the same length correctly: "2024" and
    // "2021" give 2021 to 2024.
    if (from > to) std::swap(from, to);
    return AdminLists::historyTitle(associationName(), from, to);
}

void FrmHistorique::sizeColumns() {
    // c grows the columns once the window passes 8100 twips. At 16200 twips c is 2, the entry
    // column stays at 3000 and the exit column becomes 2400; at 8100 twips or less c is 1, giving
    // 3000 and 1200.
    const double c = std::max(1.0, Twips::fromPixelsX(width(), this) / 8100.0);
    const int listTwips = Twips::fromPixelsX(m_list->viewport()->width(), this);
    // The entries' column also holds a total's second line, "… membres au 31/12/yyyy".
    const int entry = std::max(static_cast<int>(1200 * c), 3000);
    const int exit = static_cast<int>(1200 * c);
    m_list->setColumnWidth(Entry, Twips::toPixelsX(entry, this));
    m_list->setColumnWidth(Exit, Twips::toPixelsX(exit, this));
    // The detail column takes the rest after a further 3950 twips, never less than 1500. For
    // example, a 9000-twip viewport at c = 1 gives 9000-3000-1200-3950 = 850, so the column gets
    // 1500.
    m_list->setColumnWidth(Detail, Twips::toPixelsX(std::max(1500, listTwips - entry - exit - 3950), this));
}

void FrmHistorique::resizeEvent(QResizeEvent* event) {
    AssociationListWindow::resizeEvent(event);
    sizeColumns();
}
