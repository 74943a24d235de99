#include "mail/sender/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

SingleInstance::SingleInstance(const QString& systemRoot, QObject* parent) : QObject(parent) {
    // Per user and per system root, so that tests on their own roots never meet.
    const QByteArray root = QDir::cleanPath(systemRoot).toUtf8();
    m_key = QStringLiteral("MarisMails-%1-%2")
                .arg(::getuid())
                .arg(QString::fromLatin1(
                    QCryptographicHash::hash(root, QCryptographicHash::Sha1).toHex().left(12)));
    m_lock = std::make_unique<QLockFile>(QDir::temp().filePath(m_key + QStringLiteral(".lock")));
    m_lock->setStaleLockTime(0); // stale only when its process is gone, never by age
}

SingleInstance::~SingleInstance() {
    if (m_server) m_server->close();
}

bool SingleInstance::acquire(int waitMs) {
    if (!m_lock->tryLock(waitMs)) return false;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // The lock is ours: a socket left by a copy that died is stale.
    QLocalServer::removeServer(m_key);
    if (m_server->listen(m_key)) {
        connect(m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = m_server->nextPendingConnection()) {
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                socket->disconnectFromServer();
                Q_EMIT showRequested();
            }
        });
    }
    return true;
}

bool SingleInstance::askRunningToShow(int timeoutMs) const {
    QLocalSocket socket;
    socket.connectToServer(m_key);
    return socket.waitForConnected(timeoutMs);
}
