#pragma once
#include "pastoral/FollowUpRecord.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class AppContext;

// What `FrmDerniersSuivis` lists: each current member (all of them, or those of one pastoral
// manager) with the latest sheet written about him or her in the follow-up files the logged-in
// user may read, and how old that visit is. Reads only; the members come from the directory.
namespace LatestVisits {

// A member of the directory as the list needs him, in the order of the member index.
struct Candidate {
    int number = 0;
    bool inUse = false; // `Actif`
    QString surname;    // a former member's begins with "*"
    int manager = 0;    // `ResponsablePastoral`
};

struct Row {
    int member = 0;
    bool hasSheet = false;
    FollowUpRecord sheet; // the latest readable sheet (meaningful with `hasSheet`)
    int user = 0;         // whose file holds it
    int number = 0;       // its record number there
    bool own = false;     // the logged-in user's own sheet: the date is a link to the editor
};

// The members that give a row: in use, not former, and of `manager` when one is chosen (0: all).
std::vector<int> listed(const std::vector<Candidate>& members, int manager);

// Whether the logged-in user may see a member (restricted group).
using Visibility = std::function<bool(int member)>;

// One row per listed member, filled from every readable user's follow-up file in user order,
// then record order: a later date replaces, an equal one keeps the sheet met first. Another
// user's sheet about a person the logged-in user may not see is skipped, as is a deleted one.
std::vector<Row> compute(AppContext& ctx, const std::vector<int>& members, const Visibility& visible);

// How the date cell and the name look for a visit of `date` seen on `today` (both stored).
struct Rgb {
    int red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};
struct Shade {
    Rgb background;
    bool boldName = false;
    bool whiteText = false;
};
// Days from a stored date to today, limited to 0 … 255; none for a blank or malformed date.
std::optional<int> ageInDays(const QString& date, const QString& today);
Shade shade(const QString& date, const QString& today);

} // namespace LatestVisits
