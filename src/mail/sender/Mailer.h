#pragma once
#include "mail/handoff/CommandLine.h"
#include "mail/handoff/MessageQueue.h"
#include "mail/sender/SenderCatalogue.h"
#include "mail/sender/SenderConfiguration.h"
#include "mail/sender/SenderFolders.h"
#include "mail/sender/SenderProfiles.h"

#include <QString>

class Dialogs;
class PasswordStore;

// Maris Mails without its window: its command line and folders, its catalogue, the sender
// configurations and the waiting messages.
class Mailer {
public:
    Mailer(const CommandLine& line, const QString& systemRoot, const QString& programFolder, Dialogs& dialogs,
           PasswordStore& passwords);

    Dialogs& dialogs;
    const CommandLine commandLine;
    // The identification Ovilia gave; empty after a restart ("reload").
    const QString identification;
    const SenderFolders folders;
    SenderCatalogue catalogue;
    SenderProfiles profiles;
    MessageQueue queue;
    // True once a message has been sent in this run.
    bool sendingMode = false;

    // The folders created, messages held by a copy that ended without sending them waiting
    // again, passwords left in configuration files moved out of them. False with the folder
    // that cannot be created.
    bool start(QString* error = nullptr);

    // LireConfiguration: "Messager.cfg" of the configuration folder; when missing and Ovilia
    // started the program, the data root's sender may be taken over (catalogue message 65).
    // Without any file: the defaults (a pause of 3000 ms). `read` tells whether a file was read.
    SenderConfiguration LireConfiguration(bool* read = nullptr);

    // The waiting messages, the one in the window included.
    int CompterMessages() const { return queue.count() + (queue.hasLoaded() ? 1 : 0); }

    // The editor's body for a waiting message's body: its lines (made safe as HTML) between
    // catalogue messages 61 and 62, each line break as "<BR>"; a body that is already an HTML
    // document (a message put back) as it is. Empty for an empty body.
    QString bodyHtml(const QString& body);

    // Where a waiting message's files may come from without the user's word: Maris Mails' data
    // root, Ovilia's data folder (the one holding the task folder) and the documents.
    QString documentsFolder;
    QStringList trustedFolders() const;
    // The files of `attachments` that lie anywhere else, links followed. A missing file is not
    // listed: sending it fails anyway.
    QStringList untrustedAttachments(const QStringList& attachments) const;

    // The command line of a restart: "reload|" and the task folder this copy was given.
    QStringList restartArguments() const;

    // "MARIS Mails - Version 9.0.0".
    static QString caption();

private:
    PasswordStore& m_passwords;
};
