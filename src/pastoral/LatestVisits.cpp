#include "pastoral/LatestVisits.h"

#include "pastoral/Pastoral.h"
#include "store/AppContext.h"
#include "store/Dates.h"
#include "store/FileTable.h"

#include <algorithm>
#include <cmath>

namespace LatestVisits {

namespace {

constexpr int MaxDays = 255;

// A malformed stored date counts as no date: it never outranks a real one.
QString keyOf(const QString& date) {
    return Dates::fromStored(date.trimmed()).isValid() ? Dates::CleDate(date.trimmed()) : QString();
}

} // namespace

std::vector<int> listed(const std::vector<Candidate>& members, int manager) {
    std::vector<int> out;
    for (const Candidate& c : members) {
        if (!c.inUse || c.surname.startsWith(QLatin1Char('*'))) continue;
        if (manager != 0 && c.manager != manager) continue;
        out.push_back(c.number);
    }
    return out;
}

std::vector<Row> compute(AppContext& ctx, const std::vector<int>& members, const Visibility& visible) {
    std::vector<Row> rows(members.size());
    // Member numbers are 16-bit: a direct table finds a member's first row at once.
    std::vector<int> rowOf(FileTable::Max16BitRecords + 1, -1);
    for (size_t i = 0; i < members.size(); ++i) {
        rows[i].member = members[i];
        const int m = members[i];
        if (m > 0 && m <= FileTable::Max16BitRecords && rowOf[m] < 0) rowOf[m] = static_cast<int>(i);
    }
    std::vector<QString> keys(members.size());
    for (const int user : Pastoral::readableUsers(ctx)) {
        const bool own = user == ctx.user.number;
        const auto sheets = readAllRecordsOfUser<FollowUpRecord>(ctx, Slot::FollowUpOf, user);
        for (size_t n = 0; n < sheets.size(); ++n) {
            const FollowUpRecord& s = sheets[n];
            if (s.Membre <= 0 || s.Responsable <= 0) continue;
            const int i = rowOf[s.Membre];
            if (i < 0) continue;
            if (!own && visible && !visible(s.Membre)) continue;
            Row& row = rows[i];
            const QString key = keyOf(s.Date_Visite);
            if (row.hasSheet && !(key > keys[i])) continue;
            row.hasSheet = true;
            row.sheet = s;
            row.user = user;
            row.number = static_cast<int>(n) + 1;
            row.own = own;
            keys[i] = key;
        }
    }
    return rows;
}

std::optional<int> ageInDays(const QString& date, const QString& today) {
    const QDate from = Dates::fromStored(date.trimmed());
    const QDate to = Dates::fromStored(today.trimmed());
    if (!from.isValid() || !to.isValid()) return std::nullopt;
    return static_cast<int>(std::clamp<qint64>(from.daysTo(to), 0, MaxDays));
}

Shade shade(const QString& date, const QString& today) {
    Shade s;
    const std::optional<int> days = ageInDays(date, today);
    if (!days) {
        s.background = Rgb{255, 255, 235};
        return s;
    }
    const int d = *days;
    // Red fades by half a step a day, rounded halves to even, and stops at 128: a visit 255 days
    // old or more is dark red (128, 0, 0), not the 127 the halving alone would give.
    const int red = std::max(128, 255 - static_cast<int>(std::nearbyint(d / 2.0)));
    s.background = Rgb{red, 255 - d, 255 - d};
    s.boldName = d > 119;
    s.whiteText = d >= 120;
    return s;
}

} // namespace LatestVisits
