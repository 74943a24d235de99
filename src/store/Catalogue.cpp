/*
 * Reads numbered lines from two files in the program folder. Texts are cached per number and
 * returned with placeholders filled. Messages are read afresh on each call, split with ChampTexte
 * into kind, title and text fields, and shown through Dialogs.
 */
#include "store/Catalogue.h"

#include "common/TextFile.h"

#include <QFile>
#include <QFileInfo>

Catalogue::Catalogue(QString programFolder, Dialogs& dialogs, QString programTitle)
    : m_folder(std::move(programFolder)), m_dialogs(dialogs), m_title(std::move(programTitle)) {
    // The paths append file names directly, so a non-empty folder gets a trailing slash.
    if (!m_folder.isEmpty() && !m_folder.endsWith(QLatin1Char('/'))) m_folder += QLatin1Char('/');
}

QString Catalogue::textsPath() const { return m_folder + QStringLiteral("Messages.OV2"); }
QString Catalogue::messagesPath() const { return m_folder + QStringLiteral("Messages.OVL"); }

QString Catalogue::applyPlaceholders(QString s, const QString& p1, const QString& p2,
                                     const QString& p3) const {
    s.replace(QStringLiteral("<App.Title>"), m_title);
    s.replace(QStringLiteral("<vbCrLf>"), QStringLiteral("\r\n"));
    // Parameters go in after <App.Title> and <vbCrLf>, so those markers inside a parameter stay as
    // written.
    s.replace(QStringLiteral("<Parametre1>"), p1.trimmed());
    s.replace(QStringLiteral("<Parametre2>"), p2.trimmed());
    s.replace(QStringLiteral("<Parametre3>"), p3.trimmed());
    return s;
}

QString Catalogue::TexteCatalogue(int number, const QString& p1, const QString& p2, const QString& p3) {
    // Numbers outside 0 to MaxNumber have no cache slot and give an empty text.
    if (number < 0 || number > MaxNumber) return QString();
    auto& cached = m_cache[number];
    // Only found texts are kept: a number not in the file stays nullopt and is looked up again on
    // the next call.
    if (!cached) {
        if (!QFileInfo(textsPath()).isFile()) {
            // With the texts file missing, message 129 is shown on every such call and nothing is
            // cached.
            AfficherMessage(129);
            return QString();
        }
        cached = TextFile::numberedLine(textsPath(), number);
    }
    return cached ? applyPlaceholders(*cached, p1, p2, p3) : QString();
}

std::optional<Catalogue::Message> Catalogue::readMessage(int number) const {
    const auto content = TextFile::numberedLine(messagesPath(), number);
    if (!content) return std::nullopt;
    QString line = *content;
    line.replace(QStringLiteral("<App.Title>"), m_title);
    line.replace(QStringLiteral("<vbCrLf>"), QStringLiteral("\r\n"));
    const QString kind = ChampTexte(line, 1);
    Message m;
    // A kind field other than "!", "?" or "X", empty included, gives the information icon.
    m.icon = kind == QLatin1String("!")   ? Dialogs::Icon::Warning
             : kind == QLatin1String("?") ? Dialogs::Icon::Question
             : kind == QLatin1String("X") ? Dialogs::Icon::Error
                                          : Dialogs::Icon::Information;
    m.title = ChampTexte(line, 2);
    // An empty title field falls back to the program title.
    if (m.title.isEmpty()) m.title = m_title;
    m.text = ChampTexte(line, 3);
    return m;
}

void Catalogue::AfficherMessage(int number) {
    if (!QFileInfo(messagesPath()).isFile()) {
        m_dialogs.message(Dialogs::Icon::Error, m_title,
                          QStringLiteral("Votre logiciel est mal installé : il manque le fichier ") +
                              m_folder + QStringLiteral("Messages.OVL"));
        return;
    }
    const auto m = readMessage(number);
    // A number not found or a message with empty text shows nothing.
    if (!m || m->text.isEmpty()) return;
    m_dialogs.message(m->icon, m->title, m->text);
}

QString ChampTexte(const QString& text, int n, const QString& separator) {
    if (n <= 0) return QString();
    // Only the first character of the separator is used.
    const QChar sep = separator.isEmpty() ? QLatin1Char('\t') : separator.at(0);
    int field = 1;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != sep) continue;
        if (field == n) return text.mid(start, i - start);
        ++field;
        start = i + 1;
    }
    // The last field runs to the end of the text: ChampTexte("a\tb", 2) gives "b", field 3 gives
    // empty, and in "a\t\tb" field 2 is empty.
    return field == n ? text.mid(start) : QString();
}
