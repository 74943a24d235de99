#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// One mailbox: a display name (may be empty) and an address.
struct MailAddress {
    QString name;
    QString address;
    bool operator==(const MailAddress&) const = default;
};

// CR LF, CR and LF each become one space: a header or a log line never runs into the next.
QString withoutLineBreaks(QString text);

// The addresses of a copy field as typed: entries separated by ";" or "," (outside double
// quotes), each a bare address or a name followed by the address in angle brackets. CR and LF
// count as separators. Empty entries are dropped.
QList<MailAddress> parseAddressList(const QString& text);

// Whether an address may go into the SMTP envelope: one "@" with text on both sides, no space,
// control character, angle bracket, quote, comma or semicolon.
bool envelopeAddress(const QString& address);

// A header value as RFC 2047 encoded words (UTF-8, base64) when it holds anything but printable
// ASCII, plain otherwise; CR and LF become spaces first. `phrase`: a display name, quoted when
// plain and holding a special character. Long encoded values are folded between words.
QByteArray encodeHeaderText(const QString& text, bool phrase = false);
// "Name <address>", or the address alone when the name is empty.
QByteArray encodeMailbox(const MailAddress& mailbox);

// A message as it leaves: sender, recipients, subject, HTML body and files.
struct OutgoingMail {
    MailAddress from;
    QList<MailAddress> to;
    QList<MailAddress> copies;
    QList<MailAddress> blindCopies; // in the envelope only, never in a header
    QString subject;
    QString html;
    QStringList attachments; // absolute paths
    QDateTime date;

    // Every address of the envelope, To, Cc then Bcc, each once.
    QStringList envelopeRecipients() const;
};

// The message's bytes (CR LF lines): headers, then multipart/mixed with the HTML body in UTF-8
// (so "œ" and "€" pass, which ISO-8859-1 cannot carry) and each file in base64. False with the
// reason when a file cannot be read.
bool buildMime(const OutgoingMail& mail, QByteArray& out, QString* error = nullptr);
