/*
 * Checks the folder of waiting messages read by the mail sender. It covers how MessageQueue writes
 * a WaitingMessage as one tab-separated line of 8-bit bytes, picks file numbers, holds a taken
 * message on disk, and puts it back or recovers it after a crash. It also covers how CommandLine
 * splits the argument that names the task folder. Each test gets a fresh temporary directory from
 * init, and the queue works in its 03-TachesMsg subfolder, which the fixture does not create.
 * Several queues on one folder stand for separate program runs or other writers.
 */
#include "mail/handoff/CommandLine.h"
#include "mail/handoff/MessageQueue.h"
#include "support/TestFolder.h"

#include <QtTest>

namespace {

WaitingMessage sample(const QString& address) {
    WaitingMessage m;
    m.name = QStringLiteral("Paul MARTIN");
    m.address = address;
    return m;
}

} // namespace

class TestMessageQueue : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    QString folder() const { return dir->path() + QStringLiteral("/03-TachesMsg/"); }
    // Hidden files are listed too, so a leftover temporary name starting with a dot makes the
    // single-file checks fail.
    QStringList entries() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }

private Q_SLOTS:
    // QtTest calls init before every test function, so each test starts with an empty directory.
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    void bytesOfAMessageFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QStringList>("attachments");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QByteArray>("expected");
        // Fields are name, address, subject, attachments joined by '|', and body, each followed by
        // a tab; CRLF ends the record. The subject loses its trailing space, and é is written as
        // the single byte 0xE9.
        QTest::newRow("plain")
            << QStringLiteral("Hélène DURAND") << QStringLiteral("Réunion ")
            << QStringList{QStringLiteral("/home/a/Plan.pdf"), QStringLiteral("/home/a/b c.txt")}
            << QStringLiteral("Bonjour,\nà jeudi\r\nPaul")
            << QByteArray("H\xe9l\xe8ne DURAND\tp@example.org\tR\xe9union\t/home/a/Plan.pdf|/home/a/b c.txt\t"
                          "Bonjour,\r\n\xe0 jeudi\r\nPaul\t\r\n");
        QTest::newRow("empty fields") << QString() << QString() << QStringList() << QString()
                                      << QByteArray("\tp@example.org\t\t\t\t\r\n");
        // A TAB, CR or LF never carries into the next field.
        QTest::newRow("separators inside fields")
            << QStringLiteral("Paul\tMARTIN\r\n") << QStringLiteral("a\nb") << QStringList()
            << QStringLiteral("x\ty\rz") << QByteArray("Paul MARTIN\tp@example.org\ta b\t\tx y\r\nz\t\r\n");
    }
    void bytesOfAMessageFile() {
        QFETCH(QString, name);
        QFETCH(QString, subject);
        QFETCH(QStringList, attachments);
        QFETCH(QString, body);
        QFETCH(QByteArray, expected);
        MessageQueue queue(folder());
        WaitingMessage m{name, QStringLiteral("p@example.org"), subject, attachments, body};
        QString path, error;
        QVERIFY2(queue.write(m, &error, &path), qPrintable(error));
        QCOMPARE(path, folder() + QStringLiteral("Message0000.txt"));
        const QByteArray bytes = bytesOf(path);
        // On a mismatch both byte strings are printed in hex so the differing byte can be found.
        QVERIFY2(bytes == expected, qPrintable(hexDump(bytes) + QStringLiteral("\n") + hexDump(expected)));
        QCOMPARE(entries(), QStringList{QStringLiteral("Message0000.txt")}); // no temporary file left

        // What Maris Mails reads back: three body lines, two attachments.
        const auto read = MessageQueue(folder()).takeNext();
        QVERIFY(read);
        QCOMPARE(read->attachments, WaitingMessage::fromBytes(expected).attachments);
        QCOMPARE(read->body, WaitingMessage::fromBytes(expected).body);
        // Only the plain row has counts known in advance: three body lines, made from the input's
        // LF and CRLF, and two attachments.
        if (QTest::currentDataTag() == QLatin1String("plain")) {
            QCOMPARE(read->attachments.size(), 2);
            QCOMPARE(read->body.split(QStringLiteral("\r\n")).size(), 3);
            QCOMPARE(read->subject, QStringLiteral("Réunion"));
        }
    }

    void attachmentsTheFormatCannotCarryAreRefused() {
        MessageQueue queue(folder());
        WaitingMessage m = sample(QStringLiteral("p@example.org"));
        // A '|' inside a path would split it in two on reading. So write refuses the message,
        // names the file in the error and leaves nothing on disk.
        m.attachments = {QStringLiteral("/tmp/a|b.pdf")};
        QString error;
        QVERIFY(!queue.write(m, &error));
        QVERIFY(error.contains(QStringLiteral("a|b.pdf")));
        QVERIFY(entries().isEmpty());
    }

    void firstFreeNamesInOrder() {
        QDir().mkpath(folder());
        // Number 1 is taken beforehand, so the three writes get 0, 2 and 3.
        QVERIFY(writeBytes(folder() + QStringLiteral("Message0001.txt"), "x"));
        MessageQueue queue(folder());
        QStringList written;
        for (int i = 0; i < 3; ++i) {
            QString path;
            QVERIFY(queue.write(sample(QStringLiteral("m%1@example.org").arg(i)), nullptr, &path));
            written << QFileInfo(path).fileName();
        }
        QCOMPARE(written, (QStringList{QStringLiteral("Message0000.txt"), QStringLiteral("Message0002.txt"),
                                       QStringLiteral("Message0003.txt")}));
        // A name another program takes meanwhile is never overwritten.
        QVERIFY(writeBytes(folder() + QStringLiteral("Message0004.txt"), "other"));
        QString path;
        QVERIFY(queue.write(sample(QStringLiteral("late@example.org")), nullptr, &path));
        // Message0004 appears without the queue writing it, and the next write still skips it,
        // takes 5 and leaves the other file's bytes alone.
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Message0005.txt"));
        QCOMPARE(bytesOf(folder() + QStringLiteral("Message0004.txt")), QByteArray("other"));
        QCOMPARE(queue.waitingFiles().first(), QStringLiteral("Message0000.txt"));
        // The count includes the two files this queue did not write.
        QCOMPARE(queue.count(), 6);
    }

    void moreThanTenThousandMessagesAreAllCounted() {
        QDir().mkpath(folder());
        for (int n = 0; n < 10000; ++n) {
            QFile f(folder() + MessageQueue::fileName(n));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        MessageQueue queue(folder());
        QString path;
        QVERIFY(queue.write(sample(QStringLiteral("last@example.org")), nullptr, &path));
        // Past 9999 the number simply grows to five digits.
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Message10000.txt"));
        const QStringList waiting = queue.waitingFiles();
        // waitingFiles orders by number, not by text. Sorted as text, Message10000.txt would fall
        // between Message1000.txt and Message1001.txt, since '.' sorts before '0'.
        QCOMPARE(waiting.size(), 10001);
        QCOMPARE(waiting.at(9999), QStringLiteral("Message9999.txt"));
        QCOMPARE(waiting.last(), QStringLiteral("Message10000.txt"));
    }

    void names_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::newRow("first") << QStringLiteral("Message0000.txt") << 0;
        QTest::newRow("five digits") << QStringLiteral("Message10000.txt") << 10000;
        QTest::newRow("made on Windows") << QStringLiteral("MESSAGE0007.TXT") << 7;
        // Fewer than four digits gives -1, as does any suffix after .txt.
        QTest::newRow("three digits") << QStringLiteral("Message001.txt") << -1;
        QTest::newRow("held") << QStringLiteral("Message0001.txt.held") << -1;
        QTest::newRow("temporary") << QStringLiteral(".new-abc123.part") << -1;
        QTest::newRow("other") << QStringLiteral("Reussies.csv") << -1;
    }
    void names() {
        QFETCH(QString, name);
        QFETCH(int, number);
        QCOMPARE(MessageQueue::numberOf(name), number);
        // Upper-case names are recognised, but fileName is not expected to reproduce them, so the
        // round trip is checked only for mixed-case names.
        if (number >= 0 && name.startsWith(QLatin1String("Message")))
            QCOMPARE(MessageQueue::fileName(number), name);
    }

    void aTakenMessageStaysOnDiskUntilSentOrPutBack() {
        {
            // The writer queue is destroyed before reading starts, so the reading queue sees only
            // what is on disk.
            MessageQueue writer(folder());
            for (const char* a : {"a@example.org", "b@example.org", "c@example.org"})
                QVERIFY(writer.write(sample(QString::fromLatin1(a))));
        }
        MessageQueue queue(folder());
        // takeNext returns the oldest message and holds it: its file stays, but count no longer
        // includes it.
        auto first = queue.takeNext();
        QVERIFY(first);
        QCOMPARE(first->address, QStringLiteral("a@example.org"));
        QVERIFY(queue.hasLoaded());
        QCOMPARE(queue.count(), 2);
        QVERIFY(QFileInfo::exists(queue.loadedPath()));

        // Removes the held file, as after a successful send.
        queue.discardLoaded(); // sent
        QVERIFY(!queue.hasLoaded());
        QCOMPARE(entries().size(), 2);

        auto second = queue.takeNext();
        QCOMPARE(second->address, QStringLiteral("b@example.org"));
        second->subject = QStringLiteral("changé dans la fenêtre");
        // The edited message goes to the lowest free number, 0, since that file was discarded. The
        // held copy of 1 is dropped, so 0 and 2 remain and 0 carries the edit.
        QVERIFY(queue.putBack(*second)); // under the first free name
        QVERIFY(!queue.hasLoaded());
        QCOMPARE(queue.waitingFiles(),
                 (QStringList{QStringLiteral("Message0000.txt"), QStringLiteral("Message0002.txt")}));
        QCOMPARE(WaitingMessage::fromBytes(bytesOf(folder() + QStringLiteral("Message0000.txt"))).subject,
                 QStringLiteral("changé dans la fenêtre"));

        // A crash while a message is held: the next start finds it waiting again.
        QVERIFY(queue.takeNext());
        QVERIFY(queue.takeNext()); // the window took another one; the first stays held too
        // A fresh queue counts held files as nothing waiting until recoverHeld brings both back
        // under their own numbers.
        MessageQueue afterCrash(folder());
        QCOMPARE(afterCrash.count(), 0);
        QCOMPARE(afterCrash.recoverHeld(), 2);
        QCOMPARE(afterCrash.waitingFiles(),
                 (QStringList{QStringLiteral("Message0000.txt"), QStringLiteral("Message0002.txt")}));
    }

    void aHeldMessageWhoseNameWasTakenComesBackUnderAFreeOne() {
        MessageQueue queue(folder());
        QVERIFY(queue.write(sample(QStringLiteral("a@example.org"))));
        QVERIFY(queue.takeNext());
        // A held message keeps its place: a new one does not take its name...
        QString path;
        // The held message's number counts as taken, so this write goes to 1.
        QVERIFY(MessageQueue(folder()).write(sample(QStringLiteral("b@example.org")), nullptr, &path));
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Message0001.txt"));
        // release returns the held message to the waiting list under its own number, 0.
        QVERIFY(queue.release());
        QCOMPARE(WaitingMessage::fromBytes(bytesOf(folder() + QStringLiteral("Message0000.txt"))).address,
                 QStringLiteral("a@example.org"));
        QVERIFY(QFile::remove(folder() + QStringLiteral("Message0001.txt")));
        // ... but a writer that does not know held files (an older copy) may take it.
        QVERIFY(queue.takeNext());
        // A writer that ignores held files reuses number 0 while the message is held again.
        QVERIFY(writeBytes(folder() + QStringLiteral("Message0000.txt"),
                           sample(QStringLiteral("new@example.org")).toBytes()));
        MessageQueue afterCrash(folder());
        // Recovery finds 0 taken by the newcomer and restores the held message under the first
        // free number, 1, keeping both.
        QCOMPARE(afterCrash.recoverHeld(), 1);
        QCOMPARE(afterCrash.waitingFiles(),
                 (QStringList{QStringLiteral("Message0000.txt"), QStringLiteral("Message0001.txt")}));
        QCOMPARE(WaitingMessage::fromBytes(bytesOf(folder() + QStringLiteral("Message0001.txt"))).address,
                 QStringLiteral("a@example.org"));
    }

    void deleteAllTakesTheHeldOneToo() {
        MessageQueue queue(folder());
        for (int i = 0; i < 3; ++i)
            QVERIFY(queue.write(sample(QStringLiteral("x@example.org"))));
        QVERIFY(queue.takeNext());
        // The held file goes as well as the waiting ones.
        QCOMPARE(queue.deleteAll(), 0);
        QVERIFY(entries().isEmpty());
    }

    void aFileWithoutItsLastTab() {
        // The last field has no closing tab: the body runs to the end of the bytes and its final
        // CRLF is dropped.
        const WaitingMessage m = WaitingMessage::fromBytes("N\tn@example.org\tS\t\tligne 1\r\nligne 2\r\n");
        QCOMPARE(m.body, QStringLiteral("ligne 1\r\nligne 2"));
        QCOMPARE(m.subject, QStringLiteral("S"));
        QVERIFY(m.attachments.isEmpty());
    }

    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("identification");
        QTest::addColumn<QString>("folder");
        // The single argument is the identification, a '|', then the task folder.
        QTest::newRow("from ovilia") << QStringList{QStringLiteral("Version 9.1.4|/data/03-TachesMsg/")}
                                     << QStringLiteral("Version 9.1.4")
                                     << QStringLiteral("/data/03-TachesMsg/");
        // A folder without its final separator gets one added.
        QTest::newRow("reload") << QStringList{QStringLiteral("reload|/data/03-TachesMsg")}
                                << QStringLiteral("reload") << QStringLiteral("/data/03-TachesMsg/");
        QTest::newRow("alone") << QStringList{} << QString() << QString();
        QTest::newRow("reload alone")
            << QStringList{QStringLiteral("reload|")} << QStringLiteral("reload") << QString();
        // Arguments split at spaces are joined with one space before the '|' is looked for.
        QTest::newRow("typed without quotes")
            << QStringList{QStringLiteral("Version"), QStringLiteral("9.0.0|/d e/")}
            << QStringLiteral("Version 9.0.0") << QStringLiteral("/d e/");
        // A trailing backslash becomes a slash.
        QTest::newRow("old backslash")
            << QStringList{QStringLiteral("Version 9.0.0|/data/01-TachesMsg\\")}
            << QStringLiteral("Version 9.0.0") << QStringLiteral("/data/01-TachesMsg/");
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, identification);
        QFETCH(QString, folder);
        const CommandLine c = CommandLine::parse(arguments);
        QCOMPARE(c.identification, identification);
        QCOMPARE(c.taskFolder, folder);
        // Parsing the arguments rebuilt by arguments() gives the same folder, so a restart with
        // them stays on it.
        QCOMPARE(CommandLine::parse(c.arguments()).taskFolder, folder);
    }
};

QTEST_GUILESS_MAIN(TestMessageQueue)
#include "tst_MessageQueue.moc"
