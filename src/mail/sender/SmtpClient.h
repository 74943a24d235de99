#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// How a connection is protected. Port 465 means TLS from the first byte; any other port with
// encryption asked for means STARTTLS, and the send fails when the server does not offer it.
enum class SmtpTls { None, StartTls, Implicit };

struct SmtpSettings {
    QString server;
    int port = 25;
    SmtpTls tls = SmtpTls::None;
    bool authentication = false;
    QString account;
    QString password;
    // Certificates are always verified; this file replaces the system's authorities (tests).
    QString caFile;
    int connectTimeoutSeconds = 30;
    // A server that does not answer a command, or a transfer that stalls, for this long fails.
    int responseTimeoutSeconds = 60;
};

struct SmtpResult {
    enum class Kind { Sent, Transient, Permanent };
    Kind kind = Kind::Sent;
    int code = 0;  // the server's last reply code, 0 when none
    QString error; // what went wrong, in French, with the server's or library's words
    bool sent() const { return kind == Kind::Sent; }
};

// One message through one SMTP connection with libcurl. A login never crosses the network in
// clear: with authentication and no TLS the send is refused before connecting.
class SmtpClient {
public:
    explicit SmtpClient(SmtpSettings settings);

    // Called while the transfer runs, so that a window keeps answering.
    std::function<void()> tick;

    SmtpResult send(const QString& from, const QStringList& recipients, const QByteArray& message) const;

    // Why these settings cannot be used, empty when they can.
    static QString problem(const SmtpSettings& settings);

private:
    SmtpSettings m_settings;
};
