#include "mail/sender/SenderConfiguration.h"

#include "common/Cp1252.h"

#include <QStringList>

namespace {

constexpr int kScrambleLimit = 255;

// Lines 1 to 5 were once read as delimited values; a value in double quotes loses them. Commas
// stay: they belong to the value (a display name "DUPONT, Paul").
QString value(const QString& line) {
    QString v = line.trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
        v = v.mid(1, v.size() - 2);
    return v;
}

QString flag(bool on) {
    return on ? QStringLiteral(" 1 ") : QStringLiteral(" 0 ");
}

QString oneLine(QString text) {
    for (QChar& c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
    }
    return text;
}

// A value of lines 1 to 5 as written: in double quotes when reading it bare would change it
// (spaces around it, or quotes of its own around it), so that it reads back as it was.
QString valueLine(const QString& text) {
    const QString v = oneLine(text);
    return value(v) == v ? v : QLatin1Char('"') + v + QLatin1Char('"');
}

} // namespace

QString SenderConfiguration::senderLine(const QString& displayName, const QString& address) {
    return QLatin1Char('|') + oneLine(displayName) + QStringLiteral("| <") + oneLine(address) +
           QLatin1Char('>');
}

void SenderConfiguration::readSenderLine(const QString& line, QString& displayName, QString& address) {
    QString s = line.trimmed();
    displayName.clear();
    address.clear();
    if (s.isEmpty()) return;
    // The address is between the last "<" and the ">" that ends the line.
    const qsizetype open = s.lastIndexOf(QLatin1Char('<'));
    if (open < 0 || !s.endsWith(QLatin1Char('>'))) {
        address = value(s);
        return;
    }
    address = s.mid(open + 1, s.size() - open - 2).trimmed();
    QString name = s.left(open).trimmed();
    // "|name|" as written, or "\"name\"" as shown once "|" is read as a double quote.
    for (const QChar q : {QLatin1Char('|'), QLatin1Char('"')}) {
        if (name.size() >= 2 && name.startsWith(q) && name.endsWith(q)) {
            name = name.mid(1, name.size() - 2);
            break;
        }
    }
    displayName = name;
}

SenderConfiguration SenderConfiguration::fromBytes(const QByteArray& bytes) {
    QStringList lines = Cp1252::decode(bytes).split(QLatin1Char('\n'));
    for (QString& l : lines) {
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    auto line = [&](int n) { return n <= lines.size() ? lines.at(n - 1) : QString(); };
    SenderConfiguration c;
    c.server = value(line(1));
    c.account = value(line(2));
    readSenderLine(value(line(3)), c.displayName, c.address);
    const QString clear = value(line(4));
    c.port = value(line(5));
    c.copies = line(6);
    c.recipientName = line(7);
    c.recipientAddress = line(8);
    c.blindCopies = line(9);
    c.confirmed = line(10).trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    c.authentication = line(11).trimmed().toInt() == 1;
    c.ssl = line(12).trimmed().toInt() == 1;
    const QString scrambled = line(13);
    const int delay = line(15).trimmed().toInt();
    c.delay = delay > 0 ? delay : DefaultDelay;
    if (!clear.isEmpty())
        c.password = clear;
    else if (!scrambled.isEmpty())
        c.password = BrouillerMotDePasse(scrambled);
    c.passwordInFile = !clear.isEmpty() || !scrambled.isEmpty();
    return c;
}

QByteArray SenderConfiguration::toBytes() const {
    const QStringList lines{valueLine(server),
                            valueLine(account),
                            senderLine(displayName, address),
                            QString(),
                            valueLine(port),
                            oneLine(copies),
                            oneLine(recipientName),
                            oneLine(recipientAddress),
                            oneLine(blindCopies),
                            confirmed ? QStringLiteral("True") : QStringLiteral("False"),
                            flag(authentication),
                            flag(ssl),
                            QString(),
                            QString(),
                            QString::number(delay)};
    QByteArray out;
    for (const QString& l : lines)
        out += Cp1252::encode(l) + "\r\n";
    return out;
}

QString BrouillerMotDePasse(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        bool ok = false;
        const unsigned char code = static_cast<unsigned char>(Cp1252::encodeChar(c, &ok));
        out += ok && code <= kScrambleLimit
                   ? Cp1252::decodeChar(static_cast<unsigned char>(kScrambleLimit - code))
                   : c;
    }
    return out;
}
