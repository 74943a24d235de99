#pragma once
#include "common/Dialogs.h"

#include <QString>

// "Messages.HP3" beside the program: one message per line, its number, "=", its text. A message
// is looked up from the top of the file; "<App.Title>", "<vbCrLf>", "<Parametre1>" and
// "<Parametre2>" are replaced. The last message asked for is given again without reading the file.
class SenderCatalogue {
public:
    SenderCatalogue(const QString& programFolder, Dialogs& dialogs,
                    QString title = QStringLiteral("MARIS Mails"));

    // MessageCatalogue: the text, empty when the file does not hold the number. A missing file
    // is reported (once a run: every later lookup would say the same) and gives empty texts.
    QString MessageCatalogue(int number, const QString& p1 = {}, const QString& p2 = {});

    // The message in a box, or as a yes/no question.
    void show(int number, Dialogs::Icon icon, const QString& p1 = {}, const QString& p2 = {});
    bool ask(int number, bool defaultNo, const QString& p1 = {}, const QString& p2 = {});

    // A message about `count` things: its singular form, TAB, its plural form, the count as
    // parameter 1. French takes the singular for 0 and 1.
    QString counted(int number, int count);

    // The TAB-separated entries of a list message (servers, ports, presets...), up to the first empty one.
    QStringList list(int number);

    const QString& title() const { return m_title; }
    QString path() const { return m_folder + QStringLiteral("Messages.HP3"); }

private:
    QString m_folder;
    Dialogs& m_dialogs;
    QString m_title;
    bool m_missingShown = false;
    int m_lastNumber = -1;
    QString m_lastP1, m_lastP2, m_lastText;
};
