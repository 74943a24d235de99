#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// One message handed from Ovilia to Maris Mails. On disk it is one line of five fields, each
// followed by a TAB, in Windows-1252 with CR LF: name, address, subject, attachments ("|"
// between paths), body (plain text, or the HTML of a message Maris Mails put back).
struct WaitingMessage {
    QString name;
    QString address;
    QString subject;
    QStringList attachments;
    QString body;

    // Why the message cannot be written as it is (an attachment path the format cannot carry),
    // empty when it can.
    QString problem() const;

    // The file's bytes. A TAB, CR or LF inside the first four fields becomes a space and their
    // trailing spaces go; the body keeps its line breaks as CR LF and its TABs become spaces,
    // so no field ever runs into the next.
    QByteArray toBytes() const;

    // The reader takes the whole content and splits it at TAB, so the body's lines survive.
    static WaitingMessage fromBytes(const QByteArray& bytes);

    bool operator==(const WaitingMessage&) const = default;
};
