/*
 * Builds a read-only card for one personal-directory contact and fills it from the contact files.
 * The constructor lays out selectable labels, an e-mail label that acts as a link, and a
 * three-column household list. `activer` reads the contact whose number is held in `m_membreAVoir`
 * and fills every field. The card closes instead when that number is zero, past the end, deleted,
 * or the read fails. Activating a household row puts its number in `m_membreAVoir` and calls
 * `activer` again, so the same card moves through the household. Closing always goes through
 * `unload`, which clears the number first.
 */
#include "personal/windows/FrmVoirMembreRepertoirePerso.h"

#include "mail/MailHandOff.h"
#include "personal/ContactFiles.h"
#include "personal/ContactRows.h"
#include "personal/Contacts.h"
#include "personal/windows/CategoryColours.h"
#include "store/AppContext.h"
#include "ui/ChildActivation.h"
#include "ui/ListControl.h"
#include "ui/Navigator.h"
#include "ui/Pictures.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Every value label is made here, so each has an object name to be found by and text the mouse can
// select but not edit.
QLabel* named(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

FrmVoirMembreRepertoirePerso::FrmVoirMembreRepertoirePerso(AppContext& ctx, Navigator& nav, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_nav(nav) {
    setObjectName(QStringLiteral("FrmVoirMembreRepertoirePerso"));
    setWindowIcon(QIcon(QPixmap::fromImage(Pictures::get(QStringLiteral("member"), 32))));

    m_name = named(this, "NomPrenom");
    QFont big = m_name->font();
    big.setPointSize(12);
    big.setBold(true);
    m_name->setFont(big);
    m_name->setAlignment(Qt::AlignCenter);
    // Auto-fill is what lets the `Window` colour that `activer` puts in the palette paint behind
    // the name; without it the category background would not show.
    m_name->setAutoFillBackground(true);
    m_name->setWordWrap(true);
    m_category = named(this, "Lbl_Categorie");
    QFont bold = m_category->font();
    bold.setBold(true);
    m_category->setFont(bold);
    m_category->setAlignment(Qt::AlignCenter);
    m_birth = named(this, "Naissance");
    m_profession = named(this, "Profession");
    m_profession->setWordWrap(true);

    auto* addressFrame = new QGroupBox(QStringLiteral("Adresse"), this);
    m_address = named(addressFrame, "Adresse");
    (new QVBoxLayout(addressFrame))->addWidget(m_address);

    auto* phones = new QGroupBox(QStringLiteral("Téléphones, fax et mail"), this);
    auto* form = new QFormLayout(phones);
    m_home = named(phones, "TelephoneDomicile");
    m_fax = named(phones, "Fax");
    m_mobile = named(phones, "TelephonePortable");
    m_work = named(phones, "TelephoneTravail");
    m_email = named(phones, "EMail");
    // The e-mail label takes no text interaction and behaves as a link: the event filter below
    // turns a left-button release on it into `mailClicked`.
    m_email->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont underlined = m_email->font();
    underlined.setUnderline(true);
    m_email->setFont(underlined);
    m_email->installEventFilter(this);
    form->addRow(QStringLiteral("Domicile"), m_home);
    form->addRow(QStringLiteral("Fax"), m_fax);
    form->addRow(QStringLiteral("Portable"), m_mobile);
    form->addRow(QStringLiteral("Travail"), m_work);
    form->addRow(QStringLiteral("E-mail"), m_email);

    auto* familyFrame = new QGroupBox(QStringLiteral("Autres membres de la famille"), this);
    m_family = new ListControl(familyFrame);
    m_family->setObjectName(QStringLiteral("TList1"));
    // Three columns filled by `activer`: column 0 holds the contact number (the record column set
    // below), column 1 the sex icon, column 2 the name, made a link.
    m_family->setUp(3, QStringLiteral("||"), QStringLiteral("ICL"), QStringLiteral("0|400|3000"),
                    QStringLiteral("WPW"));
    m_family->setTitlesVisible(false);
    m_family->setRecordColumn(0);
    m_family->setRowHeightTwips(ctx.listRowHeight);
    (new QVBoxLayout(familyFrame))->addWidget(m_family);
    // A household row leads to that contact on this same card rather than another window; rows
    // without a positive record number are ignored.
    connect(m_family, &ListControl::rowActivated, this, [this](int row) {
        const int n = m_family->recordNumber(row);
        if (n <= 0) return;
        m_membreAVoir = n;
        activer();
    });

    auto* ok = new QPushButton(QStringLiteral("Fermer"), this);
    ok->setObjectName(QStringLiteral("Cmd_OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { unload(); });

    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap::fromImage(Pictures::get(QStringLiteral("directory"), 32)));

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_name);
    column->addWidget(m_category);
    column->addWidget(m_birth);
    column->addWidget(m_profession);
    auto* middle = new QHBoxLayout;
    middle->addWidget(addressFrame, 1);
    middle->addWidget(phones, 1);
    column->addLayout(middle);
    column->addWidget(familyFrame, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(picture);
    foot->addStretch(1);
    foot->addWidget(ok);
    column->addLayout(foot);
    setMinimumSize(Twips::toPixelsX(8000, this), Twips::toPixelsY(6000, this));
}

void FrmVoirMembreRepertoirePerso::activer() {
    // Zero or a negative number means there is nothing to show, so the card closes without
    // touching the files.
    if (m_membreAVoir <= 0) {
        unload();
        return;
    }
    // Whether `guarded` returns false or the body sets `m_membreAVoir` back to 0, the test after
    // it closes the card.
    bool shown = guarded(m_ctx, [&] {
        ContactFiles files(m_ctx);
        // Contacts are numbered from 1 to `files.count()`; a higher number is treated like a
        // deleted contact.
        if (m_membreAVoir > files.count()) {
            m_membreAVoir = 0;
            return;
        }
        const ContactRecord c = files.read(m_membreAVoir);
        if (c.isDeleted()) {
            m_membreAVoir = 0;
            return;
        }
        const QString name = Contacts::NomListe(c);
        // The display name shown on the card and in the title comes from `NomListe`, while
        // `NomContact` is kept for the mail recipient that `mailClicked` builds later.
        m_mailName = Contacts::NomContact(c);
        m_name->setText(name);
        setWindowTitle(name);
        // The contact's category record gives the name's background and text colours, and the
        // caption shown under it.
        const ContactCategoryRecord category = files.categories().at(c.Categorie);
        QPalette palette = m_name->palette();
        palette.setColor(QPalette::Window, categoryColour(category.CouleurFond));
        palette.setColor(QPalette::WindowText, categoryColour(category.CouleurEcriture));
        m_name->setPalette(palette);
        m_category->setText(category.Libelle.trimmed());
        m_birth->setText(ContactRows::birthLine(c, m_ctx.todayText));
        m_profession->setText(c.Profession.trimmed().isEmpty()
                                  ? QString()
                                  : QStringLiteral("Profession : ") + c.Profession.trimmed());
        QString address = ContactRows::cardAddress(c);
        // The address lines arrive separated by CR LF and are changed to LF so the label breaks
        // lines once each.
        m_address->setText(address.replace(QLatin1String("\r\n"), QLatin1String("\n")));
        m_home->setText(c.TelephoneDomicile.trimmed());
        m_fax->setText(c.Fax.trimmed());
        m_mobile->setText(c.Portable.trimmed());
        m_work->setText(c.TelephoneTravail.trimmed());
        m_email->setText(c.EMail.trimmed());
        // The hand cursor appears only when there is an address to click; `mailClicked` also
        // returns at once on an empty one.
        m_email->setCursor(c.EMail.trimmed().isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
        // The household rows are rebuilt from the files at each activation, so members who have
        // left or been deleted disappear.
        m_family->beginUpdate();
        m_family->clearRows();
        for (const ContactRows::FamilyRow& r : ContactRows::family(files, m_membreAVoir, m_ctx.todayText)) {
            const int row = m_family->addRow({QString::number(r.number), QString(), r.name});
            m_icons(m_family, r.sexe.trimmed(), 1, 25, row);
            m_family->setLink(row, 2);
        }
        // Rows are sorted by the name column.
        m_family->sortAscending(2);
        m_family->endUpdate();
        // The names take the list's width less 800 twips.
        m_family->setColumnWidth(1, Twips::toPixelsX(400, this));
        // The 1500-twip floor wins whenever the viewport is narrower than 2300 twips, that is 1500
        // plus the 800 kept back.
        m_family->setColumnWidth(2, std::max(Twips::toPixelsX(1500, this),
                                             m_family->viewport()->width() - Twips::toPixelsX(800, this)));
    });
    // Closes the card when the read failed, or found no contact to show.
    if (!shown || m_membreAVoir <= 0) unload();
}

void FrmVoirMembreRepertoirePerso::mailClicked() {
    // The address is taken from the label, which holds what the last `activer` wrote.
    const QString address = m_email->text().trimmed();
    if (address.isEmpty()) return;
    // A message file for Maris Mails, or a mailto: link whose address is encoded on its own.
    guarded(m_ctx, [&] {
        // The recipient pairs that address with the name kept by `activer`; the mail outlets come
        // from the navigator.
        MailHandOff::EnvoyerA(m_ctx, MailRecipient{address, m_mailName}, m_nav.mailOutlets());
    });
}

void FrmVoirMembreRepertoirePerso::unload() {
    // Clearing the number first means any activation that follows closes the card, rather than
    // showing the previous contact again.
    m_membreAVoir = 0;
    closeChild(this);
}

void FrmVoirMembreRepertoirePerso::keyPressEvent(QKeyEvent* event) {
    // Escape always closes; Return and Enter close only while the household list does not have
    // focus, and otherwise go on to the base handler.
    if (event->key() == Qt::Key_Escape ||
        ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !m_family->hasFocus())) {
        unload();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FrmVoirMembreRepertoirePerso::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release on the e-mail label counts as a click; it is consumed so nothing
    // else handles it.
    if (watched == m_email && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        mailClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
