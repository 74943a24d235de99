/*
 * Drives the mail-sending window Envoi_mail end to end. Each test builds a Fixture with a scratch
 * root, a task folder, a password store and a started Mailer. It writes a sender file,
 * Messager.cfg, and waiting messages into the task folder, then opens the window and works its
 * controls by object name. A local MailServer records what is sent; the tests check its headers,
 * envelope recipients and HTML next to the files the window leaves: the queue, the success log
 * Reussies.csv, recorded recipients, templates and sender files. Dialog boxes are scripted
 * beforehand through the folder's dialogs, which report any unexpected box as a problem. Program
 * starts and URL openings go to recording stubs.
 */
#include "common/Cp1252.h"
#include "mail/handoff/MessageQueue.h"
#include "mail/sender/Mailer.h"
#include "mail/sender/PasswordStore.h"
#include "mail/sender/windows/Envoi_mail.h"
#include "support/MailServer.h"
#include "support/TestFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

namespace {

// Builds a sender file of CRLF-separated lines: server, account, the quoted display name with its
// address, then an optional fourth line. The first test uses that fourth line as an old password.
// After it come port 587, a default recipient name and address, and finally 2500, the delay the
// window shows.
QByteArray configuration(const QByteArray& address, const QByteArray& line4 = QByteArray()) {
    return "smtp.example.org\r\ncompte\r\n|Paroisse, accueil| <" + address + ">\r\n" + line4 +
           "\r\n587\r\n\r\nSecr\xe9tariat\r\nsecretariat@example.org\r\n\r\nTrue\r\n 1 \r\n 1 "
           "\r\n\r\n\r\n2500\r\n";
}

// Subject headers of every message the server received, in arrival order.
QStringList subjects(const MailServer& server) {
    QStringList list;
    for (const QJsonObject& m : server.messages())
        list << m[QStringLiteral("headers")].toObject()[QStringLiteral("Subject")].toString();
    return list;
}

// One window on a task folder of its own, as started by Ovilia.
struct Fixture {
    // Members are initialised in declaration order, so t exists before task, store and mailer use
    // its root.
    TestFolder t;
    QString task = t.root() + QStringLiteral("data/03-TachesMsg/");
    PasswordStore store{t.root() + QStringLiteral(".config/MarisMails/"), false};
    // The mailer gets the usual "identification|folder" argument, so the window title shows
    // Version 9.0.0 and the queue lives in task.
    Mailer mailer{CommandLine::parse({QStringLiteral("Version 9.0.0|") + task}), t.root(),
                  QStringLiteral(OVILIA_PROGRAM_DIR), t.dialogs(), store};
    std::unique_ptr<Envoi_mail> window;
    QList<QStringList> started;

    void open() {
        // The stubs are installed before show, so a restart lands in started and URL openings go
        // nowhere; demarrer is called only once the window is active.
        QVERIFY(mailer.start());
        window = std::make_unique<Envoi_mail>(mailer);
        window->startProgram = [this](const QStringList& a) {
            started << a;
            return true;
        };
        window->openUrl = [](const QUrl&) {};
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->demarrer();
    }
    // The window without pause between messages, as when the user types 0.
    void noPause() { find<QLineEdit>("Text_delai")->setText(QStringLiteral("0")); }
    // A missing control aborts the whole run with qFatal rather than failing one check, so a
    // renamed widget shows at once.
    template <class W> W* find(const char* name) {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        if (!w) qFatal("no control %s", name);
        return w;
    }
    // Tries a line edit, then a combo box, then a label of that name; the label lookup aborts when
    // none matches.
    QString text(const char* name) {
        if (auto* edit = window->findChild<QLineEdit*>(QString::fromLatin1(name))) return edit->text();
        if (auto* combo = window->findChild<QComboBox*>(QString::fromLatin1(name)))
            return combo->currentText();
        return find<QLabel>(name)->text();
    }
    // Writes through a queue of its own, as another program handing off a message would.
    void queue(const WaitingMessage& m) { QVERIFY(MessageQueue(task).write(m)); }
};

// A waiting message with its own subject and text, for the address's local part.
WaitingMessage ownMessage(const QString& address) {
    // The local part fills every field, so each recipient's message can be told apart: anne gets
    // name ANNE, subject Objet anne and a body starting Bonjour anne.
    const QString who = address.section(QLatin1Char('@'), 0, 0);
    return {who.toUpper(), address, QStringLiteral("Objet ") + who, {},
            QStringLiteral("Bonjour ") + who + QStringLiteral(",\r\nà bientôt")};
}

QString header(const QJsonObject& m, const char* name) {
    return m[QStringLiteral("headers")].toObject()[QString::fromLatin1(name)].toString();
}

// "Messager.cfg" for the local server with default copies (line 6) and blind copies (line 9).
QByteArray withDefaultCopies(const MailServer& server) {
    // Indexes 5 and 8 are the sixth and ninth lines. Each keeps its \r because the file is split
    // on \n only.
    QList<QByteArray> lines = server.senderFile(0).split('\n');
    lines[5] = "\"Conseil\" <conseil@example.org>\r";
    lines[8] = "pasteur@example.org\r";
    return lines.join('\n');
}

} // namespace

class TestEnvoiMail : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTheFirstWaitingMessageWithItsSender() {
        Fixture f;
        // The fourth line carries a password in the old place, which start-up must move to the
        // password store.
        QVERIFY(writeBytes(f.task + QStringLiteral("Messager.cfg"),
                           configuration("accueil@example.org", "ancien")));
        f.queue({QStringLiteral("Hélène DURAND"),
                 QStringLiteral("helene@example.org"),
                 QStringLiteral("Réunion"),
                 {QStringLiteral("/tmp/plan.pdf"), QStringLiteral("/tmp/liste.txt")},
                 QStringLiteral("Bonjour,\nà jeudi\nPaul")});
        f.queue({QStringLiteral("Marc PETIT"), QStringLiteral("marc@example.org"), {}, {}, {}});
        f.open();

        QCOMPARE(f.window->windowTitle(), QStringLiteral("MARIS Mails - Version 9.0.0"));
        QCOMPARE(f.text("MailExpediteur"), QStringLiteral("accueil@example.org"));
        QCOMPARE(f.text("Nom_Expediteur"), QStringLiteral("Paroisse, accueil"));
        QCOMPARE(f.text("Serveur_SMTP"), QStringLiteral("smtp.example.org"));
        QCOMPARE(f.text("Port_SMTP"), QStringLiteral("587"));
        QCOMPARE(f.text("Text_delai"), QStringLiteral("2500"));
        QCOMPARE(f.text("Mot_De_Passe"), QStringLiteral("ancien"));
        QCOMPARE(f.find<QLineEdit>("Mot_De_Passe")->echoMode(), QLineEdit::Password);
        // With a configuration in use, the sender fields are disabled.
        QVERIFY(!f.find<QLineEdit>("MailExpediteur")->isEnabled()); // a configuration in use is locked
        // The old password left the shared folder for the user's own file.
        QVERIFY(!bytesOf(f.task + QStringLiteral("Messager.cfg")).contains("ancien"));
        QCOMPARE(f.store.read(QStringLiteral("accueil@example.org")).value_or(QString()),
                 QStringLiteral("ancien"));

        QCOMPARE(f.text("NomDestinataire"), QStringLiteral("Hélène DURAND"));
        QCOMPARE(f.text("MailDestinataire"), QStringLiteral("helene@example.org"));
        QCOMPARE(f.text("Sujet"), QStringLiteral("Réunion"));
        auto* attachments = f.find<QListWidget>("Piece_Jointe");
        QCOMPARE(attachments->count(), 2);
        // The last attachment is the current row.
        QCOMPARE(attachments->currentRow(), 1);
        QCOMPARE(f.find<QTextEdit>("CorpsMail")->toPlainText(), QStringLiteral("Bonjour,\nà jeudi\nPaul"));
        // The count shown includes the loaded message, while the queue count further down drops to
        // 0 once the last one is loaded.
        QCOMPARE(f.text("Label_Info"), QStringLiteral("Messages en attente : 2"));
        QCOMPARE(f.text("Label_CorpsMails"), QStringLiteral("2 messages en attente d'envoi"));
        QVERIFY(f.find<QPushButton>("Cmd_SuppressionEnvoi")->isEnabled());

        // "Supprimer ce mail": the next one, shown with its own empty subject and body, the
        // information line saying it waits for a text.
        QTest::mouseClick(f.find<QPushButton>("Cmd_SuppressionEnvoi"), Qt::LeftButton);
        QCOMPARE(f.text("MailDestinataire"), QStringLiteral("marc@example.org"));
        QCOMPARE(f.text("Sujet"), QString());
        QCOMPARE(f.find<QTextEdit>("CorpsMail")->toPlainText(), QString());
        QCOMPARE(f.text("Label_Info"),
                 f.mailer.catalogue.MessageCatalogue(69, QStringLiteral("\"Marc PETIT\" <marc@example.org>")));
        QCOMPARE(attachments->count(), 0);
        QCOMPARE(f.text("Label_CorpsMails"), QStringLiteral("Message à envoyer"));
        // The loaded message is held, so the queue counts nothing waiting.
        QCOMPARE(f.mailer.queue.count(), 0);

        // Closing with a message in hand: asked, kept, and put back for the next start with what
        // the user typed.
        f.t.dialogs().expectQuestion(QStringLiteral("1 message attend encore"), Dialogs::Answer::Yes);
        f.t.dialogs().expectQuestion(QStringLiteral("supprimer le message en attente"), Dialogs::Answer::No);
        // The typed subject must travel back with the message into its file.
        QTest::keyClicks(f.find<QLineEdit>("Sujet"), QStringLiteral("Revu"));
        QVERIFY(f.window->close());
        QVERIFY2(f.t.dialogs().problems().isEmpty(), qPrintable(f.t.dialogs().problems().join('\n')));
        // Both boxes must propose No as their default answer.
        QVERIFY(f.t.dialogs().asked().at(0).defaultNo && f.t.dialogs().asked().at(1).defaultNo);
        const QStringList waiting = MessageQueue(f.task).waitingFiles();
        QCOMPARE(waiting.size(), 1);
        const WaitingMessage back = WaitingMessage::fromBytes(bytesOf(f.task + waiting.first()));
        QCOMPARE(back.address, QStringLiteral("marc@example.org"));
        QCOMPARE(back.subject, QStringLiteral("Revu"));
        // Putting back removes the held file.
        QVERIFY(QDir(f.task).entryList({QStringLiteral("*.held")}).isEmpty());
        // The default recipients were written back as read while a message was in hand.
        QCOMPARE(bytesOf(f.task + QStringLiteral("Messager.cfg")), configuration("accueil@example.org"));
    }

    // Three waiting messages go in one run, each with its rank from the end of the queue; the
    // log gets them all, and the window closes once the queue is empty.
    void sendRunOverTheWaitingMessages() {
        MailServer server({});
        Fixture f;
        // The argument of senderFile is the pause before each message, in milliseconds; 0 sends at
        // once.
        QVERIFY(writeBytes(f.task + QStringLiteral("Messager.cfg"), server.senderFile(0)));
        for (const char* who : {"anne", "bruno", "chloe"})
            f.queue({QString::fromLatin1(who).toUpper(),
                     QString::fromLatin1(who) + QStringLiteral("@example.org"),
                     QStringLiteral("Réunion"),
                     {},
                     QStringLiteral("Bonjour,\nà jeudi")});
        f.open();
        f.noPause();
        QTest::mouseClick(f.find<QPushButton>("Cmd_Envoyer"), Qt::LeftButton);
        QVERIFY2(f.t.dialogs().problems().isEmpty(), qPrintable(f.t.dialogs().problems().join('\n')));
        // Each subject carries the number of messages left, itself included, counted from the end;
        // the last goes without a suffix.
        QCOMPARE(subjects(server), (QStringList{QStringLiteral("Réunion [3]"), QStringLiteral("Réunion [2]"),
                                                QStringLiteral("Réunion")}));
        const QJsonObject first = server.messages().first();
        QCOMPARE(first[QStringLiteral("headers")].toObject()[QStringLiteral("To")].toString(),
                 QStringLiteral("ANNE <anne@example.org>"));
        QVERIFY(MailServer::html(first).contains(QStringLiteral("à jeudi")));
        // The log holds a heading line plus one line per message: 1 + 3 = 4 CRLFs.
        QCOMPARE(bytesOf(f.task + QStringLiteral("Reussies.csv")).count("\r\n"), 4);
        // Names that came with their addresses from Ovilia are not recorded.
        QVERIFY(!QFile::exists(f.task + QStringLiteral("Destinataires.txt")));
        // The pattern also matches held files, so none is left behind.
        QVERIFY(QDir(f.task).entryList({QStringLiteral("Message*.txt*")}).isEmpty());
        QVERIFY(!f.window->isVisible());
    }

    // The pause before a message keeps the window answering, with the buttons of a run disabled;
    // a message typed in the window ends the run and the program when it has gone.
    void thePauseKeepsTheWindowResponsive() {
        MailServer server({});
        Fixture f;
        // A pause of 400 ms before the message.
        QVERIFY(writeBytes(f.task + QStringLiteral("Messager.cfg"), server.senderFile(400)));
        f.open();
        f.find<QComboBox>("NomDestinataire")->setEditText(QStringLiteral("Zoé"));
        f.find<QLineEdit>("MailDestinataire")->setText(QStringLiteral("zoe@example.org"));
        f.find<QLineEdit>("Sujet")->setText(QStringLiteral("Essai"));
        f.find<QTextEdit>("CorpsMail")->setPlainText(QStringLiteral("Bonjour"));
        bool sendEnabled = true, closeEnabled = true;
        int received = -1;
        // Runs during the pause from inside the click, which shows the send keeps events flowing.
        // At that point nothing has arrived, both buttons are off and closing is refused.
        QTimer::singleShot(150, [&] {
            sendEnabled = f.find<QPushButton>("Cmd_Envoyer")->isEnabled();
            closeEnabled = f.find<QPushButton>("Cmd_fermer")->isEnabled();
            received = static_cast<int>(server.messages().size());
            QVERIFY(!f.window->close()); // refused while the run goes on
        });
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(f.find<QPushButton>("Cmd_Envoyer"), Qt::LeftButton);
        // mouseClick returns only after the run, so the elapsed time covers the whole pause.
        QVERIFY(t.elapsed() >= 400);
        QCOMPARE(received, 0);
        QVERIFY(!sendEnabled && !closeEnabled);
        QCOMPARE(subjects(server), QStringList{QStringLiteral("Essai")});
        // The editor's document: the footer inside its body, not after it.
        const QString html = MailServer::html(server.messages().first());
        // The footer caption must sit before </body>, and the document must still end with
        // </html>.
        QVERIFY2(html.trimmed().endsWith(QStringLiteral("</html>")) &&
                     html.indexOf(Mailer::caption()) < html.indexOf(QStringLiteral("</body>")),
                 qPrintable(html));
        // A recipient typed by hand is recorded in Destinataires.txt under heading text 36,
        // encoded as Windows-1252.
        QCOMPARE(bytesOf(f.task + QStringLiteral("Destinataires.txt")),
                 Cp1252::encode(f.mailer.catalogue.MessageCatalogue(36) +
                                QStringLiteral("\r\n\"Zoé\" <zoe@example.org>\r\n")));
        QVERIFY(!f.window->isVisible());
    }

    // The test message sends the settings and confirms the sender: its own file is written.
    void theTestMessageConfirmsTheSender() {
        MailServer server({});
        Fixture f;
        QVERIFY(writeBytes(f.task + QStringLiteral("Messager.cfg"), server.senderFile(0)));
        f.open();
        f.noPause();
        f.find<QLineEdit>("MailDestinataire")->setText(QStringLiteral("moi@example.org"));
        f.t.dialogs().expectMessage(f.mailer.catalogue.MessageCatalogue(21));
        QTest::mouseClick(f.find<QPushButton>("Cmd_Envoyer"), Qt::LeftButton);
        QVERIFY2(f.t.dialogs().problems().isEmpty(), qPrintable(f.t.dialogs().problems().join('\n')));
        QCOMPARE(server.messages().size(), 1);
        const QString html = MailServer::html(server.messages().first());
        // The test body starts with the settings in use: server, account, sender address, port and
        // the version from the command line.
        QVERIFY2(
            html.startsWith(
                QStringLiteral("<p>127.0.0.1<br>paroisse<br>paroisse@example.org<br>%1<br>Version 9.0.0</p>")
                    .arg(server.port)),
            qPrintable(html));
        // A confirmed sender gets a file named after its address in the task folder.
        QVERIFY(QFile::exists(f.task + QStringLiteral("paroisse@example.org.cfg")));
        // The window stays open, with subject and body emptied for a real message.
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.text("Sujet"), QString());
        QCOMPARE(f.find<QTextEdit>("CorpsMail")->toPlainText(), QString());
        QCOMPARE(f.find<QTextEdit>("CorpsMail")->placeholderText(), f.mailer.catalogue.MessageCatalogue(64));
    }

    // A failure before any success says why and opens the sender for correction, the message
    // waiting again; after a success, skipping the failed message lets the run go on, and the
    // skipped ones are listed at the end.
    void failuresDuringARun() {
        MailServer server({});
        Fixture f;
        QVERIFY(writeBytes(f.task + QStringLiteral("Messager.cfg"), server.senderFile(0)));
        f.queue({QStringLiteral("Refusé"),
                 QStringLiteral("refused@example.org"),
                 QStringLiteral("A"),
                 {},
                 QStringLiteral("Bonjour")});
        f.open();
        f.noPause();
        QVERIFY(!f.find<QLineEdit>("MailExpediteur")->isEnabled());
        // Three boxes in order: the server's 550 refusal, text 55, then the count of failed
        // messages.
        f.t.dialogs().expectMessage(QStringLiteral("550"));
        f.t.dialogs().expectMessage(f.mailer.catalogue.MessageCatalogue(55));
        f.t.dialogs().expectMessage(f.mailer.catalogue.counted(34, 1));
        QTest::mouseClick(f.find<QPushButton>("Cmd_Envoyer"), Qt::LeftButton);
        QVERIFY2(f.t.dialogs().problems().isEmpty(), qPrintable(f.t.dialogs().problems().join('\n')));
        // With no success yet, the sender fields are unlocked for correction and the refused
        // message stays loaded and counted.
        QVERIFY(f.find<QLineEdit>("MailExpediteur")->isEnabled());
        QCOMPARE(f.text("MailDestinataire"), QStringLiteral("refused@example.org"));
        QCOMPARE(f.mailer.CompterMessages(), 1);
        QCOMPARE(f.text("Label_Info"), f.mailer.catalogue.MessageCatalogue(16));
        QVERIFY(server.messages().isEmpty());

        // Dropped by hand, then a batch where the middle message fails.
        QTest::mouseClick(f.find<QPushButton>("Cmd_SuppressionEnvoi"), Qt::LeftButton);
        // Files 0000, 0001 and 0002 hold anne, the refused address and chloe, since the first file
        // was deleted by hand.
        f.queue({QStringLiteral("Anne"),
                 QStringLiteral("anne@example.org"),
                 QStringLiteral("B"),
                 {},
                 QStringLiteral("Bonjour")});
        f.queue({QStringLiteral("Refusé"),
                 QStringLiteral("refused@example.org"),
                 QStringLiteral("B"),
                 {},
                 QStringLiteral("Bonjour")});
        f.queue({QStringLiteral("Chloé"),
                 QStringLiteral("chloe@example.org"),
                 QStringLiteral("B"),
                 {},
                 QStringLiteral("Bonjour")});
        // Loads anne, the first of the new batch, into the window.
        f.window->ChargerMessageSuivant();
        // Kept to show that the skipped message waits with exactly these bytes.
        const QByteArray refusedBytes = bytesOf(f.task + QStringLiteral("Message0001.txt"));
        // After a success, the failure asks whether to skip; Yes lets chloe go, then the refused
        // address and the count of one follow.
        f.t.dialogs().expectQuestion(QStringLiteral("refused@example.org"), Dialogs::Answer::Yes);
        f.t.dialogs().expectMessage(QStringLiteral("refused@example.org"));
        f.t.dialogs().expectMessage(f.mailer.catalogue.counted(34, 1));
        QTest::mouseClick(f.find<QPushButton>("Cmd_Envoyer"), Qt::LeftButton);
        QVERIFY2(f.t.dialogs().problems().isEmpty(), qPrintable(f.t.dialogs().problems().join('\n')));
        // Ranks come from the queue at the start of the run: anne is 3, and chloe, last, has no
        // suffix.
        QCOMPARE(subjects(server), (QStringList{QStringLiteral("B [3]"), QStringLiteral("B")}));
        // Passed over, never deleted: it waits as it came, and is in the window again.
        QCOMPARE(f.text("MailDestinataire"), QStringLiteral("refused@example.org"));
        f.window->closeKeepingMessages();
        // The refused message waits under its old name with its original bytes.
        QCOMPARE(MessageQueue(f.task).waitingFiles(), QStringList{QStringLiteral("Message0001.txt")});
        QCOMPARE(bytesOf(f.task + QStringLiteral("Message0001.txt")), refusedBytes);
    }

    // An e-mailing as the first thing after the start sends the subject and body composed in the
    // window to each address of the file, once each; the cleaned list lies beside the file.
    void emailingSendsTheComposedMessage() {
        MailServer server({});
        Fixture f;
        QVERIFY(writeBytes(f.task + QStringLiteral("Messager.cfg"), server.senderFile(0)));
        const QString list = f.t.root() + QStringLiteral("liste.txt");
        // Mixed lines: a bare address in capitals, a semicolon line with an address in its middle
        // field, a duplicate in lower case and a line without an address.
        QVERIFY(writeBytes(list,
                           "ZOE@example.org\r\nDupont;paul@example.org;Lyon\r\nzoe@example.org\r\nrien\r\n"));
        f.open();
        f.noPause();
        f.find<QLineEdit>("Sujet")->clear();
        QTest::keyClicks(f.find<QLineEdit>("Sujet"), QStringLiteral("Kermesse"));
        f.find<QTextEdit>("CorpsMail")->setPlainText(QStringLiteral("Venez nombreux"));
        f.t.dialogs().expectOpenFile(list);
        // Text 42 reports 2 addresses: ZOE and zoe count once, and rien is dropped.
        f.t.dialogs().expectMessage(f.mailer.catalogue.counted(42, 2));
        QTest::mouseClick(f.find<QPushButton>("Cmd_AjoutDestinataire"), Qt::LeftButton);
        // The cleaned list goes beside the source with _new added: lower case, one per line, in
        // order, no duplicate.
        QCOMPARE(bytesOf(f.t.root() + QStringLiteral("liste_new.txt")),
                 QByteArray("paul@example.org\r\nzoe@example.org\r\n"));
        QCOMPARE(f.mailer.CompterMessages(), 2);
        // A second e-mailing cannot be added.
        QVERIFY(!f.find<QPushButton>("Cmd_AjoutDestinataire")->isEnabled());
        QCOMPARE(f.text("Sujet"), QStringLiteral("Kermesse"));
        QTest::mouseClick(f.find<QPushButton>("Cmd_Envoyer"), Qt::LeftButton);
        QVERIFY2(f.t.dialogs().problems().isEmpty(), qPrintable(f.t.dialogs().problems().join('\n')));
        // Each address gets the composed subject with its rank suffix.
        QCOMPARE(subjects(server), (QStringList{QStringLiteral("Kermesse [2]"), QStringLiteral("Kermesse")}));
        QStringList to;
        for (const QJsonObject& m : server.messages()) {
            to << m[QStringLiteral("headers")].toObject()[QStringLiteral("To")].toString();
            QVERIFY(MailServer::html(m).contains(QStringLiteral("Venez nombreux")));
        }
        // To carries the bare address, since the list gives no names.
        QCOMPARE(to, (QStringList{QStringLiteral("paul@example.org"), QStringLiteral("zoe@example.org")}));
        QVERIFY(!f.window->isVisible());
    }

    // A waiting message without a text is not shown with the test text, and nothing goes until
    // the user writes one.
    void theTestTextIsNotSentToAWaitingRecipient() {
        MailServer server({});
        Fixture f;
        QVERIFY(writeBytes(f.task + QStringLiteral("Messager.cfg"), server.senderFile(0)));
        // A waiting message with no subject and no body.
        f.queue({QStringLiteral("Zoé"), QStringLiteral("zoe@example.org"), {}, {}, {}});
        f.open();
        f.noPause();
        QCOMPARE(f.find<QTextEdit>("CorpsMail")->toPlainText(), QString());
        QCOMPARE(f.text("Sujet"), QString());
        // The box names the address lacking a text; nothing goes, and the message is still
        // counted.
        f.t.dialogs().expectMessage(QStringLiteral("zoe@example.org"));
        QTest::mouseClick(f.find<QPushButton>("Cmd_Envoyer"), Qt::LeftButton);
        QVERIFY2(f.t.dialogs().problems().isEmpty(), qPrintable(f.t.dialogs().problems().join('\n')));
        QVERIFY(server.messages().isEmpty());
        QCOMPARE(f.mailer.CompterMessages(), 1);
    }

    // Files of waiting messages from outside the data and documents folders are listed before the
    // run and go only once the user agrees; files of the data folder need no word.
    void outsideAttachmentsNeedConsent() {
        MailServer server({});
        Fixture f;
        QVERIFY(writeBytes(f.task + QStringLiteral("Messager.cfg"), server.senderFile(0)));
        QTemporaryDir elsewhere;
        const QString outside = elsewhere.filePath(QStringLiteral("id_rsa"));
        // A file inside the data folder needs no consent.
        const QString inside = f.t.root() + QStringLiteral("data/Export.csv");
        QVERIFY(writeBytes(outside, "secret") && writeBytes(inside, "a;b"));
        f.queue({QStringLiteral("Anne"),
                 QStringLiteral("anne@example.org"),
                 QStringLiteral("A"),
                 {inside},
                 QStringLiteral("x")});
        f.queue({QStringLiteral("Zoé"),
                 QStringLiteral("zoe@example.org"),
                 QStringLiteral("B"),
                 {outside},
                 QStringLiteral("x")});
        f.open();
        f.noPause();
        // Refusing the listed outside file stops the whole run, even the message whose file is
        // inside.
        f.t.dialogs().expectQuestion(outside, Dialogs::Answer::No);
        QTest::mouseClick(f.find<QPushButton>("Cmd_Envoyer"), Qt::LeftButton);
        QVERIFY(server.messages().isEmpty());
        f.t.dialogs().expectQuestion(outside, Dialogs::Answer::Yes);
        QTest::mouseClick(f.find<QPushButton>("Cmd_Envoyer"), Qt::LeftButton);
        QVERIFY2(f.t.dialogs().problems().isEmpty(), qPrintable(f.t.dialogs().problems().join('\n')));
        QCOMPARE(subjects(server), (QStringList{QStringLiteral("A [2]"), QStringLiteral("B")}));
        // The second message has two parts: its body and the outside file.
        QCOMPARE(server.messages()[1][QStringLiteral("parts")].toArray().size(), 2);
    }

    // The user's files: picked, dropped (a file already there not twice), removed, sent after the
    // waiting message's own.
    void userAttachments() {
        Fixture f;
        QVERIFY(writeBytes(f.task + QStringLiteral("Messager.cfg"), configuration("paroisse@example.org")));
        f.open();
        const QString a = f.t.root() + QStringLiteral("a.pdf"), b = f.t.root() + QStringLiteral("b.pdf");
        QVERIFY(writeBytes(a, "a") && writeBytes(b, "b"));
        // The file picker returns a, which becomes the list's first entry.
        f.t.dialogs().expectOpenFile(a);
        QTest::mouseClick(f.find<QPushButton>("Cmd_AutrePieceJointe"), Qt::LeftButton);
        auto* list = f.find<QListWidget>("Piece_Jointe_2");
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
        // As a drag from the file manager: entering, then the drop.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // A drop is delivered only once the enter event is accepted, so both events are sent to
        // the viewport.
        QApplication::sendEvent(list->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &drop);
        // a is already listed, so only b is added: two entries, with b current.
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->currentItem()->text(), b);
        // Removal takes the current entry, b.
        QTest::mouseClick(f.find<QPushButton>("Cmd_Supprimer_PJ"), Qt::LeftButton);
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), a);
        QVERIFY2(f.t.dialogs().problems().isEmpty(), qPrintable(f.t.dialogs().problems().join('\n')));
    }

    // Bold, italic, underline, colour, font and size on the selection; cancelling the colour
    // picker changes nothing.
    void formattingButtons() {
        Fixture f;
        QVERIFY(writeBytes(f.task + QStringLiteral("Messager.cfg"), configuration("paroisse@example.org")));
        f.open();
        auto* body = f.find<QTextEdit>("CorpsMail");
        // What the boxes show is what the text goes out in.
        QCOMPARE(f.text("Combo_Polices"), QStringLiteral("Arial"));
        QCOMPARE(f.text("Combo_TaillePolice"), QStringLiteral("10"));
        body->setPlainText(QStringLiteral("Bonjour"));
        // The default font and size appear in the document's HTML, so what the boxes show is what
        // goes out.
        QVERIFY2(body->toHtml().contains(QStringLiteral("font-family:'Arial'; font-size:10pt")),
                 qPrintable(body->toHtml()));
        body->selectAll();
        for (const char* button : {"Cmd_Gras", "Cmd_Italique", "Cmd_Souligne"})
            QTest::mouseClick(f.find<QPushButton>(button), Qt::LeftButton);
        QString picked; // cancelled
        // chooseColor is replaced so no dialog opens; an empty string stands for a cancelled
        // choice.
        f.window->chooseColor = [&](const QString&) { return picked; };
        QTest::mouseClick(f.find<QPushButton>("Cmd_Couleur"), Qt::LeftButton);
        QVERIFY(!body->toHtml().contains(QStringLiteral("color:")));
        picked = QStringLiteral("#c00000");
        QTest::mouseClick(f.find<QPushButton>("Cmd_Couleur"), Qt::LeftButton);
        // Emitting the signals directly stands for a choice made in the boxes.
        f.find<QComboBox>("Combo_TaillePolice")->textActivated(QStringLiteral("14"));
        f.find<QComboBox>("Combo_Polices")->textActivated(QStringLiteral("Georgia"));
        QCOMPARE(f.text("Combo_Polices"), QStringLiteral("Georgia"));
        QCOMPARE(f.text("Combo_TaillePolice"), QStringLiteral("14"));
        const QString html = body->toHtml();
        for (const char* css : {"font-weight:700", "font-style:italic", "text-decoration: underline",
                                "color:#c00000", "font-size:14pt", "Georgia"})
            QVERIFY2(html.contains(QLatin1String(css)), css);
        QTest::mouseClick(f.find<QPushButton>("Cmd_EffacerCorpsMail"), Qt::LeftButton);
        QVERIFY(body->toPlainText().isEmpty());
        QVERIFY2(f.t.dialogs().problems().isEmpty(), qPrintable(f.t.dialogs().problems().join('\n')));
    }

    // Templates added, moved, inserted, deleted; "modeles.mcb" written when the window closes and
    // read at the next start. Recorded recipients fill the lists; a name chosen brings its address.
    void templatesAndRecordedRecipients() {
        Fixture f;
        QVERIFY(QDir().mkpath(f.task));
        // A heading line, text 36, then two recorded forms: a quoted name with the address in
        // angle brackets, and name, tab, address.
        QVERIFY(writeBytes(
            f.task + QStringLiteral("Destinataires.txt"),
            Cp1252::encode(
                f.mailer.catalogue.MessageCatalogue(36) +
                QStringLiteral("\r\n\"Dupont, Zoé\" <zoe@example.org>\r\nMartin\tpaul@example.org\r\n"))));
        f.open();
        auto* names = f.find<QComboBox>("NomDestinataire");
        // The heading line is not a recipient, so two names remain.
        QCOMPARE(names->count(), 2);
        QCOMPARE(f.find<QComboBox>("NomDestinataireCopie")->itemText(1),
                 QStringLiteral("\"Martin\" <paul@example.org>"));
        // Choosing a name fills the address field.
        names->activated(0);
        QCOMPARE(f.text("MailDestinataire"), QStringLiteral("zoe@example.org"));

        auto* body = f.find<QTextEdit>("CorpsMail");
        auto* list = f.find<QListWidget>("TList_Modeles");
        for (const char* text : {"Premier", "Second"}) {
            body->setPlainText(QString::fromLatin1(text));
            // Each click stores the current body as a template.
            QTest::mouseClick(f.find<QPushButton>("Cmd_AjouterModele"), Qt::LeftButton);
        }
        // Each new template lands one place above the end.
        QCOMPARE(list->item(0)->text(), QStringLiteral("Second"));
        // The newest template is selected, and the first row cannot move up.
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(!f.find<QPushButton>("Cmd_MonterModele")->isEnabled());
        QTest::mouseClick(f.find<QPushButton>("Cmd_DescendreModele"), Qt::LeftButton);
        QCOMPARE(list->item(1)->text(), QStringLiteral("Second"));
        body->setPlainText(QStringLiteral("Corps"));
        // The selected template's text is added after the body.
        QTest::mouseClick(f.find<QPushButton>("Cmd_InsérerModele"), Qt::LeftButton);
        QVERIFY2(body->toPlainText().startsWith(QStringLiteral("Corps")) &&
                     body->toPlainText().endsWith(QStringLiteral("Second")),
                 qPrintable(body->toPlainText()));
        list->setCurrentRow(0);
        QTest::mouseClick(f.find<QPushButton>("Cmd_SupprimerLigneModele"), Qt::LeftButton);
        f.window->closeKeepingMessages();
        // Only Second remains after row 0 was deleted, and the file is written when the window
        // closes.
        QCOMPARE(MailTemplates::read(f.task + QStringLiteral("modeles.mcb")).size(), 1);
        QCOMPARE(MailTemplates::read(f.task + QStringLiteral("modeles.mcb")).first().text,
                 QStringLiteral("Second"));
        // A new window on the same mailer reads the templates back.
        f.window = std::make_unique<Envoi_mail>(f.mailer);
        QCOMPARE(f.find<QListWidget>("TList_Modeles")->count(), 1);
    }

    // The menu "Tâches": the task list written and opened; the success log listed and cleared.
    void tasksMenu() {
        Fixture f;
        f.queue({QStringLiteral("Zoé"),
                 QStringLiteral("zoe@example.org"),
                 QStringLiteral("Essai"),
                 {},
                 QStringLiteral("un\r\ndeux")});
        // A message with only an address.
        f.queue({{}, QStringLiteral("paul@example.org"), {}, {}, {}});
        f.open();
        QList<QUrl> opened;
        // Reassigned after open to record the URLs the menus open.
        f.window->openUrl = [&](const QUrl& url) { opened << url; };
        auto trigger = [&](const char* name) {
            f.window->findChild<QAction*>(QString::fromLatin1(name))->trigger();
        };
        // The task list is written to ListeTaches.txt under heading text 33, one line per waiting
        // message, and opened.
        trigger("Mnu_Liste_taches_programmees");
        const QString taskList = f.task + QStringLiteral("ListeTaches.txt");
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(taskList)});
        QCOMPARE(bytesOf(taskList), Cp1252::encode(f.mailer.catalogue.MessageCatalogue(33) +
                                                   QStringLiteral("\r\nZoé\tzoe@example.org\tEssai\t\r\n"
                                                                  "\tpaul@example.org\t\t\t\t\r\n")));
        // With no success log, listing and clearing both show only text 30.
        f.t.dialogs().expectMessage(f.mailer.catalogue.MessageCatalogue(30));
        trigger("Mnu_ListeTachesReussies");
        f.t.dialogs().expectMessage(f.mailer.catalogue.MessageCatalogue(30));
        trigger("Mnu_SupprimerTachesReussies");
        const QString log = f.task + QStringLiteral("Reussies.csv");
        // Once the log exists, clearing asks text 28: No keeps the file, Yes deletes it and shows
        // text 29.
        QVERIFY(writeBytes(log, "x\r\n"));
        f.t.dialogs().expectQuestion(f.mailer.catalogue.MessageCatalogue(28), Dialogs::Answer::No);
        trigger("Mnu_SupprimerTachesReussies");
        QVERIFY(QFile::exists(log));
        f.t.dialogs().expectQuestion(f.mailer.catalogue.MessageCatalogue(28), Dialogs::Answer::Yes);
        f.t.dialogs().expectMessage(f.mailer.catalogue.MessageCatalogue(29));
        trigger("Mnu_SupprimerTachesReussies");
        QVERIFY(!QFile::exists(log));
        f.t.dialogs().expectMessage(f.mailer.catalogue.MessageCatalogue(30));
        trigger("Mnu_ListeTachesReussies");
        QVERIFY2(f.t.dialogs().problems().isEmpty(), qPrintable(f.t.dialogs().problems().join('\n')));
        // Only the task list was opened; the log commands opened no URL.
        QCOMPARE(opened.size(), 1);
    }

    void closingCanDeleteTheWaitingMessages() {
        Fixture f;
        for (int i = 0; i < 3; ++i)
            f.queue({{}, QStringLiteral("m%1@example.org").arg(i), {}, {}, {}});
        f.open();
        // No to the first box cancels the close, and the window stays.
        f.t.dialogs().expectQuestion(QStringLiteral("3 messages attendent"), Dialogs::Answer::No);
        QVERIFY(!f.window->close());
        QVERIFY(f.window->isVisible());
        f.t.dialogs().expectQuestion(QStringLiteral("3 messages attendent"), Dialogs::Answer::Yes);
        // Yes, then Yes to the deletion, removes all three, the loaded one included.
        f.t.dialogs().expectQuestion(QStringLiteral("supprimer les 3"), Dialogs::Answer::Yes);
        QVERIFY(f.window->close());
        QVERIFY2(f.t.dialogs().problems().isEmpty(), qPrintable(f.t.dialogs().problems().join('\n')));
        QVERIFY(MessageQueue(f.task).waitingFiles().isEmpty());
        QVERIFY(QDir(f.task).entryList({QStringLiteral("*.held")}).isEmpty());
    }

    void withoutAnyMessageTheTestMessageAndTheDefaults() {
        Fixture f;
        f.open();
        QCOMPARE(f.text("Label_Info"), QStringLiteral("Aucun message en attente."));
        // With nothing waiting, the window offers the test message.
        QCOMPARE(f.text("NomDestinataire"), QStringLiteral("Test de configuration"));
        QCOMPARE(f.text("Sujet"), f.mailer.catalogue.MessageCatalogue(19));
        QVERIFY(!f.find<QPushButton>("Cmd_SuppressionEnvoi")->isEnabled());
        QCOMPARE(f.text("Text_delai"), QStringLiteral("3000"));
        QCOMPARE(f.text("Port_SMTP"), QStringLiteral("587")); // the last of the list
        QVERIFY(f.find<QLineEdit>("MailExpediteur")->isEnabled());
        QVERIFY(!f.window->findChild<QAction*>(QStringLiteral("Mnu_ChangerExpediteur"))->isEnabled());
        QVERIFY(f.window->close());
        // No box on close, and the sender file is written all the same.
        QVERIFY(f.t.dialogs().asked().isEmpty());
        QVERIFY(QFileInfo::exists(f.task + QStringLiteral("Messager.cfg")));
    }

    void leavingTheSenderAddress() {
        Fixture f;
        f.open();
        auto* address = f.find<QLineEdit>("MailExpediteur");
        auto* name = f.find<QLineEdit>("Nom_Expediteur");
        address->setFocus();
        // Keys go in through keyClicks so the field's lower-casing applies.
        QTest::keyClicks(address, QStringLiteral("Paul@B.fr"));
        QCOMPARE(address->text(), QStringLiteral("paul@b.fr")); // typed in lower case
        f.t.dialogs().expectMessage(QStringLiteral("n'est pas valide"));
        // Moving focus away runs the check. The invalid address shows the box and focus returns,
        // possibly through a queued event, hence QTRY.
        name->setFocus(Qt::TabFocusReason);
        QVERIFY2(f.t.dialogs().problems().isEmpty(), qPrintable(f.t.dialogs().problems().join('\n')));
        QTRY_VERIFY(address->hasFocus());

        address->setText(QStringLiteral("paul@orange.fr"));
        // A valid address at a known domain fills the server and the account name from it, and the
        // help line shows text 51.
        name->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.text("Serveur_SMTP"), QStringLiteral("smtp.orange.fr"));
        QCOMPARE(f.text("NomCompteExpediteur"), QStringLiteral("paul"));
        QCOMPARE(f.text("AideContextuelle"), f.mailer.catalogue.MessageCatalogue(51));
        QVERIFY2(f.t.dialogs().problems().isEmpty(), qPrintable(f.t.dialogs().problems().join('\n')));
    }

    void changingAndDeletingSendersRestart() {
        Fixture f;
        QVERIFY(writeBytes(f.task + QStringLiteral("Messager.cfg"), configuration("accueil@example.org")));
        QVERIFY(writeBytes(f.task + QStringLiteral("accueil@example.org.cfg"),
                           configuration("accueil@example.org")));
        QVERIFY(writeBytes(f.task + QStringLiteral("tresorier@example.org.cfg"),
                           configuration("tresorier@example.org")));
        f.queue({{}, QStringLiteral("m@example.org"), {}, {}, {}});
        f.open();
        // The two per-sender files fill the combo, which stays disabled while the configuration is
        // in use.
        auto* senders = f.find<QComboBox>("Combo_MailExpediteur");
        QCOMPARE(senders->count(), 2);
        QCOMPARE(senders->currentText(), QStringLiteral("accueil@example.org"));
        QVERIFY(!senders->isEnabled());
        auto* change = f.window->findChild<QAction*>(QStringLiteral("Mnu_ChangerExpediteur"));
        QVERIFY(change->isEnabled());
        change->trigger();
        QVERIFY(senders->isEnabled());
        // Picking the second sender copies its file over Messager.cfg, restarts the program with
        // reload and the task folder, and hides the window, asking nothing.
        Q_EMIT senders->activated(1);
        QCOMPARE(f.started, QList<QStringList>{{QStringLiteral("reload|") + f.task}});
        QCOMPARE(bytesOf(f.task + QStringLiteral("Messager.cfg")), configuration("tresorier@example.org"));
        QVERIFY(!f.window->isVisible());
        QCOMPARE(MessageQueue(f.task).count(), 1); // the message in hand waits for the new copy
        QVERIFY(f.t.dialogs().asked().isEmpty());

        Fixture g;
        QVERIFY(writeBytes(g.task + QStringLiteral("Messager.cfg"), configuration("accueil@example.org")));
        QVERIFY(writeBytes(g.task + QStringLiteral("accueil@example.org.cfg"),
                           configuration("accueil@example.org")));
        g.open();
        g.t.dialogs().expectQuestion(QStringLiteral("supprimer l'expéditeur accueil@example.org"),
                                     Dialogs::Answer::Yes);
        // Deleting the current sender removes its file, empties the sender in Messager.cfg and
        // restarts once.
        g.window->findChild<QAction*>(QStringLiteral("Mnu_Suppr_Expediteur"))->trigger();
        QVERIFY2(g.t.dialogs().problems().isEmpty(), qPrintable(g.t.dialogs().problems().join('\n')));
        QVERIFY(!QFileInfo::exists(g.task + QStringLiteral("accueil@example.org.cfg")));
        QVERIFY(bytesOf(g.task + QStringLiteral("Messager.cfg")).contains("|| <>"));
        QCOMPARE(g.started.size(), 1);
    }

    // Opening, closing, testing the sender, refreshing, hand-offs and sends in the orders a person
    // tries them, against the local server. Whatever the order: each recipient gets only his own
    // message, the test text goes only to the address typed for it, a message not sent waits
    // byte for byte as it came, and a loaded recipient never becomes the default one.
    // Actions: "open" again, "close", "send", "refresh", "test" (to the sender) or "test:ADDRESS",
    // "handoff:ADDRESS", "count:N" (the count and the information line agree); "?TEXT=Yes|No"
    // and "!TEXT" script the next boxes.
    void everyOrderKeepsTheQueue_data() {
        QTest::addColumn<QStringList>("waiting");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("sent"); // "address|subject", in order
        QTest::addColumn<QStringList>("left"); // addresses still waiting, their files untouched
        const QString anne = QStringLiteral("anne@example.org"), bruno = QStringLiteral("bruno@example.org"),
                      chloe = QStringLiteral("chloe@example.org"), refused = QStringLiteral("refused@example.org");
        // Box scripts shared by rows: keeping one or two messages, refusing deletion, and the
        // confirmation after a test.
        const QString keep1 = QStringLiteral("?1 message attend=Yes"), keep2 = QStringLiteral("?2 messages=Yes"),
                      noDelete = QStringLiteral("?supprimer=No"), confirmed = QStringLiteral("!confirmés");
        const QString test = QStringLiteral("Test de configuration de MARIS Mails");
        QTest::newRow("opened and closed") << QStringList{anne} << QStringList{keep1, noDelete, "close"}
                                           << QStringList{} << QStringList{anne};
        QTest::newRow("closed, opened again, sent")
            << QStringList{anne} << QStringList{keep1, noDelete, "close", "open", "send"}
            << QStringList{anne + "|Objet anne"} << QStringList{};
        // The test goes to the typed address first, then the three messages with their ranks.
        QTest::newRow("sender tested while three wait")
            << QStringList{anne, bruno, chloe} << QStringList{confirmed, "test:moi@example.org", "count:3", "send"}
            << QStringList{"moi@example.org|" + test, anne + "|Objet anne [3]", bruno + "|Objet bruno [2]",
                           chloe + "|Objet chloe"}
            << QStringList{};
        // A bare test goes to the sender's own address, and the loaded message still waits
        // afterwards.
        QTest::newRow("sender tested with a message loaded, closed")
            << QStringList{anne} << QStringList{confirmed, "test", keep1, noDelete, "close"}
            << QStringList{"paroisse@example.org|" + test} << QStringList{anne};
        QTest::newRow("refreshed with a message loaded")
            << QStringList{anne, bruno} << QStringList{"refresh", "count:2", keep2, noDelete, "close"}
            << QStringList{} << QStringList{anne, bruno};
        QTest::newRow("hand-offs while open")
            << QStringList{} << QStringList{"handoff:" + anne, "count:1", "handoff:" + bruno, "count:2", "send"}
            << QStringList{anne + "|Objet anne [2]", bruno + "|Objet bruno"} << QStringList{};
        QTest::newRow("hand-off, refresh, send")
            << QStringList{anne} << QStringList{"handoff:" + bruno, "count:2", "refresh", "send"}
            << QStringList{anne + "|Objet anne [2]", bruno + "|Objet bruno"} << QStringList{};
        // After anne's success the refused address is skipped, then reported, then the end box
        // tells one message is left.
        QTest::newRow("one recipient refused")
            << QStringList{anne, refused, chloe}
            << QStringList{"?" + refused + "=Yes", "!" + refused, QStringLiteral("!1 message attend"), "send"}
            << QStringList{anne + "|Objet anne [3]", chloe + "|Objet chloe"} << QStringList{refused};
    }
    void everyOrderKeepsTheQueue() {
        QFETCH(QStringList, waiting);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, left);
        MailServer server({});
        Fixture f;
        QVERIFY(writeBytes(f.task + QStringLiteral("Messager.cfg"), server.senderFile(0)));
        QStringList loaded; // every recipient the window held
        for (const QString& address : waiting)
            f.queue(ownMessage(address));
        f.open();
        f.noPause();
        QList<QUrl> opened;
        f.window->openUrl = [&](const QUrl& url) { opened << url; };
        // Records the recipient shown whenever a message is loaded, so none of them may end up as
        // the default recipient.
        auto note = [&] {
            if (f.mailer.queue.hasLoaded()) loaded << f.text("MailDestinataire");
        };
        note();
        for (const QString& action : actions) {
            if (action.startsWith(QLatin1Char('?'))) {
                // The text before '=' is what the box must contain; the ending decides the answer.
                const QString text = action.mid(1).section(QLatin1Char('='), 0, 0);
                f.t.dialogs().expectQuestion(text, action.endsWith(QStringLiteral("=Yes")) ? Dialogs::Answer::Yes
                                                                                         : Dialogs::Answer::No);
            } else if (action.startsWith(QLatin1Char('!'))) {
                f.t.dialogs().expectMessage(action.mid(1));
            } else if (action == QStringLiteral("close")) {
                QVERIFY(f.window->close());
            } else if (action == QStringLiteral("open")) {
                // Destroying the window first stands for a new start on the same folder and
                // mailer.
                f.window.reset();
                f.open();
                f.noPause();
            } else if (action == QStringLiteral("send")) {
                QTest::mouseClick(f.find<QPushButton>("Cmd_Envoyer"), Qt::LeftButton);
            } else if (action == QStringLiteral("refresh")) {
                f.window->findChild<QAction*>(QStringLiteral("Mnu_Actualiser_Liste_taches"))->trigger();
            } else if (action.startsWith(QStringLiteral("test"))) {
                // A bare test leaves the address empty, so the test goes to the sender.
                f.find<QLineEdit>("Text_AdresseTest")->setText(action.section(QLatin1Char(':'), 1));
                QTest::mouseClick(f.find<QPushButton>("Cmd_TesterExpediteur"), Qt::LeftButton);
            } else if (action.startsWith(QStringLiteral("handoff:"))) {
                f.queue(ownMessage(action.section(QLatin1Char(':'), 1)));
                // Tells the open window that new messages were handed off.
                f.window->messagesHandedOff();
            } else if (action.startsWith(QStringLiteral("count:"))) {
                const int n = action.section(QLatin1Char(':'), 1).toInt();
                QCOMPARE(f.mailer.CompterMessages(), n);
                // More than one waiting shows text 22 with the number; exactly one shows text 23.
                QCOMPARE(f.text("Label_CorpsMails"), n > 1 ? f.mailer.catalogue.MessageCatalogue(22, QString::number(n))
                                                          : f.mailer.catalogue.MessageCatalogue(23));
                QVERIFY2(!f.text("Label_Info").contains(f.mailer.catalogue.MessageCatalogue(14)),
                         qPrintable(f.text("Label_Info")));
                // What the window shows is a waiting message with its own text, never the test's.
                QVERIFY(f.mailer.queue.hasLoaded());
                QVERIFY(f.text("Sujet").startsWith(QStringLiteral("Objet ")));
            } else {
                QFAIL(qPrintable(action));
            }
            note();
            // A scripted box is still pending right after its script line, so problems are excused
            // there.
            QVERIFY2(f.t.dialogs().problems().isEmpty() || action.startsWith(QLatin1Char('?')) ||
                         action.startsWith(QLatin1Char('!')),
                     qPrintable(action + QStringLiteral(": ") + f.t.dialogs().problems().join('\n')));
        }
        // Closes what is still open, so a loaded message is back in the queue before the files are
        // checked.
        if (f.window->isVisible()) f.window->closeKeepingMessages();
        QVERIFY2(f.t.dialogs().problems().isEmpty(), qPrintable(f.t.dialogs().problems().join('\n')));

        QStringList received;
        const QString testBody = f.mailer.catalogue.MessageCatalogue(20);
        for (const QJsonObject& m : server.messages()) {
            // The first envelope recipient identifies the message.
            const QString to = m[QStringLiteral("rcpt")].toArray().first().toString();
            received << to + QLatin1Char('|') + header(m, "Subject");
            const QString html = MailServer::html(m);
            // Messages for queued or handed-off recipients must carry that recipient's own body
            // and no test subject.
            if (waiting.contains(to) || actions.contains(QStringLiteral("handoff:") + to)) {
                // His own text, and nothing of the test's.
                QVERIFY2(html.contains(QStringLiteral("Bonjour ") + to.section(QLatin1Char('@'), 0, 0)),
                         qPrintable(html));
                QVERIFY(!header(m, "Subject").startsWith(QStringLiteral("Test de configuration")));
            }
            QVERIFY(!html.contains(testBody));
        }
        QCOMPARE(received, sent);
        QStringList stillWaiting;
        for (const QString& name : MessageQueue(f.task).waitingFiles()) {
            const QByteArray bytes = bytesOf(f.task + name);
            const WaitingMessage m = WaitingMessage::fromBytes(bytes);
            // Every remaining file must equal, byte for byte, what was queued for its address.
            QCOMPARE(bytes, ownMessage(m.address).toBytes());
            stillWaiting << m.address;
        }
        QCOMPARE(stillWaiting, left);
        QVERIFY(QDir(f.task).entryList({QStringLiteral("*.held")}).isEmpty());
        // The default recipient of the sender file is never one the window loaded.
        const QList<QByteArray> lines = bytesOf(f.task + QStringLiteral("Messager.cfg")).split('\n');
        QCOMPARE(lines.value(7), QByteArray("\r"));
        for (const QString& address : loaded)
            QVERIFY(!bytesOf(f.task + QStringLiteral("Messager.cfg")).contains(address.toLatin1()));
    }

    // The window's run and `--send-waiting` send one waiting message the same way: headers, the
    // sender's default copies and blind copies (envelope only), body, and the log line.
    void theWindowAndTheUnattendedRunSendTheSame() {
        MailServer server({});
        const WaitingMessage message{QStringLiteral("Zoé Martin"), QStringLiteral("zoe@example.org"),
                                     QStringLiteral("Réunion"), {}, QStringLiteral("Bonjour,\r\nà jeudi")};
        Fixture window;
        QVERIFY(writeBytes(window.task + QStringLiteral("Messager.cfg"), withDefaultCopies(server)));
        window.queue(message);
        window.open();
        window.noPause();
        QCOMPARE(window.text("NomDestinataireCopie"), QStringLiteral("\"Conseil\" <conseil@example.org>"));
        QCOMPARE(window.text("NomDestinataireCopieCachee"), QStringLiteral("pasteur@example.org"));
        QTest::mouseClick(window.find<QPushButton>("Cmd_Envoyer"), Qt::LeftButton);
        QVERIFY2(window.t.dialogs().problems().isEmpty(), qPrintable(window.t.dialogs().problems().join('\n')));

        Fixture alone;
        QVERIFY(writeBytes(alone.task + QStringLiteral("Messager.cfg"), withDefaultCopies(server)));
        alone.queue(message);
        // Runs the program itself with --send-waiting and the same argument, against a task folder
        // of its own.
        const ProgramRun r = runMarisMails(alone.t.root(), {QStringLiteral("--send-waiting"),
                                                            QStringLiteral("Version 9.0.0|") + alone.task});
        QVERIFY2(r.status == 0, qPrintable(r.out.join(' ') + r.err));

        const QList<QJsonObject> received = server.messages();
        QCOMPARE(received.size(), 2);
        for (const QJsonObject& m : received) {
            // The envelope carries the recipient, the copy and the blind copy; the headers carry
            // Cc and no Bcc line.
            QCOMPARE(m[QStringLiteral("rcpt")].toArray().toVariantList(),
                     (QVariantList{QStringLiteral("zoe@example.org"), QStringLiteral("conseil@example.org"),
                                   QStringLiteral("pasteur@example.org")}));
            QCOMPARE(header(m, "Cc"), QStringLiteral("Conseil <conseil@example.org>"));
            for (const QJsonValue& name : m[QStringLiteral("header_names")].toArray())
                QVERIFY(name.toString().compare(QLatin1String("Bcc"), Qt::CaseInsensitive) != 0);
        }
        for (const char* name : {"From", "To", "Cc", "Subject"})
            QCOMPARE(header(received[0], name), header(received[1], name));
        QCOMPARE(MailServer::html(received[0]), MailServer::html(received[1]));
        // The log lines agree after their date and time.
        auto logLine = [](const QString& task) {
            return bytesOf(task + QStringLiteral("Reussies.csv")).split('\n').value(1).mid(16);
        };
        QCOMPARE(logLine(window.task), logLine(alone.task));
        // Fields are separated by ';': the recipient and the copy are quoted with their names, and
        // the blind copy and the sender come last.
        QCOMPARE(logLine(window.task),
                 Cp1252::encode(QStringLiteral(";\"Zoé Martin\" <zoe@example.org>;\"Conseil\" <conseil@example.org>;"
                                               "Réunion;;pasteur@example.org;paroisse@example.org\r")));
    }

    // Only what the user types with nothing loaded becomes the default recipient; a loaded
    // message's recipient never does.
    void theDefaultRecipientIsWhatTheUserTyped() {
        Fixture f;
        QVERIFY(writeBytes(f.task + QStringLiteral("Messager.cfg"), configuration("accueil@example.org")));
        f.open();
        // Clears the body, then the name and address, so only what is typed remains.
        QTest::mouseClick(f.find<QPushButton>("Cmd_EffacerCorpsMail"), Qt::LeftButton);
        f.find<QComboBox>("NomDestinataire")->setEditText(QString());
        f.find<QLineEdit>("MailDestinataire")->clear();
        QTest::keyClicks(f.find<QComboBox>("NomDestinataire")->lineEdit(), QStringLiteral("Conseil"));
        QTest::keyClicks(f.find<QLineEdit>("MailDestinataire"), QStringLiteral("conseil@example.org"));
        // A hand-off meanwhile is counted, and what the user typed stays.
        f.queue(ownMessage(QStringLiteral("anne@example.org")));
        f.window->messagesHandedOff();
        QCOMPARE(f.text("MailDestinataire"), QStringLiteral("conseil@example.org"));
        // The hand-off is counted with text 24 while the typed recipient stays in the fields.
        QCOMPARE(f.text("Label_Info"), f.mailer.catalogue.MessageCatalogue(24, QStringLiteral("1")));
        f.t.dialogs().expectQuestion(QStringLiteral("1 message attend"), Dialogs::Answer::Yes);
        f.t.dialogs().expectQuestion(QStringLiteral("supprimer"), Dialogs::Answer::No);
        QVERIFY(f.window->close());
        const QByteArray typed = bytesOf(f.task + QStringLiteral("Messager.cfg"));
        // A name and address typed with nothing loaded are saved as the default recipient.
        QVERIFY2(typed.contains("\r\nConseil\r\nconseil@example.org\r\n"), typed.constData());

        f.window.reset();
        f.open();
        // On reopening, the handed-off message is loaded.
        QCOMPARE(f.text("MailDestinataire"), QStringLiteral("anne@example.org"));
        QTest::keyClicks(f.find<QLineEdit>("MailDestinataire"), QStringLiteral(".fr"));
        f.t.dialogs().expectQuestion(QStringLiteral("1 message attend"), Dialogs::Answer::Yes);
        f.t.dialogs().expectQuestion(QStringLiteral("supprimer"), Dialogs::Answer::No);
        QVERIFY(f.window->close());
        QVERIFY2(f.t.dialogs().problems().isEmpty(), qPrintable(f.t.dialogs().problems().join('\n')));
        // Editing a loaded recipient leaves the sender file as it was.
        QCOMPARE(bytesOf(f.task + QStringLiteral("Messager.cfg")), typed);
        // The changed address went back with the message.
        const QStringList files = MessageQueue(f.task).waitingFiles();
        QCOMPARE(files.size(), 1);
        QCOMPARE(WaitingMessage::fromBytes(bytesOf(f.task + files.first())).address,
                 QStringLiteral("anne@example.org.fr"));
    }

    void newSenderUnlocksAndEmpties() {
        Fixture f;
        QVERIFY(writeBytes(f.task + QStringLiteral("Messager.cfg"), configuration("accueil@example.org")));
        f.open();
        QVERIFY(!f.find<QLineEdit>("Nom_Expediteur")->isEnabled());
        // A new sender unlocks the fields and empties them, except the address.
        f.window->findChild<QAction*>(QStringLiteral("Mnu_NouvelExpediteur"))->trigger();
        QVERIFY(f.find<QLineEdit>("Nom_Expediteur")->isEnabled());
        QVERIFY(f.find<QLineEdit>("Mot_De_Passe")->isEnabled()); // authentication is ticked
        QCOMPARE(f.text("Nom_Expediteur"), QString());
        QCOMPARE(f.text("Serveur_SMTP"), QString());
        QCOMPARE(f.text("MailExpediteur"), QStringLiteral("accueil@example.org"));
        // Unticking authentication disables the password field.
        f.find<QCheckBox>("Check_authentification")->setChecked(false);
        QVERIFY(!f.find<QLineEdit>("Mot_De_Passe")->isEnabled());
    }
};

// QTEST_MAIN rather than the GUI-less form, since these tests show real widgets.
QTEST_MAIN(TestEnvoiMail)
#include "tst_Envoi_mail.moc"
