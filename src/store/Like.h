#pragma once
#include <QString>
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

} // namespace Like
