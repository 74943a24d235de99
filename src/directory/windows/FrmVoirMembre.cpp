/*
 * Shows one person's card in a window with four tabs, filled from a MemberCard that loads the
 * person by number. afficher sets the number and calls activer, which loads the card and fills the
 * heading and the tab on view. Any other tab is filled when it is switched to, once a card is
 * loaded. The lists keep record numbers in hidden columns, or line up with the row vectors that
 * the follow-up and participation fills keep, and a double click goes through these to the
 * std::function hooks the caller sets. Column widths are worked out again after each fill, and
 * again whenever a list is resized, through this widget's event filter.
 */
#include "directory/windows/FrmVoirMembre.h"

#include "common/StoreError.h"
#include "directory/MemberOps.h"
#include "directory/print/MemberCardPrint.h"
#include "directory/windows/AfficherPhoto.h"
#include "directory/windows/Note_Membre.h"
#include "mail/MailHandOff.h"
#include "mail/handoff/MailOutlets.h"
#include "store/AppContext.h"
#include "store/CoreRecords.h"
#include "ui/ListControl.h"
#include "ui/Navigator.h"
#include "ui/Pictures.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QColor DarkRed(192, 0, 0);
// Text colour of the leader cell in a participation row the member led.
const QColor LeaderRed(128, 0, 0);
const QColor LinkBlue(1, 71, 107);
// Background of every cell in a planned follow-up or participation row.
const QColor Planned(255, 232, 183);
constexpr int PhotoTwips = 2535;
// Height given to every family row when the card flags the member as head of household.
constexpr int HeadRowTwips = 350;

// An empty name leaves the object name unset.
QLabel* label(QWidget* parent, const QString& name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty()) l->setObjectName(name);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Installs resizeWatcher as an event filter, so each Resize of the list reaches eventFilter, which
// fits that list's columns again.
ListControl* list(QWidget* parent, const char* name, int rowHeight, QObject* resizeWatcher) {
    auto* l = new ListControl(parent);
    l->setObjectName(QLatin1String(name));
    l->setRowHeightTwips(rowHeight);
    l->installEventFilter(resizeWatcher);
    return l;
}

// Labels show what the card computed with CR LF line breaks.
QString shown(const QString& text) {
    QString s = text;
    // Only CR LF pairs are turned into LF; a lone CR stays as it is.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

// A row as tall as its longest cell (cells wrapped on several lines).
void fitRowHeight(ListControl* l, int row, const QStringList& cells, int rowHeight) {
    // A cell's line count is its number of LF characters plus one.
    int lines = 1;
    for (const QString& c : cells)
        lines = std::max(lines, static_cast<int>(c.count(QLatin1Char('\n'))) + 1);
    // Each extra line adds 220 twips. For example, a notes cell with two LFs has 3 lines, so the
    // row gets rowHeight + 440. One-line rows are left at the list's own height.
    if (lines > 1) l->setRowHeightOf(row, rowHeight + (lines - 1) * 220);
}

} // namespace

// Members are initialised in their declared order, so the event number hold exists before the
// card. Only widgets are built here; nothing is read until afficher or activer.
FrmVoirMembre::FrmVoirMembre(AppContext& ctx, Navigator& navigator, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_nav(navigator), m_eventNumbers(ctx), m_card(ctx) {
    setObjectName(QStringLiteral("FrmVoirMembre"));
    setWindowIcon(QIcon(QPixmap::fromImage(Pictures::get(QStringLiteral("member"), 32))));

    m_heading = label(this, QStringLiteral("NomPrenom"));
    m_heading->setAlignment(Qt::AlignCenter);
    QFont headingFont = m_heading->font();
    headingFont.setPointSize(12);
    headingFont.setBold(true);
    m_heading->setFont(headingFont);
    QPalette headingPalette = m_heading->palette();
    headingPalette.setColor(QPalette::WindowText, DarkRed);
    m_heading->setPalette(headingPalette);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    // The same group designation titles the second tab, and buildPosition reads it again for the
    // groups frame.
    const QString engagements = CoreRecords::DesignationGroupes(ctx);
    m_tabs->addTab(buildCoordinates(), QStringLiteral("&Coordonnées"));
    m_tabs->addTab(buildPosition(), engagements);
    m_tabs->addTab(buildFollowUp(), QStringLiteral("&Suivi pastoral"));
    m_tabs->addTab(buildParticipation(), QStringLiteral("Particip. aux groupes"));
    // A tab switch before any successful load fills nothing, so empty tabs stay empty.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (m_card.loaded()) fillTab(tab);
    });

    m_notes = button(this, "Cmd_notes", QStringLiteral("Notes personnelles sur le membre"));
    m_print = button(this, "Cmd_Imprimer", QStringLiteral("&Imprimer"));
    m_ok = button(this, "Cmd_OK", QStringLiteral("Fermer"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] { unload(); });
    connect(m_print, &QPushButton::clicked, this, [this] { imprimer(); });
    connect(m_notes, &QPushButton::clicked, this, [this] {
        // The button does nothing when no member is set (after closeEvent, for instance) or when
        // the caller has cleared openNotes.
        if (m_membreAVoir > 0 && openNotes) openNotes(m_membreAVoir);
    });
    // The default hook opens the notes as a modal dialog on the stack. A caller may replace it.
    openNotes = [this](int member) {
        Note_Membre notes(m_ctx, this);
        notes.setLeNumeroDeMembre(member);
        notes.exec();
    };

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_notes);
    buttons->addStretch(1);
    buttons->addWidget(m_print);
    buttons->addWidget(m_ok);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addWidget(m_heading);
    column->addWidget(m_tabs, 1);
    column->addLayout(buttons);

    // Sizes are given in twips and converted for this widget's screen.
    setMinimumHeight(Twips::toPixelsY(8685, this));
    resize(Twips::toPixelsX(11580, this), Twips::toPixelsY(8685, this));
}

QWidget* FrmVoirMembre::buildCoordinates() {
    // The tab is created without a parent; addTab in the constructor reparents it to m_tabs.
    auto* tab = new QWidget;
    m_naissance = label(tab, QStringLiteral("Naissance"));
    m_profession = label(tab, QStringLiteral("Profession"));

    auto* address = new QGroupBox(QStringLiteral("Adresse"), tab);
    m_adresse = label(address, QStringLiteral("Adresse"));
    m_adresse->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_adresse->setTextInteractionFlags(Qt::TextSelectableByMouse);
    (new QVBoxLayout(address))->addWidget(m_adresse);

    auto* phones = new QGroupBox(QStringLiteral("Téléphones, fax et mail"), tab);
    m_domicile = label(phones, QStringLiteral("TelephoneDomicile"));
    m_fax = label(phones, QStringLiteral("Fax"));
    m_portable = label(phones, QStringLiteral("TelephonePortable"));
    m_travail = label(phones, QStringLiteral("TelephoneTravail"));
    m_email = label(phones, QStringLiteral("EMail"));
    QFont linkFont = m_email->font();
    linkFont.setUnderline(true);
    m_email->setFont(linkFont);
    QPalette linkPalette = m_email->palette();
    linkPalette.setColor(QPalette::WindowText, LinkBlue);
    m_email->setPalette(linkPalette);
    // Filtered so that a left-button release on the address sends mail (see eventFilter).
    m_email->installEventFilter(this);
    auto* grid = new QGridLayout(phones);
    const QList<QPair<QString, QLabel*>> rows = {{QStringLiteral("Domicile"), m_domicile},
                                                 {QStringLiteral("Fax"), m_fax},
                                                 {QStringLiteral("Portable"), m_portable},
                                                 {QStringLiteral("Travail"), m_travail},
                                                 {QStringLiteral("E-mail"), m_email}};
    for (int r = 0; r < rows.size(); ++r) {
        grid->addWidget(new QLabel(rows[r].first, phones), r, 0);
        grid->addWidget(rows[r].second, r, 1);
        // Every phone label can be selected with the mouse, but the e-mail label cannot, because a
        // click on it sends mail instead.
        rows[r].second->setTextInteractionFlags(rows[r].second == m_email ? Qt::NoTextInteraction
                                                                          : Qt::TextSelectableByMouse);
    }
    grid->setColumnStretch(1, 1);

    m_situation = label(tab, QStringLiteral("Label_SituationFamiliale"));

    m_photo = label(tab, QStringLiteral("Picture1"));
    m_photo->setAlignment(Qt::AlignCenter);
    // Hidden until fillCoordinates finds a photo for the member.
    m_photo->hide();

    auto* family = new QGroupBox(QStringLiteral("Autres membres de la famille"), tab);
    m_family = list(family, "MembreFamille", m_ctx.listRowHeight, this);
    m_family->setUp(3, QStringLiteral("||"), QStringLiteral("ICL"), QStringLiteral("|800|"),
                    QStringLiteral("WPW"));
    // Column 0 keeps the member number that familyActivated reads back through recordNumber.
    m_family->setRecordColumn(0);
    m_family->setTitlesVisible(false);
    // Ctrl+K prints what each list shows, without its hidden numbers and keys.
    m_family->setPrintRange(2, 3);
    // A double click on a relative shows that person in this same card, replacing the current one.
    connect(m_family, &ListControl::rowActivated, this, [this](int row) { familyActivated(row); });
    (new QVBoxLayout(family))->addWidget(m_family);

    auto* left = new QVBoxLayout;
    left->addWidget(m_naissance);
    left->addWidget(m_profession);
    auto* frames = new QHBoxLayout;
    frames->addWidget(address, 1);
    frames->addWidget(phones, 1);
    left->addLayout(frames);
    left->addWidget(m_situation);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    // The photo stands at the right of this tab only: it lives on the tab.
    top->addWidget(m_photo, 0, Qt::AlignTop | Qt::AlignRight);
    auto* column = new QVBoxLayout(tab);
    column->addLayout(top);
    column->addWidget(family, 1);
    return tab;
}

QWidget* FrmVoirMembre::buildPosition() {
    auto* tab = new QWidget;
    m_bapteme = label(tab, QStringLiteral("Bapteme"));
    auto* position = new QGroupBox(QStringLiteral("Position"), tab);
    auto* positionRow = new QHBoxLayout(position);
    for (int i = 0; i < 2; ++i) {
        m_membre[i] = label(position, QStringLiteral("Membre(%1)").arg(i));
        m_membre[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_membre[i]->setWordWrap(true);
        // The two position texts share the frame's width equally and wrap.
        positionRow->addWidget(m_membre[i], 1);
    }

    auto* groups = new QGroupBox(CoreRecords::DesignationGroupes(m_ctx), tab);
    groups->setObjectName(QStringLiteral("Frame_groupes"));
    m_groups = list(groups, "Engagement", m_ctx.listRowHeight, this);
    m_groups->setUp(5, QStringLiteral("|Type|Libellé|Catégorie de membre|"), QStringLiteral("ILLLI"),
                    QStringLiteral("|2500|4500||"), QStringLiteral("WWWWW"));
    // Column 0 keeps the group number for groupActivated; the fifth column receives the sort key
    // in fillPosition.
    m_groups->setRecordColumn(0);
    m_groups->setPrintRange(2, 4);
    connect(m_groups, &ListControl::rowActivated, this, [this](int row) { groupActivated(row); });
    (new QVBoxLayout(groups))->addWidget(m_groups);

    auto* events = new QGroupBox(QStringLiteral("Evénements"), tab);
    m_events = list(events, "TList3", m_ctx.listRowHeight, this);
    m_events->setUp(6, QStringLiteral("||Date|Evénement|Infos complémentaires|Lieu"),
                    QStringLiteral("IICLLL"), QStringLiteral("||1100|2100||3200"), QStringLiteral("WWMWWW"));
    // Column 0 keeps the event number for eventActivated; column 1 receives the event key.
    m_events->setRecordColumn(0);
    m_events->setPrintRange(3, 6);
    connect(m_events, &ListControl::rowActivated, this, [this](int row) { eventActivated(row); });
    (new QVBoxLayout(events))->addWidget(m_events);

    auto* column = new QVBoxLayout(tab);
    column->addWidget(m_bapteme);
    column->addWidget(position);
    // The two frames share the rest of the tab.
    column->addWidget(groups, 1);
    column->addWidget(events, 1);
    return tab;
}

QWidget* FrmVoirMembre::buildFollowUp() {
    auto* tab = new QWidget;
    m_pasteur = label(tab, QStringLiteral("NomPasteur"));
    m_pasteur->setAutoFillBackground(true);
    QPalette palette = m_pasteur->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 204));
    palette.setColor(QPalette::WindowText, LinkBlue);
    m_pasteur->setPalette(palette);
    m_pasteur->setMinimumWidth(Twips::toPixelsX(4000, this));
    // There is no record column here. followUpActivated finds the row by its position in
    // m_followUpRows, so list rows match that vector only while they stay in the order they were
    // added.
    m_followUp = list(tab, "TList1", m_ctx.listRowHeight, this);
    m_followUp->setUp(9, QStringLiteral("Responsable|Motif|Date|Lieu|Durée|Notes|||"),
                      QStringLiteral("LLCLCLIII"), QStringLiteral("1500|1400|1000|1400|600||||"),
                      QStringLiteral("WWMWWWWWW"));
    m_followUp->setPrintRange(1, 6);
    connect(m_followUp, &ListControl::rowActivated, this, [this](int row) { followUpActivated(row); });
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Responsable du suivi pastoral"), tab));
    top->addWidget(m_pasteur);
    top->addStretch(1);
    auto* column = new QVBoxLayout(tab);
    column->addLayout(top);
    column->addWidget(m_followUp, 1);
    return tab;
}

QWidget* FrmVoirMembre::buildParticipation() {
    auto* tab = new QWidget;
    // No record column, as for the follow-up list: participationActivated indexes
    // m_participationRows by row position.
    m_participation = list(tab, "TList2", m_ctx.listRowHeight, this);
    m_participation->setUp(7, QStringLiteral("|||Groupe|Date|Conducteur|Activités"),
                           QStringLiteral("IIILCLL"), QStringLiteral("|||2400|1200|2400|"),
                           QStringLiteral("WWWWMWW"));
    m_participation->setPrintRange(4, 7);
    connect(m_participation, &ListControl::rowActivated, this,
            [this](int row) { participationActivated(row); });
    (new QVBoxLayout(tab))->addWidget(m_participation, 1);
    return tab;
}

void FrmVoirMembre::afficher(int member) {
    m_membreAVoir = member;
    activer();
}

// found stays false unless load returns true, and a number of zero or below is never loaded. In
// either case the card closes rather than showing stale data.
void FrmVoirMembre::activer() {
    bool found = false;
    guarded(m_ctx, [&] { found = m_membreAVoir > 0 && m_card.load(m_membreAVoir); });
    if (!found) {
        unload();
        return;
    }
    // Only the tab on view is filled; the others wait for currentChanged.
    fillTab(m_tabs->currentIndex());
}

void FrmVoirMembre::fillHeading() {
    m_heading->setText(m_card.heading());
    setWindowTitle(m_card.caption());
}

void FrmVoirMembre::fillTab(int tab) {
    // The heading is refreshed on every fill, whichever tab it is.
    fillHeading();
    try {
        switch (tab) {
        case 0:
            fillCoordinates();
            break;
        case 1:
            fillPosition();
            break;
        case 2:
            fillFollowUp();
            break;
        case 3:
            fillParticipation();
            break;
        default:
            break;
        }
    } catch (const StoreError& e) {
        // A store error in one tab is reported here, and the column fitting below still runs.
        showStoreError(m_ctx, e);
    }
    fitColumns();
}

void FrmVoirMembre::fillCoordinates() {
    const MemberCard::Coordinates c = m_card.coordinates();
    // AfficherPhoto's result decides whether the photo label shows, so a member without a photo
    // leaves no empty frame.
    m_photo->setVisible(AfficherPhoto(m_photo, m_ctx, m_card.member(), PhotoTwips));
    m_naissance->setText(c.naissance);
    m_profession->setText(c.profession);
    m_adresse->setText(shown(c.adresse));
    m_domicile->setText(c.domicile);
    m_fax->setText(c.fax);
    m_portable->setText(c.portable);
    m_travail->setText(c.travail);
    m_email->setText(c.email);
    // The pointing hand appears only when there is an address to click.
    m_email->setCursor(c.email.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    m_situation->setText(c.situation);

    m_family->beginUpdate();
    m_family->clearRows();
    for (const auto& r : c.family) {
        const int row = m_family->addRow({QString::number(r.member), QString(), r.name});
        // Draws the sex and age icon in column 1 of the new row.
        m_icons(m_family, r.sex, 1, r.age, row);
        m_family->setLink(row, 2);
        // headOfHousehold belongs to the card, not to a row, so when it is set every family row
        // gets the taller height.
        if (c.headOfHousehold) m_family->setRowHeightOf(row, HeadRowTwips);
    }
    m_family->endUpdate();
}

void FrmVoirMembre::fillPosition() {
    const MemberCard::Position p = m_card.position();
    m_bapteme->setText(p.bapteme);
    for (int i = 0; i < 2; ++i)
        m_membre[i]->setText(shown(p.membre[i]));

    m_groups->beginUpdate();
    m_groups->clearRows();
    for (const auto& g : p.groups) {
        const int row = m_groups->addRow({QString::number(g.group), g.type, g.label, g.category, g.sortKey});
        // The group label looks like a link only when openGroup is set, matching the check in
        // groupActivated.
        if (openGroup) m_groups->setLink(row, 2);
    }
    m_groups->endUpdate();

    m_events->beginUpdate();
    m_events->clearRows();
    for (const auto& e : p.events) {
        const int row = m_events->addRow({QString::number(e.event), e.key, e.date, e.type, e.info, e.place});
        // Whether links are drawn is decided by the card's eventLinks, while eventActivated checks
        // the user's ManageMembers right.
        if (p.eventLinks) m_events->setLink(row, 2);
    }
    m_events->endUpdate();
}

void FrmVoirMembre::fillFollowUp() {
    // Shows the busy state on ctx.progress until this fill returns.
    BusyScope busy(m_ctx.progress);
    const MemberCard::FollowUp f = m_card.followUp();
    m_pasteur->setText(f.pasteur);
    // Kept so that followUpActivated can read a row's number, ownership and planned state by row
    // index.
    m_followUpRows = f.rows;
    m_followUp->beginUpdate();
    m_followUp->clearRows();
    for (const auto& r : f.rows) {
        const QStringList cells = {r.responsible,
                                   r.motive,
                                   r.date,
                                   r.place,
                                   r.duration,
                                   shown(r.notes),
                                   QString::number(r.user),
                                   QString::number(r.number),
                                   r.key};
        const int row = m_followUp->addRow(cells);
        if (r.planned) {
            // All nine cells, including the hidden ones, get the planned background.
            for (int c = 0; c < 9; ++c)
                m_followUp->setCellColours(row, c, QColor(), Planned);
        }
        // Drawn as a link under the same condition that followUpActivated uses: the user's own
        // row, with openVisitPlan for a planned row or openSheet for a done one.
        if (r.own && (r.planned ? bool(openVisitPlan) : bool(openSheet))) m_followUp->setLink(row, 2);
        fitRowHeight(m_followUp, row, cells, m_ctx.listRowHeight);
    }
    m_followUp->endUpdate();
}

void FrmVoirMembre::fillParticipation() {
    BusyScope busy(m_ctx.progress);
    m_participationRows = m_card.participation();
    m_participation->beginUpdate();
    m_participation->clearRows();
    for (const auto& r : m_participationRows) {
        const QStringList cells = {
            QString::number(r.number), QString::number(r.user), r.key, r.group, r.date, r.leader,
            shown(r.activities)};
        const int row = m_participation->addRow(cells);
        if (r.planned) {
            for (int c = 0; c < 7; ++c)
                m_participation->setCellColours(row, c, QColor(), Planned);
        }
        // A led row that is also planned keeps the planned background under the leader colour.
        if (r.led) m_participation->setCellColours(row, 5, LeaderRed, r.planned ? Planned : QColor());
        // The date (column 4) becomes the link, under the same rule that participationActivated
        // applies.
        if (r.own && (r.planned ? bool(openGroupPlanning) : bool(openReport)))
            m_participation->setLink(row, 4);
        fitRowHeight(m_participation, row, cells, m_ctx.listRowHeight);
    }
    m_participation->endUpdate();
}

void FrmVoirMembre::fitColumns() {
    // Every list is fitted, including those on tabs that are not on view.
    for (ListControl* l : {m_family, m_groups, m_events, m_followUp, m_participation})
        fitColumns(l);
}

void FrmVoirMembre::fitColumns(ListControl* l) {
    // Dates, motives and durations at least as wide as their texts and titles (the given widths
    // are for a smaller font); the column that takes the rest of the list's width after the others.
    struct Fit {
        ListControl* list;
        int stretch;
        QList<QPair<int, int>> wide; // column, least width in twips
    };
    // For example, in the groups list, columns 1 and 2 grow to their contents but stay at least
    // 2500 and 4500 twips wide, and column 3 takes what is left.
    const Fit fits[] = {{m_family, 2, {}},
                        {m_groups, 3, {{1, 2500}, {2, 4500}}},
                        {m_events, 4, {{2, 1100}}},
                        {m_followUp, 5, {{1, 1400}, {2, 1000}, {4, 600}}},
                        {m_participation, 6, {{4, 1200}}}};
    for (const Fit& f : fits) {
        if (f.list != l) continue;
        for (const auto& [column, twips] : f.wide) {
            l->resizeColumnToContents(column);
            l->setColumnWidth(column, std::max(l->columnWidth(column), Twips::toPixelsX(twips, this)));
        }
        int others = 0;
        for (int c = 0; c < l->columnCount(); ++c) {
            // Hidden columns count for nothing, so the record numbers and keys never narrow the
            // stretch column.
            if (c != f.stretch && !l->isColumnHidden(c)) others += l->columnWidth(c);
        }
        // The stretch column never falls below 800 twips. For example, with a 600 px viewport and
        // 450 px of other columns, it gets 150 px unless 800 twips is wider, in which case the
        // list scrolls sideways.
        l->setColumnWidth(f.stretch, std::max(Twips::toPixelsX(800, this), l->viewport()->width() - others));
    }
}

void FrmVoirMembre::familyActivated(int row) {
    const int member = m_family->recordNumber(row);
    // Zero or a negative number in the hidden column shows no one.
    if (member > 0) afficher(member);
}

void FrmVoirMembre::groupActivated(int row) {
    const int group = m_groups->recordNumber(row);
    if (group > 0 && openGroup) openGroup(group);
}

void FrmVoirMembre::eventActivated(int row) {
    // The event manager only for a user who may change events.
    const int event = m_events->recordNumber(row);
    // Events open through the navigator, and only for users with ManageMembers.
    if (event > 0 && m_ctx.user.has(Right::ManageMembers)) m_nav.editEvent(event);
}

void FrmVoirMembre::followUpActivated(int row) {
    // Guards against rows that no longer match m_followUpRows.
    if (row < 0 || row >= static_cast<int>(m_followUpRows.size())) return;
    // A copy, not a reference: the refill after a planning assigns a new vector to m_followUpRows.
    const MemberCard::FollowUpRow r = m_followUpRows[row];
    // Another user's sheets and plannings are only read here.
    if (!r.own) return;
    if (r.planned) {
        if (!openVisitPlan) return;
        openVisitPlan(r.number);
        // The visit plan is modal, so once it returns the tab on view is read again to show what
        // it changed. A done sheet is not refilled.
        if (m_card.loaded()) fillTab(m_tabs->currentIndex());
    } else if (openSheet) {
        openSheet(r.number);
    }
}

void FrmVoirMembre::participationActivated(int row) {
    if (row < 0 || row >= static_cast<int>(m_participationRows.size())) return;
    const MemberCard::ParticipationRow r = m_participationRows[row];
    // Rows of other users do nothing; planned rows go to the group planning and done ones to the
    // report.
    if (!r.own) return;
    if (r.planned) {
        if (!openGroupPlanning) return;
        openGroupPlanning(r.number);
        // The group planning is modal, so the tab is filled again when it returns.
        if (m_card.loaded()) fillTab(m_tabs->currentIndex());
    } else if (openReport) {
        openReport(r.number);
    }
}

void FrmVoirMembre::mailClicked() {
    const QString address = m_email->text();
    // Nothing is sent when the label is empty or no card is loaded.
    if (address.isEmpty() || !m_card.loaded()) return;
    // One message to the person: a message file and Maris Mails, or a mailto: link.
    const MailRecipient recipient{address, NomAffiche(m_card.person(), NameOrder::FirstNameFirst).trimmed()};
    guarded(m_ctx, [&] { MailHandOff::EnvoyerA(m_ctx, recipient, m_nav.mailOutlets()); });
}

void FrmVoirMembre::imprimer() {
    if (!m_card.loaded()) return;
    guarded(m_ctx, [&] {
        // The print works every tab out again from the files, whichever tab is on view.
        const PrintDocument doc = MemberCardPrint::ImprimerFiche(m_ctx, m_card);
        // The preview is titled with the same heading shown above the tabs.
        m_nav.showPrint(doc, m_card.heading());
    });
}

void FrmVoirMembre::unload() {
    // Inside an MDI subwindow, the frame is closed so that it goes too; otherwise the widget
    // closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void FrmVoirMembre::closeEvent(QCloseEvent* event) {
    // Clearing the number means that a later activer, without a new setMembreAVoir or afficher,
    // closes the card again.
    m_membreAVoir = 0;
    QWidget::closeEvent(event);
}

void FrmVoirMembre::keyPressEvent(QKeyEvent* event) {
    // Fermer is the default and the cancel button.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Escape always closes. Return or Enter closes unless the focus is in a list, in which
        // case the key goes on to QWidget's handler.
        if (event->key() == Qt::Key_Escape || !qobject_cast<ListControl*>(focusWidget())) {
            unload();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool FrmVoirMembre::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        // Only the resized list is fitted again, and the resize event is not consumed.
        if (auto* l = qobject_cast<ListControl*>(watched)) fitColumns(l);
    }
    if (watched == m_email && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        mailClicked();
        // The click is consumed, so the label gets no further mouse handling.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
