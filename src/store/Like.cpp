/*
 * Implements the Like matcher. `valid` rejects a pattern whose bracketed list is unclosed,
 * `inList` decides one character against a list, and `matchValid` walks text and pattern with a
 * single fallback point at the latest "*". `Pattern` checks a pattern once and, when it holds only
 * literal runs and "*", splits it into runs that are found by substring search instead of by the
 * general walk. `escaped` brackets each special character so it reads literally.
 */
#include "store/Like.h"

namespace Like {

namespace {

bool matchValid(const QString& text, const QString& pattern);

// One bracketed list starting at pattern[p] == '['; sets `end` past the ']'. False when unclosed.
bool inList(const QString& pattern, int p, QChar c, bool& matches, int& end) {
    int i = p + 1;
    bool negate = false;
    if (i < pattern.size() && pattern[i] == QLatin1Char('!')) {
        negate = true;
        ++i;
    }
    bool found = false;
    bool first = true;
    for (; i < pattern.size(); ++i) {
        const QChar x = pattern[i];
        // A "]" right after "[" or "[!" belongs to the list rather than closing it: "[]a]" lists
        // "]" and "a", and its `end` is 4.
        if (x == QLatin1Char(']') && !first) break;
        first = false;
        // A range needs a character after "-" other than "]": "[a-z]" spans a to z, but "[a-]"
        // lists "a" and "-" as two literal characters.
        if (i + 2 < pattern.size() && pattern[i + 1] == QLatin1Char('-') && pattern[i + 2] != QLatin1Char(']')) {
            if (c >= x && c <= pattern[i + 2]) found = true;
            i += 2;
        } else if (c == x) {
            found = true;
        }
    }
    // The scan ran off the pattern without meeting a closing "]".
    if (i >= pattern.size()) return false;
    end = i + 1;
    // "!" inverts the outcome, so "[!0-9]" matches any character that is not in the range 0 to 9.
    matches = found != negate;
    return true;
}

bool valid(const QString& pattern) {
    for (int p = 0; p < pattern.size(); ++p) {
        if (pattern[p] != QLatin1Char('[')) continue;
        bool m;
        int end;
        // Only closure matters here, so any probe character serves. Jumping past `end` also makes
        // a "[" inside a list literal: in "[[]" the list ends at index 2.
        if (!inList(pattern, p, QLatin1Char(' '), m, end)) return false;
        p = end - 1;
    }
    return true;
}

} // namespace

std::optional<bool> match(const QString& text, const QString& pattern) {
    // An invalid pattern gives nullopt, which stays distinct from a plain non-match.
    if (!valid(pattern)) return std::nullopt;
    return matchValid(text, pattern);
}

namespace {
// On a mismatch the walk returns to just after the latest "*" and lets that star absorb one more
// text character. For "a*c" against "abc": "a" matches, the star is recorded at text index 1, "c"
// fails against "b", and the walk retries from text index 2, where "c" matches.
bool matchValid(const QString& text, const QString& pattern) {
    int t = 0, p = 0;
    int starP = -1, starT = 0;
    while (t < text.size()) {
        bool advanced = false;
        if (p < pattern.size()) {
            const QChar pc = pattern[p];
            const QChar tc = text[t];
            if (pc == QLatin1Char('*')) {
                starP = p++;
                starT = t;
                continue;
            }
            if (pc == QLatin1Char('?')) {
                ++p;
                ++t;
                advanced = true;
            } else if (pc == QLatin1Char('#')) {
                // Any character Qt counts as a digit satisfies "#", not only ASCII 0 to 9.
                if (tc.isDigit()) {
                    ++p;
                    ++t;
                    advanced = true;
                }
            } else if (pc == QLatin1Char('[')) {
                bool m = false;
                int end = p;
                // The pattern is already validated here, so the list is closed and `end` is set
                // whenever `m` comes back true.
                inList(pattern, p, tc, m, end);
                if (m) {
                    p = end;
                    ++t;
                    advanced = true;
                }
            } else if (pc == tc) {
                ++p;
                ++t;
                advanced = true;
            }
        }
        if (advanced) continue;
        // Without an earlier "*" to fall back on, the first mismatch is final.
        if (starP < 0) return false;
        p = starP + 1;
        t = ++starT;
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*')) ++p;
    return p == pattern.size();
}
} // namespace

Pattern::Pattern(QString pattern) : m_pattern(std::move(pattern)) {
    // An invalid pattern keeps `m_simple` false and, through `matches`, matches no text at all.
    m_valid = valid(m_pattern);
    if (!m_valid) return;
    m_simple = true;
    for (const QChar c : m_pattern) {
        // Any "?", "#" or "[" sends the pattern to the general walk, and that includes every
        // pattern made by `escaped` that contains a special character.
        if (c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('[')) {
            m_simple = false;
            return;
        }
    }
    m_anchoredStart = !m_pattern.startsWith(QLatin1Char('*'));
    m_anchoredEnd = !m_pattern.endsWith(QLatin1Char('*'));
    // Empty parts are skipped, so "a**b" gives the runs "a" and "b", just as "a*b" does.
    m_runs = m_pattern.split(QLatin1Char('*'), Qt::SkipEmptyParts);
}

bool Pattern::matches(const QString& text) const {
    if (!m_valid) return false;
    if (!m_simple) return matchValid(text, m_pattern);
    // No runs means the pattern is empty or made only of stars. The empty pattern is anchored at
    // both ends and matches only empty text, while "*" matches every text.
    if (m_runs.isEmpty()) return !(m_anchoredStart && m_anchoredEnd) || text.isEmpty();
    qsizetype from = 0;
    qsizetype last = text.size();
    if (m_anchoredEnd) {
        // The last run must end the text; the others must fit before it.
        const QString& run = m_runs.last();
        if (!text.endsWith(run)) return false;
        // Searching for the other runs only before `last` stops them from overlapping the final
        // run. For "a*a" against "a", `last` becomes 0, so the first "a" no longer fits and the
        // match fails.
        last = text.size() - run.size();
    }
    const qsizetype runs = m_runs.size() - (m_anchoredEnd ? 1 : 0);
    for (qsizetype i = 0; i < runs; ++i) {
        const QString& run = m_runs.at(i);
        if (i == 0 && m_anchoredStart) {
            if (!QStringView(text).left(last).startsWith(run)) return false;
            from = run.size();
            continue;
        }
        // Each run is taken at its earliest place after the previous one, which leaves the most
        // room for the runs that follow.
        const qsizetype at = QStringView(text).left(last).indexOf(run, from);
        if (at < 0) return false;
        from = at + run.size();
    }
    // With a single run anchored at both ends, the loop checks nothing and `endsWith` alone would
    // accept "xabc" for "abc", so exact equality decides.
    if (m_anchoredStart && m_anchoredEnd && m_runs.size() == 1) return text == m_runs.first();
    return from <= last;
}

// Each special character is wrapped in brackets, so "50*" becomes "50[*]". The characters "]", "!"
// and "-" mean nothing outside a list and are left as they are.
QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('[')) {
            out += QLatin1Char('[');
            out += c;
            out += QLatin1Char(']');
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace Like
