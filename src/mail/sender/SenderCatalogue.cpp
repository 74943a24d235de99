/*
 * Reads numbered user messages from the program folder's catalogue file, fills in their
 * placeholders, and shows them through the dialogs. MessageCatalogue keeps the last text it built,
 * so a repeated call with the same number and parameters does not read the file again. show, ask,
 * counted and list all get their text from it: a single message, a yes/no question, a singular or
 * plural form, or a list of TAB-separated entries.
 */
#include "mail/sender/SenderCatalogue.h"

#include "common/TextFile.h"

#include <QFileInfo>
#include <QStringList>

SenderCatalogue::SenderCatalogue(const QString& programFolder, Dialogs& dialogs, QString title)
    : m_folder(programFolder), m_dialogs(dialogs), m_title(std::move(title)) {
    // A trailing slash is added so that path() can simply append the file name; an empty folder is
    // left empty.
    if (!m_folder.isEmpty() && !m_folder.endsWith(QLatin1Char('/'))) m_folder += QLatin1Char('/');
}

QString SenderCatalogue::MessageCatalogue(int number, const QString& p1, const QString& p2) {
    if (number == m_lastNumber && p1 == m_lastP1 && p2 == m_lastP2) return m_lastText;
    if (!QFileInfo(path()).isFile()) {
        // The missing-file error is shown once per catalogue object; later calls return an empty
        // text without a dialog.
        if (!m_missingShown) {
            m_missingShown = true;
            m_dialogs.message(
                Dialogs::Icon::Error, m_title,
                QStringLiteral("Le fichier Messages.Hp3 est absent du répertoire d'installation de "
                               "votre logiciel."));
        }
        return QString();
    }
    // A line missing from the file gives an empty text, and that empty text is cached like any
    // other.
    QString text = TextFile::numberedLine(path(), number).value_or(QString());
    text.replace(QStringLiteral("<App.Title>"), m_title);
    text.replace(QStringLiteral("<vbCrLf>"), QStringLiteral("\r\n"));
    text.replace(QStringLiteral("<Parametre1>"), p1);
    text.replace(QStringLiteral("<Parametre2>"), p2);
    m_lastNumber = number;
    m_lastP1 = p1;
    m_lastP2 = p2;
    m_lastText = text;
    return text;
}

void SenderCatalogue::show(int number, Dialogs::Icon icon, const QString& p1, const QString& p2) {
    const QString text = MessageCatalogue(number, p1, p2);
    // An empty text, from a missing file or a missing line, shows no dialog.
    if (!text.isEmpty()) m_dialogs.message(icon, m_title, text);
}

// Unlike show, the question is asked even when the text is empty.
bool SenderCatalogue::ask(int number, bool defaultNo, const QString& p1, const QString& p2) {
    const QString text = MessageCatalogue(number, p1, p2);
    return m_dialogs.question(Dialogs::Icon::Question, m_title, text, defaultNo) == Dialogs::Answer::Yes;
}

QString SenderCatalogue::counted(int number, int count) {
    // The count fills <Parametre1>, and the line holds the singular, then a TAB, then the plural.
    const QStringList forms = MessageCatalogue(number, QString::number(count)).split(QLatin1Char('\t'));
    // A count of 0 or 1 takes the first form; a count of 3 takes the second when it exists, else
    // the first.
    return forms.value(count > 1 && forms.size() > 1 ? 1 : 0);
}

QStringList SenderCatalogue::list(int number) {
    QStringList out;
    for (const QString& entry : MessageCatalogue(number).split(QLatin1Char('\t'))) {
        // Entries after the first empty one are ignored, so "a\t\tb" gives only "a".
        if (entry.isEmpty()) break;
        out << entry;
    }
    return out;
}
