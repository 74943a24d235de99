/*
 * Starts companion programs and asks the desktop's file manager to show a file. startIfPresent
 * checks the file before handing it and its argument list to QProcess::startDetached, which uses
 * no shell. showInFileManager speaks D-Bus on the session bus. It first makes sure the
 * FileManager1 service is either running or activatable, then sends ShowItems with the file's URL.
 * Both bus calls block, with timeouts of 2 and 5 seconds.
 */
#include "platform/Programs.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace Programs {

bool startIfPresent(const QString& folder, const QString& program, const QStringList& arguments) {
    const QFileInfo info(folder + program);
    // A missing or non-executable file returns false before any start is tried.
    if (!info.isFile() || !info.isExecutable()) return false;
    return QProcess::startDetached(info.absoluteFilePath(), arguments);
}

bool showInFileManager(const QString& path) {
    static const QString service = QStringLiteral("org.freedesktop.FileManager1");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !QFileInfo::exists(path)) return false;
    // Running, or one the bus can start.
    QDBusConnectionInterface* names = bus.interface();
    if (!names) return false;
    if (!names->isServiceRegistered(service).value()) {
        // When the service is not running, the bus daemon is asked which names it can start,
        // waiting at most 2 s. An error reply or a missing name gives false.
        const QDBusMessage listed = bus.call(
            QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                           QStringLiteral("org.freedesktop.DBus"),
                                           QStringLiteral("ListActivatableNames")),
            QDBus::Block, 2000);
        if (listed.type() != QDBusMessage::ReplyMessage || listed.arguments().isEmpty() ||
            !listed.arguments().first().toStringList().contains(service))
            return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"),
                                                       service, QStringLiteral("ShowItems"));
    // ShowItems takes a list of file URIs and a startup id, sent here empty. The path is made
    // absolute first so that the URL is a full file URL.
    call << QStringList{QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)}
         << QString();
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    // Only a normal reply counts; an error reply or a 5 s timeout gives false.
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace Programs
