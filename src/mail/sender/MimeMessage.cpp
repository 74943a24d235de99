/*
 * Builds the raw bytes of an outgoing message and the header pieces it is made of. Display names,
 * subjects and file names become quoted or RFC 2047 encoded words when they are not printable
 * ASCII, and bodies and files become base64 in 76-character CR LF lines. Typed address lists are
 * split into mailboxes by parseAddressList, and envelopeAddress vets each address for the SMTP
 * envelope. buildMime puts these together as one multipart/mixed message: the date, the sender, To
 * and Cc, the subject and a Message-ID, then the HTML part and one part per attached file. Blind
 * copies are never written into the headers.
 */
#include "mail/sender/MimeMessage.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QSet>
#include <QUrl>

QString withoutLineBreaks(QString text) {
    // CR LF is replaced before the lone CR and LF, so a Windows line break gives one space, not
    // two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

namespace {

// Only 0x20 to 0x7e passes, so a TAB or any accented letter sends the text down the encoded-word
// path; an empty text counts as plain.
bool plainAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
    // A plain text that looks like an encoded word would be decoded by readers.
    return !text.contains(QLatin1String("=?"));
}

// Encoded words of at most 75 characters, never splitting a character's UTF-8 bytes.
QList<QByteArray> encodedWords(const QString& text) {
    // Each word carries at most 45 UTF-8 bytes; 45 bytes give exactly 60 base64 characters, so no
    // padding is needed until the last word.
    QList<QByteArray> words;
    QByteArray chunk;
    const int maxBytes = 45; // 60 base64 characters + "=?UTF-8?B?" + "?=" = 72
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString one(text.at(i));
        // A surrogate pair is taken as one character so that its four UTF-8 bytes land in the same
        // word.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()) one += text.at(++i);
        const QByteArray bytes = one.toUtf8();
        // With at most four bytes per character, the chunk is never empty when it is flushed here,
        // so no empty word is produced.
        if (chunk.size() + bytes.size() > maxBytes) {
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty()) words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
    return words;
}

QByteArray base64Lines(const QByteArray& data) {
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    // Room for the base64 text, two bytes of CR LF per full line, and two more for the last,
    // shorter line.
    out.reserve(b64.size() + b64.size() / 76 * 2 + 2);
    // Empty data gives no line at all, not a lone CR LF.
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    return out;
}

// The domain after the last "@" is kept only when "x@" + domain passes envelopeAddress; "bob" (no
// "@") or "a@b c" both give "localhost".
QString domainOf(const QString& address) {
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    const QString d = at < 0 ? QString() : address.mid(at + 1);
    return envelopeAddress(QStringLiteral("x@") + d) ? d : QStringLiteral("localhost");
}

} // namespace

// First pass: cut the text into raw entries. Second pass: split each entry into name and address.
QList<MailAddress> parseAddressList(const QString& text) {
    QStringList entries;
    QString current;
    bool quoted = false;
    for (QChar c : text) {
        // Quotes toggle on every double quote, so a separator inside "Dupont, Jean" does not cut
        // the entry.
        if (c == QLatin1Char('"')) quoted = !quoted;
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
            (!quoted && (c == QLatin1Char(';') || c == QLatin1Char(',')))) {
            entries << current;
            current.clear();
            // A line break ends any open quote, so one stray quote cannot join every following
            // line into a single entry.
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) quoted = false;
            continue;
        }
        current += c;
    }
    entries << current;
    QList<MailAddress> list;
    for (const QString& raw : entries) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty()) continue;
        const qsizetype open = entry.lastIndexOf(QLatin1Char('<'));
        const qsizetype close = entry.lastIndexOf(QLatin1Char('>'));
        MailAddress a;
        if (open >= 0 && close > open) {
            a.address = entry.mid(open + 1, close - open - 1).trimmed();
            a.name = entry.left(open).trimmed();
            // Surrounding quotes are dropped only when the name both starts and ends with one,
            // e.g. "\"Jean\"" becomes "Jean".
            if (a.name.size() >= 2 && a.name.startsWith(QLatin1Char('"')) &&
                a.name.endsWith(QLatin1Char('"')))
                a.name = a.name.mid(1, a.name.size() - 2).trimmed();
        } else {
            // Without a well-ordered bracket pair the whole trimmed entry is taken as the address,
            // and the name stays empty.
            a.address = entry;
        }
        list << a;
    }
    return list;
}

bool envelopeAddress(const QString& address) {
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    // at <= 0 rejects both a missing "@" and a leading one; the second test rejects a trailing
    // "@".
    if (at <= 0 || at == address.size() - 1) return false;
    for (QChar c : address) {
        const ushort u = c.unicode();
        // Every character at or below space, DEL, and each of the listed specials rejects the
        // whole address.
        if (u <= 0x20 || u == 0x7f || QStringLiteral("<>\"(),;[]\\").contains(c)) return false;
    }
    return true;
}

QByteArray encodeHeaderText(const QString& raw, bool phrase) {
    // Line breaks become spaces before the check, so a header value can never start a new header
    // line.
    const QString text = withoutLineBreaks(raw).trimmed();
    if (plainAscii(text)) {
        if (!phrase) return text.toLatin1();
        // The RFC 5322 specials: a plain name holding one of these must be quoted to stay a single
        // phrase.
        static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
        bool special = false;
        for (QChar c : text)
            special = special || specials.contains(c);
        if (!special) return text.toLatin1();
        QString q = text;
        // Backslashes are doubled before quotes are escaped, so the backslash added for a quote is
        // not doubled again.
        q.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        return '"' + q.toLatin1() + '"';
    }
    // Words are joined with CR LF plus a space, which folds a long value over continuation lines.
    return encodedWords(text).join("\r\n ");
}

QByteArray encodeMailbox(const MailAddress& mailbox) {
    // The address goes out as its UTF-8 bytes without any encoding; only the name is encoded.
    const QByteArray address = withoutLineBreaks(mailbox.address).trimmed().toUtf8();
    // A name made only of spaces counts as empty, which gives the bare address without angle
    // brackets.
    if (mailbox.name.trimmed().isEmpty()) return address;
    return encodeHeaderText(mailbox.name, true) + " <" + address + '>';
}

QStringList OutgoingMail::envelopeRecipients() const {
    QStringList list;
    QSet<QString> seen;
    for (const auto* group : {&to, &copies, &blindCopies})
        for (const MailAddress& a : *group) {
            // Duplicates are found on the trimmed, lowercased address, and the first spelling met
            // is the one kept.
            const QString key = a.address.trimmed().toLower();
            if (seen.contains(key)) continue;
            seen.insert(key);
            list << a.address.trimmed();
        }
    return list;
}

bool buildMime(const OutgoingMail& mail, QByteArray& out, QString* error) {
    // Mailboxes of one field are separated by a comma and folded, one per continuation line.
    auto mailboxes = [](const QList<MailAddress>& list) {
        QList<QByteArray> parts;
        for (const MailAddress& a : list)
            parts << encodeMailbox(a);
        return parts.join(",\r\n ");
    };
    // A random 64-bit number in base 36 between "=_part_" and "_=" makes the boundary; "=_" cannot
    // occur in base64 text.
    const QByteArray boundary =
        "=_part_" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + "_=";
    // An invalid date, such as a default-constructed one, is replaced by the current local time.
    const QDateTime date = mail.date.isValid() ? mail.date : QDateTime::currentDateTime();

    out.clear();
    out += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    out += "From: " + encodeMailbox(mail.from) + "\r\n";
    if (!mail.to.isEmpty()) out += "To: " + mailboxes(mail.to) + "\r\n";
    if (!mail.copies.isEmpty()) out += "Cc: " + mailboxes(mail.copies) + "\r\n";
    out += "Subject: " + encodeHeaderText(mail.subject) + "\r\n";
    // The Message-ID joins milliseconds since the epoch, a random base-36 number and the sender's
    // domain, or "localhost" when that domain is not usable.
    out += "Message-ID: <" + QByteArray::number(date.toMSecsSinceEpoch()) + '.' +
           QByteArray::number(QRandomGenerator::global()->generate64(), 36) + '@' +
           domainOf(mail.from.address).toLatin1() + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";

    out += "--" + boundary + "\r\n";
    out += "Content-Type: text/html; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    // The HTML part is always present, even when the body is empty.
    out += base64Lines(mail.html.toUtf8());

    static const QMimeDatabase types;
    for (const QString& path : mail.attachments) {
        QFile file(path);
        // On the first unreadable file the function returns false, leaving a partial message in
        // out.
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            if (error) *error = QStringLiteral("La pièce jointe « %1 » ne peut pas être lue.").arg(path);
            return false;
        }
        const QString name = QFileInfo(path).fileName();
        QByteArray type = types.mimeTypeForFile(path).name().toLatin1();
        if (type.isEmpty()) type = "application/octet-stream";
        out += "--" + boundary + "\r\n";
        // A quote or backslash in a name would break the quoted parameter, so such names take the
        // encoded path as well.
        if (plainAscii(name) && !name.contains(QLatin1Char('"')) && !name.contains(QLatin1Char('\\'))) {
            out += "Content-Type: " + type + "; name=\"" + name.toLatin1() + "\"\r\n";
            out += "Content-Disposition: attachment; filename=\"" + name.toLatin1() + "\"\r\n";
        } else {
            // RFC 2231 for readers that follow it, encoded words for the others.
            out += "Content-Type: " + type + ";\r\n name=\"" + encodedWords(name).join(' ') + "\"\r\n";
            // RFC 2231 form: UTF-8, an empty language, and percent-encoding of every byte outside
            // the attribute characters listed.
            out += "Content-Disposition: attachment;\r\n filename*=UTF-8''" +
                   QUrl::toPercentEncoding(name, "!#$&+-.^_`|~") + "\r\n";
        }
        out += "Content-Transfer-Encoding: base64\r\n\r\n";
        out += base64Lines(file.readAll());
    }
    // The closing delimiter, with "--" on both sides, ends the multipart body.
    out += "--" + boundary + "--\r\n";
    return true;
}
