/*
 * A modal dialog that exports selected users' files of a family, either by copying them to a
 * folder or by mailing them to a member. The Destination group holds two radio buttons, and
 * chooseOption enables the recipient widgets only while the folder option is off. On opening, the
 * user list is filled with oneself selected, and a recipient is proposed through showRecipient;
 * the member picker, reached by its button or by double-clicking the name or address, replaces
 * that recipient. exporter reads the selected rows and either copies them and offers to open the
 * folder, or mails them to the address kept in m_recipient.
 */
#include "exchange/windows/FrmExporterFiches.h"

#include "exchange/windows/ExchangeParts.h"
#include "store/AppContext.h"
#include "ui/ListControl.h"
#include "ui/Navigator.h"
#include "ui/Pictures.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Builds a label drawn like a link on a pale background that turns grey while disabled. Its
// minimum width is 3600 twips, converted to pixels for the parent.
QLabel* linkLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral("QLabel { color: rgb(1, 71, 107); background: rgb(255, 255, 204); "
                                        "padding: 2px; } QLabel:disabled { color: gray; }"));
    label->setMinimumWidth(Twips::toPixelsX(3600, parent));
    return label;
}
} // namespace

FrmExporterFiches::FrmExporterFiches(AppContext& ctx, Navigator& nav, const ExchangeFamily& family,
                                     QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_nav(nav), m_family(family) {
    setObjectName(family.exporterName);
    setWindowTitle(ctx.TexteCatalogue(family.exportCaption));
    setWindowIcon(QIcon(QPixmap::fromImage(Pictures::get(QStringLiteral("backup"), 32))));
    setModal(true);

    auto* frame = new QGroupBox(QStringLiteral("Destination"), this);
    m_toFolder = new QRadioButton(QStringLiteral("&Dossier"), frame);
    m_toFolder->setObjectName(QStringLiteral("Option1_0"));
    const ExchangeParts::FolderRow folder =
        ExchangeParts::folderRow(ctx, frame, QStringLiteral("Dossier où copier les fichiers"),
                                 FileChoice::Kind::Export);
    m_folder = folder.folder;
    m_browse = folder.browse;
    // Browsing for a folder also selects the folder option.
    connect(m_browse, &QPushButton::clicked, this, [this] { m_toFolder->setChecked(true); });
    m_toMail = new QRadioButton(QStringLiteral("&E-mail vers"), frame);
    m_toMail->setObjectName(QStringLiteral("Option1_1"));
    m_name = linkLabel(QStringLiteral("NomMembre"), frame);
    m_mail = linkLabel(QStringLiteral("Mail"), frame);
    QFont underlined = m_mail->font();
    underlined.setUnderline(true);
    m_mail->setFont(underlined);
    // Both labels are filtered so that a double-click on either one opens the member picker.
    m_name->installEventFilter(this);
    m_mail->installEventFilter(this);
    m_pick = new QPushButton(frame);
    m_pick->setObjectName(QStringLiteral("InterroMembre"));
    m_pick->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_pick->setToolTip(QStringLiteral("Sélectionnez un membre"));
    // With autoDefault off, the picker does not become the default button when it takes focus, so
    // Enter is not sent to it.
    m_pick->setAutoDefault(false);
    connect(m_pick, &QPushButton::clicked, this, &FrmExporterFiches::interroMembre);
    // toggled fires on both checking and unchecking. Unchecking the folder option (on = false)
    // calls chooseOption(true) and enables the mail widgets.
    connect(m_toFolder, &QRadioButton::toggled, this, [this](bool on) { chooseOption(!on); });

    auto* grid = new QGridLayout(frame);
    grid->addWidget(m_toFolder, 0, 0);
    grid->addWidget(m_folder, 0, 1, 1, 2);
    grid->addWidget(m_browse, 1, 2, Qt::AlignRight);
    grid->addWidget(m_toMail, 2, 0);
    grid->addWidget(m_name, 2, 1);
    grid->addWidget(m_pick, 2, 2);
    grid->addWidget(m_mail, 3, 1);
    grid->setColumnStretch(1, 1);

    auto* label = new QLabel(ctx.TexteCatalogue(family.exportLabel), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    m_users = ExchangeParts::userList(this);
    m_users->setMinimumWidth(Twips::toPixelsX(3800, this));

    // The bar is driven through m_progress, which exportToFolder advances and exporter resets.
    QProgressBar* bar = ExchangeParts::progressBar(this, m_progress);
    const ExchangeParts::Buttons pair =
        ExchangeParts::buttons(this, QStringLiteral("E&xporter"), QStringLiteral("OK"),
                               QStringLiteral("&Fermer"), QStringLiteral("Annuler"));
    m_ok = pair.ok;
    QPushButton* cancel = pair.cancel;
    connect(m_ok, &QPushButton::clicked, this, &FrmExporterFiches::exporter);

    auto* left = new QVBoxLayout;
    left->addWidget(frame);
    left->addWidget(bar);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(label);
    right->addWidget(m_users, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 3);
    top->addLayout(right, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top, 1);
    column->addLayout(buttons);

    // Opening: the users one may export, oneself selected; the master's member proposed.
    guarded(ctx, [&] {
        // Every row whose record number matches the current user's number is selected.
        const std::vector<Exchange::UserRow> users = Exchange::users(ctx, family);
        ExchangeParts::fillUsers(m_users, users);
        for (int row = 0; row < m_users->rowCount(); ++row) {
            if (m_users->recordNumber(row) == ctx.user.number) m_users->selectRow(row);
        }
        // The proposed recipient fills m_recipient as well as the two labels.
        showRecipient(Exchange::proposedRecipient(ctx));
    });
    m_toFolder->setChecked(true);
    // Called directly as well, so the mail widgets and the button text start in the folder state
    // whether or not setChecked emitted toggled.
    chooseOption(false);
    // The initial size is 10500 × 4800 twips, converted to pixels.
    resize(Twips::toPixelsX(10500, this), Twips::toPixelsY(4800, this));
}

void FrmExporterFiches::showRecipient(const Exchange::Recipient& r) {
    // Kept whole because exporter mails to r.mail, not to the label's text.
    m_recipient = r;
    m_name->setText(r.shownName);
    m_mail->setText(r.mail.address);
}

void FrmExporterFiches::chooseOption(bool mail) {
    m_name->setEnabled(mail);
    m_mail->setEnabled(mail);
    m_pick->setEnabled(mail);
    // The OK button's text follows the chosen destination.
    m_ok->setText(mail ? QStringLiteral("&Envoyer") : QStringLiteral("E&xporter"));
}

bool FrmExporterFiches::eventFilter(QObject* watched, QEvent* event) {
    // Reacts only while the picker is enabled, that is, under the mail option. The double-click is
    // then consumed.
    if ((watched == m_name || watched == m_mail) && event->type() == QEvent::MouseButtonDblClick &&
        m_pick->isEnabled()) {
        interroMembre();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FrmExporterFiches::interroMembre() {
    const int member = m_nav.pickMember(QStringLiteral("Sélectionnez un membre"), this);
    // A result of zero or less means no member was chosen, so the current recipient stays.
    if (member <= 0) return;
    guarded(m_ctx, [&] { showRecipient(Exchange::recipient(m_ctx, member)); });
}

void FrmExporterFiches::exporter() {
    const std::vector<Exchange::UserRow> users = ExchangeParts::selectedUsers(m_users);
    if (users.empty()) {
        // With nothing selected, the dialog shows a message and does nothing else.
        m_ctx.AfficherMessage(67);
        return;
    }
    if (m_toFolder->isChecked()) {
        // The numbers and names are gathered in the same order as the selection. The numbers go to
        // the copy and the names into the question.
        std::vector<int> numbers;
        QStringList names;
        for (const Exchange::UserRow& u : users) {
            numbers.push_back(u.number);
            names << u.name;
        }
        const QString folder = m_folder->text();
        bool copied = false;
        // If guarded catches a failure, copied stays false and nothing more is asked.
        guarded(m_ctx,
                [&] { copied = Exchange::exportToFolder(m_ctx, m_family, numbers, folder, m_progress); });
        // The bar is reset whether or not the copy succeeded.
        m_progress.reset();
        if (!copied) return;
        // The question lists the names joined by ", " together with the folder. Only Yes opens the
        // folder.
        if (m_ctx.dialogs.question(
                Dialogs::Icon::Question, m_ctx.programTitle,
                m_ctx.TexteCatalogue(m_family.folderQuestion, names.join(QStringLiteral(", ")), folder),
                true) == Dialogs::Answer::Yes)
            m_nav.openUrl(QUrl::fromLocalFile(folder));
        return;
    }
    // With no address, the dialog shows a message and opens the picker. The mail is not sent until
    // OK is pressed again.
    if (m_recipient.mail.address.isEmpty()) {
        m_ctx.AfficherMessage(68);
        interroMembre();
        return;
    }
    // The dialog stays open after either destination, because exporter never calls accept.
    guarded(m_ctx, [&] { Exchange::mail(m_ctx, m_family, users, m_recipient.mail, m_nav.mailOutlets()); });
}
