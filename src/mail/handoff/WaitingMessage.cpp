/*
 * Turns a waiting message into the one-line record its file holds, and reads it back. oneLine
 * flattens the four short fields and bodyText moves the body's breaks to CR LF. problem() reports
 * an attachment path that flattening or the Windows-1252 encoding would change, so a caller can
 * refuse the message before toBytes runs. fromBytes splits the decoded text at TAB, so it relies
 * on toBytes having removed every TAB from the fields.
 */
#include "mail/handoff/WaitingMessage.h"

#include "common/Cp1252.h"

namespace {

const QChar kTab = QLatin1Char('\t');

// Trailing spaces go only after the replacement, so "a\tb\n" becomes "a b" and a field made only
// of breaks becomes empty.
QString oneLine(QString text) {
    for (QChar& c : text) {
        if (c == kTab || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
    }
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

// The order matters: CR LF collapses to LF first, then a lone CR, so "a\r\nb\rc" becomes "a\nb\nc"
// and finally "a\r\nb\r\nc". Replacing CR first would turn each CR LF into two breaks.
QString bodyText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    text.replace(kTab, QLatin1Char(' '));
    return text;
}

} // namespace

QString WaitingMessage::problem() const {
    for (const QString& path : attachments) {
        for (const QChar c : path) {
            // The bar separates paths in the fourth field, and oneLine would turn a TAB or break
            // into a space, so the path read back would differ.
            if (c == QLatin1Char('|') || c == kTab || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                return QStringLiteral(
                           "Le nom de la pièce jointe « %1 » contient un caractère qui ne peut pas être "
                           "transmis (barre verticale, tabulation ou saut de ligne).")
                    .arg(oneLine(path));
            if (!Cp1252::representable(c))
                return QStringLiteral(
                           "Le nom de la pièce jointe « %1 » contient un caractère qui ne peut pas être "
                           "écrit dans le fichier du message.")
                    .arg(path);
        }
    }
    return QString();
}

QByteArray WaitingMessage::toBytes() const {
    // Each path made one line on its own: one that is left blank is no attachment, and is not
    // written as one that the next reading would drop.
    QStringList paths;
    for (const QString& path : attachments) {
        const QString written = oneLine(path);
        if (!written.isEmpty()) paths << written;
    }
    // Each of the five fields ends with a TAB and CR LF closes the line, so fromBytes normally
    // sees six pieces, the last one being "\r\n".
    const QString line = oneLine(name) + kTab + oneLine(address) + kTab + oneLine(subject) + kTab +
                         paths.join(QLatin1Char('|')) + kTab + bodyText(body) + kTab + QStringLiteral("\r\n");
    return Cp1252::encode(line);
}

WaitingMessage WaitingMessage::fromBytes(const QByteArray& bytes) {
    const QStringList fields = Cp1252::decode(bytes).split(kTab);
    auto field = [&](int i) { return i < fields.size() ? fields.at(i) : QString(); };
    WaitingMessage m;
    m.name = field(0);
    m.address = field(1);
    m.subject = field(2);
    // SkipEmptyParts matches toBytes dropping blank paths, so an empty fourth field gives no
    // attachments.
    for (const QString& path : field(3).split(QLatin1Char('|'), Qt::SkipEmptyParts))
        m.attachments << path;
    m.body = field(4);
    // A file whose last field lacks its TAB still ends with the line's CR LF.
    if (fields.size() == 5 && m.body.endsWith(QStringLiteral("\r\n"))) m.body.chop(2);
    return m;
}
