#pragma once
#include "mail/handoff/WaitingMessage.h"
#include "mail/sender/MessageSender.h"
#include "mail/sender/SenderConfiguration.h"
#include "mail/sender/SenderLists.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <optional>

class Mailer;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QUrl;

// Maris Mails' window: the sender frame with its menu "Expéditeurs" and its test ("Tester
// l'expéditeur", which never touches the queue), and the message in hand, the first waiting
// message of the task folder (its own texts, or the user's for an e-mailing) or, when nothing
// waits, the test message; "Envoyer" hands it to the core's send run with what the user typed.
// Beside the body, the templates; the menus "Destinataires" (e-mailing from a file of addresses,
// recorded recipients) and "Tâches" (the waiting messages and the success log as text files).
// A message taken from the queue goes back as it came unless the user changed it.
class Envoi_mail : public QMainWindow {
    Q_OBJECT
public:
    explicit Envoi_mail(Mailer& mailer, QWidget* parent = nullptr);

    // The end of the start-up: the sender configuration read and the first waiting message loaded.
    void demarrer();

    // ChargerMessageSuivant and CompterMessages.
    void ChargerMessageSuivant();
    void CompterMessages();

    // EnregistrerConfiguration from the sender fields. False when a file could not be written
    // (said in a box).
    bool EnregistrerConfiguration();

    // Cmd_TesterExpediteur: the test message to the address typed for it (the sender's own when
    // none), through the sender's settings; a success confirms the sender. The message in hand
    // and the queue stay as they are. True when it went.
    bool TesterExpediteur();

    // Ovilia handed more messages over (a second start): recounted, and the first one loaded
    // when the window holds nothing the user typed.
    void messagesHandedOff();

    // Cmd_AjoutDestinataire: one waiting message per address of a chosen file, each to receive
    // the message composed in the window; the cleaned list written beside the file ("_new").
    void AjoutDestinataire();

    // What sends: tests point it at their own server and shorten its pauses.
    MessageSender& sender() { return m_sender; }

    // Closes without the questions about waiting messages, which stay (the message in hand goes
    // back to them): the end of a run nobody watches, and a restart.
    void closeKeepingMessages();

    // The system's "open" for the help page, and the start of a new copy of the program: given by
    // main, replaced by tests.
    std::function<void(const QUrl&)> openUrl;
    std::function<bool(const QStringList& arguments)> startProgram;
    // The system's colour picker for the editor: "#rrggbb", empty when cancelled. Replaced by tests.
    std::function<QString(const QString& initial)> chooseColor;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    QWidget* buildSenderFrame();
    QWidget* buildMessageFrame();
    QWidget* buildEditorBar();
    QWidget* buildTemplatesFrame();
    void fillRecipientLists();
    void addUserAttachment(const QString& path);
    void openSelected(QListWidget* list);
    void openFile(const QString& path);

    // The files of the message in hand and of every waiting message that lie outside the data
    // and documents folders, not yet confirmed: listed in a question. False when refused.
    bool confirmAttachments(const QStringList& files);
    QStringList waitingAttachments() const;

    // The menu "Tâches".
    void ListeTaches();
    void clearSuccessLog();

    // Templates ("modeles.mcb", written back when the window closes).
    void addTemplate();
    void insertTemplate();
    void moveTemplate(int by);
    void templateSelected();
    void saveTemplates();
    void fillLists();
    void setHelp(QWidget* field, int number);

    void showConfiguration(const SenderConfiguration& c);
    SenderConfiguration configurationFromFields() const;
    void setSenderFieldsLocked(bool locked);
    void fillSavedSenders();
    void putDefaultRecipients();
    void leaveSenderAddress();

    // RemettreEnFile: the message in hand back to the waiting messages: as it came (its held
    // file back under its name) unless the user changed it.
    void RemettreEnFile();
    // The loaded message as the user changed it; nothing when he did not touch it.
    std::optional<WaitingMessage> changedVersion();
    // The user typed in a recipient field: with nothing loaded, that is the default recipient.
    void recipientTyped(QObject* field);
    void senderConfirmed(const SenderConfiguration& config);
    void showFirstFailure(const QString& error, const SenderConfiguration& config);
    bool askText(const QString& text);
    // The message a run is sending, shown while it goes.
    void showSending(const ComposedMessage& message);
    void restart();

    // Cmd_Envoyer: the message in hand, then every waiting message, through the core's run.
    void sendRun();
    // Waits, the window answering meanwhile.
    void pause(int ms);
    void setRunning(bool running);
    ComposedMessage composedMessage() const;

    void changeSender(int index);
    void deleteSender();
    void newSender();

    Mailer& m_mailer;
    MessageSender m_sender;
    bool m_running = false;
    std::optional<WaitingMessage> m_loadedMessage; // the message in hand as it came from the queue
    // What the user changed of the loaded message.
    bool m_recipientTouched = false, m_subjectTouched = false, m_bodyTouched = false;
    bool m_recipientTyped = false; // a recipient typed with nothing loaded
    QStringList m_skipped;         // messages of this run that wait again: "To : why"
    // As read at start, then the default recipients as the user types them with nothing loaded:
    // what "Messager.cfg" keeps (never a loaded message's recipient).
    SenderConfiguration m_read;
    bool m_passwordChanged = false;
    bool m_locked = false;
    bool m_leaving = false;
    bool m_closingQuietly = false;
    // The body and subject hold the user's own text: loading a message never replaces it by the test message.
    bool m_composed = false;
    bool m_filling = false;
    QStringList m_confirmedFiles; // outside files the user agreed to send in this run of the program
    QList<RecordedRecipient> m_recorded;
    bool m_templatesChanged = false;

    QAction* m_modify = nullptr;
    QAction* m_delete = nullptr;
    QAction* m_change = nullptr;
    QAction* m_new = nullptr;

    QComboBox* m_senders = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_displayName = nullptr;
    QComboBox* m_server = nullptr;
    QComboBox* m_port = nullptr;
    QLineEdit* m_account = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_ssl = nullptr;
    QCheckBox* m_authentication = nullptr;
    QLineEdit* m_delay = nullptr;

    QComboBox* m_recipientName = nullptr;
    QLineEdit* m_recipientAddress = nullptr;
    QComboBox* m_copies = nullptr;
    QComboBox* m_blindCopies = nullptr;
    QLineEdit* m_subject = nullptr;
    QListWidget* m_attachments = nullptr;
    QListWidget* m_userAttachments = nullptr;
    QPushButton* m_addAttachment = nullptr;
    QTextEdit* m_body = nullptr;
    QComboBox* m_fonts = nullptr;
    QComboBox* m_sizes = nullptr;
    QListWidget* m_templates = nullptr;
    QPushButton* m_insertTemplate = nullptr;
    QPushButton* m_templateUp = nullptr;
    QPushButton* m_templateDown = nullptr;
    QPushButton* m_templateDelete = nullptr;
    QPushButton* m_mailing = nullptr;
    QAction* m_mailingMenu = nullptr;

    QLabel* m_bodyCount = nullptr;
    QLabel* m_info = nullptr;
    QLabel* m_help = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_drop = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_send = nullptr;
    QLineEdit* m_testAddress = nullptr;
    QPushButton* m_test = nullptr;
    QWidget* m_messageFrame = nullptr;

    QHash<QObject*, int> m_helpNumbers;
};
