/*
 * Keeps, for a set of member numbers, the highest date key offered per row. It also sizes and
 * colours cells from their stored text and the age of their date. Dates become yyyymmdd integers,
 * so later dates compare greater. `Latest` maps member numbers to rows. `offer` takes text, and
 * `offerKey` takes keys made by `Latest::keyOf` straight from stored bytes. `textLines`,
 * `ageInDays` and `shade` work alone on a cell's text and dates.
 */
#include "store/LatestByMember.h"

#include "common/Cp1252.h"
#include "store/Dates.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace LatestByMember {

namespace {
// The date as yyyymmdd; a blank or malformed stored date counts as no date (0). The stored form
// "dd/mm/yyyy" is read at once, any other through `Dates`.
int keyOf(const QString& date) {
    auto digit = [&](int i) { return date[i].unicode() - '0'; };
    auto isDigit = [&](int i) { return date[i] >= QLatin1Char('0') && date[i] <= QLatin1Char('9'); };
    // "05/03/2021" gives day 5, month 3 and year 2021, so the key is 20210305. "31/02/2021" has
    // the right shape but is no real date, so it gives 0 without trying `Dates`.
    if (date.size() == 10 && date[2] == QLatin1Char('/') && date[5] == QLatin1Char('/') && isDigit(0) &&
        isDigit(1) && isDigit(3) && isDigit(4) && isDigit(6) && isDigit(7) && isDigit(8) && isDigit(9)) {
        const int d = digit(0) * 10 + digit(1);
        const int m = digit(3) * 10 + digit(4);
        const int y = digit(6) * 1000 + digit(7) * 100 + digit(8) * 10 + digit(9);
        return QDate::isValid(y, m, d) ? y * 10000 + m * 100 + d : 0;
    }
    const QString t = date.trimmed();
    return Dates::fromStored(t).isValid() ? Dates::CleDate(t).toInt() : 0;
}
} // namespace

std::vector<int> listed(const std::vector<Candidate>& members, int manager) {
    std::vector<int> out;
    for (const Candidate& c : members) {
        // Skips members not in use and surnames starting with '*'. A manager of 0 lists every
        // manager's members, and the input order is kept.
        if (!c.inUse || c.surname.startsWith(QLatin1Char('*'))) continue;
        if (manager != 0 && c.manager != manager) continue;
        out.push_back(c.number);
    }
    return out;
}

Latest::Latest(const std::vector<int>& members) : m_keys(members.size()), m_taken(members.size(), false) {
    int highest = 0;
    for (const int m : members)
        highest = std::max(highest, m);
    // The table is indexed by member number up to the highest one. With a duplicate number, its
    // first row wins, and numbers of 0 or less get no row.
    m_rowOf.assign(highest + 1, -1);
    for (size_t i = 0; i < members.size(); ++i) {
        const int m = members[i];
        if (m > 0 && m_rowOf[m] < 0) m_rowOf[m] = static_cast<int>(i);
    }
}

bool Latest::offer(int row, const QString& date) {
    return offerKey(row, LatestByMember::keyOf(date));
}

int Latest::keyOf(const char* stored) {
    // The usual "dd/mm/yyyy" straight from the bytes; anything else through the text.
    const auto digit = [stored](int i) {
        const unsigned char c = static_cast<unsigned char>(stored[i]);
        return c >= '0' && c <= '9' ? c - '0' : -1;
    };
    int key = -1;
    // Reads up to index 9, so `stored` must hold at least DateWidth bytes. The order in `at` picks
    // year, month and day digits. A well-shaped but invalid date gives 0 and skips the text
    // fallback, which is taken only while the key is still -1.
    if (stored[2] == '/' && stored[5] == '/') {
        int v[8];
        const int at[8] = {6, 7, 8, 9, 3, 4, 0, 1};
        bool digits = true;
        for (int k = 0; k < 8 && digits; ++k)
            digits = (v[k] = digit(at[k])) >= 0;
        if (digits) {
            const int y = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
            const int m = v[4] * 10 + v[5];
            const int d = v[6] * 10 + v[7];
            key = QDate::isValid(y, m, d) ? y * 10000 + m * 100 + d : 0;
        }
    }
    if (key < 0) key = LatestByMember::keyOf(Cp1252::decode(stored, DateWidth));
    return key;
}

bool Latest::offerKey(int row, int key) {
    if (row < 0 || row >= static_cast<int>(m_keys.size())) return false;
    // The first offer for a row is always taken, even a key of 0. After that only a strictly
    // greater key replaces it: with 20210305 held, the same key or 0 is refused.
    if (m_taken[row] && key <= m_keys[row]) return false;
    m_taken[row] = true;
    m_keys[row] = key;
    return true;
}

QString notesShown(QString notes) {
    // Only trailing whitespace is removed; leading blanks and inner line breaks stay.
    while (!notes.isEmpty() && notes.back().isSpace())
        notes.chop(1);
    return notes;
}

int textLines(const char* stored, int width) {
    // Most cells hold one line: found at once.
    if (!std::memchr(stored, '\n', static_cast<size_t>(width))) return 1;
    // The blanks a cell's text loses at its end (as `QChar::isSpace` after decoding).
    const auto blank = [](unsigned char c) { return c == ' ' || (c >= 9 && c <= 13) || c == 0xA0; };
    // Trailing blanks, newlines included, are dropped before counting. "a\nb\n  " is cut to "a\nb"
    // and gives 2 lines.
    while (width > 0 && blank(static_cast<unsigned char>(stored[width - 1])))
        --width;
    int lines = 1;
    for (int i = 0; i < width; ++i)
        lines += stored[i] == '\n';
    return lines;
}

std::optional<int> ageInDays(const QString& date, const QString& today, int maxDays) {
    const QDate from = Dates::fromStored(date.trimmed());
    const QDate to = Dates::fromStored(today.trimmed());
    if (!from.isValid() || !to.isValid()) return std::nullopt;
    // A date after `today` gives 0 days, and ages above `maxDays` are clamped to it.
    return static_cast<int>(std::clamp<qint64>(from.daysTo(to), 0, maxDays));
}

Shade shade(const QString& date, const QString& today, const Shading& shading) {
    Shade s;
    const std::optional<int> days = ageInDays(date, today, shading.maxDays);
    if (!days) {
        // An unreadable date gives a pale yellow background and leaves every other field at its
        // default.
        s.background = Rgb{255, 255, 235};
        return s;
    }
    const int d = *days;
    // Red drops by one for every two days, never below `darkestRed`, and halves are rounded to
    // even. For 20 days red is 245, and for 1 day it stays 255. Green and blue fade by `step` per
    // day down to 0.
    const int red = std::max(shading.darkestRed, 255 - static_cast<int>(std::nearbyint(d / 2.0)));
    const int fade = std::max(0, 255 - shading.step * d);
    s.background = Rgb{red, fade, fade};
    s.boldName = d > shading.boldAbove;
    s.whiteText = d >= shading.whiteFrom;
    return s;
}

} // namespace LatestByMember
