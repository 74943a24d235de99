#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// Pattern matching in the manner of the stored searches: "*" any run of characters, "?" one
// character, "#" one digit, "[list]" one character of the list (ranges "a-z", "!" first to
// negate); any other character stands for itself. The comparison is exact (case included).
namespace Like {

// Whether the text matches the whole pattern; nullopt when the pattern is not valid (a "["
// without its "]").
std::optional<bool> match(const QString& text, const QString& pattern);

// The pattern that matches `text` literally.
QString escaped(const QString& text);

// A pattern checked once and matched against many texts. A pattern made only of literal runs
// and "*" (the usual search) is matched by finding each run in turn.
class Pattern {
public:
    explicit Pattern(QString pattern);
    bool isValid() const { return m_valid; }
    // False for an invalid pattern.
    bool matches(const QString& text) const;

private:
    QString m_pattern;
    bool m_valid = false;
    bool m_simple = false;       // only literal runs and "*"
    bool m_anchoredStart = false; // no "*" before the first run
    bool m_anchoredEnd = false;   // no "*" after the last run
    QStringList m_runs;
};

} // namespace Like
