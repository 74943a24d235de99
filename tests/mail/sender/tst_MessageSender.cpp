/*
 * Checks the mail-sending layer without a server: header encoding, address parsing, building a
 * full MIME message, the HTML and recipient helpers, and the success log are called directly as
 * free functions. Composing a message and deriving SMTP settings go through a MessageSender, which
 * needs a Mailer and a PasswordStore set up on a throwaway folder. The Alone fixture builds those
 * three in member order so each constructor receives members that already exist. Each data-driven
 * slot takes its rows from the matching _data slot through QtTest's fetch mechanism.
 */
#include "common/Cp1252.h"
#include "mail/sender/Mailer.h"
#include "mail/sender/MessageSender.h"
#include "mail/sender/MimeMessage.h"
#include "mail/sender/PasswordStore.h"
#include "mail/sender/SmtpClient.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QtTest>

namespace {

// The headers of a built message, up to the blank line, unfolded.
QStringList headerLines(const QByteArray& mime) {
    // The header block is everything before the first empty line, that is, before the first CR LF
    // CR LF.
    const QByteArray head = mime.left(mime.indexOf("\r\n\r\n"));
    QStringList lines;
    for (const QByteArray& l : head.split('\n')) {
        // Splitting on LF leaves the CR at the end of each line, so it is chopped off before
        // comparing.
        const QString line = QString::fromLatin1(l).chopped(l.endsWith('\r') ? 1 : 0);
        // A line starting with a space continues the previous header when it is folded. It is
        // appended to that header with its leading space kept, so the joined header reads with the
        // same single space as the expected strings. The isEmpty check stops a leading
        // continuation line from touching a last element that does not exist.
        if (line.startsWith(QLatin1Char(' ')) && !lines.isEmpty())
            lines.last() += line;
        else
            lines << line;
    }
    return lines;
}

// Sender settings shared by the compose and connection tests. Port 587 with ssl on is the STARTTLS
// row of connectionSettings_data. Server, account, address and port are the values the compose
// test expects to find in the settings body.
SenderConfiguration testSender() {
    SenderConfiguration c;
    c.server = QStringLiteral("smtp.example.org");
    c.account = QStringLiteral("paul");
    c.displayName = QStringLiteral("Paroisse Saint-Étienne");
    c.address = QStringLiteral("paroisse@example.org");
    c.port = QStringLiteral("587");
    c.ssl = true;
    return c;
}

// Maris Mails started alone on a root of its own.
struct Alone {
    TestFolder t;
    PasswordStore store{t.root() + QStringLiteral(".config/MarisMails/"), false};
    Mailer mailer{CommandLine::parse({}), t.root(), QStringLiteral(OVILIA_PROGRAM_DIR), t.dialogs(), store};
    MessageSender sender{mailer};
};

} // namespace

class TestMessageSender : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The phrase flag marks a display name. Plain ASCII containing specials such as a comma or a
    // quote is then wrapped in double quotes, with inner quotes escaped. Non-ASCII text becomes
    // one UTF-8 B encoded word in either mode. CR LF collapses to a single space, so injected text
    // cannot start a new header. ASCII that merely looks like an encoded word is itself encoded
    // rather than passed through.
    void headerText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("phrase");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("plain") << QStringLiteral("Réunion") << false
                               << QByteArray("=?UTF-8?B?UsOpdW5pb24=?=");
        QTest::newRow("ascii subject") << QStringLiteral("Hello, all") << false << QByteArray("Hello, all");
        QTest::newRow("ascii name with comma")
            << QStringLiteral("MARTIN, Paul") << true << QByteArray("\"MARTIN, Paul\"");
        QTest::newRow("quote in name") << QStringLiteral("A \"B\"") << true << QByteArray("\"A \\\"B\\\"\"");
        QTest::newRow("line breaks gone")
            << QStringLiteral("Hi\r\nBcc: x@example.org") << false << QByteArray("Hi Bcc: x@example.org");
        QTest::newRow("looks encoded")
            << QStringLiteral("=?x?=") << false << QByteArray("=?UTF-8?B?PT94Pz0=?=");
    }
    void headerText() {
        QFETCH(QString, text);
        QFETCH(bool, phrase);
        QFETCH(QByteArray, expected);
        QCOMPARE(encodeHeaderText(text, phrase), expected);
    }

    // A long subject of accented and non-BMP characters folds into words that each decode whole.
    void longSubjectFolds() {
        // Eight repeats make the subject far longer than one encoded word may be. The closing
        // emoji is a surrogate pair, so every split has to fall between whole characters and whole
        // UTF-8 sequences. A split inside a sequence would decode to replacement characters and
        // fail the final comparison.
        const QString subject =
            QString(QStringLiteral("Fête œcuménique € ")).repeated(8) + QString::fromUtf8("😀");
        const QByteArray encoded = encodeHeaderText(subject);
        QString decoded;
        // Folded words are separated by a newline plus whitespace; trimming removes the CR and the
        // continuation space.
        for (const QByteArray& word : encoded.split('\n')) {
            const QByteArray w = word.trimmed();
            // Seventy-five characters is the RFC 2047 limit for a single encoded word.
            QVERIFY(w.size() <= 75);
            QVERIFY(w.startsWith("=?UTF-8?B?") && w.endsWith("?="));
            // mid(10, size - 12) drops the ten-character prefix "=?UTF-8?B?" and the two-character
            // suffix "?=", leaving only the base64 payload.
            decoded += QString::fromUtf8(QByteArray::fromBase64(w.mid(10, w.size() - 12)));
        }
        QCOMPARE(decoded, subject.trimmed());
    }

    // Semicolons, commas and line breaks all separate entries. A comma inside quotes stays part of
    // the name, blank entries are dropped, and a bare address gets an empty name.
    void addressList_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("addresses");
        QTest::newRow("bare, semicolons")
            << QStringLiteral("a@example.org; b@example.org;") << QStringList{QString(), QString()}
            << QStringList{QStringLiteral("a@example.org"), QStringLiteral("b@example.org")};
        QTest::newRow("quoted name with comma")
            << QStringLiteral("\"MARTIN, Paul\" <paul@example.org>, c@example.org")
            << QStringList{QStringLiteral("MARTIN, Paul"), QString()}
            << QStringList{QStringLiteral("paul@example.org"), QStringLiteral("c@example.org")};
        QTest::newRow("line break separates")
            << QStringLiteral("Zoé <z@example.org>\r\nd@example.org")
            << QStringList{QStringLiteral("Zoé"), QString()}
            << QStringList{QStringLiteral("z@example.org"), QStringLiteral("d@example.org")};
        QTest::newRow("empty") << QStringLiteral(" ; ") << QStringList{} << QStringList{};
    }
    void addressList() {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QFETCH(QStringList, addresses);
        QStringList n, a;
        // The comma operator runs both appends for every parsed entry, so names and addresses stay
        // aligned by index.
        for (const MailAddress& m : parseAddressList(text))
            n << m.name, a << m.address;
        QCOMPARE(n, names);
        QCOMPARE(a, addresses);
    }

    // The Bcc stays out of the headers but in the envelope; the HTML keeps every Windows-1252
    // character; files go in base64 under their names.
    void mimeMessage() {
        QTemporaryDir dir;
        // The space and accented letters in the file name exercise RFC 2231 percent-encoding of
        // the filename parameter.
        const QString file = dir.filePath(QStringLiteral("Planning été.pdf"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The explicit length of six keeps the NUL from ending the literal. The NUL and 0xFF bytes
        // test the base64 round trip on binary content.
        f.write(QByteArray("%PDF\x00\xff", 6));
        f.close();
        QString all;
        // Gathers every code from 0x20 to 0xFF except DEL, as Windows-1252 decodes it, so the HTML
        // body covers the whole printable code page.
        for (int b = 0x20; b < 0x100; ++b)
            if (b != 0x7f) all += Cp1252::decodeChar(static_cast<unsigned char>(b));

        OutgoingMail m;
        m.from = {QStringLiteral("Église Saint-Jean"), QStringLiteral("eglise@example.org")};
        m.to = {{QStringLiteral("Dupont, Zoé"), QStringLiteral("zoe@example.org")}};
        m.copies = {{QString(), QStringLiteral("copy@example.org")}};
        // The second hidden address matches the To address except for case, and the expected
        // envelope leaves it out. Recipients are therefore merged without regard to case, keeping
        // the first spelling.
        m.blindCopies = {{QString(), QStringLiteral("hidden@example.org")},
                         {QString(), QStringLiteral("ZOE@example.org")}};
        // The CR LF tries to inject a Bcc header. Because the subject also holds an accented
        // letter, it is encoded as one whole word, so neither a Bcc line nor the plain injected
        // address can appear.
        m.subject = QStringLiteral("Réunion\r\nBcc: evil@example.org");
        m.html = QStringLiteral("<p>") + all + QStringLiteral("</p>");
        m.attachments = {file};
        // A fixed UTC time makes the Date header predictable, with offset +0000.
        m.date = QDateTime(QDate(2026, 12, 13), QTime(10, 0), Qt::UTC);
        QByteArray mime;
        QVERIFY(buildMime(m, mime));

        const QStringList headers = headerLines(mime);
        QVERIFY(headers.contains(
            QStringLiteral("From: =?UTF-8?B?w4lnbGlzZSBTYWludC1KZWFu?= <eglise@example.org>")));
        QVERIFY(headers.contains(QStringLiteral("To: =?UTF-8?B?RHVwb250LCBab8Op?= <zoe@example.org>")));
        QVERIFY(headers.contains(QStringLiteral("Cc: copy@example.org")));
        QVERIFY(headers.contains(QStringLiteral("Date: 13 Dec 2026 10:00:00 +0000")));
        QVERIFY(!mime.contains("hidden@example.org"));
        QVERIFY(!mime.contains("\nBcc") && !mime.contains("evil"));
        // Envelope order is To, then Cc, then Bcc. The hidden copies go only here, never into the
        // headers.
        QCOMPARE(m.envelopeRecipients(),
                 (QStringList{QStringLiteral("zoe@example.org"), QStringLiteral("copy@example.org"),
                              QStringLiteral("hidden@example.org")}));
        // Seventy-eight characters is the RFC 5322 recommended line length; QVERIFY2 prints any
        // line that exceeds it.
        for (const QByteArray& line : mime.split('\n'))
            QVERIFY2(line.size() <= 78, line.constData());

        // Each part's base64 decodes to what went in.
        const qsizetype html = mime.indexOf("Content-Type: text/html; charset=UTF-8");
        QVERIFY(html > 0);
        // The HTML part's body starts after its blank line and runs to the next boundary, which
        // begins with "--". Searching for "--" is reliable because base64 text never contains a
        // hyphen.
        const qsizetype start = mime.indexOf("\r\n\r\n", html) + 4;
        const QByteArray body = mime.mid(start, mime.indexOf("--", start) - start);
        QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(body)), m.html);
        // This is the RFC 2231 form: the space becomes %20, and each é becomes its two UTF-8
        // bytes, escaped.
        QVERIFY(mime.contains("filename*=UTF-8''Planning%20%C3%A9t%C3%A9.pdf"));
        QVERIFY(mime.contains("Content-Type: application/pdf;"));
        // Six bytes encode to eight base64 characters, so the whole file appears unbroken on one
        // line.
        QVERIFY(mime.contains(QByteArray("%PDF\x00\xff", 6).toBase64()));

        // A missing attachment makes the build fail and names the file in the error, instead of
        // sending the message without it.
        m.attachments << dir.filePath(QStringLiteral("gone.txt"));
        QString error;
        QVERIFY(!buildMime(m, mime, &error));
        QVERIFY(error.contains(QStringLiteral("gone.txt")));
    }

    void remplacementsHtml() {
        // The table holds TAB-separated "from|to" pairs, applied in order, so "strong|STRONG"
        // rewrites what the first pair produced. The double TAB leaves an empty entry, and the x
        // that survives shows that nothing after that entry is applied. CR LF becomes <br>.
        const QString table = QStringLiteral("<b>|<strong>\t</b>|</strong>\tstrong|STRONG\t\tx|y");
        QCOMPARE(RemplacementsHTML(QStringLiteral("<b>x</b>\r\nline"), table),
                 QStringLiteral("<STRONG>x</STRONG><br>line"));
        // An empty table still turns CR LF into <br>.
        QCOMPARE(RemplacementsHTML(QStringLiteral("a\r\nb"), QString()), QStringLiteral("a<br>b"));
    }

    void ajouterDestinataire() {
        QStringList names{QStringLiteral("Hélène Martin"), QStringLiteral("Paul")};
        // A name already present, compared trimmed and without case or accents, is refused. The
        // stored entry is then replaced by the new spelling exactly as given, spaces included.
        QVERIFY(!AjouterDestinataire(QStringLiteral("  HELENE MARTIN "), names));
        QCOMPARE(names.first(), QStringLiteral("  HELENE MARTIN "));
        QVERIFY(!AjouterDestinataire(QStringLiteral("   "), names));
        QVERIFY(AjouterDestinataire(QStringLiteral("Jérôme"), names));
        QCOMPARE(names.size(), 3);
        // Every accent and ligature folds, as in the directory's searches: "ô" and "o" meet, and so
        // do "ï" and "i".
        QVERIFY(!AjouterDestinataire(QStringLiteral("JEROME"), names));
        QVERIFY(!AjouterDestinataire(QStringLiteral("Jérome"), names));
        QVERIFY(AjouterDestinataire(QStringLiteral("Loïc"), names));
        QVERIFY(!AjouterDestinataire(QStringLiteral("Loic"), names));
    }

    void successLog() {
        // Fields are trimmed and joined with semicolons. A TAB inside a field becomes a semicolon,
        // splitting the subject into two fields, and attachments are joined with "|". The time is
        // written as day-month-year hours:minutes.
        const QString line = successLogLine(
            QDateTime(QDate(2026, 3, 4), QTime(9, 5)), QStringLiteral("\"Zoé\" <z@example.org>"),
            QStringLiteral("c@example.org  "), QStringLiteral("Objet\tà onglet  "),
            {QStringLiteral("/a/b.pdf"), QStringLiteral("/c.txt")}, QStringLiteral("h@example.org "),
            QStringLiteral("p@example.org"));
        QCOMPARE(line, QStringLiteral("04-03-2026 09:05;\"Zoé\" <z@example.org>;c@example.org;Objet;à onglet;"
                                      "/a/b.pdf|/c.txt;h@example.org;p@example.org"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Reussies.csv"));
        // The header line is written only when the file is new, which is why the second call adds
        // just its own line. Output is Windows-1252 with CR LF endings, so À and € each take a
        // single byte.
        QVERIFY(appendLine(path, QStringLiteral("Date;À"), QStringLiteral("l1")));
        QVERIFY(appendLine(path, QStringLiteral("Date;À"), QStringLiteral("l2 €")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("Date;\xc0\r\nl1\r\nl2 \x80\r\n"));
        QString error;
        // A folder cannot be opened as a file to append to, so the call fails and fills in the
        // error text.
        QVERIFY(!appendLine(dir.path(), QString(), QStringLiteral("x"), &error));
        QVERIFY(!error.isEmpty());
    }

    // The rank of a message in its batch; a blank name gives the bare address; the test body
    // sends the settings (made safe as HTML).
    void compose_data() {
        // When more than one message is waiting, the count goes in brackets after the subject,
        // grouped with a no-break space. The recipient name is trimmed, and a blank name leaves
        // the bare address in To.
        QTest::addColumn<int>("waiting");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("to");
        QTest::newRow("three waiting") << 3 << QStringLiteral("Zoé") << QStringLiteral("Fête [3]")
                                       << QStringLiteral("=?UTF-8?B?Wm/DqQ==?= <z@example.org>");
        QTest::newRow("two waiting") << 2 << QStringLiteral("Zoé  ") << QStringLiteral("Fête [2]")
                                     << QStringLiteral("=?UTF-8?B?Wm/DqQ==?= <z@example.org>");
        QTest::newRow("alone, blank name")
            << 1 << QStringLiteral("   ") << QStringLiteral("Fête") << QStringLiteral("z@example.org");
        QTest::newRow("thousands") << 1234 << QString() << QStringLiteral("Fête [1\u00a0234]")
                                   << QStringLiteral("z@example.org");
    }
    void compose() {
        QFETCH(int, waiting);
        QFETCH(QString, name);
        QFETCH(QString, subject);
        QFETCH(QString, to);
        // A fresh fixture in each row keeps state from one compose out of the next.
        Alone a;
        MessageSender& s = a.sender;
        ComposedMessage m;
        m.recipientName = name;
        // The spaces around the address are trimmed, as every expected To value shows.
        m.recipientAddress = QStringLiteral(" z@example.org ");
        m.subject = QStringLiteral("Fête");
        m.bodyHtml = QStringLiteral("<p>Bonjour</p>");
        OutgoingMail mail;
        QVERIFY(s.compose(testSender(), m, waiting, mail, nullptr));
        QCOMPARE(mail.subject, subject);
        QCOMPARE(QString::fromUtf8(encodeMailbox(mail.to.first())), to);
        // toValue puts the name in quotes only when it has non-blank text.
        QCOMPARE(toValue(name, QStringLiteral("z@example.org")).startsWith(QLatin1Char('"')),
                 !name.trimmed().isEmpty());
        QVERIFY(mail.html.startsWith(QStringLiteral("<p>Bonjour</p>")));
        // Whatever the body, the program's caption is added to the HTML.
        QVERIFY(mail.html.contains(Mailer::caption()));

        // With catalogue message 20 as the body text, compose writes server, account, address and
        // port each followed by <br>. The bracketed account shows that the values are
        // HTML-escaped.
        m.bodyText = a.mailer.catalogue.MessageCatalogue(20);
        SenderConfiguration c = testSender();
        c.account = QStringLiteral("<paul>");
        QVERIFY(s.compose(c, m, waiting, mail, nullptr));
        QVERIFY(mail.html.startsWith(
            QStringLiteral("<p>smtp.example.org<br>&lt;paul&gt;<br>paroisse@example.org<br>587<br></p>")));
    }

    void badAddressesRefused() {
        Alone a;
        MessageSender& s = a.sender;
        ComposedMessage m;
        // The CR LF would smuggle an extra SMTP RCPT command into the envelope, so compose refuses
        // the address outright.
        m.recipientAddress = QStringLiteral("z@example.org>\r\nRCPT TO:<x@example.org");
        OutgoingMail mail;
        QString error;
        QVERIFY(!s.compose(testSender(), m, 1, mail, &error));
        m.recipientAddress = QStringLiteral("z@example.org");
        // A single bad entry among the blind copies fails the whole compose, and the error names
        // that entry.
        m.blindCopies = QStringLiteral("ok@example.org; not an address");
        QVERIFY(!s.compose(testSender(), m, 1, mail, &error));
        QVERIFY(error.contains(QStringLiteral("not an address")));
    }

    void connectionSettings_data() {
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("authentication");
        QTest::addColumn<int>("tls");
        QTest::addColumn<bool>("usable");
        // With ssl on, port 465 means implicit TLS and 587 means STARTTLS, with surrounding spaces
        // ignored. Without ssl there is no TLS. Logging in then makes the settings unusable, so
        // the password never goes out in clear. A port that is not a number is unusable too.
        QTest::newRow("465 is implicit TLS")
            << true << QStringLiteral("465") << true << int(SmtpTls::Implicit) << true;
        QTest::newRow("587 is STARTTLS")
            << true << QStringLiteral(" 587 ") << true << int(SmtpTls::StartTls) << true;
        QTest::newRow("plain without login")
            << false << QStringLiteral("25") << false << int(SmtpTls::None) << true;
        QTest::newRow("login in clear refused")
            << false << QStringLiteral("25") << true << int(SmtpTls::None) << false;
        QTest::newRow("port not a number")
            << true << QStringLiteral("x") << false << int(SmtpTls::StartTls) << false;
    }
    void connectionSettings() {
        QFETCH(bool, ssl);
        QFETCH(QString, port);
        QFETCH(bool, authentication);
        QFETCH(int, tls);
        QFETCH(bool, usable);
        Alone a;
        MessageSender& s = a.sender;
        SenderConfiguration c = testSender();
        c.ssl = ssl;
        c.port = port;
        c.authentication = authentication;
        const SmtpSettings settings = s.settingsFor(c);
        QCOMPARE(int(settings.tls), tls);
        // problem returns an empty string for usable settings and the reason otherwise.
        QCOMPARE(SmtpClient::problem(settings).isEmpty(), usable);
        if (!usable) {
            // Refused before any connection is tried.
            const SmtpResult r = SmtpClient(settings).send(c.address, {QStringLiteral("z@example.org")}, "x");
            // The refusal comes back as a Permanent result whose error is exactly the problem
            // text.
            QCOMPARE(r.kind, SmtpResult::Kind::Permanent);
            QCOMPARE(r.error, SmtpClient::problem(settings));
        }
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication. The moc include supplies the
// meta-object code for a Q_OBJECT class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestMessageSender)
#include "tst_MessageSender.moc"
