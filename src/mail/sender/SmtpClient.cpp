/*
 * Sends one ready-made message to an SMTP server through libcurl and turns the outcome into an
 * SmtpResult. send first checks the settings with problem, then sets up one easy handle:
 * readMessage streams the message from memory, and progress calls back during the transfer. The
 * handle and the recipient list are freed before the result is built. A failure gets a French text
 * from frenchError and is classed as transient or permanent from the server's reply code and the
 * libcurl code.
 */
#include "mail/sender/SmtpClient.h"

#include <cstring>
#include <curl/curl.h>
#include <mutex>

namespace {

// Read position in the message being uploaded; data must outlive the transfer.
struct Upload {
    const QByteArray* data;
    qsizetype offset = 0;
};

// Copies as much as fits in libcurl's buffer from the current offset. When the offset reaches the
// end it returns 0, which ends the upload.
size_t readMessage(char* buffer, size_t size, size_t count, void* user) {
    auto* up = static_cast<Upload*>(user);
    const qsizetype n =
        std::min<qsizetype>(static_cast<qsizetype>(size * count), up->data->size() - up->offset);
    std::memcpy(buffer, up->data->constData() + up->offset, static_cast<size_t>(n));
    up->offset += n;
    return static_cast<size_t>(n);
}

// Returning 0 lets the transfer go on; an empty function is not called.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* tick = static_cast<const std::function<void()>*>(user);
    if (*tick) (*tick)();
    return 0;
}

// Network-level failures that may pass: name lookup, connection, timeout and broken exchanges. Any
// other code is left to the reply code or treated as permanent.
bool transientError(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY:
        return true;
    default:
        return false;
    }
}

// The library speaks English: the user reads what happened in French, with the server and port
// tried, and the library's own words kept for whoever helps him.
QString frenchError(CURLcode code, int reply, const QString& server, int port, const QString& detail) {
    QString what;
    switch (code) {
    case CURLE_LOGIN_DENIED:
        what = QStringLiteral("a refusé le compte ou le mot de passe");
        break;
    case CURLE_USE_SSL_FAILED:
        what = QStringLiteral("ne propose pas de connexion chiffrée");
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        what = QStringLiteral("présente un certificat qui n'a pas pu être vérifié");
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
        what = QStringLiteral("est introuvable : vérifiez son nom et la connexion à Internet");
        break;
    case CURLE_COULDNT_CONNECT:
        what = QStringLiteral("ne répond pas : la connexion est impossible (vérifiez le serveur, le port et la "
                              "connexion à Internet)");
        break;
    case CURLE_OPERATION_TIMEDOUT:
        what = QStringLiteral("n'a pas répondu à temps");
        break;
    case CURLE_SSL_CONNECT_ERROR:
        what = QStringLiteral("n'a pas pu établir la connexion chiffrée (vérifiez le port et la case « Avec "
                              "protocole SSL »)");
        break;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY:
        // A reply of 400 or more means the server answered with a refusal, so its code is shown
        // rather than a broken connection.
        what = reply >= 400 ? QStringLiteral("a refusé le message (code %1)").arg(reply)
                            : QStringLiteral("a interrompu la connexion");
        break;
    default:
        what = reply >= 400 ? QStringLiteral("a refusé le message (code %1)").arg(reply)
                            : QStringLiteral("n'a pas pu recevoir le message");
        break;
    }
    return QStringLiteral("Le serveur SMTP %1 (port %2) %3.\nDétail : %4").arg(server).arg(port).arg(what, detail);
}

// std::call_once makes curl_global_init run once per process, even when sends start from several
// threads.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

SmtpClient::SmtpClient(SmtpSettings settings) : m_settings(std::move(settings)) {}

QString SmtpClient::problem(const SmtpSettings& s) {
    if (s.server.trimmed().isEmpty()) return QStringLiteral("Le serveur SMTP n'est pas indiqué.");
    // Control characters, spaces and URL delimiters would change the meaning of the URL the server
    // is put into, so they are refused.
    for (QChar c : s.server)
        if (c.unicode() <= 0x20 || QStringLiteral("/?#@[]\\").contains(c))
            return QStringLiteral("Le nom du serveur SMTP « %1 » n'est pas valide.").arg(s.server);
    if (s.port < 1 || s.port > 65535) return QStringLiteral("Le port SMTP %1 n'est pas valide.").arg(s.port);
    // A login over an unencrypted connection is refused before any connection is made.
    if (s.authentication && s.tls == SmtpTls::None)
        return QStringLiteral(
            "L'authentification demande une connexion chiffrée : cochez « Avec protocole SSL ». "
            "Le mot de passe n'est jamais envoyé en clair.");
    return QString();
}

SmtpResult SmtpClient::send(const QString& from, const QStringList& recipients,
                            const QByteArray& message) const {
    SmtpResult result;
    // A settings problem is permanent: trying again with the same settings gives the same answer.
    if (const QString p = problem(m_settings); !p.isEmpty()) {
        result.kind = SmtpResult::Kind::Permanent;
        result.error = p;
        return result;
    }
    globalInit();
    CURL* curl = curl_easy_init();
    // A handle that cannot be created is classed as transient.
    if (!curl) {
        result.kind = SmtpResult::Kind::Transient;
        result.error = QStringLiteral("La connexion SMTP ne peut pas être préparée.");
        return result;
    }
    // Implicit TLS uses the smtps scheme, encrypted from the first byte; the other modes start in
    // plain text and rely on CURLOPT_USE_SSL.
    const QByteArray scheme = m_settings.tls == SmtpTls::Implicit ? "smtps://" : "smtp://";
    const QByteArray url =
        scheme + m_settings.server.trimmed().toUtf8() + ':' + QByteArray::number(m_settings.port);
    // Each address is sent in angle brackets, as the SMTP envelope writes it.
    const QByteArray mailFrom = '<' + from.toUtf8() + '>';
    curl_slist* rcpt = nullptr;
    for (const QString& r : recipients)
        rcpt = curl_slist_append(rcpt, ('<' + r.toUtf8() + '>').constData());
    const QByteArray user = m_settings.account.toUtf8();
    const QByteArray password = m_settings.password.toUtf8();
    const QByteArray caFile = m_settings.caFile.toLocal8Bit();
    // libcurl writes its own error text here; zero-filled, so an empty first byte means it wrote
    // nothing.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Upload upload{&message};

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // No signals are used for timeouts, which keeps them usable outside the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, mailFrom.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
    // The peer's certificate and host name are always checked; caFile only replaces the
    // certificate bundle used for the check.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    // Without a login, a server that offers STARTTLS still gets it; with one, TLS is a must.
    curl_easy_setopt(curl, CURLOPT_USE_SSL,
                     m_settings.tls == SmtpTls::None ? static_cast<long>(CURLUSESSL_TRY)
                                                     : static_cast<long>(CURLUSESSL_ALL));
    if (m_settings.authentication) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_settings.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                     static_cast<long>(m_settings.responseTimeoutSeconds));
    // A transfer slower than 1 byte per second for the response timeout is aborted, which covers a
    // server that stalls mid-message.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_settings.responseTimeoutSeconds));
    // Progress must be switched on for the transfer-info callback to be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &tick);

    const CURLcode code = curl_easy_perform(curl);
    long reply = 0;
    // The last SMTP reply code; 0 when the server never answered.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(curl);

    // The reply code is kept even on success.
    result.code = static_cast<int>(reply);
    if (code == CURLE_OK) return result;
    // libcurl's own message when it wrote one, otherwise the generic text for the code.
    const QString detail =
        errorBuffer[0] ? QString::fromUtf8(errorBuffer) : QString::fromUtf8(curl_easy_strerror(code));
    result.error = frenchError(code, static_cast<int>(reply), m_settings.server.trimmed(), m_settings.port, detail);
    // Example: 550 or a refused login is permanent; 421 is transient; a failed connection with no
    // reply (0 and CURLE_COULDNT_CONNECT) is transient; any other case is permanent.
    if (reply >= 500 || code == CURLE_LOGIN_DENIED)
        result.kind = SmtpResult::Kind::Permanent;
    else if ((reply >= 400 && reply < 500) || (reply == 0 && transientError(code)))
        result.kind = SmtpResult::Kind::Transient;
    else
        result.kind = SmtpResult::Kind::Permanent;
    return result;
}
