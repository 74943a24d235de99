/*
 * Shows the logged-in user's personal directory as a multi-select list with action buttons above
 * it. `refill` reads every contact record, the 10-character code of each and the category table.
 * It skips deleted contacts, builds one row per contact through `fillRow`, sorts on the hidden key
 * column, and restores the selection and current row by contact number. Selection changes drive
 * the buttons: `selectionChanged` retitles the selection frame and enables printing, labels and
 * mail, then `currentRowChanged` reads the current contact again and enables Modify. Menu and
 * button actions pass string codes to `actOn`. It hands viewing, adding and modifying to the
 * `showCard` and `openEditor` callbacks set by the window's owner.
 */
#include "personal/windows/Voir_RepertoirePerso.h"

#include "common/Cp1252.h"
#include "common/Progress.h"
#include "mail/MailHandOff.h"
#include "mail/Recipients.h"
#include "personal/ContactFiles.h"
#include "personal/Contacts.h"
#include "personal/windows/CategoryColours.h"
#include "store/AppContext.h"
#include "ui/ChildActivation.h"
#include "ui/IconeSexeAge.h"
#include "ui/ListControl.h"
#include "ui/Navigator.h"
#include "ui/Pictures.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Columns (from 0).
enum Col { CNumber, CKey, CCategory, CEmpty, CIcon, CName, CAddress, CHome, CPersonal };

// This colour is used for the name text in place of the category's colour when that category's
// text colour field is 0.
const QColor LinkBlue(1, 71, 107);

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Multi-line cells come with CR LF breaks and are shown with LF only.
QString shown(QString cell) {
    return cell.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// The small pictures of the rows: a man, a woman, a group for an organisation.
QImage rowPicture(const QString& sexe, int size) {
    // Any value other than "M" or "F", the empty one included, gets the group picture.
    if (sexe == QLatin1String("M")) return imageSexeAge(SexAgeIcon::Man, size);
    if (sexe == QLatin1String("F")) return imageSexeAge(SexAgeIcon::Woman, size);
    return Pictures::get(QStringLiteral("group"), size);
}

} // namespace

Voir_RepertoirePerso::Voir_RepertoirePerso(AppContext& ctx, Navigator& nav, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_nav(nav) {
    setObjectName(QStringLiteral("Voir_RepertoirePerso"));
    setWindowTitle(QStringLiteral("Répertoire personnel de « ") + ctx.user.name + QStringLiteral(" »"));
    setWindowIcon(QIcon(QPixmap::fromImage(Pictures::get(QStringLiteral("directory"), 32))));
    setMinimumSize(Twips::toPixelsX(9700, this), Twips::toPixelsY(4600, this));

    auto* frame3 = new QGroupBox(this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    m_add = button(frame3, "Cmd_Ajouter", QStringLiteral("&Ajouter au répertoire (+)"));
    auto* quit = button(frame3, "Cmd_Quitter", QStringLiteral("Fermer"));
    auto* f3 = new QVBoxLayout(frame3);
    f3->addWidget(m_add);
    f3->addWidget(quit);

    m_frame1 = new QGroupBox(QStringLiteral("Contact courant"), this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setStyleSheet(QStringLiteral("QGroupBox#Frame1 { color: red; font-weight: bold; }"));
    m_modify = button(m_frame1, "Cmd_Modifier", QStringLiteral("&Modifier"));
    (new QVBoxLayout(m_frame1))->addWidget(m_modify);

    m_frame2 = new QGroupBox(QStringLiteral("Commencez par sélectionner"), this);
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    m_byCategory = button(m_frame2, "Cmd_SelectionParCategorie", QStringLiteral("Membres d'une catégorie"));
    m_selectAll = button(m_frame2, "Cmd_ToutSelectionner", QStringLiteral("&Tout sélectionner"));
    m_selectNone = button(m_frame2, "Cmd_ToutDeselectionner", QStringLiteral("Tout &désélectionner"));
    m_print = button(m_frame2, "Cmd_Imprimer", QStringLiteral("&Imprimer la sélection"));
    m_print->setToolTip(QStringLiteral("Aperçu avant impression / Impression"));
    m_labels = button(m_frame2, "Cmd_Etiquettes", QStringLiteral("Etiquettes"));
    m_send = button(m_frame2, "Cmd_Envoyer", QStringLiteral("Leur envoyer un mail"));
    // The width is fixed from the plural caption at construction, so switching the caption in
    // `selectionChanged` does not resize the button.
    m_send->setMinimumWidth(m_send->sizeHint().width());
    auto* f2 = new QGridLayout(m_frame2);
    f2->addWidget(m_byCategory, 0, 0);
    f2->addWidget(m_selectAll, 0, 1);
    f2->addWidget(m_selectNone, 0, 2);
    f2->addWidget(m_print, 1, 0);
    f2->addWidget(m_labels, 1, 1);
    f2->addWidget(m_send, 1, 2);

    m_list = new ListControl(this);
    m_list->setObjectName(QStringLiteral("TList1"));
    // Nine columns, in the order of `Col`; only the last four have titles. `CKey` is the search
    // and sort key and `CNumber` the record number.
    m_list->setUp(9, QStringLiteral("|||||NOM|Adresse|Coordonnées domicile / siège|Coordonnées personnelles"),
                  QStringLiteral("IIIICLLLL"), QStringLiteral("||||600||||"), QStringLiteral("WWWWWWWWW"));
    m_list->setMultiSelection(true);
    m_list->setRowHeightTwips(ctx.listRowHeight);
    m_list->setSearchColumn(CKey);
    m_list->setRecordColumn(CNumber);
    m_list->setPrintRange(5, 9);
    m_list->setPrintTitle(QStringLiteral("Répertoire personnel"));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // "+" adds a contact: the list would take it as a letter to search for.
    m_list->installEventFilter(this);

    auto* top = new QHBoxLayout;
    top->addWidget(frame3);
    top->addWidget(m_frame1, 1);
    top->addStretch(0);
    top->addWidget(m_frame2);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(m_list, 1);

    connect(m_add, &QPushButton::clicked, this, [this] { actOn(QStringLiteral("<A>")); });
    connect(m_modify, &QPushButton::clicked, this, [this] { actOn(QStringLiteral("<M>")); });
    connect(quit, &QPushButton::clicked, this, [this] { closeChild(this); });
    connect(m_selectAll, &QPushButton::clicked, this, [this] { selectAll(true); });
    connect(m_selectNone, &QPushButton::clicked, this, [this] { selectAll(false); });
    connect(m_byCategory, &QPushButton::clicked, this, [this] { showCategoryMenu(); });
    connect(m_print, &QPushButton::clicked, this, [this] { imprimer(); });
    connect(m_labels, &QPushButton::clicked, this, [this] { etiquettes(); });
    connect(m_send, &QPushButton::clicked, this, [this] { envoyer(); });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionChanged(); });
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { currentRowChanged(); });
    // Activating a row opens that contact's card, but only when the owner has set `showCard`.
    connect(m_list, &ListControl::rowActivated, this, [this](int row) {
        const int n = m_list->recordNumber(row);
        if (n > 0 && showCard) showCard(n);
    });
    // The context menu is rebuilt for the current contact each time; the chosen action's data code
    // goes to `actOn`.
    connect(m_list, &QWidget::customContextMenuRequested, this, [this] {
        QMenu* menu = prepareMenu();
        QAction* chosen = menu->exec(QCursor::pos());
        if (chosen) actOn(chosen->data().toString());
    });
    // This first fill is why `activation` skips its first call.
    refill();
}

int Voir_RepertoirePerso::currentContact() const {
    return m_list->recordNumber(m_list->currentRow());
}

void Voir_RepertoirePerso::fillRow(int row, const ContactRows::ViewRow& r,
                                   const std::vector<ContactCategoryRecord>& categories) {
    m_list->setText(row, CNumber, QString::number(r.number));
    m_list->setText(row, CKey, r.key);
    m_list->setText(row, CCategory, QString::number(r.category));
    m_list->setPicture(row, CIcon, rowPicture(r.sexe, Twips::toPixelsY(IconeSexeAge::PictureTwips, this)));
    m_list->setText(row, CName, r.name);
    m_list->setText(row, CAddress, shown(r.address));
    m_list->setText(row, CHome, shown(r.home));
    m_list->setText(row, CPersonal, shown(r.personal));
    // The category index is clamped into the table. For example, category 12 with 8 categories
    // uses entry 7, and a negative one uses entry 0.
    const ContactCategoryRecord& cat = categories.at(std::clamp(r.category, 0, int(categories.size()) - 1));
    const QColor text = categoryColour(cat.CouleurEcriture), back = categoryColour(cat.CouleurFond);
    // Colours are set from the icon column to the last one; the number, key and category columns
    // are left plain.
    for (int c = CIcon; c <= CPersonal; ++c)
        m_list->setCellColours(row, c, c == CName && cat.CouleurEcriture == 0 ? LinkBlue : text, back);
    m_list->setLink(row, CName);
    // The row grows by 220 twips per extra line of its tallest multi-line cell. For example, an
    // address with two line breaks is 3 lines, giving `listRowHeight + 440`.
    int lines = 1;
    for (const QString& s : {r.address, r.home, r.personal})
        lines = std::max<int>(lines, s.count(QLatin1Char('\n')) + 1);
    m_list->setRowHeightOf(row, m_ctx.listRowHeight + (lines - 1) * 220);
}

void Voir_RepertoirePerso::refill() {
    // The selection is kept by contact number, the current row too.
    QSet<int> selected;
    for (const int n : selection())
        selected.insert(n);
    const int current = currentContact();
    BusyScope busy(m_ctx.progress);
    m_list->beginUpdate();
    m_list->clearRows();
    guarded(m_ctx, [&] {
        ContactFiles files(m_ctx);
        const std::vector<ContactRecord> all = files.readAll();
        const QByteArray codes = files.readCodes();
        const std::vector<ContactCategoryRecord> categories = files.categories();
        // `headOf` maps a contact number, counted from 1, to its record, or to an empty record
        // when out of range; `viewRow` uses it to look up another contact.
        auto headOf = [&](int n) { return n >= 1 && n <= int(all.size()) ? all[n - 1] : ContactRecord{}; };
        for (int n = 1; n <= static_cast<int>(all.size()); ++n) {
            const ContactRecord& c = all[n - 1];
            if (c.isDeleted()) continue;
            // Each contact's code is 10 bytes at offset `(n-1)*10` of the codes data, decoded as
            // Windows-1252; contact 3 takes bytes 20 to 29. A shorter code falls back to
            // `CodeContact` computed from the record.
            const QString code = Cp1252::decode(codes.mid(qsizetype(n - 1) * 10, 10));
            fillRow(m_list->addRow(),
                    ContactRows::viewRow(n, c, code.size() == 10 ? code : Contacts::CodeContact(c), headOf),
                    categories);
        }
    });
    m_list->sortAscending(CKey);
    m_list->endUpdate();
    // Columns are sized after the rows exist, because `shareWidthByContent` looks at what they
    // hold.
    sizeColumns();
    m_list->selectionModel()->clearSelection();
    for (int row = 0; row < m_list->rowCount(); ++row) {
        const int n = m_list->recordNumber(row);
        if (selected.contains(n))
            m_list->selectionModel()->select(m_list->model()->index(row, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // `NoUpdate` moves the current row back without changing the selection just restored.
        if (n == current && current > 0)
            m_list->selectionModel()->setCurrentIndex(m_list->model()->index(row, CName),
                                                      QItemSelectionModel::NoUpdate);
    }
    // Both start disabled; `selectionChanged` and the `currentRowChanged` it calls then enable
    // them according to the restored selection.
    m_modify->setEnabled(false);
    m_send->setEnabled(false);
    selectionChanged();
}

void Voir_RepertoirePerso::activation() {
    // The first activation follows the opening, which has just filled the list.
    if (!m_activated) {
        m_activated = true;
    } else {
        refill();
    }
    // Focus goes to the list at each activation, so typing searches it at once.
    m_list->setFocus();
}

std::vector<int> Voir_RepertoirePerso::selection() const {
    std::vector<int> out;
    QList<int> rows = m_list->selectedRowNumbers();
    // Sorting the row numbers puts contacts in list order whatever order they were selected in;
    // rows without a positive record number are skipped.
    std::sort(rows.begin(), rows.end());
    for (const int row : rows) {
        const int n = m_list->recordNumber(row);
        if (n > 0) out.push_back(n);
    }
    return out;
}

void Voir_RepertoirePerso::selectionChanged() {
    const int count = static_cast<int>(m_list->selectedRowNumbers().size());
    if (count == 0)
        m_frame2->setTitle(QStringLiteral("Commencez par sélectionner"));
    else if (count == 1)
        m_frame2->setTitle(QStringLiteral("1 personne sélectionnée"));
    else
        m_frame2->setTitle(QString::number(count) + QStringLiteral(" personnes sélectionnées"));
    for (QPushButton* b : {m_print, m_labels, m_send})
        b->setEnabled(count > 0);
    // Nothing to select in an empty directory.
    for (QPushButton* b : {m_byCategory, m_selectAll, m_selectNone})
        b->setEnabled(m_list->rowCount() > 0);
    m_send->setText(count == 1 ? QStringLiteral("Lui envoyer un mail")
                               : QStringLiteral("Leur envoyer un mail"));
    // Modify depends on the selection too, so it is worked out again here.
    currentRowChanged();
}

void Voir_RepertoirePerso::currentRowChanged() {
    const int row = m_list->currentRow();
    // Modify is offered only for a current row that is also selected, and only one with a positive
    // contact number.
    const bool selected = row >= 0 && m_list->selectedRowNumbers().contains(row);
    const int n = m_list->recordNumber(row);
    m_modify->setText(QStringLiteral("&Modifier"));
    m_modify->setEnabled(false);
    if (!selected || n <= 0) return;
    // The current contact read again: a change made elsewhere shows at once.
    guarded(m_ctx, [&] {
        ContactFiles files(m_ctx);
        // A contact deleted meanwhile leaves Modify disabled with its plain caption.
        const ContactRecord c = files.read(n);
        if (c.isDeleted()) return;
        const std::vector<ContactRecord> all = files.readAll();
        auto headOf = [&](int h) { return h >= 1 && h <= int(all.size()) ? all[h - 1] : ContactRecord{}; };
        // The row is filled again from fresh data, with the code computed from the record.
        fillRow(row, ContactRows::viewRow(n, c, Contacts::CodeContact(c), headOf), files.categories());
        // A long organisation name is shortened: the button keeps the selection buttons beside it whole.
        QString name = Contacts::NomListe(c);
        // For example, a 40-character name becomes its first 27 characters, trimmed, plus an
        // ellipsis, so the caption holds at most 28 characters of the name.
        if (name.size() > 28) name = name.left(27).trimmed() + QChar(0x2026);
        m_modify->setText(QStringLiteral("&Modifier « ") + name + QStringLiteral(" »"));
        m_modify->setEnabled(true);
    });
}

void Voir_RepertoirePerso::selectAll(bool on) {
    if (on)
        m_list->selectAll();
    else
        m_list->clearSelection();
    selectionChanged();
}

void Voir_RepertoirePerso::selectCategory(int category) {
    m_list->clearSelection();
    // A dismissed menu (-1) only clears the selection. Entry 0, "(aucune)", selects the rows whose
    // category column is 0.
    for (int row = 0; row < m_list->rowCount(); ++row)
        if (category >= 0 && m_list->text(row, CCategory).toInt() == category)
            m_list->selectionModel()->select(m_list->model()->index(row, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selectionChanged();
}

void Voir_RepertoirePerso::showCategoryMenu() {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("Mnu_Categories"));
    // Categories are listed from index 1 and skip those with a blank caption; each action carries
    // its index.
    menu.addAction(QStringLiteral("(aucune)"))->setData(0);
    guarded(m_ctx, [&] {
        const std::vector<ContactCategoryRecord> categories = ContactFiles(m_ctx).categories();
        for (int i = 1; i < static_cast<int>(categories.size()); ++i)
            if (!categories[i].Libelle.trimmed().isEmpty())
                menu.addAction(categories[i].Libelle.trimmed())->setData(i);
    });
    QAction* chosen = menu.exec(QCursor::pos());
    selectCategory(chosen ? chosen->data().toInt() : -1);
}

void Voir_RepertoirePerso::imprimer() {
    const std::vector<int> contacts = selection();
    if (contacts.empty()) return;
    ListSnapshot rows;
    // Three printed columns; the first row added is the heading row.
    rows.widthsTwips = {3200, 4200, 3400};
    rows.hidden = {false, false, false};
    rows.fontName = m_list->font().family();
    rows.texts.push_back({QStringLiteral("Nom et prénom"), QStringLiteral("Coordonnées"), QString()});
    rows.styles.push_back(std::vector<ListCellStyle>(3));
    bool ok = guarded(m_ctx, [&] {
        BusyScope busy(m_ctx.progress);
        ContactFiles files(m_ctx);
        for (const int n : contacts) {
            const ContactRecord c = files.read(n);
            if (c.isDeleted()) continue;
            const ContactRows::PrintRow p = ContactRows::printRow(c);
            rows.texts.push_back({p.name, p.details, p.phones});
            std::vector<ListCellStyle> styles(3);
            styles[0].bold = true;
            rows.styles.push_back(styles);
        }
    });
    // Nothing is printed when reading failed or no data row was gathered.
    if (!ok || rows.dataRowCount() == 0) return;
    m_nav.printRows(rows, 1, 3,
                    QStringLiteral("Extrait du répertoire personnel [") + m_ctx.todayText + QLatin1Char(']'));
}

void Voir_RepertoirePerso::etiquettes() {
    QStringList texts;
    guarded(m_ctx, [&] {
        ContactFiles files(m_ctx);
        for (const int n : selection()) {
            const ContactRecord c = files.read(n);
            // Deleted contacts are skipped, so the label count can be below the selection count.
            if (!c.isDeleted()) texts << ContactRows::labelText(m_ctx, c);
        }
    });
    m_nav.printLabels(texts, this);
}

void Voir_RepertoirePerso::envoyer() {
    guarded(m_ctx, [&] {
        ContactFiles files(m_ctx);
        std::vector<MailRecipient> recipients;
        for (const int n : selection()) {
            const ContactRecord c = files.read(n);
            if (c.isDeleted()) continue;
            // Display names first name first, as a mail program shows them.
            const MailRecipient own{c.EMail.trimmed(), Contacts::NomContact(c)};
            MailRecipient linked;
            // The household head's address, when there is a live head, is passed as well;
            // `AdresseContact` decides the recipient, and an empty result is skipped.
            if (c.ChefDuFoyer > 0) {
                const ContactRecord h = files.read(c.ChefDuFoyer);
                if (!h.isDeleted()) linked = MailRecipient{h.EMail.trimmed(), Contacts::NomContact(h)};
            }
            const MailRecipient r = AdresseContact(m_ctx, own, linked);
            if (!r.isEmpty()) recipients.push_back(r);
        }
        // All recipients go in one hand-off once the loop has finished.
        MailHandOff::EnvoyerAuxAdresses(m_ctx, recipients, m_nav.mailOutlets());
    });
}

QMenu* Voir_RepertoirePerso::prepareMenu() {
    // The menu is created once and kept; each call clears it and fills it for the current contact.
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_menu->setObjectName(QStringLiteral("Mnu_Membre"));
    }
    m_menu->clear();
    const int n = currentContact();
    QString name;
    if (n > 0) guarded(m_ctx, [&] { name = Contacts::NomListe(ContactFiles(m_ctx).read(n)); });
    // When the ninth character of `openEditorFlags` is "O", Modify and Add are disabled in this
    // menu.
    const bool editing = m_ctx.openEditorFlags.mid(8, 1) == QLatin1String("O");
    QAction* see = m_menu->addAction(name.isEmpty() ? QStringLiteral("&Voir les données")
                                                    : QStringLiteral("Voir les données sur « ") + name +
                                                          QStringLiteral(" »"));
    see->setObjectName(QStringLiteral("Mnu_Membre_Voir_donnees"));
    see->setData(QStringLiteral("<V>"));
    see->setEnabled(n > 0);
    QFont bold = see->font();
    bold.setBold(true);
    see->setFont(bold);
    // The "see" action is the bold default.
    m_menu->setDefaultAction(see);
    QAction* modify = m_menu->addAction(name.isEmpty() ? QStringLiteral("Modifier les données")
                                                       : QStringLiteral("Modifier les données sur « ") +
                                                             name + QStringLiteral(" »"));
    modify->setObjectName(QStringLiteral("Mnu_Modifier"));
    modify->setData(QStringLiteral("<M>"));
    modify->setEnabled(n > 0 && !editing);
    QAction* notes = m_menu->addAction(QStringLiteral("Notes"));
    notes->setObjectName(QStringLiteral("Mnu_Notes"));
    notes->setEnabled(false); // notes belong to members
    m_menu->addSeparator();
    QAction* add = m_menu->addAction(QStringLiteral("&Ajouter des membres au répertoire"));
    add->setObjectName(QStringLiteral("Mnu_Ajouter"));
    add->setData(QStringLiteral("<A>"));
    add->setEnabled(!editing);
    return m_menu;
}

void Voir_RepertoirePerso::actOn(const QString& code) {
    // "<V>" opens the card, "<I>" prints, "<A>" and "<M>" go to the editor; any other code does
    // nothing.
    if (code == QLatin1String("<V>")) {
        const int n = currentContact();
        if (n > 0 && showCard) showCard(n);
    } else if (code == QLatin1String("<I>")) {
        imprimer();
    } else if (code == QLatin1String("<A>") || code == QLatin1String("<M>")) {
        // Nothing while an edit is in progress anywhere.
        if (m_ctx.editInProgress()) return;
        // Adding passes contact 0; modifying needs a current contact.
        const int n = code == QLatin1String("<M>") ? currentContact() : 0;
        if (code == QLatin1String("<M>") && n <= 0) return;
        if (openEditor) openEditor(n, code);
    }
}

void Voir_RepertoirePerso::sizeColumns() {
    // `w` is the viewport width in twips. The factor `f` grows with the window past 8000 twips and
    // is never below 1. For example, a 12000-twip window gives f = 1.5: 2250 twips for names, 3000
    // for addresses, 3000 for home, and w − 9200 for the last column.
    const int w = Twips::fromPixelsX(m_list->viewport()->width(), this);
    const double f = std::max(1.0, Twips::fromPixelsX(width(), this) / 8000.0);
    auto px = [this](double twips) {
        // Every width is at least 300 twips, so a narrow window cannot give a zero or negative
        // column.
        return Twips::toPixelsX(static_cast<int>(std::max(300.0, twips)), this);
    };
    m_list->setColumnWidth(CIcon, px(600));
    m_list->setColumnWidth(CName, px(1500 * f));
    m_list->setColumnWidth(CAddress, px(2000 * f));
    m_list->setColumnWidth(CHome, px(2000 * f));
    m_list->setColumnWidth(CPersonal, px(w - 5500 * f - 950));
    // The room shared again by what the rows hold: a long organisation name is not cut beside
    // empty columns.
    m_list->shareWidthByContent({CName, CAddress, CHome, CPersonal});
}

void Voir_RepertoirePerso::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Column widths follow the window, because `f` and `w` both depend on it.
    sizeColumns();
}

bool Voir_RepertoirePerso::eventFilter(QObject* watched, QEvent* event) {
    // A "+" typed in the list is taken before the list can use it for its search, and is handled
    // as the add key.
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->text() == QLatin1String("+")) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Voir_RepertoirePerso::keyPressEvent(QKeyEvent* event) {
    if (event->text() == QLatin1String("+")) {
        // "+" adds only while the Add button is enabled, and is consumed either way.
        if (m_add->isEnabled()) actOn(QStringLiteral("<A>"));
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        closeChild(this);
        return;
    }
    QWidget::keyPressEvent(event);
}
