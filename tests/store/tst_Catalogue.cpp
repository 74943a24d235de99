/*
 * Tests two things: Catalogue, which reads numbered messages and texts from two files installed in
 * a temporary program folder, and ChampTexte, which picks one field out of separated text. Each
 * Catalogue test writes the files through TestFolder::writeCatalogue, with messages in the first
 * argument and texts in the second, then builds a Catalogue on a ScriptedDialogs. It checks either
 * how TexteCatalogue substitutes parameters and marks, or the icon, title and text that
 * AfficherMessage shows. The caching and missing-file tests rewrite the files between calls, so
 * the order of calls there matters.
 */
#include "store/Catalogue.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFolder.h"

#include <QtTest>

class TestCatalogue : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // dir lives as long as the test object, so all test functions share one folder and each
    // install overwrites the previous files.
    QString folder() const { return dir.path() + QStringLiteral("/prog"); }

    void install(const QByteArray& ovl, const QByteArray& ov2) { TestFolder::writeCatalogue(folder(), ovl, ov2); }

private Q_SLOTS:
    void texts_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<QString>("expected");
        // Parameters are trimmed before they are substituted.
        QTest::newRow("trimmed parameter") << QByteArray("12=Bonjour <Parametre1>\r\n") << 12
                                           << QStringList{QStringLiteral("  Marie  ")} << QStringLiteral("Bonjour Marie");
        // A line matches only when it starts with exactly the number followed by '='.
        QTest::newRow("not entry 112 nor a spaced 12")
            << QByteArray("112=cent douze\r\n 12=espace\r\n12=douze\r\n") << 12 << QStringList{} << QStringLiteral("douze");
        QTest::newRow("first of two lines counts") << QByteArray("7=un\r\n7=deux\r\n") << 7 << QStringList{}
                                                   << QStringLiteral("un");
        // An absent number gives an empty string.
        QTest::newRow("absent number") << QByteArray("7=un\r\n") << 8 << QStringList{} << QString();
        // <App.Title> becomes the program title and <vbCrLf> becomes CR LF.
        QTest::newRow("title and line break") << QByteArray("5=<App.Title><vbCrLf>fin\r\n") << 5 << QStringList{}
                                              << QStringLiteral("OVILIA\r\nfin");
        // Marks that arrive inside a substituted parameter are not expanded.
        QTest::newRow("parameter holding a line-break mark stays as typed")
            << QByteArray("5=[<Parametre1>]\r\n") << 5 << QStringList{QStringLiteral("a<vbCrLf>b")}
            << QStringLiteral("[a<vbCrLf>b]");
        // Parameter 1 holds a mark for parameter 2, which is then replaced by the trimmed second
        // value.
        QTest::newRow("first parameter naming the second is replaced")
            << QByteArray("5=<Parametre1>\r\n") << 5 << QStringList{QStringLiteral("<Parametre2>"), QStringLiteral(" deux ")}
            << QStringLiteral("deux");
        // The bytes are read as windows-1252, not as UTF-8.
        QTest::newRow("windows-1252 bytes") << QByteArray("9=\x80 \x9C\r\n") << 9 << QStringList{}
                                            << QStringLiteral("€ œ");
        QTest::newRow("every occurrence") << QByteArray("4=<Parametre1>-<Parametre1>-<Parametre3>\r\n") << 4
                                          << QStringList{QStringLiteral("a"), QString(), QStringLiteral("c")}
                                          << QStringLiteral("a-a-c");
    }
    void texts() {
        QFETCH(QByteArray, file);
        QFETCH(int, number);
        QFETCH(QStringList, params);
        QFETCH(QString, expected);
        install("", file);
        ScriptedDialogs dialogs;
        Catalogue c(folder(), dialogs);
        while (params.size() < 3) params << QString();
        QCOMPARE(c.TexteCatalogue(number, params[0], params[1], params[2]), expected);
        // No dialog is shown during these lookups.
        QVERIFY(dialogs.asked().isEmpty());
    }

    void fields_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("expected");
        const QString three = QStringLiteral("un\tdeux\ttrois");
        // An empty separator means a tab.
        QTest::newRow("middle") << three << 2 << QString() << QStringLiteral("deux");
        QTest::newRow("last") << three << 3 << QString() << QStringLiteral("trois");
        QTest::newRow("past the end") << three << 4 << QString() << QString();
        // Field numbers start at 1, so 0 and numbers past the last field both give empty.
        QTest::newRow("zero") << three << 0 << QString() << QString();
        QTest::newRow("no separator") << QStringLiteral("seul") << 1 << QString() << QStringLiteral("seul");
        // Two separators in a row make an empty field that still counts.
        QTest::newRow("empty field counts") << QStringLiteral("a||c") << 3 << QStringLiteral("|") << QStringLiteral("c");
        QTest::newRow("empty middle") << QStringLiteral("a||c") << 2 << QStringLiteral("|") << QString();
    }
    void fields() {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, separator);
        QFETCH(QString, expected);
        QCOMPARE(ChampTexte(text, n, separator), expected);
    }

    void messages_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // The line splits on tabs into a kind mark, a title and the text; an empty title falls
        // back to "OVILIA".
        QTest::newRow("warning, program title") << QByteArray("3=!\t\tAttention") << int(Dialogs::Icon::Warning)
                                                << QStringLiteral("OVILIA") << QStringLiteral("Attention");
        QTest::newRow("question keeps one OK") << QByteArray("3=?\tTitre\tS\xFBr ?") << int(Dialogs::Icon::Question)
                                               << QStringLiteral("Titre") << QStringLiteral("Sûr ?");
        QTest::newRow("error") << QByteArray("3=X\tT\tPanne") << int(Dialogs::Icon::Error) << QStringLiteral("T")
                               << QStringLiteral("Panne");
        QTest::newRow("other kind informs; fourth tab ends the text")
            << QByteArray("3=i\tT\tTexte\tsuite") << int(Dialogs::Icon::Information) << QStringLiteral("T")
            << QStringLiteral("Texte");
    }
    void messages() {
        QFETCH(QByteArray, line);
        QFETCH(int, icon);
        QFETCH(QString, title);
        QFETCH(QString, text);
        install(line + "\r\n", "");
        ScriptedDialogs dialogs;
        // The message must be queued before it is shown; asked() then records the icon and title.
        dialogs.expectMessage(text);
        Catalogue c(folder(), dialogs);
        c.AfficherMessage(3);
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
        QCOMPARE(int(dialogs.asked().at(0).icon), icon);
        QCOMPARE(dialogs.asked().at(0).title, title);
    }

    void messageWithoutTextShowsNothing() {
        // A message with empty text shows nothing, and neither does the absent number 4.
        install("3=!\tTitre\t\r\n", "");
        ScriptedDialogs dialogs;
        Catalogue c(folder(), dialogs);
        c.AfficherMessage(3);
        c.AfficherMessage(4);
        QVERIFY(dialogs.asked().isEmpty());
    }

    void textsAreCachedMessagesAreNot() {
        install("3=\t\tavant\r\n", "90=avant\r\n");
        ScriptedDialogs dialogs;
        Catalogue c(folder(), dialogs);
        QCOMPARE(c.TexteCatalogue(90), QStringLiteral("avant"));
        QCOMPARE(c.TexteCatalogue(91), QString());
        // The files are rewritten after the first lookups to tell cached answers from fresh reads.
        install("3=\t\tapr\xE8s\r\n", "90=apr\xE8s\r\n91=nouveau\r\n");
        QCOMPARE(c.TexteCatalogue(90), QStringLiteral("avant"));   // found once, kept
        QCOMPARE(c.TexteCatalogue(91), QStringLiteral("nouveau")); // not found, looked up again
        dialogs.expectMessage(QStringLiteral("après"));
        c.AfficherMessage(3);
        QVERIFY(dialogs.problems().isEmpty());
    }

    void missingFiles() {
        // With an empty texts file argument, a text lookup shows message 129 from the messages
        // file and returns empty.
        install("129=X\t\tTextes absents\r\n", QByteArray());
        ScriptedDialogs dialogs;
        Catalogue c(folder(), dialogs);
        dialogs.expectMessage(QStringLiteral("Textes absents"));
        QCOMPARE(c.TexteCatalogue(90), QString());
        QVERIFY(dialogs.problems().isEmpty());

        // With neither file present, a fixed error message names the path of Messages.OVL.
        install(QByteArray(), QByteArray());
        // Clears both the queued expectations and the record of what was asked.
        dialogs.clear();
        dialogs.expectMessage(QStringLiteral("Votre logiciel est mal installé : il manque le fichier "));
        QCOMPARE(c.TexteCatalogue(90), QString());
        QVERIFY(dialogs.problems().isEmpty());
        QVERIFY(dialogs.asked().at(0).text.endsWith(QStringLiteral("/prog/Messages.OVL")));
        QCOMPARE(int(dialogs.asked().at(0).icon), int(Dialogs::Icon::Error));
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_Catalogue.moc"
