#pragma once
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The local mail server of tests/support/smtp_server.py, on a free port of 127.0.0.1, for
// as long as the object lives.
class MailServer {
public:
    explicit MailServer(const QStringList& options) {
        QVERIFY(m_folder.isValid());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(
            QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral(OVILIA_SOURCE_DIR "/tests/support/smtp_server.py"), m_folder.path()} +
                options);
        QVERIFY(m_process.waitForStarted(5000));
        QElapsedTimer t;
        t.start();
        while (!m_process.canReadLine() && t.elapsed() < 10000)
            m_process.waitForReadyRead(200);
        port = m_process.readLine().trimmed().toInt();
        QVERIFY2(port > 0, "the mail server did not start");
    }
    ~MailServer() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) m_process.kill(), m_process.waitForFinished(1000);
    }

    // The messages received, in order, as the server's parser read them.
    QList<QJsonObject> messages() const {
        QList<QJsonObject> list;
        const QDir dir(m_folder.path());
        for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly)) list << QJsonDocument::fromJson(f.readAll()).object();
        }
        return list;
    }
    // The HTML part of a message received, decoded.
    static QString html(const QJsonObject& message) {
        const QJsonObject part = message[QStringLiteral("parts")].toArray()[0].toObject();
        return QString::fromUtf8(QByteArray::fromBase64(part[QStringLiteral("data")].toString().toLatin1()));
    }
    // A sender configuration file for this server, sender "paroisse@example.org": confirmed, the
    // given pause (a file's 0 reads as 3000), no encryption and no login unless asked.
    QByteArray senderFile(int delay, bool confirmed = true, bool ssl = false, bool login = false) const {
        return "127.0.0.1\r\nparoisse\r\n|Paroisse| <paroisse@example.org>\r\n\r\n" +
               QByteArray::number(port) + "\r\n\r\n\r\n\r\n\r\n" + (confirmed ? "True" : "False") + "\r\n" +
               (login ? " 1 " : " 0 ") + "\r\n" + (ssl ? " 1 " : " 0 ") + "\r\n\r\n\r\n" +
               QByteArray::number(delay) + "\r\n";
    }
    int busyTries() const {
        QFile f(m_folder.filePath(QStringLiteral("busy.count")));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toInt() : 0;
    }

    int port = 0;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
};

struct ProgramRun {
    int status = -1;
    QStringList out;
    QString err;
};

// The built Maris Mails on a test's own root without any display, as a scheduled task runs it.
inline ProgramRun runMarisMails(const QString& root, const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OVILIA_ROOT"), root);
    env.insert(QStringLiteral("HOME"), root);
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // no display is needed
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("OVILIA_BIN") + QStringLiteral("/MarisMails"), arguments);
    if (!p.waitForFinished(120000)) p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            QString::fromUtf8(p.readAllStandardError())};
}
