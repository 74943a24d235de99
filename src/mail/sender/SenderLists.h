#pragma once
#include "mail/handoff/WaitingMessage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The files that help composing in Maris Mails: templates, recorded recipients, e-mailing lists
// and the task list. All Windows-1252 with CR LF.

// A body template of "modeles.mcb": one line each, plain text, TAB, HTML; line breaks inside
// both are written "<->".
struct MailTemplate {
    QString text; // line breaks as CR LF
    QString html;
    // The list's caption: the text on one line.
    QString caption() const;
    // The help line: each line break shown as " | ".
    QString helpText() const;
    bool operator==(const MailTemplate&) const = default;
};

namespace MailTemplates {
// A missing file gives no template. A line without TAB (older files) holds only the text; its
// HTML is the text with each "<->" as "<BR>".
QList<MailTemplate> read(const QString& path);
bool write(const QString& path, const QList<MailTemplate>& templates, QString* error = nullptr);
} // namespace MailTemplates

// A recipient recorded in "Destinataires.txt".
struct RecordedRecipient {
    QString name;
    QString address;
    // "name" <address>, as the copy lists offer it (the bare address without a name).
    QString line() const;
};

namespace RecordedRecipients {
// Lines "name" <address>, a bare address, or the older name TAB address; `headers` are skipped.
QList<RecordedRecipient> read(const QString& path, const QStringList& headers);
// The address recorded under a name, names compared as `AjouterDestinataire` compares them.
std::optional<QString> addressOf(const QList<RecordedRecipient>& recipients, const QString& name);
} // namespace RecordedRecipients

namespace Mailing {
// The addresses of an e-mailing file: ";" read as TAB; a line without TAB that is a valid address,
// or each valid one among the first 20 fields of a line; lower case, sorted, each once.
QStringList addresses(const QStringList& lines);
// "liste.txt" -> "liste_new.txt"; a name without extension gets "_New".
QString cleanedListPath(const QString& path);
} // namespace Mailing

namespace TaskList {
// "ListeTaches.txt": the title, the message in the window (name, address, subject, files; no
// body) when there is one, then each waiting file's content on one line.
QStringList lines(const QString& title, const std::optional<WaitingMessage>& inWindow,
                  const QString& taskFolder);
} // namespace TaskList
