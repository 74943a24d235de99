#pragma once
#include "pastoral/FollowUpRecord.h"
#include "store/FileTable.h"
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
    int user = 0;     // whose file holds the latest readable sheet
    int number = 0;   // its record number there
    bool own = false; // the logged-in user's own sheet: the date is a link to the editor
    int file = -1;    // in `Found::files`
};

// The rows, and the files read, which hold the sheets the rows point to.
struct Found {
    std::vector<Row> rows;
    std::vector<QByteArray> files;
    // The bytes of a row's sheet (with `hasSheet`).
    const char* sheetBytes(const Row& row) const {
        return files[static_cast<size_t>(row.file)].constData() +
               qsizetype(row.number - 1) * FollowUpRecord::Length;
    }
    // What the list shows of a row's sheet, decoded (the author and the bytes left out).
    FollowUpRecord sheet(const Row& row) const;
};

// Whether the logged-in user may see a member (restricted group).
using Visibility = std::function<bool(int member)>;

// One row per listed member, filled from every readable user's follow-up file in user order,
// then record order: a later date replaces, an equal one keeps the sheet met first. Another
// user's sheet about a person the logged-in user may not see is skipped, as is a deleted one.
// Only the persons and the date of each sheet are read while looking.
Found compute(AppContext& ctx, const std::vector<int>& members, const Visibility& visible);
// The same from the readable users' files read already (`FilesReadMeanwhile`), in user order.
Found compute(AppContext& ctx, const std::vector<int>& members, const Visibility& visible,
              std::vector<FilesReadMeanwhile::File> files);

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
