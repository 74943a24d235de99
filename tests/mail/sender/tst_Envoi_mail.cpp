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

QByteArray configuration(const QByteArray& address, const QByteArray& line4 = QByteArray()) {
    return "smtp.example.org\r\ncompte\r\n|Paroisse, accueil| <" + address + ">\r\n" + line4 +
           "\r\n587\r\n\r\nSecr\xe9tariat\r\nsecretariat@example.org\r\n\r\nTrue\r\n 1 \r\n 1 "
           "\r\n\r\n\r\n2500\r\n";
}

QStringList subjects(const MailServer& server) {
    QStringList list;
    for (const QJsonObject& m : server.messages())
        list << m[QStringLiteral("headers")].toObject()[QStringLiteral("Subject")].toString();
    return list;
}

// One window on a task folder of its own, as started by Ovilia.
struct Fixture {
    TestFolder t;
    QString task = t.root() + QStringLiteral("data/03-TachesMsg/");
    PasswordStore store{t.root() + QStringLiteral(".config/MarisMails/"), false};
    Mailer mailer{CommandLine::parse({QStringLiteral("Version 9.0.0|") + task}), t.root(),
                  QStringLiteral(OVILIA_PROGRAM_DIR), t.dialogs(), store};
    std::unique_ptr<Envoi_mail> window;
    QList<QStringList> started;

    void open() {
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
    template <class W> W* find(const char* name) {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        if (!w) qFatal("no control %s", name);
        return w;
    }
    QString text(const char* name) {
        if (auto* edit = window->findChild<QLineEdit*>(QString::fromLatin1(name))) return edit->text();
        if (auto* combo = window->findChild<QComboBox*>(QString::fromLatin1(name)))
            return combo->currentText();
        return find<QLabel>(name)->text();
    }
    void queue(const WaitingMessage& m) { QVERIFY(MessageQueue(task).write(m)); }
};

} // namespace

class TestEnvoiMail : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTheFirstWaitingMessageWithItsSender() {
        Fixture f;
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
        QCOMPARE(attachments->currentRow(), 1);
        QCOMPARE(f.find<QTextEdit>("CorpsMail")->toPlainText(), QStringLiteral("Bonjour,\nà jeudi\nPaul"));
        QCOMPARE(f.text("Label_Info"), QStringLiteral("Messages en attente : 2"));
        QCOMPARE(f.text("Label_CorpsMails"), QStringLiteral("2 messages en attente d'envoi"));
        QVERIFY(f.find<QPushButton>("Cmd_SuppressionEnvoi")->isEnabled());

        // "Supprimer ce mail": the next one; with no subject of its own, the test message's stays
        // until the user types one, as long as nothing has been sent in this run.
        QTest::mouseClick(f.find<QPushButton>("Cmd_SuppressionEnvoi"), Qt::LeftButton);
        QCOMPARE(f.text("MailDestinataire"), QStringLiteral("marc@example.org"));
        QCOMPARE(f.text("Sujet"), f.mailer.catalogue.MessageCatalogue(19));
        QCOMPARE(attachments->count(), 0);
        QCOMPARE(f.text("Label_CorpsMails"), QStringLiteral("Message à envoyer"));
        QCOMPARE(f.mailer.queue.count(), 0);

        // Closing with a message in hand: asked, kept, and put back for the next start.
        f.t.dialogs().expectQuestion(QStringLiteral("1 message(s) attendent"), Dialogs::Answer::Yes);
        f.t.dialogs().expectQuestion(QStringLiteral("supprimer les 1 message(s)"), Dialogs::Answer::No);
        f.find<QLineEdit>("Sujet")->setText(QStringLiteral("Changé"));
        QVERIFY(f.window->close());
        QVERIFY2(f.t.dialogs().problems().isEmpty(), qPrintable(f.t.dialogs().problems().join('\n')));
        QVERIFY(f.t.dialogs().asked().at(0).defaultNo && f.t.dialogs().asked().at(1).defaultNo);
        const QStringList waiting = MessageQueue(f.task).waitingFiles();
        QCOMPARE(waiting.size(), 1);
        const WaitingMessage back = WaitingMessage::fromBytes(bytesOf(f.task + waiting.first()));
        QCOMPARE(back.address, QStringLiteral("marc@example.org"));
        QCOMPARE(back.subject, QStringLiteral("Changé"));
        QVERIFY(QDir(f.task).entryList({QStringLiteral("*.held")}).isEmpty());
        // The default recipients were written back as read while a message was in hand.
        QCOMPARE(bytesOf(f.task + QStringLiteral("Messager.cfg")), configuration("accueil@example.org"));
    }

    // Three waiting messages go in one run, each with its rank from the end of the queue; the
    // log gets them all, and the window closes once the queue is empty.
    void sendRunOverTheWaitingMessages() {
        MailServer server({});
        Fixture f;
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
        QCOMPARE(subjects(server), (QStringList{QStringLiteral("Réunion [3]"), QStringLiteral("Réunion [2]"),
                                                QStringLiteral("Réunion")}));
        const QJsonObject first = server.messages().first();
        QCOMPARE(first[QStringLiteral("headers")].toObject()[QStringLiteral("To")].toString(),
                 QStringLiteral("ANNE <anne@example.org>"));
        QVERIFY(MailServer::html(first).contains(QStringLiteral("à jeudi")));
        QCOMPARE(bytesOf(f.task + QStringLiteral("Reussies.csv")).count("\r\n"), 4);
        // Names that came with their addresses from Ovilia are not recorded.
        QVERIFY(!QFile::exists(f.task + QStringLiteral("Destinataires.txt")));
        QVERIFY(QDir(f.task).entryList({QStringLiteral("Message*.txt*")}).isEmpty());
        QVERIFY(!f.window->isVisible());
    }

    // The pause before a message keeps the window answering, with the buttons of a run disabled;
    // a message typed in the window ends the run and the program when it has gone.
    void thePauseKeepsTheWindowResponsive() {
        MailServer server({});
        Fixture f;
        QVERIFY(writeBytes(f.task + QStringLiteral("Messager.cfg"), server.senderFile(400)));
        f.open();
        f.find<QComboBox>("NomDestinataire")->setEditText(QStringLiteral("Zoé"));
        f.find<QLineEdit>("MailDestinataire")->setText(QStringLiteral("zoe@example.org"));
        f.find<QLineEdit>("Sujet")->setText(QStringLiteral("Essai"));
        f.find<QTextEdit>("CorpsMail")->setPlainText(QStringLiteral("Bonjour"));
        bool sendEnabled = true, closeEnabled = true;
        int received = -1;
        QTimer::singleShot(150, [&] {
            sendEnabled = f.find<QPushButton>("Cmd_Envoyer")->isEnabled();
            closeEnabled = f.find<QPushButton>("Cmd_fermer")->isEnabled();
            received = static_cast<int>(server.messages().size());
            QVERIFY(!f.window->close()); // refused while the run goes on
        });
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(f.find<QPushButton>("Cmd_Envoyer"), Qt::LeftButton);
        QVERIFY(t.elapsed() >= 400);
        QCOMPARE(received, 0);
        QVERIFY(!sendEnabled && !closeEnabled);
        QCOMPARE(subjects(server), QStringList{QStringLiteral("Essai")});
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
        QVERIFY2(
            html.startsWith(
                QStringLiteral("<p>127.0.0.1<br>paroisse<br>paroisse@example.org<br>%1<br>Version 9.0.0</p>")
                    .arg(server.port)),
            qPrintable(html));
        QVERIFY(QFile::exists(f.task + QStringLiteral("paroisse@example.org.cfg")));
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.text("Sujet"), QString());
        QCOMPARE(f.find<QTextEdit>("CorpsMail")->toPlainText(), f.mailer.catalogue.MessageCatalogue(64));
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
        f.t.dialogs().expectMessage(QStringLiteral("550"));
        f.t.dialogs().expectMessage(f.mailer.catalogue.MessageCatalogue(55));
        f.t.dialogs().expectMessage(f.mailer.catalogue.MessageCatalogue(34, QStringLiteral("1")));
        QTest::mouseClick(f.find<QPushButton>("Cmd_Envoyer"), Qt::LeftButton);
        QVERIFY2(f.t.dialogs().problems().isEmpty(), qPrintable(f.t.dialogs().problems().join('\n')));
        QVERIFY(f.find<QLineEdit>("MailExpediteur")->isEnabled());
        QCOMPARE(f.text("MailDestinataire"), QStringLiteral("refused@example.org"));
        QCOMPARE(f.mailer.CompterMessages(), 1);
        QCOMPARE(f.text("Label_Info"), f.mailer.catalogue.MessageCatalogue(16));
        QVERIFY(server.messages().isEmpty());

        // Dropped by hand, then a batch where the middle message fails.
        QTest::mouseClick(f.find<QPushButton>("Cmd_SuppressionEnvoi"), Qt::LeftButton);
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
        f.window->ChargerMessageSuivant();
        f.t.dialogs().expectQuestion(QStringLiteral("refused@example.org"), Dialogs::Answer::Yes);
        f.t.dialogs().expectMessage(QStringLiteral("refused@example.org"));
        QTest::mouseClick(f.find<QPushButton>("Cmd_Envoyer"), Qt::LeftButton);
        QVERIFY2(f.t.dialogs().problems().isEmpty(), qPrintable(f.t.dialogs().problems().join('\n')));
        QCOMPARE(subjects(server), (QStringList{QStringLiteral("B [3]"), QStringLiteral("B")}));
        QVERIFY(!f.window->isVisible());
    }

    // An e-mailing as the first thing after the start sends the subject and body composed in the
    // window to each address of the file, once each; the cleaned list lies beside the file.
    void emailingSendsTheComposedMessage() {
        MailServer server({});
        Fixture f;
        QVERIFY(writeBytes(f.task + QStringLiteral("Messager.cfg"), server.senderFile(0)));
        const QString list = f.t.root() + QStringLiteral("liste.txt");
        QVERIFY(writeBytes(list,
                           "ZOE@example.org\r\nDupont;paul@example.org;Lyon\r\nzoe@example.org\r\nrien\r\n"));
        f.open();
        f.noPause();
        QTest::keyClicks(f.find<QLineEdit>("Sujet"), QStringLiteral("Kermesse"));
        f.find<QTextEdit>("CorpsMail")->setPlainText(QStringLiteral("Venez nombreux"));
        f.t.dialogs().expectOpenFile(list);
        f.t.dialogs().expectMessage(f.mailer.catalogue.MessageCatalogue(42, QStringLiteral("2")));
        QTest::mouseClick(f.find<QPushButton>("Cmd_AjoutDestinataire"), Qt::LeftButton);
        QCOMPARE(bytesOf(f.t.root() + QStringLiteral("liste_new.txt")),
                 QByteArray("paul@example.org\r\nzoe@example.org\r\n"));
        QCOMPARE(f.mailer.CompterMessages(), 2);
        QVERIFY(!f.find<QPushButton>("Cmd_AjoutDestinataire")->isEnabled());
        QCOMPARE(f.text("Sujet"), QStringLiteral("Kermesse"));
        QTest::mouseClick(f.find<QPushButton>("Cmd_Envoyer"), Qt::LeftButton);
        QVERIFY2(f.t.dialogs().problems().isEmpty(), qPrintable(f.t.dialogs().problems().join('\n')));
        QCOMPARE(subjects(server), (QStringList{QStringLiteral("Kermesse [2]"), QStringLiteral("Kermesse")}));
        QStringList to;
        for (const QJsonObject& m : server.messages()) {
            to << m[QStringLiteral("headers")].toObject()[QStringLiteral("To")].toString();
            QVERIFY(MailServer::html(m).contains(QStringLiteral("Venez nombreux")));
        }
        QCOMPARE(to, (QStringList{QStringLiteral("paul@example.org"), QStringLiteral("zoe@example.org")}));
        QVERIFY(!f.window->isVisible());
    }

    // The test text never goes to a waiting message's recipient: the run waits for a real text.
    void theTestTextIsNotSentToAWaitingRecipient() {
        MailServer server({});
        Fixture f;
        QVERIFY(writeBytes(f.task + QStringLiteral("Messager.cfg"), server.senderFile(0)));
        f.queue({QStringLiteral("Zoé"), QStringLiteral("zoe@example.org"), {}, {}, {}});
        f.open();
        f.noPause();
        QCOMPARE(f.find<QTextEdit>("CorpsMail")->toPlainText(), f.mailer.catalogue.MessageCatalogue(20));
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
        f.t.dialogs().expectQuestion(outside, Dialogs::Answer::No);
        QTest::mouseClick(f.find<QPushButton>("Cmd_Envoyer"), Qt::LeftButton);
        QVERIFY(server.messages().isEmpty());
        f.t.dialogs().expectQuestion(outside, Dialogs::Answer::Yes);
        QTest::mouseClick(f.find<QPushButton>("Cmd_Envoyer"), Qt::LeftButton);
        QVERIFY2(f.t.dialogs().problems().isEmpty(), qPrintable(f.t.dialogs().problems().join('\n')));
        QCOMPARE(subjects(server), (QStringList{QStringLiteral("A [2]"), QStringLiteral("B")}));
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
        f.t.dialogs().expectOpenFile(a);
        QTest::mouseClick(f.find<QPushButton>("Cmd_AutrePieceJointe"), Qt::LeftButton);
        auto* list = f.find<QListWidget>("Piece_Jointe_2");
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
        // As a drag from the file manager: entering, then the drop.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &drop);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->currentItem()->text(), b);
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
        body->setPlainText(QStringLiteral("Bonjour"));
        body->selectAll();
        for (const char* button : {"Cmd_Gras", "Cmd_Italique", "Cmd_Souligne"})
            QTest::mouseClick(f.find<QPushButton>(button), Qt::LeftButton);
        QString picked; // cancelled
        f.window->chooseColor = [&](const QString&) { return picked; };
        QTest::mouseClick(f.find<QPushButton>("Cmd_Couleur"), Qt::LeftButton);
        QVERIFY(!body->toHtml().contains(QStringLiteral("color:")));
        picked = QStringLiteral("#c00000");
        QTest::mouseClick(f.find<QPushButton>("Cmd_Couleur"), Qt::LeftButton);
        f.find<QComboBox>("Combo_TaillePolice")->textActivated(QStringLiteral("14"));
        f.find<QComboBox>("Combo_Polices")->textActivated(QStringLiteral("Georgia"));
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
        QVERIFY(writeBytes(
            f.task + QStringLiteral("Destinataires.txt"),
            Cp1252::encode(
                f.mailer.catalogue.MessageCatalogue(36) +
                QStringLiteral("\r\n\"Dupont, Zoé\" <zoe@example.org>\r\nMartin\tpaul@example.org\r\n"))));
        f.open();
        auto* names = f.find<QComboBox>("NomDestinataire");
        QCOMPARE(names->count(), 2);
        QCOMPARE(f.find<QComboBox>("NomDestinataireCopie")->itemText(1),
                 QStringLiteral("\"Martin\" <paul@example.org>"));
        names->activated(0);
        QCOMPARE(f.text("MailDestinataire"), QStringLiteral("zoe@example.org"));

        auto* body = f.find<QTextEdit>("CorpsMail");
        auto* list = f.find<QListWidget>("TList_Modeles");
        for (const char* text : {"Premier", "Second"}) {
            body->setPlainText(QString::fromLatin1(text));
            QTest::mouseClick(f.find<QPushButton>("Cmd_AjouterModele"), Qt::LeftButton);
        }
        // Each new template lands one place above the end.
        QCOMPARE(list->item(0)->text(), QStringLiteral("Second"));
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(!f.find<QPushButton>("Cmd_MonterModele")->isEnabled());
        QTest::mouseClick(f.find<QPushButton>("Cmd_DescendreModele"), Qt::LeftButton);
        QCOMPARE(list->item(1)->text(), QStringLiteral("Second"));
        body->setPlainText(QStringLiteral("Corps"));
        QTest::mouseClick(f.find<QPushButton>("Cmd_InsérerModele"), Qt::LeftButton);
        QVERIFY2(body->toPlainText().startsWith(QStringLiteral("Corps")) &&
                     body->toPlainText().endsWith(QStringLiteral("Second")),
                 qPrintable(body->toPlainText()));
        list->setCurrentRow(0);
        QTest::mouseClick(f.find<QPushButton>("Cmd_SupprimerLigneModele"), Qt::LeftButton);
        f.window->closeKeepingMessages();
        QCOMPARE(MailTemplates::read(f.task + QStringLiteral("modeles.mcb")).size(), 1);
        QCOMPARE(MailTemplates::read(f.task + QStringLiteral("modeles.mcb")).first().text,
                 QStringLiteral("Second"));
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
        f.queue({{}, QStringLiteral("paul@example.org"), {}, {}, {}});
        f.open();
        QList<QUrl> opened;
        f.window->openUrl = [&](const QUrl& url) { opened << url; };
        auto trigger = [&](const char* name) {
            f.window->findChild<QAction*>(QString::fromLatin1(name))->trigger();
        };
        trigger("Mnu_Liste_taches_programmees");
        const QString taskList = f.task + QStringLiteral("ListeTaches.txt");
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(taskList)});
        QCOMPARE(bytesOf(taskList), Cp1252::encode(f.mailer.catalogue.MessageCatalogue(33) +
                                                   QStringLiteral("\r\nZoé\tzoe@example.org\tEssai\t\r\n"
                                                                  "\tpaul@example.org\t\t\t\t\r\n")));
        f.t.dialogs().expectMessage(f.mailer.catalogue.MessageCatalogue(30));
        trigger("Mnu_ListeTachesReussies");
        f.t.dialogs().expectMessage(f.mailer.catalogue.MessageCatalogue(30));
        trigger("Mnu_SupprimerTachesReussies");
        const QString log = f.task + QStringLiteral("Reussies.csv");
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
        QCOMPARE(opened.size(), 1);
    }

    void closingCanDeleteTheWaitingMessages() {
        Fixture f;
        for (int i = 0; i < 3; ++i)
            f.queue({{}, QStringLiteral("m%1@example.org").arg(i), {}, {}, {}});
        f.open();
        f.t.dialogs().expectQuestion(QStringLiteral("3 message(s) attendent"), Dialogs::Answer::No);
        QVERIFY(!f.window->close());
        QVERIFY(f.window->isVisible());
        f.t.dialogs().expectQuestion(QStringLiteral("3 message(s) attendent"), Dialogs::Answer::Yes);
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
        QCOMPARE(f.text("NomDestinataire"), QStringLiteral("Test de configuration"));
        QVERIFY(!f.find<QPushButton>("Cmd_SuppressionEnvoi")->isEnabled());
        QCOMPARE(f.text("Text_delai"), QStringLiteral("3000"));
        QCOMPARE(f.text("Port_SMTP"), QStringLiteral("587")); // the last of the list
        QVERIFY(f.find<QLineEdit>("MailExpediteur")->isEnabled());
        QVERIFY(!f.window->findChild<QAction*>(QStringLiteral("Mnu_ChangerExpediteur"))->isEnabled());
        QVERIFY(f.window->close());
        QVERIFY(f.t.dialogs().asked().isEmpty());
        QVERIFY(QFileInfo::exists(f.task + QStringLiteral("Messager.cfg")));
    }

    void leavingTheSenderAddress() {
        Fixture f;
        f.open();
        auto* address = f.find<QLineEdit>("MailExpediteur");
        auto* name = f.find<QLineEdit>("Nom_Expediteur");
        address->setFocus();
        QTest::keyClicks(address, QStringLiteral("Paul@B.fr"));
        QCOMPARE(address->text(), QStringLiteral("paul@b.fr")); // typed in lower case
        f.t.dialogs().expectMessage(QStringLiteral("n'est pas valide"));
        name->setFocus(Qt::TabFocusReason);
        QVERIFY2(f.t.dialogs().problems().isEmpty(), qPrintable(f.t.dialogs().problems().join('\n')));
        QTRY_VERIFY(address->hasFocus());

        address->setText(QStringLiteral("paul@orange.fr"));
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
        auto* senders = f.find<QComboBox>("Combo_MailExpediteur");
        QCOMPARE(senders->count(), 2);
        QCOMPARE(senders->currentText(), QStringLiteral("accueil@example.org"));
        QVERIFY(!senders->isEnabled());
        auto* change = f.window->findChild<QAction*>(QStringLiteral("Mnu_ChangerExpediteur"));
        QVERIFY(change->isEnabled());
        change->trigger();
        QVERIFY(senders->isEnabled());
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
        g.window->findChild<QAction*>(QStringLiteral("Mnu_Suppr_Expediteur"))->trigger();
        QVERIFY2(g.t.dialogs().problems().isEmpty(), qPrintable(g.t.dialogs().problems().join('\n')));
        QVERIFY(!QFileInfo::exists(g.task + QStringLiteral("accueil@example.org.cfg")));
        QVERIFY(bytesOf(g.task + QStringLiteral("Messager.cfg")).contains("|| <>"));
        QCOMPARE(g.started.size(), 1);
    }

    void newSenderUnlocksAndEmpties() {
        Fixture f;
        QVERIFY(writeBytes(f.task + QStringLiteral("Messager.cfg"), configuration("accueil@example.org")));
        f.open();
        QVERIFY(!f.find<QLineEdit>("Nom_Expediteur")->isEnabled());
        f.window->findChild<QAction*>(QStringLiteral("Mnu_NouvelExpediteur"))->trigger();
        QVERIFY(f.find<QLineEdit>("Nom_Expediteur")->isEnabled());
        QVERIFY(f.find<QLineEdit>("Mot_De_Passe")->isEnabled()); // authentication is ticked
        QCOMPARE(f.text("Nom_Expediteur"), QString());
        QCOMPARE(f.text("Serveur_SMTP"), QString());
        QCOMPARE(f.text("MailExpediteur"), QStringLiteral("accueil@example.org"));
        f.find<QCheckBox>("Check_authentification")->setChecked(false);
        QVERIFY(!f.find<QLineEdit>("Mot_De_Passe")->isEnabled());
    }
};

QTEST_MAIN(TestEnvoiMail)
#include "tst_Envoi_mail.moc"
