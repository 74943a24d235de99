/*
 * Reads and writes the files that help with composing: body templates, recorded recipients,
 * e-mailing lists and the task list. Each reader returns an empty list when TextFile::readLines
 * reports failure. Templates fold their line breaks to "<->" on writing and unfold them on
 * reading. Recipient names are matched through key. The task list is built from the waiting files
 * of a MessageQueue.
 */
#include "mail/sender/SenderLists.h"

#include "common/Cp1252.h"
#include "common/TextFile.h"
#include "mail/handoff/MessageQueue.h"
#include "mail/sender/AddressRules.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {
const QString kBreak = QStringLiteral("<->");
const QString kCrLf = QStringLiteral("\r\n");

// Names are compared by their trimmed Cp1252::capitalsWithoutAccents form, so the same name with
// different spacing at its ends matches.
QString key(const QString& name) {
    return Cp1252::capitalsWithoutAccents(name.trimmed());
}
} // namespace

QString MailTemplate::caption() const {
    QString one = text;
    // CR LF pairs go first, so that one break gives one space; a lone LF left over also becomes a
    // space.
    one.replace(kCrLf, QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return one;
}

QString MailTemplate::helpText() const {
    QString one = text;
    // Only CR LF pairs are shown as " | ", since read turns every "<->" into CR LF.
    return one.replace(kCrLf, QStringLiteral(" | "));
}

QList<MailTemplate> MailTemplates::read(const QString& path) {
    QList<MailTemplate> list;
    QStringList lines;
    if (!TextFile::readLines(path, lines)) return list;
    for (const QString& line : lines) {
        // Blank lines hold no template and are skipped.
        if (line.isEmpty()) continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        MailTemplate t;
        // The line is split at its first TAB. Example: "Bonjour<->Paul" with no TAB gives text
        // "Bonjour\r\nPaul" and HTML "Bonjour<BR>Paul".
        t.text = tab < 0 ? line : line.left(tab);
        t.html = tab < 0 ? QString(line).replace(kBreak, QStringLiteral("<BR>")) : line.mid(tab + 1);
        // For a line without a TAB the HTML has already lost its "<->", so only the text changes
        // here.
        t.text.replace(kBreak, kCrLf);
        t.html.replace(kBreak, kCrLf);
        list << t;
    }
    return list;
}

bool MailTemplates::write(const QString& path, const QList<MailTemplate>& templates, QString* error) {
    QStringList lines;
    for (const MailTemplate& t : templates) {
        // A TAB would cut the line in two when read back.
        auto flat = [](QString s) {
            // CR LF is replaced before lone CR or LF, so that a Windows break becomes one "<->"
            // and not two.
            return s.replace(kCrLf, kBreak)
                .replace(QLatin1Char('\n'), kBreak)
                .replace(QLatin1Char('\r'), kBreak)
                .replace(QLatin1Char('\t'), QLatin1Char(' '));
        };
        lines << flat(t.text) + QLatin1Char('\t') + flat(t.html);
    }
    return TextFile::writeLines(path, lines, error);
}

QString RecordedRecipient::line() const {
    // A blank or spaces-only name gives the bare address; otherwise the name is quoted as it
    // stands, untrimmed.
    return name.trimmed().isEmpty()
               ? address
               : QLatin1Char('"') + name + QStringLiteral("\" <") + address + QLatin1Char('>');
}

QList<RecordedRecipient> RecordedRecipients::read(const QString& path, const QStringList& headers) {
    QList<RecordedRecipient> list;
    QStringList lines;
    if (!TextFile::readLines(path, lines)) return list;
    for (const QString& line : lines) {
        // A header is skipped only when it matches a whole line exactly.
        if (line.trimmed().isEmpty() || headers.contains(line)) continue;
        RecordedRecipient r;
        // In the older TAB form the name is kept untrimmed and only the address is trimmed.
        if (const qsizetype tab = line.indexOf(QLatin1Char('\t')); tab >= 0) {
            r.name = line.left(tab);
            r.address = line.mid(tab + 1).trimmed();
        } else if (line.startsWith(QLatin1Char('"')) && line.indexOf(QLatin1Char('"'), 1) > 0) {
            const qsizetype close = line.indexOf(QLatin1Char('"'), 1);
            r.name = line.mid(1, close - 1);
            QString rest = line.mid(close + 1).trimmed();
            if (rest.startsWith(QLatin1Char('<')) && rest.endsWith(QLatin1Char('>')))
                rest = rest.mid(1, rest.size() - 2);
            r.address = rest.trimmed();
        } else {
            r.address = line.trimmed();
        }
        list << r;
    }
    return list;
}

std::optional<QString> RecordedRecipients::addressOf(const QList<RecordedRecipient>& recipients,
                                                     const QString& name) {
    const QString k = key(name);
    // A blank name matches nothing, not even recorded entries without a name.
    if (k.isEmpty()) return std::nullopt;
    // The last recorded form wins, as a name recorded again replaces the older one.
    for (auto it = recipients.crbegin(); it != recipients.crend(); ++it)
        if (key(it->name) == k) return it->address;
    return std::nullopt;
}

QStringList Mailing::addresses(const QStringList& lines) {
    QStringList list;
    for (QString line : lines) {
        line.replace(QLatin1Char(';'), QLatin1Char('\t'));
        const QStringList fields = line.split(QLatin1Char('\t'));
        for (qsizetype i = 0; i < fields.size() && i < 20; ++i) {
            const QString address = fields.at(i).trimmed().toLower();
            if (AdresseValide(address)) list << address;
        }
    }
    // std::unique only drops neighbouring duplicates, so the sort must come first.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

QString Mailing::cleanedListPath(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString folder = path.left(path.size() - name.size());
    // No dot, or a name that starts with its only dot such as ".liste", takes "_New" at the end.
    if (dot <= 0) return folder + name + QStringLiteral("_New");
    // "_new" goes before the last dot: "a.b.txt" becomes "a.b_new.txt". The folder part of the
    // path is kept as given.
    return folder + name.left(dot) + QStringLiteral("_new") + name.mid(dot);
}

QStringList TaskList::lines(const QString& title, const std::optional<WaitingMessage>& inWindow,
                            const QString& taskFolder) {
    QStringList lines{title};
    // The attachments are joined with "|" inside the fourth TAB-separated field.
    if (inWindow)
        lines << QStringList{inWindow->name, inWindow->address, inWindow->subject,
                             inWindow->attachments.join(QLatin1Char('|'))}
                     .join(QLatin1Char('\t'));
    const MessageQueue queue(taskFolder);
    for (const QString& name : queue.waitingFiles()) {
        QFile f(queue.folder() + name);
        // A file sent meanwhile is skipped.
        if (!f.open(QIODevice::ReadOnly)) continue;
        // Only CR LF pairs are removed, joining the file's lines with nothing between them.
        lines << Cp1252::decode(f.readAll()).remove(kCrLf);
    }
    return lines;
}
