#include "mail/sender/windows/Envoi_mail.h"

#include "mail/sender/AddressRules.h"
#include "mail/sender/Mailer.h"
#include "platform/Paths.h"
#include "platform/Programs.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QComboBox* editableCombo(const char* name) {
    auto* combo = named(new QComboBox, name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

} // namespace

Envoi_mail::Envoi_mail(Mailer& mailer, QWidget* parent) : QMainWindow(parent), m_mailer(mailer) {
    setObjectName(QStringLiteral("Envoi_mail"));
    setWindowTitle(Mailer::caption());
    openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    startProgram = [](const QStringList& arguments) {
        return Programs::startIfPresent(Paths::executableFolder(), QString::fromLatin1(CommandLine::program),
                                        arguments);
    };

    buildMenus();
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(buildSenderFrame());
    layout->addWidget(buildMessageFrame(), 1);
    m_help = named(new QLabel, "AideContextuelle");
    m_help->setWordWrap(true);
    m_help->setMinimumHeight(fontMetrics().height() * 2);
    layout->addWidget(m_help);
    auto* bottom = new QHBoxLayout;
    m_info = named(new QLabel, "Label_Info");
    bottom->addWidget(m_info, 1);
    m_progress = named(new QProgressBar, "ProgressBar1");
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumWidth(200);
    bottom->addWidget(m_progress);
    m_close = named(new QPushButton(QStringLiteral("Fermer")), "Cmd_fermer");
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(m_close);
    layout->addLayout(bottom);
    setCentralWidget(central);

    fillLists();
    fillSavedSenders();
    resize(860, 680);
    setMinimumSize(720, 560);
}

void Envoi_mail::buildMenus() {
    QMenu* menu = menuBar()->addMenu(QStringLiteral("Expéditeurs"));
    menu->setObjectName(QStringLiteral("Mnu_Expediteurs"));
    auto add = [&](const char* name, const QString& caption, auto slot) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_modify =
        add("Mnu_Modif_Expediteur", QStringLiteral("Modifier les données de l'expéditeur courant"), [this] {
            setSenderFieldsLocked(false);
            m_address->setFocus();
        });
    m_delete = add("Mnu_Suppr_Expediteur", QStringLiteral("Supprimer l'expéditeur courant"),
                   [this] { deleteSender(); });
    m_change = add("Mnu_ChangerExpediteur", QStringLiteral("Changer d'expéditeur"), [this] {
        m_senders->setEnabled(true);
        m_senders->setFocus();
    });
    m_new = add("Mnu_NouvelExpediteur", QStringLiteral("Nouvel expéditeur"), [this] { newSender(); });
}

QWidget* Envoi_mail::buildSenderFrame() {
    auto* frame = named(new QGroupBox(QStringLiteral("Expediteur")), "Frame_Expediteur");
    auto* grid = new QGridLayout(frame);
    m_address = named(new QLineEdit, "MailExpediteur");
    m_senders = named(new QComboBox, "Combo_MailExpediteur");
    m_displayName = named(new QLineEdit, "Nom_Expediteur");
    m_server = editableCombo("Serveur_SMTP");
    m_port = editableCombo("Port_SMTP");
    m_account = named(new QLineEdit, "NomCompteExpediteur");
    m_password = named(new QLineEdit, "Mot_De_Passe");
    m_password->setEchoMode(QLineEdit::Password);
    m_ssl = named(new QCheckBox(QStringLiteral("Avec protocole SSL")), "Check_SSL");
    m_authentication =
        named(new QCheckBox(QStringLiteral("Nécessite une authentification")), "Check_authentification");
    m_delay = named(new QLineEdit, "Text_delai");
    m_delay->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), m_delay));
    m_delay->setMaximumWidth(90);
    auto* help = named(new QPushButton(QStringLiteral("Aide")), "Cmd_Aide");

    grid->addWidget(new QLabel(QStringLiteral("Adresse exp.")), 0, 0);
    grid->addWidget(m_address, 0, 1);
    grid->addWidget(m_senders, 0, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Nom expédit.")), 1, 0);
    grid->addWidget(m_displayName, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Serveur SMTP")), 2, 0);
    grid->addWidget(m_server, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Port")), 2, 2);
    grid->addWidget(m_port, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Nom compte")), 3, 0);
    grid->addWidget(m_account, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Mot de passe")), 3, 2);
    grid->addWidget(m_password, 3, 3);
    grid->addWidget(m_authentication, 4, 1);
    grid->addWidget(m_ssl, 4, 3);
    auto* delayRow = new QHBoxLayout;
    delayRow->addWidget(m_delay);
    delayRow->addWidget(new QLabel(QStringLiteral("millisecondes entre 2 e-mails")));
    delayRow->addStretch(1);
    delayRow->addWidget(help);
    grid->addWidget(new QLabel(QStringLiteral("Délai")), 5, 0);
    grid->addLayout(delayRow, 5, 1, 1, 3);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);

    m_senders->setEnabled(false);
    connect(m_senders, &QComboBox::activated, this, &Envoi_mail::changeSender);
    connect(m_address, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toLower()) {
            const int at = m_address->cursorPosition();
            m_address->setText(text.toLower());
            m_address->setCursorPosition(at);
        }
    });
    connect(m_address, &QLineEdit::textChanged, this, [this](const QString& text) {
        const int i = m_senders->findText(text.trimmed());
        if (i < 0) return;
        const QSignalBlocker block(m_senders);
        m_senders->setCurrentIndex(i);
    });
    connect(m_authentication, &QCheckBox::toggled, this,
            [this](bool on) { m_password->setEnabled(on && !m_locked); });
    connect(m_password, &QLineEdit::textEdited, this, [this] { m_passwordChanged = true; });
    connect(help, &QPushButton::clicked, this, [this] {
        const QUrl url(m_mailer.catalogue.MessageCatalogue(57));
        if (url.isValid() &&
            (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
            openUrl(url);
    });

    setHelp(m_address, 8);
    setHelp(m_displayName, 51);
    setHelp(m_server, 6);
    setHelp(m_port, 9);
    setHelp(m_account, 7);
    setHelp(m_delay, 48);
    return frame;
}

QWidget* Envoi_mail::buildMessageFrame() {
    auto* frame = named(new QGroupBox(QStringLiteral("Message")), "Frame_Message");
    auto* grid = new QGridLayout(frame);
    m_recipientName = editableCombo("NomDestinataire");
    m_recipientAddress = named(new QLineEdit, "MailDestinataire");
    m_copies = editableCombo("NomDestinataireCopie");
    m_blindCopies = editableCombo("NomDestinataireCopieCachee");
    m_subject = named(new QLineEdit, "Sujet");
    m_attachments = named(new QListWidget, "Piece_Jointe");
    m_attachments->setMaximumHeight(fontMetrics().height() * 4);
    m_body = named(new QTextEdit, "CorpsMail");
    m_body->setAcceptRichText(true);
    m_bodyCount = named(new QLabel, "Label_CorpsMails");
    m_drop = named(new QPushButton(QStringLiteral("Supprimer ce mail")), "Cmd_SuppressionEnvoi");
    m_drop->setEnabled(false);
    connect(m_drop, &QPushButton::clicked, this, [this] {
        m_mailer.queue.discardLoaded();
        ChargerMessageSuivant();
    });

    grid->addWidget(new QLabel(QStringLiteral("Nom destinataire")), 0, 0);
    grid->addWidget(m_recipientName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Adresse destinataire")), 0, 2);
    grid->addWidget(m_recipientAddress, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Copie à")), 1, 0);
    grid->addWidget(m_copies, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Copie cachée à")), 1, 2);
    grid->addWidget(m_blindCopies, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Objet du mail")), 2, 0);
    grid->addWidget(m_subject, 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Pièce jointe")), 3, 0);
    grid->addWidget(m_attachments, 3, 1, 1, 3);
    grid->addWidget(m_bodyCount, 4, 0, 1, 3);
    grid->addWidget(m_drop, 4, 3, Qt::AlignRight);
    grid->addWidget(m_body, 5, 0, 1, 4);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return frame;
}

void Envoi_mail::setHelp(QWidget* field, int number) {
    m_helpNumbers.insert(field, number);
    field->installEventFilter(this);
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit()) {
        m_helpNumbers.insert(combo->lineEdit(), number);
        combo->lineEdit()->installEventFilter(this);
    }
    field->setToolTip(
        m_mailer.catalogue.MessageCatalogue(number).replace(QStringLiteral("\r\n"), QStringLiteral(" -- ")));
}

void Envoi_mail::fillLists() {
    m_server->addItems(m_mailer.catalogue.list(49));
    m_port->addItems(m_mailer.catalogue.list(50));
    m_server->setEditText(QString());
    m_port->setEditText(QString());
}

void Envoi_mail::fillSavedSenders() {
    const QSignalBlocker block(m_senders);
    m_senders->clear();
    m_senders->addItems(m_mailer.profiles.savedSenders());
    m_senders->setCurrentIndex(m_senders->findText(m_address->text().trimmed()));
    m_senders->setEnabled(false);
    m_change->setEnabled(m_senders->count() > 0);
}

void Envoi_mail::demarrer() {
    bool read = false;
    m_read = m_mailer.LireConfiguration(&read);
    showConfiguration(m_read);
    if (!read) {
        m_delay->setText(QString::number(SenderConfiguration::DefaultDelay));
        if (m_port->count() > 0) m_port->setEditText(m_port->itemText(m_port->count() - 1));
    }
    // A sender read from a file is in use: its fields stay locked until the menu opens them.
    setSenderFieldsLocked(read && !m_read.address.isEmpty());
    ChargerMessageSuivant();
}

void Envoi_mail::showConfiguration(const SenderConfiguration& c) {
    m_address->setText(c.address);
    m_displayName->setText(c.displayName);
    m_server->setEditText(c.server);
    m_port->setEditText(c.port);
    m_account->setText(c.account);
    m_password->setText(c.password);
    m_passwordChanged = false;
    m_authentication->setChecked(c.authentication);
    m_ssl->setChecked(c.ssl);
    m_delay->setText(QString::number(c.delay));
}

SenderConfiguration Envoi_mail::configurationFromFields() const {
    SenderConfiguration c;
    c.server = m_server->currentText().trimmed();
    c.account = m_account->text().trimmed();
    c.displayName = m_displayName->text().trimmed();
    c.address = m_address->text().trimmed().toLower();
    c.port = m_port->currentText().trimmed();
    c.authentication = m_authentication->isChecked();
    c.ssl = m_ssl->isChecked();
    const int delay = m_delay->text().toInt();
    c.delay = delay > 0 ? delay : SenderConfiguration::DefaultDelay;
    c.password = m_password->text();
    // A sender stays confirmed only under the address that was confirmed.
    c.confirmed = m_read.confirmed && c.address == m_read.address.trimmed().toLower();
    if (m_mailer.queue.hasLoaded()) {
        c.copies = m_read.copies;
        c.recipientName = m_read.recipientName;
        c.recipientAddress = m_read.recipientAddress;
        c.blindCopies = m_read.blindCopies;
    } else {
        c.copies = m_copies->currentText();
        c.recipientName = m_recipientName->currentText();
        c.recipientAddress = m_recipientAddress->text();
        c.blindCopies = m_blindCopies->currentText();
    }
    return c;
}

bool Envoi_mail::EnregistrerConfiguration() {
    QString why;
    if (!m_mailer.profiles.save(configurationFromFields(), m_passwordChanged, &why)) {
        m_mailer.dialogs.message(
            Dialogs::Icon::Error, m_mailer.catalogue.title(),
            QStringLiteral("La configuration de l'expéditeur n'a pas pu être enregistrée dans "
                           "le dossier %1 :\r\n%2")
                .arg(m_mailer.folders.configFolder, why));
        return false;
    }
    m_passwordChanged = false;
    return true;
}

void Envoi_mail::setSenderFieldsLocked(bool locked) {
    m_locked = locked;
    for (QWidget* w : std::initializer_list<QWidget*>{m_address, m_displayName, m_server, m_port, m_account,
                                                      m_ssl, m_authentication, m_delay})
        w->setEnabled(!locked);
    m_password->setEnabled(!locked && m_authentication->isChecked());
}

void Envoi_mail::CompterMessages() {
    const int count = m_mailer.CompterMessages();
    const QString n = QString::number(count);
    m_info->setText(m_mailer.catalogue.MessageCatalogue(24, n));
    m_bodyCount->setText(count > 1 ? m_mailer.catalogue.MessageCatalogue(22, n)
                                   : m_mailer.catalogue.MessageCatalogue(23));
    // A range of 0 to 0 would show a busy bar.
    m_progress->setRange(0, std::max(count, 1));
}

void Envoi_mail::putDefaultRecipients() {
    m_recipientName->setEditText(m_read.recipientName);
    m_recipientAddress->setText(m_read.recipientAddress);
    m_copies->setEditText(m_read.copies);
    m_blindCopies->setEditText(m_read.blindCopies);
}

void Envoi_mail::ChargerMessageSuivant() {
    const QString previous = m_info->text();
    m_recipientName->setEditText(QString());
    m_recipientAddress->clear();
    m_attachments->clear();
    if (!m_mailer.sendingMode) {
        m_recipientName->setEditText(m_mailer.catalogue.MessageCatalogue(17));
        m_recipientAddress->setText(m_mailer.catalogue.MessageCatalogue(18));
        m_subject->setText(m_mailer.catalogue.MessageCatalogue(19));
        m_body->setHtml(m_mailer.catalogue.MessageCatalogue(20));
    }
    QString why;
    const auto message = m_mailer.queue.takeNext(&why);
    if (!message) {
        CompterMessages();
        m_subject->clear();
        if (m_mailer.sendingMode)
            m_info->setText(m_mailer.catalogue.MessageCatalogue(15));
        else
            m_info->setText(m_mailer.catalogue.MessageCatalogue(14) +
                            (previous.isEmpty() ? QString() : QStringLiteral(" - ") + previous));
        if (!why.isEmpty()) m_info->setText(m_info->text() + QStringLiteral(" (") + why + QLatin1Char(')'));
        m_drop->setEnabled(false);
    } else {
        m_recipientName->setEditText(message->name);
        m_recipientAddress->setText(message->address);
        if (!message->subject.isEmpty()) m_subject->setText(message->subject);
        m_attachments->addItems(message->attachments);
        if (m_attachments->count() > 0) m_attachments->setCurrentRow(m_attachments->count() - 1);
        if (!message->body.isEmpty()) m_body->setHtml(m_mailer.bodyHtml(message->body));
        CompterMessages();
        m_drop->setEnabled(true);
    }
    if (m_recipientName->currentText().isEmpty() && m_recipientAddress->text().isEmpty())
        putDefaultRecipients();
}

void Envoi_mail::RemettreEnFile() {
    if (!m_mailer.queue.hasLoaded()) return;
    QStringList attachments;
    for (int i = 0; i < m_attachments->count(); ++i)
        attachments << m_attachments->item(i)->text();
    const WaitingMessage message{m_recipientName->currentText(), m_recipientAddress->text(),
                                 m_subject->text(), attachments, m_body->toHtml()};
    QString why;
    // When it cannot be written, the message stays held on disk and waits again at the next start.
    if (!m_mailer.queue.putBack(message, &why))
        m_mailer.dialogs.message(
            Dialogs::Icon::Error, m_mailer.catalogue.title(),
            QStringLiteral("Le message en cours n'a pas pu être remis en attente :\r\n%1\r\n"
                           "Il sera de nouveau proposé au prochain démarrage.")
                .arg(why));
}

void Envoi_mail::closeKeepingMessages() {
    m_closingQuietly = true;
    close();
}

void Envoi_mail::closeEvent(QCloseEvent* event) {
    if (!m_closingQuietly) {
        const int count = m_mailer.CompterMessages();
        if (count > 0) {
            const QString n = QString::number(count);
            if (!m_mailer.catalogue.ask(39, true, n)) {
                event->ignore();
                return;
            }
            if (m_mailer.catalogue.ask(40, true, n)) m_mailer.queue.deleteAll();
        }
    }
    // Saved first: while a message is in hand the default recipients are written back as read.
    if (!m_closingQuietly) EnregistrerConfiguration();
    RemettreEnFile();
    event->accept();
}

void Envoi_mail::restart() {
    RemettreEnFile();
    startProgram(m_mailer.restartArguments());
    closeKeepingMessages();
}

void Envoi_mail::changeSender(int index) {
    if (!m_senders->isEnabled() || index < 0) return;
    const QString sender = m_senders->itemText(index);
    if (!EnregistrerConfiguration()) return;
    QString why;
    if (!m_mailer.profiles.choose(sender, &why)) {
        m_mailer.dialogs.message(
            Dialogs::Icon::Error, m_mailer.catalogue.title(),
            QStringLiteral("L'expéditeur %1 n'a pas pu être repris :\r\n%2").arg(sender, why));
        return;
    }
    restart();
}

void Envoi_mail::deleteSender() {
    const QString sender = m_address->text().trimmed().toLower();
    if (!m_mailer.catalogue.ask(59, true, sender)) return;
    m_mailer.profiles.remove(sender);
    for (QLineEdit* field : {m_address, m_displayName, m_account, m_password})
        field->clear();
    m_server->setEditText(QString());
    m_port->setEditText(QString());
    m_passwordChanged = false;
    if (!EnregistrerConfiguration()) return;
    restart();
}

void Envoi_mail::newSender() {
    m_displayName->clear();
    m_server->setEditText(QString());
    m_account->clear();
    m_password->clear();
    m_passwordChanged = true;
    setSenderFieldsLocked(false);
    m_address->setFocus();
}

void Envoi_mail::leaveSenderAddress() {
    if (m_leaving) return;
    m_leaving = true;
    const QString address = m_address->text().trimmed().toLower();
    m_address->setText(address);
    if (m_address->isEnabled() && !AdresseValide(address)) {
        m_mailer.catalogue.show(52, Dialogs::Icon::Error);
        QTimer::singleShot(0, m_address, [this] {
            m_address->setFocus();
            m_address->selectAll();
        });
        m_leaving = false;
        return;
    }
    const QString domain = address.mid(address.indexOf(QLatin1Char('@')) + 1);
    if (domain.contains(QLatin1String("hotmail"))) m_mailer.catalogue.show(58, Dialogs::Icon::Information);
    const SmtpSuggestion s =
        suggererSmtp(address, m_server->currentText().trimmed(), m_account->text().trimmed(),
                     m_mailer.catalogue.MessageCatalogue(56));
    m_server->setEditText(s.server);
    m_account->setText(s.account);
    m_leaving = false;
}

bool Envoi_mail::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && m_helpNumbers.contains(watched)) {
        m_help->setText(m_mailer.catalogue.MessageCatalogue(m_helpNumbers.value(watched)));
        QLineEdit* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit)
            if (auto* combo = qobject_cast<QComboBox*>(watched)) edit = combo->lineEdit();
        // After the click that gave the focus, which would place the cursor.
        if (edit) QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    } else if (event->type() == QEvent::FocusOut && m_helpNumbers.contains(watched)) {
        m_help->clear();
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Not when another window or a menu takes the focus for a moment.
        if (watched == m_address && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            leaveSenderAddress();
    }
    return QMainWindow::eventFilter(watched, event);
}
