#pragma once
#include "common/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The dialogs seam for tests: every box the code shows is checked against a script and
// answered from it. A box nobody scripted is recorded as unexpected and answered No / empty.
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { Message, Question, OpenFile, SaveFile, Folder };
    struct Step {
        Kind kind;
        QString contains; // a part of the text (or title for pickers) that must appear
        Answer answer = Answer::No;
        QString path; // the picker's answer
    };
    struct Asked {
        Kind kind;
        Icon icon;
        QString title;
        QString text;
        bool defaultNo;
    };

    void expectMessage(const QString& contains) { m_script << Step{Kind::Message, contains, Answer::No, {}}; }
    void expectQuestion(const QString& contains, Answer a) {
        m_script << Step{Kind::Question, contains, a, {}};
    }
    void expectOpenFile(const QString& path) { m_script << Step{Kind::OpenFile, {}, Answer::Yes, path}; }
    void expectSaveFile(const QString& path) { m_script << Step{Kind::SaveFile, {}, Answer::Yes, path}; }
    void expectFolder(const QString& path) { m_script << Step{Kind::Folder, {}, Answer::Yes, path}; }

    void message(Icon icon, const QString& title, const QString& text) override;
    Answer question(Icon icon, const QString& title, const QString& text, bool defaultNo,
                    bool withCancel) override;
    QString openFile(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& title, const QString& proposedPath, const QString& filter) override;
    QString chooseFolder(const QString& title, const QString& folder) override;

    const QList<Asked>& asked() const { return m_asked; }
    // Called as each box is asked, while the windows are as the user sees them behind it.
    std::function<void(const Asked&)> onAsked;
    // Problems seen: unexpected boxes, and scripted steps never reached. Empty when all went as written.
    QStringList problems() const;
    void clear() {
        m_script.clear();
        m_asked.clear();
        m_unexpected.clear();
    }

private:
    void record(const Asked& asked);
    const Step* next(Kind kind, const QString& text);

    QList<Step> m_script;
    QList<Asked> m_asked;
    QStringList m_unexpected;
};
