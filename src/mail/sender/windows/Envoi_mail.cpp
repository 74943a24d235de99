/*
 * Main window for setting up a sender and composing or sending mail. The sender fields edit a
 * SenderConfiguration, the message frame shows either a waiting message taken from the queue or
 * text the user types, and a side list keeps reusable body templates. ChargerMessageSuivant loads
 * the next waiting message, the m_*Touched flags record which parts the user changed, and
 * changedVersion with RemettreEnFile return those changes to the queue. A send builds a SendRun
 * whose callbacks show each message and decide whether to go on. m_filling marks updates made by
 * code so change handlers ignore them, and m_running blocks re-entry while a send pumps events.
 */
#include "mail/sender/windows/Envoi_mail.h"

#include "common/FileOps.h"
#include "common/RecentFolders.h"
#include "common/TextFile.h"
#include "mail/sender/AddressRules.h"
#include "mail/sender/Mailer.h"
#include "mail/sender/SendRun.h"
#include "platform/Paths.h"
#include "platform/Programs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Gives the widget an object name and returns the same pointer, so creating, naming and using a
// widget fit in one expression.
template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// An editable combo that never adds typed text to its own list: the list keeps only the offered
// choices, and currentText carries whatever was typed.
QComboBox* editableCombo(const char* name) {
    auto* combo = named(new QComboBox, name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

} // namespace

// The three replaceable callbacks are set first, then the widgets are built, then m_sender's
// hooks, then the lists are filled from the catalogue and files. Reading the configuration and
// loading the first message are left to demarrer.
Envoi_mail::Envoi_mail(Mailer& mailer, QWidget* parent)
    : QMainWindow(parent), m_mailer(mailer), m_sender(mailer) {
    setObjectName(QStringLiteral("Envoi_mail"));
    setWindowTitle(Mailer::caption());
    openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    // Returns the chosen colour as #rrggbb, or an empty string when the dialog is cancelled, since
    // an invalid QColor means no choice; the Couleur button treats empty as no change.
    chooseColor = [this](const QString& initial) {
        const QColor c = QColorDialog::getColor(QColor::fromString(initial), this, QStringLiteral("Couleur"));
        return c.isValid() ? c.name(QColor::HexRgb) : QString();
    };
    // Starts the program's own executable from its folder with the given arguments; restart uses
    // it to reopen the window under another sender.
    startProgram = [](const QStringList& arguments) {
        return Programs::startIfPresent(Paths::executableFolder(), QString::fromLatin1(CommandLine::program),
                                        arguments);
    };

    // buildMenus must run first: fillSavedSenders, called below, enables m_change, which only
    // buildMenus creates.
    buildMenus();
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(buildSenderFrame());
    auto* lower = new QHBoxLayout;
    lower->addWidget(buildMessageFrame(), 1);
    lower->addWidget(buildTemplatesFrame());
    layout->addLayout(lower, 1);
    m_help = named(new QLabel, "AideContextuelle");
    m_help->setWordWrap(true);
    // At least two text lines high, so showing or clearing a help text on focus does not resize
    // the rest of the layout.
    m_help->setMinimumHeight(fontMetrics().height() * 2);
    layout->addWidget(m_help);
    auto* bottom = new QHBoxLayout;
    m_info = named(new QLabel, "Label_Info");
    bottom->addWidget(m_info, 1);
    m_progress = named(new QProgressBar, "ProgressBar1");
    // A range of 0 to 1 with value 0 shows an empty bar until CompterMessages sets the real count.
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

    // Pauses between messages go through the window's event-loop pause, so the window keeps
    // painting while it waits.
    m_sender.wait = [this](int ms) { pause(ms); };
    // While libcurl works the window is painted again, but takes no click or key.
    m_sender.tick = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };

    fillLists();
    fillSavedSenders();
    fillRecipientLists();
    // Each template item keeps its plain text under Qt::UserRole and its HTML under Qt::UserRole +
    // 1; insertTemplate, templateSelected and saveTemplates read them back by those roles.
    for (const MailTemplate& t :
         MailTemplates::read(m_mailer.folders.configFolder + QStringLiteral("modeles.mcb"))) {
        auto* item = new QListWidgetItem(t.caption(), m_templates);
        item->setData(Qt::UserRole, t.text);
        item->setData(Qt::UserRole + 1, t.html);
    }
    // Sets the template buttons for the list as filled, where no row is selected yet, so all but
    // the add button start disabled.
    templateSelected();
    // Within a 1366 x 768 screen, its task bar and the window's frame.
    resize(1080, 690);
    setMinimumSize(900, 600);
}

// The add helper names each action and connects it to a lambda; the returned pointers are kept in
// members where other methods enable or disable them.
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
            // Opening the fields does not touch the confirmed flag; configurationFromFields drops
            // confirmation only if the address itself changes.
            setSenderFieldsLocked(false);
            m_address->setFocus();
        });
    m_delete = add("Mnu_Suppr_Expediteur", QStringLiteral("Supprimer l'expéditeur courant"),
                   [this] { deleteSender(); });
    // The sender combo stays disabled except after this menu, and changeSender returns while it is
    // disabled, so a sender switch only follows this deliberate choice.
    m_change = add("Mnu_ChangerExpediteur", QStringLiteral("Changer d'expéditeur"), [this] {
        m_senders->setEnabled(true);
        m_senders->setFocus();
    });
    m_new = add("Mnu_NouvelExpediteur", QStringLiteral("Nouvel expéditeur"), [this] { newSender(); });
    menu->addSeparator();
    add("Mnu_TesterExpediteur", QStringLiteral("Tester l'expéditeur"), [this] { TesterExpediteur(); });

    menu = menuBar()->addMenu(QStringLiteral("Destinataires"));
    menu->setObjectName(QStringLiteral("Mnu_Destinataires"));
    m_mailingMenu = add("Mnu_Charger_liste_destinataires",
                        QStringLiteral("E-mailing : charger une liste de destinataires"),
                        [this] { AjoutDestinataire(); });
    menu->addSeparator();
    add("Mnu_Destinataires_Gerer", QStringLiteral("Gérer les destinataires enregistrés"), [this] {
        // Opens the recorded recipients file with the system's handler when it exists; otherwise a
        // catalogue message is shown instead.
        if (QFileInfo(m_sender.recipientsPath()).isFile())
            openFile(m_sender.recipientsPath());
        else
            m_mailer.catalogue.show(31, Dialogs::Icon::Information);
    });

    menu = menuBar()->addMenu(QStringLiteral("Tâches"));
    menu->setObjectName(QStringLiteral("Mnu_Taches"));
    add("Mnu_Liste_taches_programmees", QStringLiteral("Liste des tâches programmées"),
        [this] { ListeTaches(); });
    add("Mnu_Actualiser_Liste_taches", QStringLiteral("Actualiser la liste des tâches programmées"), [this] {
        // Ignored during a send. The loaded message goes back to the queue first, with the user's
        // edits, so the count, the next message loaded and the written task list all see it as
        // waiting.
        if (m_running) return;
        RemettreEnFile();
        CompterMessages();
        ChargerMessageSuivant();
        ListeTaches();
    });
    menu->addSeparator();
    add("Mnu_ListeTachesReussies", QStringLiteral("Liste des tâches réussies"), [this] {
        // Same pattern as the recipients entry: the success log is opened when it exists, a
        // catalogue message is shown when it does not.
        if (QFileInfo(m_sender.successLogPath()).isFile())
            openFile(m_sender.successLogPath());
        else
            m_mailer.catalogue.show(30, Dialogs::Icon::Information);
    });
    add("Mnu_SupprimerTachesReussies", QStringLiteral("Supprimer la liste des tâches réussies"),
        [this] { clearSuccessLog(); });
}

QWidget* Envoi_mail::buildSenderFrame() {
    // Every field of this group registers a catalogue help number through setHelp, and the
    // saved-sender combo starts disabled.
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
    // Digits only, at most nine, so toInt cannot overflow an int: 999999999 is below 2147483647.
    // An empty field reads as 0, which configurationFromFields replaces by the default delay.
    m_delay->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), m_delay));
    m_delay->setMaximumWidth(90);
    auto* help = named(new QPushButton(QStringLiteral("Aide")), "Cmd_Aide");
    m_testAddress = named(new QLineEdit, "Text_AdresseTest");
    m_test = named(new QPushButton(QStringLiteral("Tester l'expéditeur")), "Cmd_TesterExpediteur");
    connect(m_test, &QPushButton::clicked, this, [this] { TesterExpediteur(); });
    // The test address field shows the trimmed sender address as its placeholder, which is where
    // TesterExpediteur sends when the field is left empty.
    connect(m_address, &QLineEdit::textChanged, m_testAddress,
            [this](const QString& text) { m_testAddress->setPlaceholderText(text.trimmed()); });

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
    delayRow->addWidget(new QLabel(QStringLiteral("Essai à")));
    delayRow->addWidget(m_testAddress, 1);
    delayRow->addWidget(m_test);
    delayRow->addWidget(help);
    grid->addWidget(new QLabel(QStringLiteral("Délai")), 5, 0);
    grid->addLayout(delayRow, 5, 1, 1, 3);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);

    m_senders->setEnabled(false);
    connect(m_senders, &QComboBox::activated, this, &Envoi_mail::changeSender);
    // Lowercases the address as the user types and puts the cursor back where it was; setText does
    // not emit textEdited, so this handler does not call itself again.
    connect(m_address, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toLower()) {
            const int at = m_address->cursorPosition();
            m_address->setText(text.toLower());
            m_address->setCursorPosition(at);
        }
    });
    // Selects the saved sender matching the typed address with the combo's signals blocked, so
    // typing an address already saved never reaches changeSender.
    connect(m_address, &QLineEdit::textChanged, this, [this](const QString& text) {
        const int i = m_senders->findText(text.trimmed());
        if (i < 0) return;
        const QSignalBlocker block(m_senders);
        m_senders->setCurrentIndex(i);
    });
    // The password is editable only when authentication is asked for and the sender fields are not
    // locked; setSenderFieldsLocked applies the same rule.
    connect(m_authentication, &QCheckBox::toggled, this,
            [this](bool on) { m_password->setEnabled(on && !m_locked); });
    // Only typing marks the password changed: showConfiguration's setText emits no textEdited, and
    // profiles.save receives this flag.
    connect(m_password, &QLineEdit::textEdited, this, [this] { m_passwordChanged = true; });
    // Catalogue entry 57 is opened only when it parses as a valid http or https URL; any other
    // text is ignored.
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
    setHelp(m_testAddress, 70);
    return frame;
}

// m_attachments lists the loaded message's own files, while m_userAttachments holds files the user
// adds by button or by drop, passed to a run as RunExtras::userAttachments.
QWidget* Envoi_mail::buildMessageFrame() {
    auto* frame = named(new QGroupBox(QStringLiteral("Message")), "Frame_Message");
    m_messageFrame = frame;
    auto* grid = new QGridLayout(frame);
    m_recipientName = editableCombo("NomDestinataire");
    m_recipientAddress = named(new QLineEdit, "MailDestinataire");
    m_copies = editableCombo("NomDestinataireCopie");
    m_blindCopies = editableCombo("NomDestinataireCopieCachee");
    m_subject = named(new QLineEdit, "Sujet");
    m_attachments = named(new QListWidget, "Piece_Jointe");
    m_attachments->setMaximumHeight(fontMetrics().height() * 4);
    m_userAttachments = named(new QListWidget, "Piece_Jointe_2");
    m_userAttachments->setMaximumHeight(fontMetrics().height() * 4);
    // A list widget receives drops on its viewport, so the viewport must accept drops and be
    // filtered too; eventFilter handles the drag and drop events there.
    m_userAttachments->setAcceptDrops(true);
    m_userAttachments->viewport()->setAcceptDrops(true);
    m_userAttachments->viewport()->installEventFilter(this);
    m_addAttachment = named(new QPushButton(QStringLiteral("Ajouter P.J.")), "Cmd_AutrePieceJointe");
    m_addAttachment->setAcceptDrops(true);
    m_addAttachment->installEventFilter(this);
    auto* removeAttachment = named(new QPushButton(QStringLiteral("Supprimer P.J.")), "Cmd_Supprimer_PJ");
    auto* view1 = named(new QPushButton(QStringLiteral("Voir PJ")), "Cmd_VoirPJ1");
    auto* view2 = named(new QPushButton(QStringLiteral("Voir PJ")), "Cmd_VoirPJ2");
    m_mailing =
        named(new QPushButton(QStringLiteral("Destinataires dans un fichier")), "Cmd_AjoutDestinataire");
    connect(m_mailing, &QPushButton::clicked, this, &Envoi_mail::AjoutDestinataire);
    connect(m_addAttachment, &QPushButton::clicked, this, [this] {
        // The attachments' folder of the last choice, kept beside the sender configurations.
        const QString remembered = m_mailer.folders.configFolder + QLatin1String(RecentFolders::fileName());
        const QString path = m_mailer.dialogs.openFile(
            QStringLiteral("Choisir une autre pièce jointe"),
            RecentFolders::folder(remembered, RecentFolders::Kind::Attachment, m_mailer.documentsFolder),
            QStringLiteral("Tout type de fichier (*)"));
        // A cancelled dialog returns an empty path, and then nothing is added to the list.
        RecentFolders::remember(remembered, RecentFolders::Kind::Attachment, path);
        if (!path.isEmpty()) addUserAttachment(path);
    });
    connect(removeAttachment, &QPushButton::clicked, this,
            [this] { delete m_userAttachments->currentItem(); });
    connect(view1, &QPushButton::clicked, this, [this] { openSelected(m_attachments); });
    connect(view2, &QPushButton::clicked, this, [this] { openSelected(m_userAttachments); });
    m_body = named(new QTextEdit, "CorpsMail");
    m_body->setAcceptRichText(true);
    m_body->installEventFilter(this);
    // A body says where to type; the words are never sent.
    m_body->setPlaceholderText(m_mailer.catalogue.MessageCatalogue(64));
    // Changes made by code are skipped through m_filling. A user edit makes the text the user's
    // own (m_composed) and, while a queued message is loaded, marks its body as changed for
    // changedVersion.
    connect(m_body, &QTextEdit::textChanged, this, [this] {
        if (m_filling) return;
        m_composed = true;
        if (m_mailer.queue.hasLoaded()) m_bodyTouched = true;
    });
    m_bodyCount = named(new QLabel, "Label_CorpsMails");
    m_drop = named(new QPushButton(QStringLiteral("Supprimer ce mail")), "Cmd_SuppressionEnvoi");
    // Disabled until ChargerMessageSuivant loads a waiting message.
    m_drop->setEnabled(false);
    m_send = named(new QPushButton(QStringLiteral("Envoyer")), "Cmd_Envoyer");
    m_send->setDefault(true);
    connect(m_send, &QPushButton::clicked, this, &Envoi_mail::sendRun);
    // The one way, with a successful send, that a waiting message leaves the queue.
    connect(m_drop, &QPushButton::clicked, this, [this] {
        // Ignored during a send, when setRunning also disables the whole message frame.
        if (m_running) return;
        m_mailer.queue.discardLoaded();
        m_loadedMessage.reset();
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
    auto* files1 = new QHBoxLayout;
    files1->addWidget(m_attachments, 1);
    files1->addWidget(view1, 0, Qt::AlignTop);
    grid->addLayout(files1, 3, 1);
    auto* files2 = new QGridLayout;
    files2->addWidget(m_userAttachments, 0, 0, 3, 1);
    files2->addWidget(m_addAttachment, 0, 1);
    files2->addWidget(removeAttachment, 1, 1);
    files2->addWidget(view2, 2, 1);
    files2->setColumnStretch(0, 1);
    grid->addLayout(files2, 3, 2, 1, 2);
    grid->addWidget(m_bodyCount, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_mailing);
    buttons->addStretch(1);
    buttons->addWidget(m_drop);
    buttons->addWidget(m_send);
    grid->addLayout(buttons, 4, 2, 1, 2);
    grid->addWidget(buildEditorBar(), 5, 0, 1, 4);
    grid->addWidget(m_body, 6, 0, 1, 4);
    grid->setRowStretch(6, 1);
    // Subject edits are counted like body edits; textEdited fires only for typing, so no m_filling
    // check is needed.
    connect(m_subject, &QLineEdit::textEdited, this, [this] {
        m_composed = true;
        if (m_mailer.queue.hasLoaded()) m_subjectTouched = true;
    });
    // Choosing a recorded name fills in its recorded address when there is one, then both fields
    // count as typed by the user.
    connect(m_recipientName, &QComboBox::activated, this, [this](int index) {
        if (const auto address = RecordedRecipients::addressOf(m_recorded, m_recipientName->itemText(index)))
            m_recipientAddress->setText(*address);
        recipientTyped(m_recipientName);
        recipientTyped(m_recipientAddress);
    });
    connect(m_recipientAddress, &QLineEdit::textEdited, this, [this] { recipientTyped(m_recipientAddress); });
    // Typing in any of the three combos goes to recipientTyped; for the copy fields, picking an
    // entry from the list does too. The name combo's activated handler is connected above, where
    // it also fills the address.
    for (QComboBox* combo : {m_recipientName, m_copies, m_blindCopies}) {
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, combo] { recipientTyped(combo); });
        if (combo != m_recipientName)
            connect(combo, &QComboBox::activated, this, [this, combo] { recipientTyped(combo); });
    }
    setHelp(m_recipientName, 12);
    setHelp(m_recipientAddress, 13);
    setHelp(m_copies, 35);
    setHelp(m_blindCopies, 37);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return frame;
}

// Registers the field's help number for eventFilter, which shows the text on focus. An editable
// combo takes focus in its line edit, so that line edit is registered and filtered as well. The
// tooltip shows the same text with \r\n replaced by " -- " so it stays on one line.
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

// Offers the catalogue's servers and ports as choices but leaves both fields empty; demarrer later
// picks the last port when no configuration was read.
void Envoi_mail::fillLists() {
    m_server->addItems(m_mailer.catalogue.list(49));
    m_port->addItems(m_mailer.catalogue.list(50));
    m_server->setEditText(QString());
    m_port->setEditText(QString());
}

// Rebuilds the saved-sender list with signals blocked, selects the entry for the current address
// (index -1, no selection, when it is absent), disables the combo again, and enables the change
// menu only when at least one sender is saved.
void Envoi_mail::fillSavedSenders() {
    const QSignalBlocker block(m_senders);
    m_senders->clear();
    m_senders->addItems(m_mailer.profiles.savedSenders());
    m_senders->setCurrentIndex(m_senders->findText(m_address->text().trimmed()));
    m_senders->setEnabled(false);
    m_change->setEnabled(m_senders->count() > 0);
}

// Reads the configuration, shows it, locks the fields when it named a sender, shows its default
// copies, and loads the first waiting message. With nothing read, the delay gets the default and
// the port the last choice of the catalogue list.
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
    // The sender's default copies go with every message of a run, as they do unattended.
    m_copies->setEditText(m_read.copies);
    m_blindCopies->setEditText(m_read.blindCopies);
    ChargerMessageSuivant();
}

// Copies every sender field from c; the password is then counted as unchanged, being the stored
// one.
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

// Builds a configuration normalised as it is saved: trimmed text and a lowercase address. A delay
// field that is empty or "0" gives 0, which becomes SenderConfiguration::DefaultDelay.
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
    // Only what the user typed as defaults: never a loaded message's recipient, nor the test's.
    c.copies = m_read.copies;
    c.recipientName = m_read.recipientName;
    c.recipientAddress = m_read.recipientAddress;
    c.blindCopies = m_read.blindCopies;
    return c;
}

// Records a user edit of a recipient field. With a queued message loaded, only name and address
// count, as a change to that message. With none loaded, typed copies and recipients become
// m_read's defaults, which configurationFromFields saves with the sender and putDefaultRecipients
// shows again.
void Envoi_mail::recipientTyped(QObject* field) {
    if (m_filling) return;
    if (m_mailer.queue.hasLoaded()) {
        if (field == m_recipientName || field == m_recipientAddress) m_recipientTouched = true;
        return;
    }
    if (field == m_copies) m_read.copies = m_copies->currentText();
    if (field == m_blindCopies) m_read.blindCopies = m_blindCopies->currentText();
    if (field != m_recipientName && field != m_recipientAddress) return;
    m_recipientTyped = true;
    // The address typed for the test message is no default recipient.
    if (m_sender.isTestBody(m_body->toPlainText())) return;
    m_read.recipientName = m_recipientName->currentText();
    m_read.recipientAddress = m_recipientAddress->text();
}

// Saves the fields as the current sender, passing whether the password was typed. On failure the
// reason is shown, false is returned and m_passwordChanged stays set, so a later save sends the
// password again.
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
    // m_locked is also read by the authentication checkbox handler, so toggling it cannot
    // re-enable the password while the fields are locked.
    m_locked = locked;
    for (QWidget* w : std::initializer_list<QWidget*>{m_address, m_displayName, m_server, m_port, m_account,
                                                      m_ssl, m_authentication, m_delay})
        w->setEnabled(!locked);
    m_password->setEnabled(!locked && m_authentication->isChecked());
}

// Counts the waiting messages and updates the status line, the count label, the e-mailing controls
// and the progress bar's maximum. The count label uses entry 22 with the number for more than one
// message and entry 23 for zero or one.
void Envoi_mail::CompterMessages() {
    const int count = m_mailer.CompterMessages();
    const QString n = QString::number(count);
    m_info->setText(m_mailer.catalogue.MessageCatalogue(24, n));
    m_bodyCount->setText(count > 1 ? m_mailer.catalogue.MessageCatalogue(22, n)
                                   : m_mailer.catalogue.MessageCatalogue(23));
    // An e-mailing starts only on an empty queue.
    m_mailing->setEnabled(count == 0);
    m_mailingMenu->setEnabled(count == 0);
    // A range of 0 to 0 would show a busy bar.
    m_progress->setRange(0, std::max(count, 1));
}

void Envoi_mail::putDefaultRecipients() {
    m_recipientName->setEditText(m_read.recipientName);
    m_recipientAddress->setText(m_read.recipientAddress);
    m_copies->setEditText(m_read.copies);
    m_blindCopies->setEditText(m_read.blindCopies);
}

// Loads the next waiting message into the fields, or, with none, shows the catalogue texts or
// empty fields and a status line. Subject and body typed by the user survive when the message has
// none of its own, so an e-mailing sends one text to every address. Every field change here is
// made with m_filling set.
void Envoi_mail::ChargerMessageSuivant() {
    // The status line before loading, which may be appended to the new one when it reports what
    // happened.
    const QString previous = m_info->text();
    m_filling = true;
    m_recipientName->setEditText(QString());
    m_recipientAddress->clear();
    m_attachments->clear();
    m_loadedMessage.reset();
    // A newly loaded message starts with no user edits.
    m_recipientTouched = m_subjectTouched = m_bodyTouched = m_recipientTyped = false;
    // What the user wrote stays (an e-mailing sends it to every address); the test message's
    // words are never his.
    const bool ownSubject = m_composed && m_subject->text() != m_mailer.catalogue.MessageCatalogue(19);
    const bool ownBody = m_composed && !m_sender.isTestBody(m_body->toPlainText());
    QString why;
    // takeNext returns the next waiting message, or nothing, in which case why may carry the
    // reason.
    const auto message = m_mailer.queue.takeNext(&why);
    if (!message) {
        // Nothing waiting and nothing of the user's outside sending mode: the fields get catalogue
        // entries 17 to 20, which include the test subject that ownSubject compares against.
        if (!m_composed && !m_mailer.sendingMode) {
            m_recipientName->setEditText(m_mailer.catalogue.MessageCatalogue(17));
            m_recipientAddress->setText(m_mailer.catalogue.MessageCatalogue(18));
            m_subject->setText(m_mailer.catalogue.MessageCatalogue(19));
            m_body->setHtml(m_mailer.catalogue.MessageCatalogue(20));
        } else if (!m_composed) {
            // A text that came with a message sent or dropped is not the user's to send again.
            m_subject->clear();
            m_body->clear();
        }
        CompterMessages();
        QString info = m_mailer.catalogue.MessageCatalogue(m_mailer.sendingMode ? 15 : 14);
        // The previous line is kept when it says what happened, never an old count.
        const QString countText = m_mailer.catalogue.MessageCatalogue(24, QString());
        if (!m_mailer.sendingMode && !previous.isEmpty() && previous != info &&
            !previous.startsWith(countText) && !previous.startsWith(info))
            info += QStringLiteral(" - ") + previous;
        if (!why.isEmpty()) info += QStringLiteral(" (") + why + QLatin1Char(')');
        m_info->setText(info);
        m_drop->setEnabled(false);
    } else {
        // The loaded message is kept as it came, so changedVersion can replace only the parts the
        // user touches.
        m_loadedMessage = *message;
        m_recipientName->setEditText(message->name);
        m_recipientAddress->setText(message->address);
        if (!message->subject.isEmpty())
            m_subject->setText(message->subject);
        else if (!ownSubject)
            m_subject->clear();
        // A message with its own body replaces the editor's text and stops it being the user's
        // own, so a later message without a body clears it.
        if (!message->body.isEmpty()) {
            m_body->setHtml(m_mailer.bodyHtml(message->body));
            m_composed = false;
        } else if (!ownBody) {
            m_body->clear();
        }
        m_attachments->addItems(message->attachments);
        // Selects the last attachment so the Voir PJ button has a file to open.
        if (m_attachments->count() > 0) m_attachments->setCurrentRow(m_attachments->count() - 1);
        CompterMessages();
        // Shown as it is, empty, and said so: nothing goes until the user writes it.
        if (m_subject->text().trimmed().isEmpty() && m_body->toPlainText().trimmed().isEmpty())
            m_info->setText(m_mailer.catalogue.MessageCatalogue(
                69, toValue(message->name, message->address.trimmed())));
        m_drop->setEnabled(true);
    }
    // When the message gave no recipient, or none is loaded and nothing was shown, the sender's
    // default recipients and copies are filled in.
    if (m_recipientName->currentText().isEmpty() && m_recipientAddress->text().isEmpty())
        putDefaultRecipients();
    m_filling = false;
}

// Returns the loaded message with only the touched parts taken from the fields, or nothing when no
// message is loaded or nothing was touched. A body still holding the test text is not taken, so
// the test words never enter a queued message.
std::optional<WaitingMessage> Envoi_mail::changedVersion() {
    if (!m_loadedMessage || !(m_recipientTouched || m_subjectTouched || m_bodyTouched)) return std::nullopt;
    WaitingMessage m = *m_loadedMessage;
    if (m_recipientTouched) {
        m.name = m_recipientName->currentText();
        m.address = m_recipientAddress->text();
    }
    if (m_subjectTouched) m.subject = m_subject->text();
    if (m_bodyTouched && !m_sender.isTestBody(m_body->toPlainText())) m.body = m_body->toHtml();
    return m;
}

// Returns the loaded message to the queue: the changed version when the user touched it, otherwise
// the message released as it is. A failure is shown but the window still forgets the message.
void Envoi_mail::RemettreEnFile() {
    if (!m_mailer.queue.hasLoaded()) return;
    QString why;
    const auto changed = changedVersion();
    // When it cannot go back, the message stays held on disk and waits again at the next start.
    if (changed ? !m_mailer.queue.putBack(*changed, &why) : !m_mailer.queue.release())
        m_mailer.dialogs.message(
            Dialogs::Icon::Error, m_mailer.catalogue.title(),
            QStringLiteral("Le message en cours n'a pas pu être remis en attente%1.\r\n"
                           "Il sera de nouveau proposé au prochain démarrage.")
                .arg(why.isEmpty() ? QString() : QStringLiteral(" :\r\n") + why));
    m_loadedMessage.reset();
}

// Reacts to new messages while the window is open. The next message is loaded only when none is
// loaded and the user has neither composed text nor typed a recipient; otherwise only the count is
// refreshed.
void Envoi_mail::messagesHandedOff() {
    // A run lists the folder before each message: what came goes in it.
    if (m_running) return;
    // Not under a question about the messages: it is asked again once answered.
    if (QApplication::activeModalWidget()) {
        // Retried every 500 ms until no modal dialog is open.
        QTimer::singleShot(500, this, &Envoi_mail::messagesHandedOff);
        return;
    }
    if (!m_mailer.queue.hasLoaded() && !m_composed && !m_recipientTyped)
        ChargerMessageSuivant();
    else
        CompterMessages();
}

// Closes without the questions about waiting messages and without saving the fields as the sender;
// closeEvent still saves templates and returns the loaded message.
void Envoi_mail::closeKeepingMessages() {
    m_closingQuietly = true;
    close();
}

// Refused during a send. Otherwise, with waiting messages, a first question can cancel the close
// and a second decides whether they are all deleted; then the sender, changed templates and the
// loaded message are saved. Example: 3 waiting, yes then no, and the window closes with the 3
// still waiting.
void Envoi_mail::closeEvent(QCloseEvent* event) {
    if (m_running) {
        event->ignore();
        return;
    }
    if (!m_closingQuietly) {
        const int count = m_mailer.CompterMessages();
        if (count > 0) {
            if (!askText(m_mailer.catalogue.counted(39, count))) {
                event->ignore();
                return;
            }
            if (askText(m_mailer.catalogue.counted(40, count))) {
                m_mailer.queue.deleteAll();
                m_loadedMessage.reset();
            }
        }
    }
    if (!m_closingQuietly) EnregistrerConfiguration();
    saveTemplates();
    RemettreEnFile();
    event->accept();
}

// The loaded message goes back to the queue before the new instance starts, then this window
// closes quietly, since the fields were already saved by the callers.
void Envoi_mail::restart() {
    RemettreEnFile();
    startProgram(m_mailer.restartArguments());
    closeKeepingMessages();
}

// Acts only on a choice from the enabled combo. The current sender is saved first and a failed
// save stops the change; after profiles.choose the program restarts so the new sender is read from
// the start.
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

// After confirmation, removes the profile, empties the sender fields, saves that empty
// configuration as current and restarts. The password is marked unchanged before saving, as the
// field was cleared by code.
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

// Clears the sender fields except the address and port; the address takes focus so leaving it can
// suggest a server. The empty password is marked changed so the next save stores it.
void Envoi_mail::newSender() {
    m_displayName->clear();
    m_server->setEditText(QString());
    m_account->clear();
    m_password->clear();
    m_passwordChanged = true;
    setSenderFieldsLocked(false);
    m_address->setFocus();
}

// Normalises the address when the field loses focus, checks it, and lets suggerSmtp fill server
// and account from it and from what is already typed.
void Envoi_mail::leaveSenderAddress() {
    // The message boxes shown below move the focus, which sends FocusOut and would call this
    // method again; m_leaving stops that.
    if (m_leaving) return;
    m_leaving = true;
    const QString address = m_address->text().trimmed().toLower();
    m_address->setText(address);
    if (m_address->isEnabled() && !AdresseValide(address)) {
        m_mailer.catalogue.show(52, Dialogs::Icon::Error);
        // Focus goes back on the next event-loop turn, after the focus change that triggered this
        // call has finished.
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
    // Files dropped on the user's attachments or on their button.
    if (m_userAttachments && (watched == m_userAttachments->viewport() || watched == m_addAttachment)) {
        // Both DragEnter and DragMove must be accepted for a drop to be allowed; only drags
        // carrying URLs are.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDropEvent*>(event);
            if (drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            // Only local URLs naming an existing regular file are added; folders and remote URLs
            // are ignored, but the drop is still accepted.
            for (const QUrl& url : drop->mimeData()->urls())
                if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
                    addUserAttachment(url.toLocalFile());
            drop->acceptProposedAction();
            return true;
        }
    }
    // In the editor Enter makes a new line, not a send.
    if (watched == m_body && event->type() == QEvent::FocusIn) {
        m_send->setDefault(false);
        m_help->setText(m_mailer.catalogue.MessageCatalogue(11));
    } else if (watched == m_body && event->type() == QEvent::FocusOut) {
        m_send->setDefault(true);
        m_help->clear();
    }
    // Entering a registered field shows its help text; leaving it clears the help, and leaving the
    // sender address also runs its check.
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
    // Only drops and accepted drags are consumed above; every other event still goes to the
    // widget.
    return QMainWindow::eventFilter(watched, event);
}

// The window's content as one message, with the loaded files before the user's. queuedWithName is
// true only for a loaded message that came with both a non-blank name and a non-blank address.
ComposedMessage Envoi_mail::composedMessage() const {
    ComposedMessage m;
    m.recipientName = m_recipientName->currentText();
    m.recipientAddress = m_recipientAddress->text();
    m.copies = m_copies->currentText();
    m.blindCopies = m_blindCopies->currentText();
    m.subject = m_subject->text();
    m.bodyHtml = m_body->toHtml();
    m.bodyText = m_body->toPlainText();
    for (const QListWidget* list : {m_attachments, m_userAttachments})
        for (int i = 0; i < list->count(); ++i)
            m.attachments << list->item(i)->text();
    m.queuedWithName = m_loadedMessage && !m_loadedMessage->name.trimmed().isEmpty() &&
                       !m_loadedMessage->address.trimmed().isEmpty();
    return m;
}

// Waits in a local event loop so the window keeps painting and timers keep firing; 0 or a negative
// time returns at once.
void Envoi_mail::pause(int ms) {
    if (ms <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool Envoi_mail::askText(const QString& text) {
    return m_mailer.dialogs.question(Dialogs::Icon::Question, m_mailer.catalogue.title(), text, true) ==
           Dialogs::Answer::Yes;
}

// Confirmation is set on m_read under the tested address, so configurationFromFields keeps it
// while the address stays the same; the sender is then saved, listed among the saved ones and its
// fields locked.
void Envoi_mail::senderConfirmed(const SenderConfiguration& config) {
    // The sender is confirmed: its own file is written beside "Messager.cfg".
    m_read.address = config.address;
    m_read.confirmed = true;
    EnregistrerConfiguration();
    fillSavedSenders();
    setSenderFieldsLocked(true);
}

// Shows the error, unlocks the sender fields for correction and adds a general hint; for one
// server name, compared without case, an extra hint and an https page from catalogue entry 53
// follow.
void Envoi_mail::showFirstFailure(const QString& error, const SenderConfiguration& config) {
    m_mailer.catalogue.show(2, Dialogs::Icon::Error, error);
    setSenderFieldsLocked(false);
    m_mailer.catalogue.show(55, Dialogs::Icon::Information);
    // This provider asks for an application password before it takes mail from a program.
    if (config.server.compare(QLatin1String("smtp.gmail.com"), Qt::CaseInsensitive) == 0) {
        m_mailer.catalogue.show(54, Dialogs::Icon::Information);
        const QUrl url(m_mailer.catalogue.MessageCatalogue(53));
        if (url.scheme() == QLatin1String("https")) openUrl(url);
    }
}

// Sends the test message synchronously to the test address or, when that is empty, to the sender's
// own address. The fields are saved first, so the sender tried is the one stored. Success confirms
// the sender; failure leaves it unconfirmed and unlocks the fields.
bool Envoi_mail::TesterExpediteur() {
    if (m_running) return false;
    QString address = m_testAddress->text().trimmed();
    if (address.isEmpty()) address = m_address->text().trimmed();
    m_info->clear();
    EnregistrerConfiguration();
    const SenderConfiguration config = configurationFromFields();
    setRunning(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SendReport report = m_sender.EnvoyerMessage(config, m_sender.testMessage(address), 1);
    QApplication::restoreOverrideCursor();
    setRunning(false);
    if (!report.sent) {
        m_info->setText(m_mailer.catalogue.MessageCatalogue(16));
        m_mailer.catalogue.show(71, Dialogs::Icon::Error, address, report.error);
        setSenderFieldsLocked(false);
        return false;
    }
    m_info->setText(m_mailer.catalogue.MessageCatalogue(1, report.toValue));
    if (!report.warnings.isEmpty())
        m_mailer.dialogs.message(Dialogs::Icon::Warning, m_mailer.catalogue.title(),
                                 report.warnings.join(QStringLiteral("\r\n")));
    senderConfirmed(config);
    m_mailer.catalogue.show(21, Dialogs::Icon::Information);
    return true;
}

// Disabling m_messageFrame also disables the send and drop buttons inside it; when the run ends,
// drop comes back only if a queued message is still loaded.
void Envoi_mail::setRunning(bool running) {
    m_running = running;
    // While a run goes, what the window shows is what is being sent: nothing can be changed.
    for (QWidget* w : std::initializer_list<QWidget*>{m_close, m_messageFrame, m_test})
        w->setEnabled(!running);
    if (!running) m_drop->setEnabled(m_mailer.queue.hasLoaded());
}

// Shows the message being sent with m_filling set, so no field counts as edited. The body is
// replaced only when its HTML differs, which keeps the user's own text untouched. Files already in
// the user's list are not repeated in m_attachments.
void Envoi_mail::showSending(const ComposedMessage& message) {
    m_filling = true;
    m_recipientName->setEditText(message.recipientName);
    m_recipientAddress->setText(message.recipientAddress);
    m_subject->setText(message.subject);
    if (m_body->toHtml() != message.bodyHtml) m_body->setHtml(message.bodyHtml);
    m_attachments->clear();
    for (const QString& file : message.attachments)
        if (m_userAttachments->findItems(file, Qt::MatchExactly).isEmpty()) m_attachments->addItem(file);
    m_filling = false;
}

void Envoi_mail::sendRun() {
    if (m_running) return;
    const bool loaded = m_mailer.queue.hasLoaded();
    const ComposedMessage hand = composedMessage();
    // A test send: no queued message is loaded and the editor still holds the test text, so it
    // goes only to the typed address.
    const bool test = !loaded && m_sender.isTestBody(hand.bodyText);
    // The test text goes only to the address typed for it, and nothing goes without a text.
    if ((loaded && m_sender.isTestBody(hand.bodyText)) ||
        (hand.subject.trimmed().isEmpty() && hand.bodyText.trimmed().isEmpty())) {
        m_mailer.catalogue.show(67, Dialogs::Icon::Warning,
                                toValue(hand.recipientName, hand.recipientAddress.trimmed()));
        return;
    }
    QStringList files;
    for (int i = 0; i < m_attachments->count(); ++i)
        files << m_attachments->item(i)->text();
    // Before anything is sent, the files of the loaded message and of every waiting message go
    // through confirmAttachments, which asks once per file per window; a test send skips this.
    if (!test && !confirmAttachments(files + waitingAttachments())) return;

    m_info->clear();
    // The fields are saved first, so the run and any later unattended run use the same sender.
    EnregistrerConfiguration();
    const SenderConfiguration config = configurationFromFields();
    RunExtras extras;
    extras.copies = m_copies->currentText();
    extras.blindCopies = m_blindCopies->currentText();
    for (int i = 0; i < m_userAttachments->count(); ++i)
        extras.userAttachments << m_userAttachments->item(i)->text();
    // The user's own text goes to the waiting messages that have none; a loaded message's text
    // stays its own.
    const bool ownText = !m_loadedMessage || (m_loadedMessage->subject.isEmpty() && m_loadedMessage->body.isEmpty());
    // The typed text fills waiting messages only when the user wrote it, it is not the test, and
    // the loaded message has no subject or body of its own.
    if (m_composed && ownText && !test) {
        extras.subject = hand.subject;
        extras.bodyHtml = hand.bodyHtml;
        extras.bodyText = hand.bodyText;
    }
    SendRun run(m_mailer, m_sender, config, extras);
    HandMessage handMessage{hand, loaded, std::nullopt};
    if (loaded && m_loadedMessage) {
        // A waiting message goes as it came, with what the user changed of it and nothing else:
        // the same message the unattended run would send.
        handMessage.changed = changedVersion();
        handMessage.message = run.compose(handMessage.changed.value_or(*m_loadedMessage));
        // The plain-text part follows the editor when the user touched the body.
        if (m_bodyTouched) handMessage.message.bodyText = hand.bodyText;
    }
    // Read straight from the field, so an empty field gives 0 here rather than the saved default.
    run.pauseMs = m_delay->text().toInt();
    run.pause = [this](int ms) { pause(ms); };
    // Files found during the run go through the same confirmation, whose earlier answers are
    // remembered.
    run.allowFiles = [this](const QStringList& outside) { return confirmAttachments(outside); };
    int done = 0;
    bool busy = false;
    // The bar's maximum is done plus rank, at least 1, and its value the messages sent so far:
    // done 2 and rank 3 give 2 of 5.
    run.starting = [&](const ComposedMessage& message, int rank) {
        m_progress->setRange(0, std::max(done + rank, 1));
        m_progress->setValue(done);
        showSending(message);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // busy pairs each override cursor set here with exactly one restore in finished.
        busy = true;
    };
    // The return value tells the run whether to go on: true after a success or a skipped message,
    // false when a failure stops it.
    run.finished = [&](const RunStep& step) {
        if (busy) QApplication::restoreOverrideCursor();
        busy = false;
        if (step.result == RunStep::Result::Sent) {
            ++done;
            m_info->setText(m_mailer.catalogue.MessageCatalogue(1, step.toValue));
            // A newly recorded recipient is offered at once in the name and copy lists.
            if (step.report.recipientAdded) fillRecipientLists();
            if (!step.report.warnings.isEmpty())
                m_mailer.dialogs.message(Dialogs::Icon::Warning, m_mailer.catalogue.title(),
                                         step.report.warnings.join(QStringLiteral("\r\n")));
            if (step.test) {
                senderConfirmed(config);
                m_mailer.catalogue.show(21, Dialogs::Icon::Information);
            }
            return true;
        }
        m_info->setText(m_mailer.catalogue.MessageCatalogue(16));
        if (!step.fromQueue) {
            // The message the user typed stays in the window for him to correct.
            if (m_mailer.sendingMode)
                m_mailer.catalogue.show(2, Dialogs::Icon::Error, step.why);
            else
                showFirstFailure(step.why, config);
            return false;
        }
        // A refused message is listed for the final report and the run goes on.
        if (step.result == RunStep::Result::Refused) {
            m_skipped << step.toValue + QStringLiteral(" : ") + step.why;
            return true;
        }
        // Outside sending mode the first failure stops the run with the help messages; in sending
        // mode the user decides whether to skip it and continue.
        if (!m_mailer.sendingMode) {
            showFirstFailure(step.why, config);
            return false;
        }
        if (!m_mailer.catalogue.ask(60, false, step.toValue, step.why)) return false;
        m_skipped << step.toValue + QStringLiteral(" : ") + step.why;
        return true;
    };

    m_skipped.clear();
    setRunning(true);
    // The sender fields stay locked after the run, since that sender has just been used.
    setSenderFieldsLocked(true);
    const SendRun::Result result = run.run(handMessage);
    // The loaded message took part in the run, so the window no longer holds it.
    m_loadedMessage.reset();
    setRunning(false);
    m_progress->setValue(0);

    // The run's last status line; ChargerMessageSuivant below replaces it, so it is put back
    // afterwards.
    const QString info = m_info->text();
    // A test that went clears the test text so it cannot go again by mistake.
    if (test && result.sent > 0) {
        m_filling = true;
        m_subject->clear();
        m_body->clear();
        m_filling = false;
        m_composed = false;
    }
    // The first waiting message in the window again, unless the user's own message failed: it
    // stays as he typed it. The line says how the run ended.
    if (loaded || result.sent > 0)
        ChargerMessageSuivant();
    else
        CompterMessages();
    if (!info.isEmpty()) m_info->setText(info);
    if (!m_skipped.isEmpty())
        m_mailer.dialogs.message(Dialogs::Icon::Warning, m_mailer.catalogue.title(),
                                 m_mailer.catalogue.MessageCatalogue(66) + QStringLiteral("\r\n") +
                                     m_skipped.join(QStringLiteral("\r\n")));
    const int waiting = m_mailer.CompterMessages();
    // The window closes by itself only after a run that was not a test, sent at least one message,
    // left none unsent and left the queue empty.
    const bool complete = !test && result.sent > 0 && result.notSent.isEmpty() && waiting == 0;
    if (waiting > 0)
        m_mailer.dialogs.message(Dialogs::Icon::Information, m_mailer.catalogue.title(),
                                 m_mailer.catalogue.counted(34, waiting));
    if (complete) close();
}

// Builds the formatting bar above the body. Its buttons take no focus, so the editor keeps its
// selection, and each change is merged into the current character format of that selection.
QWidget* Envoi_mail::buildEditorBar() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto button = [&](const char* name, const QString& caption, auto action) {
        auto* b = named(new QPushButton(caption), name);
        b->setFocusPolicy(Qt::NoFocus); // the selection stays in the editor
        connect(b, &QPushButton::clicked, this, action);
        row->addWidget(b);
        return b;
    };
    auto format = [this](auto change) {
        QTextCharFormat f;
        change(f);
        m_body->mergeCurrentCharFormat(f);
        m_body->setFocus();
    };
    button("Cmd_Gras", QStringLiteral("Gras"), [this, format] {
        // Toggles from the weight under the cursor: bold or heavier turns normal, anything lighter
        // turns bold.
        const bool bold = m_body->fontWeight() >= QFont::Bold;
        format([bold](QTextCharFormat& f) { f.setFontWeight(bold ? QFont::Normal : QFont::Bold); });
    });
    button("Cmd_Italique", QStringLiteral("Italique"), [this, format] {
        const bool on = !m_body->fontItalic();
        format([on](QTextCharFormat& f) { f.setFontItalic(on); });
    });
    button("Cmd_Souligne", QStringLiteral("Souligné"), [this, format] {
        const bool on = !m_body->fontUnderline();
        format([on](QTextCharFormat& f) { f.setFontUnderline(on); });
    });
    button("Cmd_Couleur", QStringLiteral("Couleur"), [this, format] {
        const QString color = chooseColor(m_body->textColor().name());
        if (color.isEmpty()) return;
        format([color](QTextCharFormat& f) { f.setForeground(QColor::fromString(color)); });
    });
    m_fonts = named(new QComboBox, "Combo_Polices");
    m_fonts->addItems(m_mailer.catalogue.list(45));
    m_sizes = named(new QComboBox, "Combo_TaillePolice");
    m_sizes->addItems(m_mailer.catalogue.list(44));
    m_fonts->setFocusPolicy(Qt::NoFocus);
    m_sizes->setFocusPolicy(Qt::NoFocus);
    connect(m_fonts, &QComboBox::textActivated, this, [format](const QString& family) {
        format([family](QTextCharFormat& f) { f.setFontFamilies({family}); });
    });
    connect(m_sizes, &QComboBox::textActivated, this, [format](const QString& size) {
        // A size that does not parse gives 0 and is ignored.
        const double points = size.toDouble();
        if (points > 0) format([points](QTextCharFormat& f) { f.setFontPointSize(points); });
    });
    // The boxes show the font the text under the cursor goes out in; a new text starts in the
    // first font of the list at 10 points, as the waiting messages' bodies do.
    QFont start(m_fonts->count() > 0 ? m_fonts->itemText(0) : QStringLiteral("Arial"));
    start.setPointSize(10);
    m_body->setFont(start);
    m_body->document()->setDefaultFont(start);
    // A format with no family or size falls back to the document's default font. A value not in a
    // list gives index -1 and the box shows nothing; size 10.0 is written "10", matching a "10"
    // entry.
    auto showFormat = [this](const QTextCharFormat& f) {
        const QFont base = m_body->document()->defaultFont();
        const QStringList families = f.fontFamilies().toStringList();
        const QString family = families.isEmpty() ? base.family() : families.first();
        const double size = f.fontPointSize() > 0 ? f.fontPointSize() : base.pointSizeF();
        const QSignalBlocker b1(m_fonts), b2(m_sizes);
        m_fonts->setCurrentIndex(m_fonts->findText(family, Qt::MatchFixedString));
        m_sizes->setCurrentIndex(m_sizes->findText(QString::number(size)));
    };
    connect(m_body, &QTextEdit::currentCharFormatChanged, this, showFormat);
    // Shows the starting font once, before any cursor movement.
    showFormat(QTextCharFormat());
    row->addWidget(m_fonts);
    row->addWidget(m_sizes);
    row->addStretch(1);
    button("Cmd_EffacerCorpsMail", QStringLiteral("Effacer le corps du mail"), [this] {
        m_body->clear();
        m_body->setFocus();
    });
    return bar;
}

QWidget* Envoi_mail::buildTemplatesFrame() {
    auto* frame = named(new QGroupBox(QStringLiteral("Modèles de mails")), "Frame4");
    auto* column = new QVBoxLayout(frame);
    m_templates = named(new QListWidget, "TList_Modeles");
    m_templates->setWordWrap(false);
    auto* add = named(new QPushButton(QStringLiteral("Ajouter le texte comme modèle")), "Cmd_AjouterModele");
    m_insertTemplate = named(new QPushButton(QStringLiteral("Insérer le modèle")), "Cmd_InsérerModele");
    m_templateUp = named(new QPushButton(QStringLiteral("Monter")), "Cmd_MonterModele");
    m_templateDown = named(new QPushButton(QStringLiteral("Descendre")), "Cmd_DescendreModele");
    m_templateDelete =
        named(new QPushButton(QStringLiteral("Effacer le modèle sélectionné")), "Cmd_SupprimerLigneModele");
    connect(add, &QPushButton::clicked, this, &Envoi_mail::addTemplate);
    connect(m_insertTemplate, &QPushButton::clicked, this, &Envoi_mail::insertTemplate);
    connect(m_templateUp, &QPushButton::clicked, this, [this] { moveTemplate(-1); });
    connect(m_templateDown, &QPushButton::clicked, this, [this] { moveTemplate(1); });
    // Deleting the current item with none selected does nothing; the buttons are then updated for
    // the new selection.
    connect(m_templateDelete, &QPushButton::clicked, this, [this] {
        delete m_templates->currentItem();
        m_templatesChanged = true;
        templateSelected();
    });
    connect(m_templates, &QListWidget::currentRowChanged, this, &Envoi_mail::templateSelected);
    connect(m_templates, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_insertTemplate->isEnabled()) insertTemplate();
    });
    column->addWidget(m_templates, 1);
    column->addWidget(add);
    column->addWidget(m_insertTemplate);
    auto* moves = new QHBoxLayout;
    moves->addWidget(m_templateUp);
    moves->addWidget(m_templateDown);
    column->addLayout(moves);
    column->addWidget(m_templateDelete);
    frame->setFixedWidth(240);
    return frame;
}

// Stores the body's plain text with \r\n line ends and its HTML, adds the item last, then moves it
// up one row. With 3 templates the new one goes from row 3 to row 2; in an empty list it stays at
// row 0.
void Envoi_mail::addTemplate() {
    const QString text = m_body->toPlainText();
    if (text.trimmed().isEmpty()) return;
    auto* item = new QListWidgetItem(
        MailTemplate{QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n")), {}}.caption());
    item->setData(Qt::UserRole, QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    item->setData(Qt::UserRole + 1, m_body->toHtml());
    m_templates->addItem(item);
    m_templates->setCurrentItem(item);
    m_templatesChanged = true;
    moveTemplate(-1);
}

// Inserts the template's HTML at the end of the body, wherever the cursor is.
void Envoi_mail::insertTemplate() {
    const QListWidgetItem* item = m_templates->currentItem();
    if (!item) return;
    QTextCursor cursor(m_body->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertHtml(item->data(Qt::UserRole + 1).toString());
}

// Moves the current template by the given number of rows; nothing moves when no row is selected or
// the target is outside the list.
void Envoi_mail::moveTemplate(int by) {
    const int row = m_templates->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= m_templates->count()) return;
    QListWidgetItem* item = m_templates->takeItem(row);
    m_templates->insertItem(to, item);
    m_templates->setCurrentRow(to);
    m_templatesChanged = true;
}

// Enables the buttons that make sense for the selected row, Monter not on the first and Descendre
// not on the last, and shows the template's help text.
void Envoi_mail::templateSelected() {
    const int row = m_templates->currentRow();
    const bool any = row >= 0;
    m_insertTemplate->setEnabled(any);
    m_templateDelete->setEnabled(any);
    m_templateUp->setEnabled(any && row > 0);
    m_templateDown->setEnabled(any && row < m_templates->count() - 1);
    if (any)
        m_help->setText(MailTemplate{m_templates->item(row)->data(Qt::UserRole).toString(), {}}.helpText());
}

// Writes the templates in list order only when something changed; on failure the flag stays set so
// the next close tries again.
void Envoi_mail::saveTemplates() {
    if (!m_templatesChanged) return;
    QList<MailTemplate> list;
    for (int i = 0; i < m_templates->count(); ++i)
        list << MailTemplate{m_templates->item(i)->data(Qt::UserRole).toString(),
                             m_templates->item(i)->data(Qt::UserRole + 1).toString()};
    QString why;
    const QString path = m_mailer.folders.configFolder + QStringLiteral("modeles.mcb");
    if (MailTemplates::write(path, list, &why))
        m_templatesChanged = false;
    else
        m_mailer.dialogs.message(
            Dialogs::Icon::Error, m_mailer.catalogue.title(),
            QStringLiteral("Les modèles n'ont pas pu être enregistrés :\r\n%1").arg(why));
}

// Rereads the recorded recipients: the name list takes names through AjouterDestinataire, and the
// copy lists take each recipient line once. With signals blocked, each combo is refilled and given
// back the text it had, so a typed value survives.
void Envoi_mail::fillRecipientLists() {
    m_recorded = RecordedRecipients::read(m_sender.recipientsPath(), m_sender.recipientHeaders());
    QStringList names;
    QStringList lines;
    for (const RecordedRecipient& r : m_recorded) {
        AjouterDestinataire(r.name, names);
        if (!lines.contains(r.line())) lines << r.line();
    }
    const QSignalBlocker b1(m_recipientName), b2(m_copies), b3(m_blindCopies);
    for (QComboBox* list : {m_recipientName, m_copies, m_blindCopies}) {
        const QString typed = list->currentText();
        list->clear();
        list->addItems(list == m_recipientName ? names : lines);
        list->setEditText(typed);
    }
}

// Keeps each file once, by absolute path, and selects it whether it was just added or already
// listed.
void Envoi_mail::addUserAttachment(const QString& path) {
    const QString file = QFileInfo(path).absoluteFilePath();
    QList<QListWidgetItem*> found = m_userAttachments->findItems(file, Qt::MatchExactly);
    if (found.isEmpty()) {
        m_userAttachments->addItem(file);
        found = m_userAttachments->findItems(file, Qt::MatchExactly);
    }
    m_userAttachments->setCurrentItem(found.first());
}

void Envoi_mail::openSelected(QListWidget* list) {
    if (const QListWidgetItem* item = list->currentItem()) openFile(item->text());
}

void Envoi_mail::openFile(const QString& path) {
    openUrl(QUrl::fromLocalFile(path));
}

// Collects the attachments of every waiting file in the queue folder; files that cannot be opened
// are skipped.
QStringList Envoi_mail::waitingAttachments() const {
    QStringList files;
    const MessageQueue& queue = m_mailer.queue;
    for (const QString& name : queue.waitingFiles()) {
        QFile f(queue.folder() + name);
        if (f.open(QIODevice::ReadOnly)) files << WaitingMessage::fromBytes(f.readAll()).attachments;
    }
    return files;
}

// Only files that untrustedAttachments returns and that were not confirmed earlier in this window
// are asked about, each once even when listed twice. A yes remembers them all; a no refuses the
// whole list.
bool Envoi_mail::confirmAttachments(const QStringList& files) {
    QStringList unseen;
    for (const QString& file : m_mailer.untrustedAttachments(files))
        if (!m_confirmedFiles.contains(file) && !unseen.contains(file)) unseen << file;
    if (unseen.isEmpty()) return true;
    if (!m_mailer.catalogue.ask(68, true, unseen.join(QStringLiteral("\r\n")))) return false;
    m_confirmedFiles << unseen;
    return true;
}

// Only outside a run and on an empty queue. Each address read from the chosen file becomes a
// waiting message with just that address; the first failed write stops the loop and is reported.
// Example: 100 addresses failing at the 41st gives 40 of 100.
void Envoi_mail::AjoutDestinataire() {
    if (m_running || m_mailer.CompterMessages() > 0) return;
    const QString path =
        m_mailer.dialogs.openFile(m_mailer.catalogue.MessageCatalogue(43), m_mailer.documentsFolder,
                                  QStringLiteral("Fichier texte (*.txt);;Fichier texte (*.csv)"));
    if (path.isEmpty()) return;
    QStringList lines;
    if (!TextFile::readLines(path, lines)) {
        m_mailer.dialogs.message(Dialogs::Icon::Error, m_mailer.catalogue.title(),
                                 QStringLiteral("Le fichier %1 ne peut pas être lu.").arg(path));
        return;
    }
    const QStringList addresses = Mailing::addresses(lines);
    m_progress->setRange(0, std::max<int>(addresses.size(), 1));
    QString why;
    int written = 0;
    for (const QString& address : addresses) {
        if (!m_mailer.queue.write(WaitingMessage{{}, address, {}, {}, {}}, &why)) break;
        m_progress->setValue(++written);
        // Each file is synced to disk: a long list keeps the window painted meanwhile.
        if (written % 25 == 0) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (written < addresses.size())
        m_mailer.dialogs.message(Dialogs::Icon::Error, m_mailer.catalogue.title(),
                                 QStringLiteral("Seuls %1 messages sur %2 ont pu être préparés :\r\n%3")
                                     .arg(written)
                                     .arg(addresses.size())
                                     .arg(why));
    // The addresses kept are also written out as a cleaned list; failing that is only a warning,
    // as the messages are already prepared.
    if (!TextFile::writeLines(Mailing::cleanedListPath(path), addresses, &why))
        m_mailer.dialogs.message(Dialogs::Icon::Warning, m_mailer.catalogue.title(),
                                 QStringLiteral("La liste nettoyée n'a pas pu être écrite :\r\n%1").arg(why));
    m_progress->setValue(0);
    CompterMessages();
    ChargerMessageSuivant();
    m_mailer.dialogs.message(Dialogs::Icon::Information, m_mailer.catalogue.title(),
                             m_mailer.catalogue.counted(42, written));
}

// Writes the task list into the task folder and opens it. A loaded message is described from the
// window's fields and passed in separately, with the catalogue's heading.
void Envoi_mail::ListeTaches() {
    std::optional<WaitingMessage> inWindow;
    if (m_mailer.queue.hasLoaded()) {
        QStringList files;
        for (int i = 0; i < m_attachments->count(); ++i)
            files << m_attachments->item(i)->text();
        inWindow = WaitingMessage{
            m_recipientName->currentText(), m_recipientAddress->text(), m_subject->text(), files, {}};
    }
    const QString path = m_mailer.folders.taskFolder + QStringLiteral("ListeTaches.txt");
    QString why;
    if (!TextFile::writeLines(
            path,
            TaskList::lines(m_mailer.catalogue.MessageCatalogue(33), inWindow, m_mailer.folders.taskFolder),
            &why)) {
        m_mailer.dialogs.message(
            Dialogs::Icon::Error, m_mailer.catalogue.title(),
            QStringLiteral("La liste des tâches n'a pas pu être écrite :\r\n%1").arg(why));
        return;
    }
    openFile(path);
}

void Envoi_mail::clearSuccessLog() {
    const QString path = m_sender.successLogPath();
    if (!QFileInfo(path).isFile()) {
        m_mailer.catalogue.show(30, Dialogs::Icon::Information);
        return;
    }
    if (!m_mailer.catalogue.ask(28, true)) return;
    // Success is judged by the file being gone afterwards, not by a return value.
    FileOps::SupprimerFichier(path);
    if (QFileInfo::exists(path))
        m_mailer.dialogs.message(
            Dialogs::Icon::Error, m_mailer.catalogue.title(),
            QStringLiteral("La liste des tâches réussies n'a pas pu être supprimée (%1).").arg(path));
    else
        m_mailer.catalogue.show(29, Dialogs::Icon::Information);
}
