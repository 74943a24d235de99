#include <QFile>
#include <QHash>
#include <QSet>
#include <QtTest>

// The arrows of the house, read from the libraries as CMake links them: no cycle; a core never
// reaches Qt Widgets; a window library links the kits (ui, common dialogs) and cores, never another
// window library (only the assembly, above them all, knows them).
class TestLibraryGraph : public QObject {
    Q_OBJECT

    QHash<QString, QString> kind;      // library -> "core" or "windows"
    QHash<QString, QStringList> links; // library -> what it links directly

    QStringList reach(const QString& from) const {
        QStringList out;
        QSet<QString> seen;
        QStringList todo = links.value(from);
        while (!todo.isEmpty()) {
            const QString next = todo.takeFirst();
            if (seen.contains(next)) continue;
            seen.insert(next);
            out << next;
            todo << links.value(next);
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        QFile file(QStringLiteral(OVILIA_LIBRARY_GRAPH));
        QVERIFY2(file.open(QIODevice::ReadOnly), OVILIA_LIBRARY_GRAPH);
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QStringList parts = QString::fromUtf8(line).split(QLatin1Char('|'));
            if (parts.size() != 3) continue;
            kind.insert(parts[0], parts[1]);
            links.insert(parts[0], parts[2].split(QLatin1Char(','), Qt::SkipEmptyParts));
        }
        QVERIFY(kind.size() > 10);
        QVERIFY(kind.contains(QStringLiteral("ovilia_assembly")));
    }

    void noCycle() {
        for (auto it = kind.cbegin(); it != kind.cend(); ++it)
            QVERIFY2(!reach(it.key()).contains(it.key()), qPrintable(it.key()));
    }

    void coresNeverReachWidgets() {
        for (auto it = kind.cbegin(); it != kind.cend(); ++it) {
            if (it.value() != QLatin1String("core")) continue;
            for (const QString& lib : reach(it.key())) {
                QVERIFY2(!lib.contains(QLatin1String("Widgets")) &&
                             !lib.contains(QLatin1String("PrintSupport")),
                         qPrintable(it.key() + QStringLiteral(" -> ") + lib));
                QVERIFY2(kind.value(lib) != QLatin1String("windows"),
                         qPrintable(it.key() + QStringLiteral(" -> ") + lib));
            }
        }
    }

    void windowLibrariesNeverLinkEachOther() {
        for (auto it = kind.cbegin(); it != kind.cend(); ++it) {
            if (it.value() != QLatin1String("windows") || it.key() == QLatin1String("ovilia_assembly"))
                continue;
            for (const QString& lib : links.value(it.key())) {
                if (kind.value(lib) != QLatin1String("windows")) continue;
                // The two kits: ovilia's widgets, and the dialogs both programs show.
                QVERIFY2(lib == QLatin1String("ovilia_ui") || lib == QLatin1String("ovilia_common_windows"),
                         qPrintable(it.key() + QStringLiteral(" -> ") + lib));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestLibraryGraph)
#include "tst_LibraryGraph.moc"
