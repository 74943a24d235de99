#include "mail/handoff/MessageQueue.h"
#include "mail/sender/Mailer.h"
#include "mail/sender/PasswordStore.h"
#include "mail/sender/windows/Envoi_mail.h"
#include "support/TestFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

namespace {

QByteArray configuration(const QByteArray& address, const QByteArray& line4 = QByteArray()) {
    return "smtp.example.org\r\ncompte\r\n|Paroisse, accueil| <" + address + ">\r\n" + line4 +
           "\r\n587\r\n\r\nSecr\xe9tariat\r\nsecretariat@example.org\r\n\r\nTrue\r\n 1 \r\n 1 "
           "\r\n\r\n\r\n2500\r\n";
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
