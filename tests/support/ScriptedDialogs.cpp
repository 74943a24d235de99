/*
 * Answers each dialog call from the front of a queue of scripted steps: every call is first
 * recorded, and passed to onAsked, then next pops one step and checks its kind and text. An empty
 * script or a mismatch adds a line to the unexpected list, and the caller falls back to No or an
 * empty path. problems then adds a line for each step still unconsumed.
 */
#include "support/ScriptedDialogs.h"

namespace {
const char* kindName(ScriptedDialogs::Kind k) {
    switch (k) {
    case ScriptedDialogs::Kind::Message:
        return "message";
    case ScriptedDialogs::Kind::Question:
        return "question";
    case ScriptedDialogs::Kind::OpenFile:
        return "open file";
    case ScriptedDialogs::Kind::SaveFile:
        return "save file";
    case ScriptedDialogs::Kind::Folder:
        return "folder";
    }
    return "?";
}
} // namespace

void ScriptedDialogs::record(const Asked& asked) {
    m_asked << asked;
    if (onAsked) onAsked(asked);
}

const ScriptedDialogs::Step* ScriptedDialogs::next(Kind kind, const QString& text) {
    if (m_script.isEmpty()) {
        m_unexpected << QStringLiteral("unexpected %1: %2").arg(QLatin1String(kindName(kind)), text);
        return nullptr;
    }
    // The pointer returned refers to this one per-thread copy, so it stays valid only until the
    // next call to next on the same thread.
    static thread_local Step current;
    current = m_script.takeFirst();
    // A mismatched step is consumed all the same, so the following call is checked against the
    // step after it; an empty contains matches any text.
    if (current.kind != kind || !text.contains(current.contains)) {
        m_unexpected << QStringLiteral("expected %1 containing \"%2\", got %3: %4")
                            .arg(QLatin1String(kindName(current.kind)), current.contains,
                                 QLatin1String(kindName(kind)), text);
        return nullptr;
    }
    return &current;
}

void ScriptedDialogs::message(Icon icon, const QString& title, const QString& text) {
    record(Asked{Kind::Message, icon, title, text, false});
    next(Kind::Message, text);
}

Dialogs::Answer ScriptedDialogs::question(Icon icon, const QString& title, const QString& text,
                                          bool defaultNo, bool) {
    record(Asked{Kind::Question, icon, title, text, defaultNo});
    const Step* s = next(Kind::Question, text);
    return s ? s->answer : Answer::No;
}

QString ScriptedDialogs::openFile(const QString& title, const QString& folder, const QString&) {
    // Pickers record the folder or proposed path as the text, but the script is matched against
    // the title.
    record(Asked{Kind::OpenFile, Icon::Information, title, folder, false});
    const Step* s = next(Kind::OpenFile, title);
    return s ? s->path : QString();
}

QString ScriptedDialogs::saveFile(const QString& title, const QString& proposed, const QString&) {
    record(Asked{Kind::SaveFile, Icon::Information, title, proposed, false});
    const Step* s = next(Kind::SaveFile, title);
    return s ? s->path : QString();
}

QString ScriptedDialogs::chooseFolder(const QString& title, const QString& folder) {
    record(Asked{Kind::Folder, Icon::Information, title, folder, false});
    const Step* s = next(Kind::Folder, title);
    return s ? s->path : QString();
}

QStringList ScriptedDialogs::problems() const {
    QStringList out = m_unexpected;
    for (const Step& s : m_script) {
        out << QStringLiteral("never asked: %1 containing \"%2\"")
                   .arg(QLatin1String(kindName(s.kind)), s.contains);
    }
    return out;
}
