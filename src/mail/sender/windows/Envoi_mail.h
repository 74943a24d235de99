#pragma once
#include "mail/sender/SenderConfiguration.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <functional>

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

// Maris Mails' window: the sender frame with its menu "Expéditeurs", and the message in hand,
// the first waiting message of the task folder or the test message.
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

    // Closes without the questions about waiting messages, which stay (the message in hand goes
    // back to them): the end of a run nobody watches, and a restart.
    void closeKeepingMessages();

    // The system's "open" for the help page, and the start of a new copy of the program: given by
    // main, replaced by tests.
    std::function<void(const QUrl&)> openUrl;
    std::function<bool(const QStringList& arguments)> startProgram;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    QWidget* buildSenderFrame();
    QWidget* buildMessageFrame();
    void fillLists();
    void setHelp(QWidget* field, int number);

    void showConfiguration(const SenderConfiguration& c);
    SenderConfiguration configurationFromFields() const;
    void setSenderFieldsLocked(bool locked);
    void fillSavedSenders();
    void putDefaultRecipients();
    void leaveSenderAddress();

    // RemettreEnFile: the message in hand, as the window shows it, back to the waiting messages.
    void RemettreEnFile();
    void restart();

    void changeSender(int index);
    void deleteSender();
    void newSender();

    Mailer& m_mailer;
    SenderConfiguration m_read; // as read at start: the default recipients kept while messages pend
    bool m_passwordChanged = false;
    bool m_locked = false;
    bool m_leaving = false;
    bool m_closingQuietly = false;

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
    QTextEdit* m_body = nullptr;

    QLabel* m_bodyCount = nullptr;
    QLabel* m_info = nullptr;
    QLabel* m_help = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_drop = nullptr;
    QPushButton* m_close = nullptr;

    QHash<QObject*, int> m_helpNumbers;
};
