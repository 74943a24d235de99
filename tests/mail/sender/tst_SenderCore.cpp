/*
 * Tests the sender's rules and file formats: address validation, server suggestions, the
 * line-based configuration file and where its password goes, saved sender profiles, the numbered
 * message catalogue, the folders a Mailer chooses at start, and the template, recipient, mailing
 * and task list files. Files are written under a TestFolder or QTemporaryDir and compared byte for
 * byte, mostly as Windows-1252 with CR LF endings. PasswordStore is given a root inside the test
 * folder, so passwords moved out of configuration files land there. Mailer takes a parsed command
 * line that decides whether it runs alone, from a calling program's task folder, or as a restart.
 */
#include "common/Cp1252.h"
#include "common/TextFile.h"
#include "mail/handoff/MessageQueue.h"
#include "mail/sender/AddressRules.h"
#include "mail/sender/Mailer.h"
#include "mail/sender/PasswordStore.h"
#include "mail/sender/SenderCatalogue.h"
#include "mail/sender/SenderConfiguration.h"
#include "mail/sender/SenderLists.h"
#include "mail/sender/SenderProfiles.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFolder.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

namespace {

// A full configuration in the file's fixed line order: server, account, the sender as "|name|
// <address>", an empty password line, the port, a further address, a name in Windows-1252, two
// more addresses, the "True" flag, two space-padded digits, two empty lines and the delay in
// milliseconds. The flags read back as confirmed, authentication on and ssl off. toBytes must
// reproduce this exactly, so every byte is part of the format, including the spaces around the
// digits.
const QByteArray kConfiguration = "smtp.example.org\r\n"
                                  "paul\r\n"
                                  "|MARTIN, Paul| <paul@example.org>\r\n"
                                  "\r\n"
                                  "587\r\n"
                                  "copie@example.org\r\n"
                                  "Secr\xe9tariat\r\n"
                                  "secretariat@example.org\r\n"
                                  "cachee@example.org\r\n"
                                  "True\r\n"
                                  " 1 \r\n"
                                  " 0 \r\n"
                                  "\r\n"
                                  "\r\n"
                                  "2000\r\n";

} // namespace

class TestSenderCore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Taken together, the rows set the rule. Exactly one @, and a non-empty local part without a
    // plus. A domain with at least one dot and no underscore. No empty label and no one-letter
    // label. A top-level label of two or three letters. Surrounding spaces and capitals are
    // accepted.
    void adresseValide_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << QStringLiteral("paul.martin@example.org") << true;
        QTest::newRow("capitals and spaces") << QStringLiteral("  Paul_M-1@Mail.Example.FR ") << true;
        QTest::newRow("two at signs") << QStringLiteral("a@b@example.org") << false;
        QTest::newRow("no local part") << QStringLiteral("@example.org") << false;
        QTest::newRow("plus in local part") << QStringLiteral("a+b@example.org") << false;
        QTest::newRow("no dot in domain") << QStringLiteral("a@localhost") << false;
        QTest::newRow("one-letter label") << QStringLiteral("a@b.fr") << false;
        QTest::newRow("four-letter top") << QStringLiteral("a@example.info") << false;
        QTest::newRow("digit in top") << QStringLiteral("a@example.f1") << false;
        QTest::newRow("empty label") << QStringLiteral("a@example..org") << false;
        QTest::newRow("underscore in domain") << QStringLiteral("a@ex_ample.org") << false;
    }
    void adresseValide() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(AdresseValide(text), valid);
    }

    void suggestions_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("expectedServer");
        QTest::addColumn<QString>("expectedAccount");
        // Each preset is "domain|server|mode", and presets are separated by TABs. Mode N suggests
        // the local part as account, mode C the full address, and any other mode keeps the account
        // given. An unknown domain gets "smtp." plus the domain and the full address. A server of
        // just "smtp." counts as empty. When the account is empty, the preset server replaces even
        // a server already set, as the last row shows. When both fields are set, nothing changes.
        const QString a = QStringLiteral("paul@orange.fr");
        QTest::newRow("mode N") << a << QString() << QString() << QStringLiteral("smtp.orange.fr")
                                << QStringLiteral("paul");
        QTest::newRow("mode C") << QStringLiteral("paul@gmail.com") << QStringLiteral("smtp.") << QString()
                                << QStringLiteral("smtp.gmail.com") << QStringLiteral("paul@gmail.com");
        QTest::newRow("other mode keeps the account")
            << QStringLiteral("paul@other.fr") << QString() << QStringLiteral("mine")
            << QStringLiteral("mail.other.fr") << QStringLiteral("mine");
        QTest::newRow("unknown domain")
            << QStringLiteral("paul@example.org") << QString() << QString()
            << QStringLiteral("smtp.example.org") << QStringLiteral("paul@example.org");
        QTest::newRow("set fields stay") << a << QStringLiteral("smtp.mine.fr") << QStringLiteral("me")
                                         << QStringLiteral("smtp.mine.fr") << QStringLiteral("me");
        QTest::newRow("server set, account empty")
            << a << QStringLiteral("smtp.mine.fr") << QString() << QStringLiteral("smtp.orange.fr")
            << QStringLiteral("paul");
    }
    void suggestions() {
        QFETCH(QString, address);
        QFETCH(QString, server);
        QFETCH(QString, account);
        QFETCH(QString, expectedServer);
        QFETCH(QString, expectedAccount);
        const QString presets = QStringLiteral(
            "gmail.com|smtp.gmail.com|C\torange.fr|smtp.orange.fr|N\tother.fr|mail.other.fr|X");
        const SmtpSuggestion s = suggererSmtp(address, server, account, presets);
        QCOMPARE(s.server, expectedServer);
        QCOMPARE(s.account, expectedAccount);
    }

    void configurationLinesByteForByte() {
        const SenderConfiguration c = SenderConfiguration::fromBytes(kConfiguration);
        // The bars delimit the display name, so a comma inside it is not taken as a list
        // separator.
        QCOMPARE(c.displayName, QStringLiteral("MARTIN, Paul")); // a comma survives
        QCOMPARE(c.address, QStringLiteral("paul@example.org"));
        QCOMPARE(c.server, QStringLiteral("smtp.example.org"));
        // This name was stored as the Windows-1252 byte for é and comes back as é.
        QCOMPARE(c.recipientName, QStringLiteral("Secrétariat"));
        QVERIFY(c.confirmed && c.authentication && !c.ssl);
        QCOMPARE(c.delay, 2000);
        QVERIFY(!c.passwordInFile);
        const QByteArray written = c.toBytes();
        // On a mismatch, the hex dump in the failure message shows where the written bytes differ.
        QVERIFY2(written == kConfiguration, qPrintable(hexDump(written)));
        // A name with a "|" or a double quote stays whole too.
        SenderConfiguration odd = c;
        odd.displayName = QStringLiteral("Paroisse \"St-Jean\" | accueil");
        // Round-tripping a name that contains the bar delimiter and quotes shows that toBytes
        // escapes them in a form fromBytes reverses.
        QCOMPARE(SenderConfiguration::fromBytes(odd.toBytes()).displayName, odd.displayName);
    }

    void olderFiles_data() {
        // Older files kept the password in clear on the fourth line, or scrambled on the
        // thirteenth. The clear one wins when both are present. A zero, negative or missing delay
        // falls back to 3000. Values in double quotes are unquoted.
        QTest::addColumn<QByteArray>("line4");
        QTest::addColumn<QByteArray>("line13");
        QTest::addColumn<QByteArray>("line15");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("delay");
        // The scrambled value is produced with the same function and encoded to Windows-1252, as
        // such a file would store it.
        const QByteArray scrambled = Cp1252::encode(BrouillerMotDePasse(QStringLiteral("s3cret")));
        QTest::newRow("clear line 4 wins over line 13")
            << QByteArray("clair") << scrambled << QByteArray("0") << QStringLiteral("clair") << 3000;
        QTest::newRow("scrambled line 13")
            << QByteArray() << scrambled << QByteArray("-5") << QStringLiteral("s3cret") << 3000;
        QTest::newRow("quoted values, no delay")
            << QByteArray("\"clair\"") << QByteArray() << QByteArray() << QStringLiteral("clair") << 3000;
    }
    void olderFiles() {
        QFETCH(QByteArray, line4);
        QFETCH(QByteArray, line13);
        QFETCH(QByteArray, line15);
        QFETCH(QString, password);
        QFETCH(int, delay);
        // Only the fourth, thirteenth and fifteenth lines vary between rows. The quoted server
        // checks unquoting on the first line too.
        const QByteArray bytes = "\"smtp.example.org\"\r\npaul\r\n|Paul| <paul@example.org>\r\n" + line4 +
                                 "\r\n587\r\n\r\n\r\n\r\n\r\nFalse\r\n 0 \r\n 0 \r\n" + line13 + "\r\n\r\n" +
                                 line15 + "\r\n";
        const SenderConfiguration c = SenderConfiguration::fromBytes(bytes);
        QCOMPARE(c.server, QStringLiteral("smtp.example.org"));
        QCOMPARE(c.password, password);
        // passwordInFile reports that the password came from the file itself and not from the
        // store.
        QVERIFY(c.passwordInFile);
        QCOMPARE(c.delay, delay);
    }

    void scramblingTwiceGivesTheTextBack() {
        const QString text = QStringLiteral("Mot de passe é~ 09 \x7f");
        // Scrambling is its own inverse. The text mixes an accented letter, a tilde, digits and
        // DEL to cover different character ranges.
        QVERIFY(BrouillerMotDePasse(text) != text);
        QCOMPARE(BrouillerMotDePasse(BrouillerMotDePasse(text)), text);
    }

    void aPasswordIsMovedOutOfAnOldFile() {
        TestFolder t;
        const QString folder = t.root() + QStringLiteral("data/03-TachesMsg/");
        QByteArray old = kConfiguration;
        // Putting a password in place of the empty fourth line turns kConfiguration into an
        // old-style file.
        old.replace("\r\n\r\n587", "\r\nZx9,pw\r\n587");
        QVERIFY(writeBytes(folder + QStringLiteral("Messager.cfg"), old));
        QVERIFY(writeBytes(folder + QStringLiteral("paul@example.org.cfg"), old));
        PasswordStore store(t.root() + QStringLiteral(".config/MarisMails/"), false);
        SenderProfiles profiles(folder, store);
        // Both the current file and the saved profile are rewritten without the password, and the
        // password goes into the store keyed by address. The lookup in capitals shows that the key
        // ignores case.
        profiles.movePasswords();
        QCOMPARE(bytesOf(folder + QStringLiteral("Messager.cfg")), kConfiguration);
        QCOMPARE(bytesOf(folder + QStringLiteral("paul@example.org.cfg")), kConfiguration);
        QCOMPARE(store.read(QStringLiteral("PAUL@example.org")),
                 std::optional<QString>(QStringLiteral("Zx9,pw")));
        // The store file must not be readable by group or others.
        QCOMPARE(QFile::permissions(store.filePath()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        QVERIFY(!bytesOf(store.filePath()).isEmpty());
        // Reading the profile again takes the password from the store, so passwordInFile is false.
        const auto again = profiles.read(profiles.currentPath());
        QVERIFY(again && !again->passwordInFile);
        QCOMPARE(again->password, QStringLiteral("Zx9,pw"));
        // Nowhere in the shared folder.
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            QVERIFY2(!bytesOf(folder + name).contains("Zx9"), qPrintable(name));
    }

    void savingAndChoosingSenders() {
        TestFolder t;
        const QString folder = t.root() + QStringLiteral("cfg/");
        PasswordStore store(t.root() + QStringLiteral(".config/MarisMails/"), false);
        SenderProfiles profiles(folder, store);
        SenderConfiguration c = SenderConfiguration::fromBytes(kConfiguration);
        // An unconfirmed configuration is saved but not listed. Once confirmed, it is listed under
        // its address, its file is found whatever the address's case, and its password lives in
        // the store rather than in the file.
        c.confirmed = false;
        c.password = QStringLiteral("pw");
        QVERIFY(profiles.save(c, true));
        QVERIFY(profiles.savedSenders().isEmpty()); // not confirmed yet
        c.confirmed = true;
        QVERIFY(profiles.save(c, false));
        QCOMPARE(profiles.savedSenders(), QStringList{QStringLiteral("paul@example.org")});
        QCOMPARE(bytesOf(profiles.savedPath(QStringLiteral("Paul@Example.org"))), kConfiguration);
        QCOMPARE(store.read(QStringLiteral("paul@example.org")).value_or(QString()), QStringLiteral("pw"));

        SenderConfiguration other = c;
        other.address = QStringLiteral("autre@example.org");
        QVERIFY(profiles.save(other, false));
        // choose makes a saved profile the current one, byte for byte. remove deletes both the
        // profile and its stored password.
        QVERIFY(profiles.choose(QStringLiteral("paul@example.org")));
        QCOMPARE(bytesOf(profiles.currentPath()), kConfiguration);
        QVERIFY(profiles.remove(QStringLiteral("paul@example.org")));
        QCOMPARE(profiles.savedSenders(), QStringList{QStringLiteral("autre@example.org")});
        QVERIFY(!store.read(QStringLiteral("paul@example.org")));
    }

    void catalogue() {
        QTemporaryDir dir;
        QVERIFY(writeBytes(
            dir.filePath(QStringLiteral("Messages.HP3")),
            "1=premier\r\n12=<App.Title> : <Parametre1> et <Parametre2><vbCrLf>fin\r\n2=deux\r\n"));
        ScriptedDialogs dialogs;
        SenderCatalogue catalogue(dir.path(), dialogs);
        QCOMPARE(catalogue.MessageCatalogue(12, QStringLiteral("a"), QStringLiteral("b")),
                 QStringLiteral("MARIS Mails : a et b\r\nfin"));
        QCOMPARE(catalogue.MessageCatalogue(2), QStringLiteral("deux"));
        // A number with no line gives an empty string.
        QCOMPARE(catalogue.MessageCatalogue(3), QString());
        // The last message asked for comes back without reading the file.
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("Messages.HP3"))));
        // Number 3 was the last one asked for, so it returns from memory. Numbers 2 and 1 need the
        // now-missing file and come back empty, and the absence is reported only once.
        QCOMPARE(catalogue.MessageCatalogue(3), QString());
        QCOMPARE(catalogue.MessageCatalogue(2), QString());
        QCOMPARE(catalogue.MessageCatalogue(1), QString());
        QCOMPARE(dialogs.asked().size(), 1);
        QVERIFY(dialogs.asked().first().text.contains(QStringLiteral("Messages.Hp3 est absent")));
    }

    void foldersAndTheSenderOfTheDataRoot() {
        TestFolder t;
        const QString task = t.root() + QStringLiteral("data/02-TachesMsg/");
        PasswordStore store(t.root() + QStringLiteral(".config/MarisMails/"), false);
        {
            Mailer alone(CommandLine::parse({}), t.root(), QStringLiteral(OVILIA_PROGRAM_DIR), t.dialogs(),
                         store);
            // Run alone, start chooses a data folder under the root, with a task subfolder that it
            // creates.
            QVERIFY(alone.start());
            QCOMPARE(alone.folders.configFolder, t.root() + QStringLiteral("Velmar_Data/"));
            QCOMPARE(alone.folders.taskFolder, t.root() + QStringLiteral("Velmar_Data/TachesMSG/"));
            QVERIFY(QFileInfo(alone.folders.taskFolder).isDir());
            QVERIFY(writeBytes(alone.profiles.currentPath(), kConfiguration));
        }
        // An argument of the form "identification|folder" points the Mailer at that task folder.
        // The folder holds no configuration, so reading offers the one from the alone run, with No
        // as the default answer.
        Mailer fromOvilia(CommandLine::parse({QStringLiteral("Version 9.0.0|") + task}), t.root(),
                          QStringLiteral(OVILIA_PROGRAM_DIR), t.dialogs(), store);
        QVERIFY(fromOvilia.start());
        QCOMPARE(fromOvilia.folders.configFolder, task);
        QCOMPARE(fromOvilia.identification, QStringLiteral("Version 9.0.0"));
        // The scripted dialog answers Yes when asked about this sender line.
        t.dialogs().expectQuestion(QStringLiteral("\"MARTIN, Paul\" <paul@example.org>"),
                                   Dialogs::Answer::Yes);
        bool read = false;
        QCOMPARE(fromOvilia.LireConfiguration(&read).address, QStringLiteral("paul@example.org"));
        QVERIFY(read);
        QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join('\n')));
        QVERIFY(t.dialogs().asked().first().defaultNo);

        // A restart never asks: its own folder's file (none here) or nothing.
        Mailer reloaded(CommandLine::parse({QStringLiteral("reload|") + task}), t.root(),
                        QStringLiteral(OVILIA_PROGRAM_DIR), t.dialogs(), store);
        QVERIFY(reloaded.identification.isEmpty());
        QCOMPARE(reloaded.LireConfiguration(&read).delay, 3000);
        QVERIFY(!read);
        QCOMPARE(reloaded.restartArguments(), QStringList{QStringLiteral("reload|") + task});
    }

    // Every message number the program asks for has its line in the built "Messages.HP3".
    void everyNumberHasAnEntry() {
        // The pattern captures the first numeric argument of MessageCatalogue, show, ask and list
        // calls, or the second argument of setHelp calls, in every .cpp file under the two source
        // folders.
        const QRegularExpression use(
            QStringLiteral("(?:MessageCatalogue|show|ask|list)\\(\\s*(\\d+)|setHelp\\([^,()]+,\\s*(\\d+)"));
        QStringList missing;
        int found = 0;
        for (const char* folder : {"/src/mail/sender", "/src/apps/MarisMails"}) {
            QDirIterator it(QStringLiteral(OVILIA_SOURCE_DIR) + QLatin1String(folder),
                            {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                for (auto m = use.globalMatch(QString::fromUtf8(bytesOf(path))); m.hasNext();) {
                    const auto match = m.next();
                    // Only one of the two groups matches for a given call, so the empty one is
                    // skipped.
                    const int n =
                        (match.captured(1).isEmpty() ? match.captured(2) : match.captured(1)).toInt();
                    ++found;
                    // numberedLine checks that the built message file has a line with that number.
                    if (!TextFile::numberedLine(QStringLiteral(OVILIA_PROGRAM_DIR "/Messages.HP3"), n))
                        missing << QStringLiteral("%1 (%2)").arg(n).arg(QFileInfo(path).fileName());
                }
            }
        }
        // Requiring more than twenty matches stops the test from passing when the pattern or the
        // folders no longer match anything.
        QVERIFY(found > 20);
        // A number used in several places is reported once.
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    void bodyOfAWaitingMessage() {
        TestFolder t;
        PasswordStore store(t.root() + QStringLiteral(".config/MarisMails/"), false);
        Mailer mailer(CommandLine::parse({}), t.root(), QStringLiteral(OVILIA_PROGRAM_DIR), t.dialogs(),
                      store);
        // Plain text is HTML-escaped, its CR LF become <BR>, and it is wrapped between catalogue
        // messages 61 and 62. A complete HTML document passes through unchanged, and an empty body
        // stays empty.
        const QString html = mailer.bodyHtml(QStringLiteral("ligne 1\r\nligne <2>\r\nligne 3"));
        QCOMPARE(html, mailer.catalogue.MessageCatalogue(61) +
                           QStringLiteral("ligne 1<BR>ligne &lt;2&gt;<BR>ligne 3") +
                           mailer.catalogue.MessageCatalogue(62));
        const QString document = QStringLiteral("<!DOCTYPE HTML><html><body>déjà</body></html>");
        QCOMPARE(mailer.bodyHtml(document), document);
        QCOMPARE(mailer.bodyHtml(QString()), QString());
    }

    // "modeles.mcb": line breaks as "<->" both ways, a TAB in a text never splits a line, and
    // the older one-text lines read with "<BR>" as their HTML.
    void templates() {
        TestFolder t;
        const QString path = t.root() + QStringLiteral("modeles.mcb");
        const QList<MailTemplate> list{
            {QStringLiteral("Bonjour,\r\nà jeudi"), QStringLiteral("<p>Bonjour,</p>\r\n<p>à jeudi</p>")},
            {QStringLiteral("Fête\tœcuménique"), QStringLiteral("<b>€</b>")}};
        QVERIFY(MailTemplates::write(path, list));
        // Each template is written as text, TAB, HTML. The TAB inside the text became a space, so
        // the line still splits into exactly two fields.
        QCOMPARE(bytesOf(path),
                 Cp1252::encode(QStringLiteral("Bonjour,<->à jeudi\t<p>Bonjour,</p><-><p>à jeudi</p>\r\n"
                                               "Fête œcuménique\t<b>€</b>\r\n")));
        const QList<MailTemplate> back = MailTemplates::read(path);
        QCOMPARE(back.size(), 2);
        QCOMPARE(back[0], list[0]);
        // caption joins the text's lines with a space, and helpText joins them with " | ".
        QCOMPARE(back[0].caption(), QStringLiteral("Bonjour, à jeudi"));
        QCOMPARE(back[0].helpText(), QStringLiteral("Bonjour, | à jeudi"));
        QVERIFY(writeBytes(path, "Ligne 1<->Ligne 2\r\n"));
        // An older line without a TAB is taken as text only, and its HTML is built by turning the
        // line breaks into <BR>.
        QCOMPARE(MailTemplates::read(path), (QList<MailTemplate>{{QStringLiteral("Ligne 1\r\nLigne 2"),
                                                                  QStringLiteral("Ligne 1<BR>Ligne 2")}}));
        // A missing file gives an empty list rather than an error.
        QVERIFY(MailTemplates::read(t.root() + QStringLiteral("absent.mcb")).isEmpty());
    }

    // "Destinataires.txt" in its three forms, headers skipped; a name found again whatever its
    // accents and capitals.
    void recordedRecipients() {
        TestFolder t;
        const QString path = t.root() + QStringLiteral("Destinataires.txt");
        // The three forms are a quoted name with an address in angle brackets, a name and address
        // separated by a TAB, and a bare address. The first two lines match the header list passed
        // to read and are skipped.
        QVERIFY(writeBytes(path, "Destinataires\r\nNom\tAdresse\r\n\"Dupont, Zo\xe9\" <zoe@example.org>\r\n"
                                 "Martin\tpaul@example.org\r\nseul@example.org\r\n"));
        const auto list =
            RecordedRecipients::read(path, {QStringLiteral("Destinataires"), QStringLiteral("Nom\tAdresse")});
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[0].line(), QStringLiteral("\"Dupont, Zoé\" <zoe@example.org>"));
        // line() writes every named entry in the quoted form, whichever form it was read from.
        QCOMPARE(list[1].line(), QStringLiteral("\"Martin\" <paul@example.org>"));
        QCOMPARE(list[2].line(), QStringLiteral("seul@example.org"));
        // addressOf trims the name and compares it without case or accents, and gives nullopt when
        // nothing matches.
        QCOMPARE(RecordedRecipients::addressOf(list, QStringLiteral(" DUPONT, ZOE ")),
                 QStringLiteral("zoe@example.org"));
        QCOMPARE(RecordedRecipients::addressOf(list, QStringLiteral("Inconnu")), std::nullopt);
    }

    void mailingAddresses_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("addresses");
        // Fields are separated by semicolons or TABs, and fields that are not addresses are
        // dropped. Each address is kept once, whatever its case or surrounding spaces, and the
        // result is sorted.
        QTest::newRow("same address twice")
            << QStringList{QStringLiteral("zoe@example.org"), QStringLiteral("ZOE@Example.org ")}
            << QStringList{QStringLiteral("zoe@example.org")};
        QTest::newRow("second of three fields") << QStringList{QStringLiteral("Dupont;zoe@example.org;Lyon")}
                                                << QStringList{QStringLiteral("zoe@example.org")};
        QTest::newRow("sorted, bad lines ignored")
            << QStringList{QStringLiteral("paul@example.org"), QStringLiteral("pas une adresse"), QString(),
                           QStringLiteral("anne@example.org\tmarc@example.org")}
            << QStringList{QStringLiteral("anne@example.org"), QStringLiteral("marc@example.org"),
                           QStringLiteral("paul@example.org")};
        QStringList wide;
        for (int i = 0; i < 21; ++i)
            wide << QStringLiteral("a%1@example.org").arg(QChar(u'a' + i));
        QTest::newRow("twenty fields at most") << QStringList{wide.join(QLatin1Char(';'))} << wide.mid(0, 20);
    }
    void mailingAddresses() {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, addresses);
        QCOMPARE(Mailing::addresses(lines), addresses);
    }

    void cleanedListPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("cleaned");
        // "_new" goes before the extension; a path without one gets "_New" added at the end. A dot
        // in a folder name is not taken for an extension.
        QTest::newRow("txt") << QStringLiteral("/d/liste.txt") << QStringLiteral("/d/liste_new.txt");
        QTest::newRow("csv") << QStringLiteral("/d/a.b/membres.csv")
                             << QStringLiteral("/d/a.b/membres_new.csv");
        QTest::newRow("no extension") << QStringLiteral("/d.x/liste") << QStringLiteral("/d.x/liste_New");
    }
    void cleanedListPath() {
        QFETCH(QString, path);
        QFETCH(QString, cleaned);
        QCOMPARE(Mailing::cleanedListPath(path), cleaned);
    }

    // "ListeTaches.txt": the title alone when nothing waits; then the message in the window without
    // its body and each waiting file on one line.
    void taskList() {
        TestFolder t;
        const QString folder = t.root() + QStringLiteral("TachesMSG/");
        // With nothing in the window and nothing queued, the list is the title alone.
        QCOMPARE(TaskList::lines(QStringLiteral("Titre"), std::nullopt, folder),
                 QStringList{QStringLiteral("Titre")});
        QVERIFY(MessageQueue(folder).write({QStringLiteral("Zoé"),
                                            QStringLiteral("zoe@example.org"),
                                            QStringLiteral("Essai"),
                                            {},
                                            QStringLiteral("un\r\ndeux\r\ntrois")}));
        const WaitingMessage inWindow{QStringLiteral("Paul"),
                                      QStringLiteral("paul@example.org"),
                                      QStringLiteral("Objet"),
                                      {QStringLiteral("/a.pdf"), QStringLiteral("/b.pdf")},
                                      QStringLiteral("corps")};
        // The message in the window gives name, address, subject and its attachments joined by
        // "|". Each queued file gives its fields separated by TABs: an empty field for no
        // attachments, the body with its line breaks removed, and a closing TAB.
        QCOMPARE(TaskList::lines(QStringLiteral("Titre"), inWindow, folder),
                 (QStringList{QStringLiteral("Titre"),
                              QStringLiteral("Paul\tpaul@example.org\tObjet\t/a.pdf|/b.pdf"),
                              QStringLiteral("Zoé\tzoe@example.org\tEssai\t\tundeuxtrois\t")}));
    }
};

// Runs the slots without a GUI; the moc include supplies the Q_OBJECT code for this class.
QTEST_GUILESS_MAIN(TestSenderCore)
#include "tst_SenderCore.moc"
