/*
 * Checks a sender address against a narrow ASCII pattern and proposes an SMTP server and account
 * from a preset table keyed by domain. Both functions work on plain strings and keep no state.
 */
#include "mail/sender/AddressRules.h"

#include <QStringList>

namespace {

bool letter(QChar c) {
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}
bool digit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

bool AdresseValide(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t.count(QLatin1Char('@')) != 1) return false;
    const qsizetype at = t.indexOf(QLatin1Char('@'));
    const QString local = t.left(at);
    const QString domain = t.mid(at + 1);
    if (local.isEmpty()) return false;
    for (const QChar c : local) {
        if (!letter(c) && !digit(c) && c != QLatin1Char('_') && c != QLatin1Char('.') &&
            c != QLatin1Char('-'))
            return false;
    }
    if (!domain.contains(QLatin1Char('.'))) return false;
    const QStringList labels = domain.split(QLatin1Char('.'));
    const QString top = labels.last();
    if (top.size() < 2 || top.size() > 3) return false;
    for (const QChar c : top) {
        if (!letter(c)) return false;
    }
    for (qsizetype i = 0; i + 1 < labels.size(); ++i) {
        // An empty inner label, as in "a@b..com", fails this length check.
        if (labels.at(i).size() < 2) return false;
        for (const QChar c : labels.at(i)) {
            if (!letter(c) && !digit(c) && c != QLatin1Char('-')) return false;
        }
    }
    return true;
}

SmtpSuggestion suggererSmtp(const QString& address, const QString& server, const QString& account,
                            const QString& presets) {
    // A server other than empty or "smtp.", together with a non-empty account, is returned
    // unchanged.
    if (!(server.isEmpty() || server == QLatin1String("smtp.") || account.isEmpty()))
        return {server, account};
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // An address without an at sign gives an empty domain, which matches only a preset whose
    // domain part is empty.
    const QString domain = at < 0 ? QString() : address.mid(at + 1);
    const QStringList entries = presets.split(QLatin1Char('\t'));
    // Entries past the hundredth are ignored, and an entry without a bar is skipped.
    for (qsizetype i = 0; i < entries.size() && i < 100; ++i) {
        const QStringList parts = entries.at(i).split(QLatin1Char('|'));
        if (parts.size() < 2 || parts.at(0) != domain) continue;
        const QString mode = parts.value(2);
        if (mode == QLatin1String("C")) return {parts.at(1), address};
        if (mode == QLatin1String("N")) return {parts.at(1), address.left(at)};
        // A missing or unknown mode keeps the account passed in.
        return {parts.at(1), account};
    }
    return {QStringLiteral("smtp.") + domain, address};
}
