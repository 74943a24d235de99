#pragma once
#include "pastoral/FollowUpRecord.h"
#include "store/LatestByMember.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class AppContext;

// What `FrmDerniersSuivis` lists: each current member (all of them, or those of one pastoral
// manager) with the latest sheet written about him or her in the follow-up files the logged-in
// user may read, and how old that visit is. Reads only; the members come from the directory.
namespace LatestVisits {

using LatestByMember::Candidate;
using LatestByMember::listed;

struct Row {
    int member = 0;
    bool hasSheet = false;
    FollowUpRecord sheet; // the latest readable sheet, its shown fields (meaningful with `hasSheet`)
    int user = 0;         // whose file holds it
    int number = 0;       // its record number there
    bool own = false;     // the logged-in user's own sheet: the date is a link to the editor
};

// Whether the logged-in user may see a member (restricted group).
using Visibility = std::function<bool(int member)>;

// One row per listed member, filled from every readable user's follow-up file in user order,
// then record order: a later date replaces, an equal one keeps the sheet met first. Another
// user's sheet about a person the logged-in user may not see is skipped, as is a deleted one.
std::vector<Row> compute(AppContext& ctx, const std::vector<int>& members, const Visibility& visible);

// How the date cell and the name look for a visit of `date` seen on `today` (both stored): days
// limited to 0 … 255, bold after 119 days, white text from 120.
using LatestByMember::Rgb;
using LatestByMember::Shade;
constexpr LatestByMember::Shading Shading{255, 119, 120, 1, 128};
inline std::optional<int> ageInDays(const QString& date, const QString& today) {
    return LatestByMember::ageInDays(date, today, Shading.maxDays);
}
inline Shade shade(const QString& date, const QString& today) {
    return LatestByMember::shade(date, today, Shading);
}

} // namespace LatestVisits
