#include "mail/SystemMail.h"

namespace SystemMail {

namespace {

// xdg-email reads an argument beginning with "-" as an option and one beginning with "mailto:" as
// a whole link of its own, with headers; an address is neither.
bool usable(const QString& address) {
    if (!address.contains(QLatin1Char('@')) || address.startsWith(QLatin1Char('-')) ||
        address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return false;
    for (const QChar c : address) {
        if (c.unicode() < 32 || c.isSpace()) return false;
    }
    return true;
}

} // namespace

QStringList arguments(const Message& message) {
    QStringList args{QStringLiteral("--utf8")};
    for (const QString& a : message.bcc) {
        if (usable(a.trimmed())) args << QStringLiteral("--bcc") << a.trimmed();
    }
    if (!message.subject.isEmpty()) args << QStringLiteral("--subject") << message.subject;
    // xdg-email writes each line end of the body as CR LF itself: it is given bare LF.
    if (!message.body.isEmpty()) {
        QString body = message.body;
        body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        args << QStringLiteral("--body") << body;
    }
    for (const QString& path : message.attachments) {
        if (!path.isEmpty()) args << QStringLiteral("--attach") << path;
    }
    for (const QString& a : message.to) {
        if (usable(a.trimmed())) args << a.trimmed();
    }
    return args;
}

bool send(const Message& message, const MailOutlets& outlets) {
    return outlets.startXdgEmail && outlets.startXdgEmail(arguments(message));
}

} // namespace SystemMail
