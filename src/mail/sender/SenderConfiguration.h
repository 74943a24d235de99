#pragma once
#include <QByteArray>
#include <QString>

// A sender configuration: "Messager.cfg" (the current one) or a saved sender's file (its address
// in lower case + ".cfg"). Windows-1252 text, one value per line, CR LF:
//  1 SMTP server, 2 account name, 3 "|" + display name + "| <" + address + ">", 4 empty,
//  5 port, 6 default copies, 7 default recipient's name, 8 his address, 9 default blind copies,
//  10 "True"/"False" (confirmed by a successful send), 11 " 1 "/" 0 " authentication,
//  12 " 1 "/" 0 " SSL, 13 and 14 empty, 15 the pause between two e-mails in milliseconds.
// The password never goes into these files (they lie in the shared task folders): it lives in
// the user's keyring or private file (`PasswordStore`). Lines 4 and 13 of older files, a password
// in clear or scrambled, are read once so that it can be moved there.
struct SenderConfiguration {
    QString server;
    QString account;
    QString displayName;
    QString address;
    QString port;
    QString copies;
    QString recipientName;
    QString recipientAddress;
    QString blindCopies;
    bool confirmed = false;
    bool authentication = false;
    bool ssl = false;
    int delay = 3000;

    // Kept apart from the file: the password from the store, or one found in an older file.
    QString password;
    bool passwordInFile = false; // line 4 or 13 held one

    static constexpr int DefaultDelay = 3000;

    // Lines as read; reading stops at the end of the file, the rest keeping its defaults.
    static SenderConfiguration fromBytes(const QByteArray& bytes);
    // The file's bytes, without any password.
    QByteArray toBytes() const;

    // Line 3 and back. A display name holding a comma or a "|" survives.
    static QString senderLine(const QString& displayName, const QString& address);
    static void readSenderLine(const QString& line, QString& displayName, QString& address);
    // The sender as catalogue message 65 shows it: "|" shown as double quotes.
    QString senderText() const {
        return senderLine(displayName, address).replace(QLatin1Char('|'), QLatin1Char('"'));
    }
};

// BrouillerMotDePasse: a character whose Windows-1252 code is at most the limit becomes the one of
// code limit minus its own; applied twice it gives the text back. Only used to read the passwords
// older files hold.
QString BrouillerMotDePasse(const QString& text);
