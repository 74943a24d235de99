/*
 * Scans every .cpp and .h file under the source tree's src folder for literal numbers passed to
 * TexteCatalogue and AfficherMessage, then checks that the built catalogue gives non-empty text
 * for each. scan collects each hit as a Use, the number with its file path relative to the source
 * root, into one list per call kind. The test slot loads a Catalogue from the program folder with
 * scripted dialogs, gathers every miss into one report, and also requires that loading asked no
 * dialog question.
 */
#include "store/Catalogue.h"
#include "support/ScriptedDialogs.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

// Every catalogue number the code asks for has an entry in the built catalogue.
// Numbers written as "N + k" stand for one entry per structure kind, N + 1 to N + 9.
class TestCatalogueCoverage : public QObject {
    Q_OBJECT

    struct Use {
        int number;
        QString where;
    };

    static void scan(QList<Use>& texts, QList<Use>& messages) {
        // The optional second capture catches a "+" after the number. "TexteCatalogue(400 + kind"
        // adds entries 401 to 409, while "TexteCatalogue(400)" adds only 400.
        const QRegularExpression text(QStringLiteral("TexteCatalogue\\(\\s*(\\d+)\\s*(\\+)?"));
        const QRegularExpression message(QStringLiteral("AfficherMessage\\(\\s*(\\d+)\\s*\\)"));
        QDirIterator it(QStringLiteral(OVILIA_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString source = QString::fromUtf8(f.readAll());
            const QString where = QDir(QStringLiteral(OVILIA_SOURCE_DIR)).relativeFilePath(path);
            for (auto m = text.globalMatch(source); m.hasNext();) {
                const auto match = m.next();
                const int n = match.captured(1).toInt();
                if (match.captured(2).isEmpty()) texts << Use{n, where};
                else
                    for (int k = 1; k <= 9; ++k) texts << Use{n + k, where};
            }
            for (auto m = message.globalMatch(source); m.hasNext();) messages << Use{m.next().captured(1).toInt(), where};
        }
    }

private Q_SLOTS:
    void everyNumberHasAnEntry() {
        QList<Use> texts, messages;
        scan(texts, messages);
        // An empty scan, such as one over a wrong source folder, would otherwise pass with nothing
        // checked.
        QVERIFY(!texts.isEmpty());
        ScriptedDialogs dialogs;
        Catalogue catalogue(QStringLiteral(OVILIA_PROGRAM_DIR), dialogs);
        QStringList missing;
        for (const Use& u : texts) {
            if (catalogue.TexteCatalogue(u.number).isEmpty()) missing << QStringLiteral("text %1 (%2)").arg(u.number).arg(u.where);
        }
        for (const Use& u : messages) {
            const auto m = catalogue.readMessage(u.number);
            if (!m || m->text.isEmpty()) missing << QStringLiteral("message %1 (%2)").arg(u.number).arg(u.where);
        }
        // The same number missing twice in one file gives the same line, so it is reported once.
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
        // The catalogue must load without putting any question to the user.
        QVERIFY(dialogs.asked().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCatalogueCoverage)
#include "tst_CatalogueCoverage.moc"
