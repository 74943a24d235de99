/*
 * Exercises sending end to end against a local MailServer helper that records each received
 * message as JSON. It drives MessageSender::EnvoyerMessage through a started Mailer, uses
 * SmtpClient directly, and runs the program with --send-waiting over a task folder filled through
 * MessageQueue. Fixture gives each test one sender with a frozen clock and a wait hook that
 * records pauses instead of sleeping, so retries are instant and log times are known. initTestCase
 * makes a throwaway self-signed certificate with openssl for the TLS cases. The checks cover
 * headers, envelope recipients, parts, the success log, recorded recipients, error wording, retry
 * counts, and the exit status and per-message lines of unattended runs.
 */
#include "common/Cp1252.h"
#include "mail/handoff/MessageQueue.h"
#include "mail/sender/Mailer.h"
#include "mail/sender/MessageSender.h"
#include "mail/sender/PasswordStore.h"
#include "mail/sender/SenderCatalogue.h"
#include "mail/sender/SmtpClient.h"
#include "support/MailServer.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QtTest>
#include <memory>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file simply compares unequal
// to any expected non-empty content.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Collects every character from 0x20 to 0xFF except DEL and the five code points Windows-1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D), so the body can prove each defined character
// survives the trip.
QString allCp1252() {
    QString all;
    for (int b = 0x20; b < 0x100; ++b)
        if (b != 0x7f && b != 0x81 && b != 0x8d && b != 0x8f && b != 0x90 && b != 0x9d)
            all += Cp1252::decodeChar(static_cast<unsigned char>(b));
    return all;
}

// Maris Mails started alone on a test root, with its folders, and a sender for the local server.
struct Fixture {
    TestFolder t;
    PasswordStore store{t.root() + QStringLiteral(".config/MarisMails/"), false};
    // Built from an empty command line on the test root; members initialise in declaration order,
    // so t and store must stay declared above mailer, and sender after it.
    Mailer mailer{CommandLine::parse({}), t.root(), QStringLiteral(OVILIA_PROGRAM_DIR), t.dialogs(), store};
    MessageSender sender{mailer};
    SenderConfiguration config;
    // Each pause the sender asks for, in milliseconds, appended by the wait hook instead of
    // sleeping.
    QList<int> pauses;

    // Points the configuration at the local server; tests that need TLS or a login set those
    // fields themselves. The 10 ms retry pause is what failures() expects to see twice, and the
    // frozen clock fixes the time written in every log line.
    explicit Fixture(int port) {
        QVERIFY(mailer.start());
        config.server = QStringLiteral("127.0.0.1");
        config.port = QString::number(port);
        config.displayName = QStringLiteral("Paroisse Saint-Étienne");
        config.address = QStringLiteral("paroisse@example.org");
        config.account = QStringLiteral("paul");
        sender.retryPauseMs = 10;
        sender.wait = [this](int ms) { pauses << ms; };
        sender.clock = [] { return QDateTime(QDate(2026, 12, 13), QTime(9, 45)); };
    }
};

// The address is what the failures test varies, relying on the server answering the busy and
// refused addresses differently.
ComposedMessage simpleMessage(const QString& address = QStringLiteral("zoe@example.org")) {
    ComposedMessage m;
    m.recipientName = QStringLiteral("Zoé");
    m.recipientAddress = address;
    m.subject = QStringLiteral("Essai");
    m.bodyHtml = QStringLiteral("<p>Bonjour</p>");
    return m;
}

// --send-waiting is always placed before the other arguments.
ProgramRun sendWaiting(const QString& root, const QStringList& arguments) {
    return runMarisMails(root, QStringList{QStringLiteral("--send-waiting")} + arguments);
}

// A task folder of ovilia's data folder on a root of its own.
struct TaskFolder {
    TestFolder t;
    // The command line the program receives is a version text, a bar, then the task folder path.
    QString task = t.root() + QStringLiteral("data/03-TachesMsg/");
    QString line = QStringLiteral("Version 9.0.0|") + task;
    // Creates the task folder up front so queue() and the Messager.cfg written by tests have
    // somewhere to go.
    TaskFolder() { QVERIFY(QDir().mkpath(task)); }
    // Writes one waiting message through MessageQueue; the first field is left empty and files
    // lists attachment paths.
    void queue(const QString& address, const QString& subject, const QString& body = QString(),
               const QStringList& files = {}) {
        QVERIFY(MessageQueue(task).write({QString(), address, subject, files, body}));
    }
    ProgramRun run() { return sendWaiting(t.root(), {line}); }
};

} // namespace

class TestSmtpEndToEnd : public QObject {
    Q_OBJECT

    QTemporaryDir m_certs;
    // Live as long as the test object, together with m_certs, so every test can reuse them.
    QString m_cert, m_key;

private Q_SLOTS:
    // A certificate for 127.0.0.1 made for this run.
    void initTestCase() {
        m_cert = m_certs.filePath(QStringLiteral("cert.pem"));
        m_key = m_certs.filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                       QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), m_key, QStringLiteral("-out"), m_cert,
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
        QVERIFY(openssl.waitForFinished(30000));
        QCOMPARE(openssl.exitCode(), 0);
    }

    // Headers, encoded names and subject, copies, the hidden copy only in the envelope, the HTML
    // with every Windows-1252 character, the files; then the log and the recorded recipient.
    void plainMessage() {
        // No options: a plain server without TLS or login.
        MailServer server({});
        Fixture f(server.port);
        const QString first = f.t.root() + QStringLiteral("Planning été.pdf");
        const QString second = f.t.root() + QStringLiteral("notes.txt");
        QFile a(first), b(second);
        QVERIFY(a.open(QIODevice::WriteOnly) && b.open(QIODevice::WriteOnly));
        // A NUL, a 0xFF byte and CRLF; the explicit length 12 keeps the NUL from cutting the
        // literal short, and the base64 check below proves no byte was altered.
        a.write(QByteArray("%PDF-1.4\x00\xff\r\n", 12));
        b.write("ligne 1\r\nligne 2\r\n");
        a.close();
        b.close();

        ComposedMessage m;
        m.recipientName = QStringLiteral("Dupont, Zoé");
        m.recipientAddress = QStringLiteral("zoe@example.org");
        // Copies are typed with a semicolon and a quoted name holding a comma; the Cc header is
        // expected re-joined with a comma, while the log keeps them as typed.
        m.copies = QStringLiteral("\"Martin, Hélène\" <helene@example.org>; marc@example.org");
        m.blindCopies = QStringLiteral("cache@example.org");
        // Ends with a space and holds characters outside Latin-1; the received Subject is the
        // trimmed text plus " [3]", from the third argument of EnvoyerMessage, while a value of 1
        // adds no bracket, as the second message shows.
        m.subject = QStringLiteral("Fête œcuménique € ");
        // The CRLF between the paragraph and "fin" is expected to arrive as <br>.
        m.bodyHtml = QStringLiteral("<p>") + allCp1252().toHtmlEscaped() + QStringLiteral("</p>\r\nfin");
        m.attachments = {first, second};
        const SendReport report = f.sender.EnvoyerMessage(f.config, m, 3);
        QVERIFY2(report.sent, qPrintable(report.error));
        QVERIFY(report.warnings.isEmpty());
        QCOMPARE(report.attempts, 1);
        // Set after a success; failures() expects it cleared after a transient failure.
        QVERIFY(f.mailer.sendingMode);

        const QList<QJsonObject> received = server.messages();
        QCOMPARE(received.size(), 1);
        const QJsonObject msg = received.first();
        const QJsonObject headers = msg[QStringLiteral("headers")].toObject();
        QCOMPARE(headers[QStringLiteral("From")].toString(),
                 QStringLiteral("Paroisse Saint-Étienne <paroisse@example.org>"));
        QCOMPARE(headers[QStringLiteral("To")].toString(),
                 QStringLiteral("\"Dupont, Zoé\" <zoe@example.org>"));
        QCOMPARE(headers[QStringLiteral("Cc")].toString(),
                 QStringLiteral("\"Martin, Hélène\" <helene@example.org>, marc@example.org"));
        QCOMPARE(headers[QStringLiteral("Subject")].toString(), QStringLiteral("Fête œcuménique € [3]"));
        // No header may be named Bcc in any letter case, yet the blind copy is the last envelope
        // recipient, after To and the copies in typed order.
        for (const QJsonValue& name : msg[QStringLiteral("header_names")].toArray())
            QVERIFY(name.toString().compare(QLatin1String("Bcc"), Qt::CaseInsensitive) != 0);
        QCOMPARE(msg[QStringLiteral("from")].toString(), QStringLiteral("paroisse@example.org"));
        QCOMPARE(msg[QStringLiteral("rcpt")].toArray().toVariantList(),
                 (QVariantList{QStringLiteral("zoe@example.org"), QStringLiteral("helene@example.org"),
                               QStringLiteral("marc@example.org"), QStringLiteral("cache@example.org")}));

        const QJsonArray parts = msg[QStringLiteral("parts")].toArray();
        // The HTML comes first, then each attachment in the order given, with its file name kept
        // and its bytes base64-encoded.
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts[0].toObject()[QStringLiteral("type")].toString(), QStringLiteral("text/html"));
        const QString body = MailServer::html(msg);
        QVERIFY(body.startsWith(QStringLiteral("<p>") + allCp1252().toHtmlEscaped() +
                                QStringLiteral("</p><br>fin")));
        // Mailer::caption() is expected somewhere after the message text.
        QVERIFY(body.contains(Mailer::caption()));
        QCOMPARE(parts[1].toObject()[QStringLiteral("filename")].toString(),
                 QStringLiteral("Planning été.pdf"));
        QCOMPARE(QByteArray::fromBase64(parts[1].toObject()[QStringLiteral("data")].toString().toLatin1()),
                 QByteArray("%PDF-1.4\x00\xff\r\n", 12));
        QCOMPARE(parts[2].toObject()[QStringLiteral("filename")].toString(), QStringLiteral("notes.txt"));
        QCOMPARE(QByteArray::fromBase64(parts[2].toObject()[QStringLiteral("data")].toString().toLatin1()),
                 QByteArray("ligne 1\r\nligne 2\r\n"));

        // A second message to the same name: one more log line, the name already known.
        QVERIFY(f.sender.EnvoyerMessage(f.config, simpleMessage(), 1).sent);
        // Entry 27 is the log's header row; its tabs become semicolons to match the log's
        // separator.
        QString header = f.mailer.catalogue.MessageCatalogue(27);
        header.replace(QLatin1Char('\t'), QLatin1Char(';'));
        QVERIFY(!header.isEmpty());
        const QByteArray log = readFile(f.sender.successLogPath());
        // Windows-1252 with CRLF lines, one per sent message: time, To, copies as typed, trimmed
        // subject, attachments joined with a bar, blind copies and the sender address; fields the
        // second message lacks stay empty between semicolons.
        QCOMPARE(log,
                 Cp1252::encode(header +
                                QStringLiteral("\r\n13-12-2026 09:45;\"Dupont, Zoé\" <zoe@example.org>;"
                                               "\"Martin, Hélène\" <helene@example.org>; marc@example.org;"
                                               "Fête œcuménique €;") +
                                first + QLatin1Char('|') + second +
                                QStringLiteral(";cache@example.org;paroisse@example.org\r\n"
                                               "13-12-2026 09:45;\"Zoé\" <zoe@example.org>;;Essai;;;"
                                               "paroisse@example.org\r\n")));
        // Entry 36 heads the file, then one line per new recipient; the same address under two
        // names gives two lines, so names rather than addresses decide what is new.
        QCOMPARE(
            readFile(f.sender.recipientsPath()),
            Cp1252::encode(
                f.mailer.catalogue.MessageCatalogue(36) +
                QStringLiteral("\r\n\"Dupont, Zoé\" <zoe@example.org>\r\n\"Zoé\" <zoe@example.org>\r\n")));
        QCOMPARE(f.sender.recipientNames,
                 (QStringList{QStringLiteral("Dupont, Zoé"), QStringLiteral("Zoé")}));
        // Sending to the same name again leaves the list at two.
        QVERIFY(f.sender.EnvoyerMessage(f.config, simpleMessage(), 1).sent);
        QCOMPARE(f.sender.recipientNames.size(), 2);
        // After a restart the recorded names are known: nothing is recorded twice.
        MessageSender again(f.mailer);
        ComposedMessage m2 = simpleMessage();
        m2.recipientName = QStringLiteral("DUPONT, ZOE");
        QVERIFY(!again.EnvoyerMessage(f.config, m2, 1).recipientAdded);
        QCOMPARE(again.recipientNames.size(), 2);
    }

    // STARTTLS with the test certificate and a login; a wrong password, an unknown authority,
    // a login without encryption and a server without STARTTLS all fail without sending.
    void startTls() {
        // Offers STARTTLS with the test certificate and accepts one account for login.
        MailServer server({QStringLiteral("--cert"), m_cert, QStringLiteral("--key"), m_key,
                           QStringLiteral("--login"), QStringLiteral("paul:s3cret")});
        Fixture f(server.port);
        f.config.ssl = true;
        f.config.authentication = true;
        f.config.password = QStringLiteral("s3cret");
        // Trusting the self-signed certificate through caFile is what lets the first send pass;
        // clearing it below turns the same server into an unknown authority.
        f.sender.caFile = m_cert;
        const SendReport ok = f.sender.EnvoyerMessage(f.config, simpleMessage(), 1);
        QVERIFY2(ok.sent, qPrintable(ok.error));
        QCOMPARE(server.messages().size(), 1);
        QVERIFY(server.messages().first()[QStringLiteral("tls")].toBool());
        QCOMPARE(server.messages().first()[QStringLiteral("login")].toString(), QStringLiteral("paul"));

        // A refused login is permanent after a single attempt, so it is never retried.
        f.config.password = QStringLiteral("wrong");
        SendReport refused = f.sender.EnvoyerMessage(f.config, simpleMessage(), 1);
        QVERIFY(!refused.sent);
        QVERIFY(refused.permanent);
        QCOMPARE(refused.attempts, 1);
        QVERIFY2(refused.error.contains(QStringLiteral("mot de passe")), qPrintable(refused.error));

        f.config.password = QStringLiteral("s3cret");
        f.sender.caFile.clear();
        refused = f.sender.EnvoyerMessage(f.config, simpleMessage(), 1);
        QVERIFY(!refused.sent);
        QVERIFY2(refused.error.contains(QStringLiteral("certificat")), qPrintable(refused.error));

        f.sender.caFile = m_cert;
        // A login with ssl off is refused by the sender itself: still one message on the server
        // and no new log line.
        f.config.ssl = false;
        refused = f.sender.EnvoyerMessage(f.config, simpleMessage(), 1);
        QVERIFY(!refused.sent);
        QVERIFY(refused.permanent);
        QVERIFY(refused.error.contains(QStringLiteral("jamais envoyé en clair")));
        QCOMPARE(server.messages().size(), 1);
        QCOMPARE(readFile(f.sender.successLogPath()).count("\r\n"), 2); // the header and one message

        // A second fixture against a plain server: asking for encryption where the server offers
        // none must fail and deliver nothing.
        MailServer plain({});
        Fixture g(plain.port);
        g.config.ssl = true;
        g.sender.caFile = m_cert;
        refused = g.sender.EnvoyerMessage(g.config, simpleMessage(), 1);
        QVERIFY(!refused.sent);
        QVERIFY2(refused.error.contains(QStringLiteral("chiffrée")), qPrintable(refused.error));
        QVERIFY(plain.messages().isEmpty());
    }

    void implicitTls() {
        MailServer server({QStringLiteral("--cert"), m_cert, QStringLiteral("--key"), m_key,
                           QStringLiteral("--implicit"), QStringLiteral("--login"),
                           QStringLiteral("paul:s3cret")});
        // Drives SmtpClient directly with SmtpTls::Implicit, so TLS starts on connect instead of
        // after STARTTLS; send takes the envelope sender, the recipient list and raw message
        // bytes.
        SmtpSettings s;
        s.server = QStringLiteral("127.0.0.1");
        s.port = server.port;
        s.tls = SmtpTls::Implicit;
        s.authentication = true;
        s.account = QStringLiteral("paul");
        s.password = QStringLiteral("s3cret");
        s.caFile = m_cert;
        const SmtpResult r =
            SmtpClient(s).send(QStringLiteral("paroisse@example.org"), {QStringLiteral("z@example.org")},
                               "Subject: x\r\n\r\nbody\r\n");
        QVERIFY2(r.sent(), qPrintable(r.error));
        QCOMPARE(server.messages().size(), 1);
        QVERIFY(server.messages().first()[QStringLiteral("tls")].toBool());
    }

    // A 4xx reply is tried again after a pause, a 5xx is final; a server that cannot be reached
    // or never answers fails within its time-outs.
    void failures() {
        MailServer server({});
        Fixture f(server.port);
        // Busy replies give three attempts from one call with two recorded pauses of retryPauseMs
        // between them, and the report stays non-permanent; busyTries confirms all three reached
        // the server.
        SendReport r =
            f.sender.EnvoyerMessage(f.config, simpleMessage(QStringLiteral("busy@example.org")), 1);
        QVERIFY(!r.sent);
        QVERIFY(!r.permanent);
        QCOMPARE(r.attempts, 3);
        QCOMPARE(server.busyTries(), 3);
        QCOMPARE(f.pauses, (QList<int>{10, 10}));
        QVERIFY(!f.mailer.sendingMode);

        f.pauses.clear();
        // A 550 is final after one attempt, and since nothing went, no success log is created at
        // all.
        r = f.sender.EnvoyerMessage(f.config, simpleMessage(QStringLiteral("refused@example.org")), 1);
        QVERIFY(!r.sent);
        QVERIFY(r.permanent);
        QCOMPARE(r.attempts, 1);
        QVERIFY2(r.error.contains(QStringLiteral("550")), qPrintable(r.error));
        QVERIFY(server.messages().isEmpty());
        QVERIFY(!QFile::exists(f.sender.successLogPath()));

        // A missing attachment stops the message before any connection.
        ComposedMessage m = simpleMessage();
        m.attachments = {f.t.root() + QStringLiteral("absent.pdf")};
        r = f.sender.EnvoyerMessage(f.config, m, 1);
        // attempts 0 shows the attachment check ran before any connection.
        QVERIFY(!r.sent && r.permanent && r.attempts == 0);

        QTcpServer silent; // takes connections and never says a word
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        SmtpSettings s;
        s.server = QStringLiteral("127.0.0.1");
        s.port = silent.serverPort();
        // With a one-second response time-out the silent server must be given up well inside 10 s
        // and reported Transient, so a caller may try again later.
        s.responseTimeoutSeconds = 1;
        QElapsedTimer t;
        t.start();
        SmtpResult silentResult =
            SmtpClient(s).send(QStringLiteral("a@example.org"), {QStringLiteral("b@example.org")}, "x");
        QCOMPARE(silentResult.kind, SmtpResult::Kind::Transient);
        QVERIFY(t.elapsed() < 10000);
        // Kept before closing so the refused-connection message can be checked for this port; a
        // closed port is also Transient.
        const quint16 closedPort = silent.serverPort();
        silent.close();
        silentResult =
            SmtpClient(s).send(QStringLiteral("a@example.org"), {QStringLiteral("b@example.org")}, "x");
        QCOMPARE(silentResult.kind, SmtpResult::Kind::Transient);
        // Said in French with the server and the port tried; the library's words follow.
        QVERIFY2(silentResult.error.startsWith(
                     QStringLiteral("Le serveur SMTP 127.0.0.1 (port %1) ne répond pas").arg(closedPort)),
                 qPrintable(silentResult.error));
        QVERIFY(silentResult.error.contains(QStringLiteral("\nDétail : ")));
    }

    // The message went: a log that cannot be written is a warning, never a failure that would
    // send it again.
    void logFailureIsAWarning() {
        MailServer server({});
        Fixture f(server.port);
        // A directory at the log's path makes the log unwritable; the message still counts as
        // sent, with exactly one warning naming Reussies.csv.
        QVERIFY(QDir().mkpath(f.sender.successLogPath()));
        const SendReport r = f.sender.EnvoyerMessage(f.config, simpleMessage(), 1);
        QVERIFY(r.sent);
        QCOMPARE(r.warnings.size(), 1);
        QVERIFY(r.warnings.first().contains(QStringLiteral("Reussies.csv")));
        QCOMPARE(server.messages().size(), 1);
    }

    // MarisMails --send-waiting: every waiting message tried once in order, one line each; the
    // sent ones logged and gone, the others waiting under their own names; a second run sends
    // nothing twice.
    void unattendedRun() {
        MailServer server({});
        TaskFolder f;
        // The sender settings come from the server helper, so the program connects to this local
        // server.
        QVERIFY(writeBytes(f.task + QStringLiteral("Messager.cfg"), server.senderFile(1)));
        // One attachment inside the root's data folder and one outside it: the inside one arrives
        // as Sauvegarde.zip, while the outside one fails its message, with its path in that
        // message's output line.
        const QString inside = f.t.root() + QStringLiteral("data/Sauvegarde.zip");
        QVERIFY(QDir().mkpath(f.t.root() + QStringLiteral("data")));
        QVERIFY(writeBytes(inside, "PK\x03\x04"));
        QTemporaryDir elsewhere;
        const QString outside = elsewhere.filePath(QStringLiteral("id_rsa"));
        QVERIFY(writeBytes(outside, "secret"));
        f.queue(QStringLiteral("zoe@example.org"), QStringLiteral("Essai"),
                QStringLiteral("Bonjour\r\nà jeudi"), {inside});
        f.queue(QStringLiteral("refused@example.org"), QStringLiteral("Essai"), QStringLiteral("x"));
        f.queue(QStringLiteral("x@example.org"), QStringLiteral("Essai"), QStringLiteral("x"), {outside});
        // No body and no attachment; this message is expected to fail.
        f.queue(QStringLiteral("liste@example.org"), QString()); // an e-mailing's: no text of its own
        // The test text never goes to a waiting message's recipient.
        f.queue(QStringLiteral("essai@example.org"), QStringLiteral("Essai"),
                SenderCatalogue(QStringLiteral(OVILIA_PROGRAM_DIR), f.t.dialogs()).MessageCatalogue(20));
        f.queue(QStringLiteral("marc@example.org"), QStringLiteral("Essai"), QStringLiteral("x"));

        ProgramRun r = f.run();
        // Status 1 once any message fails; the six output lines follow queue order.
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out.size(), 6);
        QCOMPARE(r.out[0], QStringLiteral("zoe@example.org OK"));
        QVERIFY2(r.out[1].startsWith(QStringLiteral("refused@example.org ")) && r.out[1].contains("550"),
                 qPrintable(r.out[1]));
        QVERIFY2(r.out[2].startsWith(QStringLiteral("x@example.org ")) && r.out[2].contains(outside),
                 qPrintable(r.out[2]));
        QVERIFY(r.out[3].startsWith(QStringLiteral("liste@example.org ")));
        QVERIFY(r.out[4].startsWith(QStringLiteral("essai@example.org ")));
        QCOMPARE(r.out[5], QStringLiteral("marc@example.org OK"));

        const QList<QJsonObject> received = server.messages();
        QCOMPARE(received.size(), 2);
        // The first delivered message carries " [6]" in its subject; the last carries none.
        QCOMPARE(received[0][QStringLiteral("headers")].toObject()[QStringLiteral("Subject")].toString(),
                 QStringLiteral("Essai [6]"));
        QCOMPARE(received[1][QStringLiteral("headers")].toObject()[QStringLiteral("Subject")].toString(),
                 QStringLiteral("Essai"));
        QVERIFY(MailServer::html(received[0]).contains(QStringLiteral("à jeudi")));
        QCOMPARE(received[0][QStringLiteral("parts")]
                     .toArray()[1]
                     .toObject()[QStringLiteral("filename")]
                     .toString(),
                 QStringLiteral("Sauvegarde.zip"));
        // The four failures are left as Message0001 to Message0004, with no .held file behind.
        QCOMPARE(MessageQueue(f.task).waitingFiles(),
                 (QStringList{QStringLiteral("Message0001.txt"), QStringLiteral("Message0002.txt"),
                              QStringLiteral("Message0003.txt"), QStringLiteral("Message0004.txt")}));
        QVERIFY(QDir(f.task).entryList({QStringLiteral("*.held")}).isEmpty());
        // The header row plus one line for each of the two sent messages.
        QCOMPARE(readFile(f.task + QStringLiteral("Reussies.csv")).count("\r\n"), 3);

        // The second run tries only the four that are left: four lines, nothing new delivered and
        // the queue still at four.
        r = f.run();
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out.size(), 4);
        QCOMPARE(server.messages().size(), 2);
        QCOMPARE(MessageQueue(f.task).count(), 4);
    }

    // Asked by a script or a package tool: answered without any display.
    void helpAndVersionWithoutADisplay() {
        TestFolder t;
        // Help must name --send-waiting; stderr is shown if it does not.
        ProgramRun r = runMarisMails(t.root(), {QStringLiteral("--help")});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.join(QLatin1Char('\n')).contains(QStringLiteral("--send-waiting")), qPrintable(r.err));
        // The version is exactly one line, Mailer::caption().
        r = runMarisMails(t.root(), {QStringLiteral("--version")});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QStringList{Mailer::caption()});
    }

    // Runs that cannot start (2) leave the message waiting; one whose log cannot be written
    // still counts the message as sent (0, a warning); a certificate nobody vouches for fails it.
    void unattendedStatus_data() {
        QTest::addColumn<int>("sender"); // 0 none, 1 confirmed, 2 not confirmed, 3 login without TLS, 4 TLS
        QTest::addColumn<bool>("withLine");
        QTest::addColumn<bool>("logBlocked");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        QTest::addColumn<int>("received");
        // Status 2 for runs that cannot start, 1 for a failed message, 0 for all sent; says is
        // searched in stdout and stderr together.
        QTest::newRow("no sender") << 0 << true << false << 2 << "Messager.cfg" << 0;
        QTest::newRow("sender not confirmed") << 2 << true << false << 2 << "message d'essai" << 0;
        QTest::newRow("login in clear") << 3 << true << false << 2 << "jamais envoyé en clair" << 0;
        QTest::newRow("no command line") << 1 << false << false << 2 << "Usage" << 0;
        QTest::newRow("unknown certificate") << 4 << true << false << 1 << "certificat" << 0;
        QTest::newRow("log not written") << 1 << true << true << 0 << "Reussies.csv" << 1;
    }
    void unattendedStatus() {
        QFETCH(int, sender);
        QFETCH(bool, withLine);
        QFETCH(bool, logBlocked);
        QFETCH(int, status);
        QFETCH(QString, says);
        QFETCH(int, received);
        // The certificate and key are given only for the TLS case.
        MailServer server(sender == 4
                              ? QStringList{QStringLiteral("--cert"), m_cert, QStringLiteral("--key"), m_key}
                              : QStringList{});
        TaskFolder f;
        if (sender > 0)
            QVERIFY(writeBytes(f.task + QStringLiteral("Messager.cfg"),
                               server.senderFile(1, sender != 2, sender == 4, sender == 3)));
        // A directory at the log's path blocks the log, as in logFailureIsAWarning.
        if (logBlocked) QVERIFY(QDir().mkpath(f.task + QStringLiteral("Reussies.csv")));
        f.queue(QStringLiteral("zoe@example.org"), QStringLiteral("Essai"), QStringLiteral("Bonjour"));
        const ProgramRun r = sendWaiting(f.t.root(), withLine ? QStringList{f.line} : QStringList{});
        QCOMPARE(r.status, status);
        QVERIFY2((r.out.join(QLatin1Char('\n')) + r.err).contains(says), qPrintable(r.out.join(' ') + r.err));
        QCOMPARE(server.messages().size(), received);
        // The message leaves the queue exactly when the server received it; otherwise it stays
        // waiting.
        QCOMPARE(MessageQueue(f.task).count(), received ? 0 : 1);
    }
};

QTEST_GUILESS_MAIN(TestSmtpEndToEnd)
#include "tst_SmtpEndToEnd.moc"
