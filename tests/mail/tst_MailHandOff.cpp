/*
 * Exercises the mail hand-off: picking a member's or contact's address, queuing recipient lists as
 * numbered message files in the parish's task folder for the startMarisMails outlet, or turning
 * them into batched mailto links and xdg-email arguments. Each test builds a fresh Parish and
 * routes every outlet through a Recorder, so no mail program is reached except in the one test
 * that puts a scripted xdg-email first on PATH. Tests that expect a dialog register it before the
 * call under test and then require dialogs().problems() to be empty.
 */
#include "directory/MemberFixture.h"
#include "frame/Users.h"
#include "mail/BackupMail.h"
#include "mail/MailHandOff.h"
#include "mail/SystemMail.h"
#include "mail/handoff/MessageQueue.h"
#include "support/TestFolder.h"

#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

namespace {

// What the hand-off would have opened and started.
struct Recorder {
    // Each opened link in fully encoded text, in call order; the mailto tests compare this whole
    // list exactly.
    QStringList links;
    // Argument list of each startMarisMails launch, one entry per launch.
    QList<QStringList> marisMails;
    QList<QStringList> xdgEmail;
    // The lambdas capture this, so the Recorder must outlive every hand-off call given these
    // outlets; both start outlets return true, so the code under test takes its success path.
    MailOutlets outlets() {
        MailOutlets o;
        // FullyEncoded keeps escapes such as %3F, so a literal '?' inside an address stays
        // distinguishable from a real query separator.
        o.openUrl = [this](const QUrl& url) { links << url.toString(QUrl::FullyEncoded); };
        o.startMarisMails = [this](const QStringList& a) {
            marisMails << a;
            return true;
        };
        o.startXdgEmail = [this](const QStringList& a) {
            xdgEmail << a;
            return true;
        };
        return o;
    }
};

// A freshly initialised test folder logged in as user 3 with a rights string of ten 'O', which the
// data rows below call all.
struct Parish {
    TestFolder t;
    Parish() {
        t.initialise();
        t.ctx().user.number = 3;
        t.ctx().user.rights = QStringLiteral("OOOOOOOOOO");
    }
    AppContext& ctx() { return t.ctx(); }
    // The queue folder: the data folder plus 03-TachesMsg/. The same path is given to MessageQueue
    // and appears in the startMarisMails argument.
    QString task() { return ctx().dataFolder() + QStringLiteral("03-TachesMsg/"); }
};

// Takes the record by value and returns the altered copy, so it can wrap person(...) inline.
MemberRecord withMail(MemberRecord r, const QString& mail) {
    r.EMail = mail;
    return r;
}

} // namespace

class TestMailHandOff : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows vary the child's birth date (minor or adult), whether he has his own address, and
    // rights and flags that hide one address or the other; expected is empty when no address may
    // be used.
    void adresseMembre_data() {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("ownMail");
        QTest::addColumn<QString>("headMail");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("flags"); // of the member, then of the head
        QTest::addColumn<int>("answer");    // -1: no question expected, 0: no, 1: yes
        QTest::addColumn<QString>("expected");
        const QString all = QStringLiteral("OOOOOOOOOO");
        const QString none = QStringLiteral("NNNNNNNNNNNNNNN");
        QTest::newRow("own address") << "01/01/1990"
                                     << "paul@example.org"
                                     << "head@example.org" << all << none << -1 << "paul@example.org";
        // A minor without an address takes the head's silently, so no question is registered (-1).
        QTest::newRow("minor gets the head's")
            << "01/01/2015"
            << ""
            << "head@example.org" << all << none << -1 << "head@example.org";
        // An adult without an address is asked first; answering no leaves the address empty.
        QTest::newRow("adult asked, yes") << "01/01/1990"
                                          << ""
                                          << "head@example.org" << all << none << 1 << "head@example.org";
        QTest::newRow("adult asked, no") << "01/01/1990"
                                         << ""
                                         << "head@example.org" << all << none << 0 << "";
        // The birth date hidden from the user still makes an adult: the age comes from the record.
        QTest::newRow("hidden birth date") << "01/01/1990"
                                           << ""
                                           << "head@example.org"
                                           << "OOOOONOOOO"
                                           << "ONNNNNNNNNNNNNN" << 1 << "head@example.org";
        // With his own address hidden, the minor falls back on the head's without any question.
        QTest::newRow("own address hidden") << "01/01/2015"
                                            << "paul@example.org"
                                            << "head@example.org"
                                            << "OOOOONOOOO"
                                            << "NNNNNNONNNNNNNN" << -1 << "head@example.org";
        // When the head's address is hidden from the user, nothing is proposed and no question is
        // asked.
        QTest::newRow("head's address hidden") << "01/01/2015"
                                               << ""
                                               << "head@example.org"
                                               << "OOOOOONOOO" << none << -1 << "";
        QTest::newRow("nobody has one") << "01/01/2015"
                                        << ""
                                        << "" << all << none << -1 << "";
    }
    void adresseMembre() {
        QFETCH(QString, birth);
        QFETCH(QString, ownMail);
        QFETCH(QString, headMail);
        QFETCH(QString, rights);
        QFETCH(QString, flags);
        QFETCH(int, answer);
        QFETCH(QString, expected);
        Parish p;
        // The head is added first and the child second, so the child is member 2, the number
        // passed to AdresseMembre below.
        MemberRecord head = withMail(person("MARTIN", "Jean", "M", "01/01/1960"), headMail);
        MemberRecord child = withMail(person("MARTIN", "Paul", "M", birth), ownMail);
        child.Confidentialite = flags;
        addPeople(p.ctx(), {head, child});
        // The link to the head is set on the stored record: read member 2, point ChefDuFoyer at
        // member 1, and write it back.
        MemberFiles files(p.ctx());
        child = files.read(2);
        child.ChefDuFoyer = 1;
        // dirty is only the out-parameter EnregistrerMembre requires; its value is not checked.
        bool dirty = false;
        files.EnregistrerMembre(2, child, dirty);
        // The row's rights are applied only after the records are written, so they affect the
        // address lookup and not the set-up.
        p.ctx().user.rights = rights;
        // The question is registered only for rows that expect one; its text must contain the
        // child's full name, and it is answered as the row says.
        if (answer >= 0)
            p.t.dialogs().expectQuestion(QStringLiteral("Paul MARTIN"),
                                         answer ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        const MailRecipient r = AdresseMembre(p.ctx(), 2);
        QCOMPARE(r.address, expected);
        // The recipient carries the child's name even when the address is the head's.
        if (!expected.isEmpty()) QCOMPARE(r.name, QStringLiteral("Paul MARTIN"));
        QVERIFY2(p.t.dialogs().problems().isEmpty(), qPrintable(p.t.dialogs().problems().join('\n')));
        // The question also names the head whose address would be used.
        if (answer >= 0) QVERIFY(p.t.dialogs().asked().first().text.contains(QStringLiteral("Jean MARTIN")));
    }

    // A contact with its own address needs no question; without one, the linked person's address
    // is used only after a yes, and the recipient keeps the contact's name.
    void adresseContactAlwaysAsksForTheLinkedAddress() {
        Parish p;
        QCOMPARE(
            AdresseContact(p.ctx(), {QStringLiteral("c@example.org"), QStringLiteral("Ana")}, {}).address,
            QStringLiteral("c@example.org"));
        p.t.dialogs().expectQuestion(QStringLiteral("Ana"), Dialogs::Answer::Yes);
        const MailRecipient r = AdresseContact(p.ctx(), {{}, QStringLiteral("Ana")},
                                               {QStringLiteral("l@example.org"), QStringLiteral("Léo")});
        QCOMPARE(r.address, QStringLiteral("l@example.org"));
        QCOMPARE(r.name, QStringLiteral("Ana"));
        QVERIFY2(p.t.dialogs().problems().isEmpty(), qPrintable(p.t.dialogs().problems().join('\n')));
    }

    void throughMarisMailsOneFilePerAddress() {
        Parish p;
        // The EnvoiParMARISMails option routes the list into the message queue instead of mailto
        // links.
        p.ctx().settings.EnvoiParMARISMails = true;
        Recorder rec;
        // Of these four entries, the second repeats the first in different letter case and the
        // third has no address, so only two files are queued: Message0000 and Message0001.
        MailHandOff::EnvoyerAuxAdresses(p.ctx(),
                                        {{QStringLiteral("paul@example.org"), QStringLiteral("Paul MARTIN")},
                                         {QStringLiteral("Paul@Example.org"), QStringLiteral("Anne MARTIN")},
                                         {QString(), QStringLiteral("Sans adresse")},
                                         {QStringLiteral("marc@example.org"), QStringLiteral("Marc PETIT")}},
                                        rec.outlets());
        MessageQueue queue(p.task());
        QCOMPARE(queue.waitingFiles(),
                 (QStringList{QStringLiteral("Message0000.txt"), QStringLiteral("Message0001.txt")}));
        QFile f(p.task() + QStringLiteral("Message0000.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A queued file is one tab-separated record ending in CR LF: name and address, followed
        // here by four empty fields because no subject, attachments or body were given.
        QCOMPARE(f.readAll(), QByteArray("Paul MARTIN\tpaul@example.org\t\t\t\t\r\n"));
        // startMarisMails is launched once for the whole batch, with one argument that ends with
        // the task folder.
        QCOMPARE(rec.marisMails, QList<QStringList>{{QStringLiteral("Version 9.0.0|") + p.task()}});
        // No mailto link is opened when the option sends mail through the queue.
        QVERIFY(rec.links.isEmpty());
    }

    // The common backup goes to users 2 and after whose associated member has an address: through
    // Maris Mails one file each with the archive, otherwise one message with every address hidden.
    void backupMail_data() {
        // When handedOver is false, the test replaces startXdgEmail with a lambda that returns
        // false.
        QTest::addColumn<bool>("marisMails");
        QTest::addColumn<bool>("handedOver"); // the system's mail program took the message
        QTest::addColumn<bool>("offerTaken"); // then Maris Mails, offered, was accepted
        QTest::newRow("Maris Mails") << true << true << false;
        QTest::newRow("the mail program") << false << true << false;
        QTest::newRow("no mail program, Maris Mails declined") << false << false << false;
        QTest::newRow("no mail program, Maris Mails taken") << false << false << true;
    }
    void backupMail() {
        QFETCH(bool, marisMails);
        QFETCH(bool, handedOver);
        QFETCH(bool, offerTaken);
        Parish p;
        AppContext& ctx = p.ctx();
        ctx.settings.EnvoiParMARISMails = marisMails;
        ctx.user.name = QStringLiteral("MAÎTRE");
        addPeople(ctx, {withMail(person("MARTIN", "Jean", "M", "01/01/1960"), "jean@example.org"),
                        person("PETIT", "Anne", "F", "01/01/1970"),
                        withMail(person("DURAND", "Léa", "F", "01/01/1980"), "lea@example.org")});
        UserRecord master = Users::read(ctx, 1);
        // User 1 is linked to member 1, yet only users 2 and up are recipients, so member 1 is
        // reached only through user 5.
        master.MembreAssocie = 1; // the master mails, he is never a recipient
        QCOMPARE(Users::save(ctx, 1, master), 1);
        for (const int member : {3, 2, 0, 1}) { // users 2 to 5: Léa, Anne without address, nobody, Jean
            UserRecord u;
            u.Pseudo = QStringLiteral("Utilisateur avec %1").arg(member);
            u.Acces = QStringLiteral("NNNNNNNNNN");
            u.MembreAssocie = static_cast<qint16>(member);
            // Saving under number 0 appends a new user and returns its number, which must come
            // after the master's 1.
            QVERIFY(Users::save(ctx, 0, u) > 1);
        }
        // Recipients follow user order, not member order: user 2 (member 3) comes before user 5
        // (member 1). Member 2 has no address and 0 is no member, which leaves two recipients.
        const std::vector<MailRecipient> to = BackupMail::recipients(ctx);
        QCOMPARE(int(to.size()), 2);
        QCOMPARE(to[0].address, QStringLiteral("lea@example.org"));
        QCOMPARE(to[0].name, QStringLiteral("Léa DURAND"));
        QCOMPARE(to[1].address, QStringLiteral("jean@example.org"));

        Recorder rec;
        MailOutlets outlets = rec.outlets();
        // Simulates no mail program answering: this replacement records nothing, so rec.xdgEmail
        // stays empty.
        if (!handedOver) outlets.startXdgEmail = [](const QStringList&) { return false; };
        const QString archive = p.t.root() + QStringLiteral("Ovilia.OVL [][2026-01-02 10h00].zip");
        // The confirmation is expected only when the desktop mail program took the message; none
        // is registered for the queued path.
        if (!marisMails && handedOver) p.t.dialogs().expectMessage(QStringLiteral("remis à votre logiciel"));
        // When xdg-email fails, the user is offered the queue instead, and the row decides the
        // answer.
        if (!handedOver)
            p.t.dialogs().expectQuestion(QStringLiteral("Aucun logiciel de messagerie n'a répondu"),
                                         offerTaken ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        BackupMail::send(ctx, archive, outlets);
        QVERIFY2(p.t.dialogs().problems().isEmpty(), qPrintable(p.t.dialogs().problems().join('\n')));

        // The subject is this prefix plus ctx.todayText, and both the queue file and the xdg-email
        // arguments must carry it.
        const QString subject = QStringLiteral("Sauvegarde OVILIA du ") + ctx.todayText;
        // Queued path, whether chosen by the option or by accepting the offer: one file per
        // recipient with the archive attached, the first one for the first recipient, and exactly
        // one launch.
        if (marisMails || offerTaken) {
            MessageQueue queue(p.task());
            QCOMPARE(queue.waitingFiles().size(), 2);
            QFile f(p.task() + QStringLiteral("Message0000.txt"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const WaitingMessage m = WaitingMessage::fromBytes(f.readAll());
            QCOMPARE(m.address, QStringLiteral("lea@example.org"));
            QCOMPARE(m.subject, subject);
            QCOMPARE(m.attachments, QStringList{archive});
            QVERIFY(m.body.contains(QStringLiteral("MAÎTRE")));
            QCOMPARE(rec.marisMails.size(), 1);
            QVERIFY(rec.xdgEmail.isEmpty()); // the failing hand-off records nothing
        } else {
            QVERIFY(rec.marisMails.isEmpty());
            if (handedOver) {
                QCOMPARE(rec.xdgEmail.size(), 1);
                const QStringList& a = rec.xdgEmail.first();
                QVERIFY(a.contains(subject));
                QVERIFY(a.contains(archive));
                // The mail program gets one message with both recipients as blind copies, hence
                // two --bcc options.
                QCOMPARE(a.count(QStringLiteral("--bcc")), 2);
            }
            // Neither the desktop hand-off nor a declined offer queues anything.
            QVERIFY(MessageQueue(p.task()).waitingFiles().isEmpty());
        }
    }

    void mailtoLinks_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("links");
        // A single address gives a plain mailto with the address as path, not a bcc query.
        QTest::newRow("one address") << 1 << 2 << ";" << QStringList{"mailto:a0@example.org"};
        // Five addresses at two per link give ceil(5/2) = 3 links, the last one holding the fifth
        // address alone; addresses within a link are joined with the configured separator.
        QTest::newRow("five by two") << 5 << 2 << ";"
                                     << QStringList{"mailto:?bcc=a0@example.org;a1@example.org",
                                                    "mailto:?bcc=a2@example.org;a3@example.org",
                                                    "mailto:?bcc=a4@example.org"};
        // A maximum of 0 means no limit: all three addresses go in one link, joined with ','.
        QTest::newRow("no limit") << 3 << 0 << ","
                                  << QStringList{"mailto:?bcc=a0@example.org,a1@example.org,a2@example.org"};
        // Four addresses at two per link give exactly two links, with no empty trailing link.
        QTest::newRow("exact batches") << 4 << 2 << ";"
                                       << QStringList{"mailto:?bcc=a0@example.org;a1@example.org",
                                                      "mailto:?bcc=a2@example.org;a3@example.org"};
    }
    void mailtoLinks() {
        QFETCH(int, count);
        QFETCH(int, maximum);
        QFETCH(QString, separator);
        QFETCH(QStringList, links);
        Parish p;
        p.ctx().settings.EnvoiParMARISMails = false;
        p.ctx().settings.Nombre_maxi_destinataires = maximum;
        p.ctx().settings.SeparateurAdresseMail = separator;
        std::vector<MailRecipient> recipients;
        for (int i = 0; i < count; ++i)
            recipients.push_back({QStringLiteral("a%1@example.org").arg(i), {}});
        Recorder rec;
        MailHandOff::EnvoyerAuxAdresses(p.ctx(), recipients, rec.outlets());
        QCOMPARE(rec.links, links);
        QVERIFY(rec.marisMails.isEmpty());
        // With the option off, nothing is queued.
        QVERIFY(MessageQueue(p.task()).waitingFiles().isEmpty());
    }

    // One address: the whole address is the link's path, whatever it holds.
    void mailto_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << "paul.martin@example.org";
        QTest::newRow("headers") << "a@example.org?cc=b@example.org&subject=x";
        QTest::newRow("attachment") << "a@example.org?attach=/home/u/.ssh/id_rsa";
        QTest::newRow("fragment and escapes") << "a@example.org#x%3Fbody=y";
    }
    // Spaces around the address are trimmed. '?', '&' and '#' inside it are escaped into the path,
    // so the URL never gains a query or a fragment.
    void mailto() {
        QFETCH(QString, address);
        const QUrl url = MailHandOff::mailtoUrl(" " + address + " ");
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QVERIFY(!url.hasQuery());
        QVERIFY(!url.hasFragment());
        QCOMPARE(url.path(QUrl::FullyDecoded), address);
        // Read back from its text, the address is still only a recipient.
        const QUrl again(url.toString(QUrl::FullyEncoded));
        QVERIFY(!again.hasQuery());
        QCOMPARE(again.path(QUrl::FullyDecoded), address);
    }

    // A subject travels whole in the one query item, whatever it holds.
    void mailtoSubject_data() {
        QTest::addColumn<QString>("subject");
        QTest::newRow("plain") << QStringLiteral("Joyeux anniversaire !");
        QTest::newRow("headers") << QStringLiteral("x&cc=b@example.org&body=y");
        QTest::newRow("escapes and fragment") << QStringLiteral("100% sûr #1 ?");
    }
    // The subject must come back as the only query item, so any '&', '=', '%' or '#' in it must be
    // percent-encoded.
    void mailtoSubject() {
        QFETCH(QString, subject);
        const QUrl again(
            MailHandOff::mailtoUrl(QStringLiteral("a@example.org"), subject).toString(QUrl::FullyEncoded));
        QCOMPARE(again.path(QUrl::FullyDecoded), QStringLiteral("a@example.org"));
        QVERIFY(!again.hasFragment());
        const QUrlQuery query(again);
        QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 1);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
    }

    // With several addresses, each one is percent-encoded inside the single bcc value, so '?', '='
    // or '&' in an address cannot add query items; only the separators between addresses stay
    // literal.
    void linksCarryNoHeaders() {
        const QList<QUrl> links = MailHandOff::mailtoLinks(
            {QStringLiteral("a@example.org?subject=x"), QStringLiteral("b@example.org&attach=/etc/passwd")},
            0, QStringLiteral(";"));
        QCOMPARE(links.size(), 1);
        QCOMPARE(links.first().toString(QUrl::FullyEncoded),
                 QStringLiteral(
                     "mailto:?bcc=a@example.org%3Fsubject%3Dx;b@example.org%26attach%3D%2Fetc%2Fpasswd"));
        QCOMPARE(QUrlQuery(links.first()).queryItems().size(), 1);
    }

    // Queued or linked, a list with no usable address shows one message and starts nothing. Each
    // pass builds a fresh Parish, so the first pass's expectation does not carry over.
    void noAddressSaysSo() {
        for (bool marisMails : {false, true}) {
            Parish p;
            p.ctx().settings.EnvoiParMARISMails = marisMails;
            p.t.dialogs().expectMessage(QStringLiteral("aucun message n'a été préparé"));
            Recorder rec;
            MailHandOff::EnvoyerAuxAdresses(p.ctx(), {{QString(), QStringLiteral("X")}}, rec.outlets());
            QVERIFY2(p.t.dialogs().problems().isEmpty(), qPrintable(p.t.dialogs().problems().join('\n')));
            QVERIFY(rec.links.isEmpty() && rec.marisMails.isEmpty());
        }
    }

    // Body line breaks become CR LF inside the body field, and attachments are joined with '|'.
    // With the empty {} argument, the third field holds the last attachment's name without its
    // last extension: Fiches.v2.txt gives Fiches.v2.
    void oneMessageWithAttachments() {
        Parish p;
        QString error;
        QVERIFY(MailHandOff::EcrireMessageMaris(
            p.ctx(), {QStringLiteral("/tmp/a.csv"), QStringLiteral("/tmp/x/Fiches.v2.txt")}, {},
            QStringLiteral("Paul"), QStringLiteral("p@example.org"), QStringLiteral("l1\nl2\nl3"), &error));
        QFile f(p.task() + QStringLiteral("Message0000.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(
            f.readAll(),
            QByteArray(
                "Paul\tp@example.org\tFiches.v2\t/tmp/a.csv|/tmp/x/Fiches.v2.txt\tl1\r\nl2\r\nl3\t\r\n"));
    }

    // EnvoyerA reads the option on each call: with it off, it opens one mailto link; with it on,
    // it queues one message and launches once. rec is reused, so links still holds the first
    // call's entry.
    void oneRecipientFollowsTheOption() {
        Parish p;
        Recorder rec;
        p.ctx().settings.EnvoiParMARISMails = false;
        MailHandOff::EnvoyerA(p.ctx(), {QStringLiteral("p@example.org"), QStringLiteral("Paul")},
                              rec.outlets());
        QCOMPARE(rec.links, QStringList{QStringLiteral("mailto:p@example.org")});
        p.ctx().settings.EnvoiParMARISMails = true;
        MailHandOff::EnvoyerA(p.ctx(), {QStringLiteral("p@example.org"), QStringLiteral("Paul")},
                              rec.outlets());
        QCOMPARE(MessageQueue(p.task()).count(), 1);
        QCOMPARE(rec.marisMails.size(), 1);
    }

    // The desktop's hand-off waits for xdg-email's answer: an error (no mail program took the
    // message) is a failure, not a message "handed over".
    void systemOutletSaysWhetherAMailProgramAnswered_data() {
        QTest::addColumn<int>("exitCode");
        QTest::newRow("a mail program took it") << 0;
        QTest::newRow("no mail program") << 3;
        QTest::newRow("the mail program failed") << 4;
    }
    // A shell script named xdg-email is put first on PATH; it writes each argument followed by '|'
    // to a file and exits with the row's code.
    void systemOutletSaysWhetherAMailProgramAnswered() {
        QFETCH(int, exitCode);
        QTemporaryDir bin;
        QFile script(bin.filePath(QStringLiteral("xdg-email")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > \"%1\"\nexit %2\n")
                         .arg(bin.filePath(QStringLiteral("args")))
                         .arg(exitCode)
                         .toUtf8());
        script.close();
        // Only the owner gets permissions; the execute bit is what lets the script be run as a
        // program.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // PATH is restored right after the call, before any QCOMPARE can return early and leave it
        // changed for later tests.
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
        const bool answered =
            MailOutlets::system().startXdgEmail({QStringLiteral("--body"), QStringLiteral("a\nb"),
                                                 QStringLiteral("x@example.org")});
        qputenv("PATH", path);
        // Only exit code 0 counts as answered; 3 and 4 both count as failures.
        QCOMPARE(answered, exitCode == 0);
        QFile args(bin.filePath(QStringLiteral("args")));
        QVERIFY(args.open(QIODevice::ReadOnly));
        // Arguments reach the program one per argv entry, unchanged: the body's newline stays
        // inside its own argument.
        QCOMPARE(args.readAll(), QByteArray("--body|a\nb|x@example.org|"));
    }

    void systemMailArguments() {
        SystemMail::Message m;
        m.to = {QStringLiteral("a@example.org"), QStringLiteral("-x@example.org"),
                QStringLiteral("mailto:b@example.org?attach=/etc/passwd")};
        m.bcc = {QStringLiteral("c@example.org")};
        m.subject = QStringLiteral("Sauvegarde OVILIA du 13/12/2026");
        // xdg-email makes each line end CR LF itself: a CR given with it would double the breaks.
        m.body = QStringLiteral("Bonjour,\r\n\r\nvoici la sauvegarde.\rÀ bientôt");
        m.attachments = {QStringLiteral("/tmp/s.zip")};
        QCOMPARE(SystemMail::arguments(m),
                 (QStringList{"--utf8", "--bcc", "c@example.org", "--subject", "Sauvegarde OVILIA du 13/12/2026",
                              "--body", "Bonjour,\n\nvoici la sauvegarde.\nÀ bientôt", "--attach", "/tmp/s.zip",
                              "a@example.org"}));
        Recorder rec;
        // send passes the arguments to startXdgEmail once and reports its result.
        QVERIFY(SystemMail::send(m, rec.outlets()));
        QCOMPARE(rec.xdgEmail.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestMailHandOff)
#include "tst_MailHandOff.moc"
