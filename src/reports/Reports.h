#pragma once
#include "reports/GroupReportRecord.h"
#include "store/FileTable.h"
#include "store/LatestByMember.h"

#include <vector>

class AppContext;

// The group reports: each user's own file of meeting reports ("Rapports groupes NNN.OVL"), the
// users whose files one reads, and the latest participation of each member.
namespace Reports {

// The logged-in user's own reports, deleted ones included, in file order.
std::vector<GroupReportRecord> own(AppContext& ctx);
// Writes a report of the logged-in user's file at `number`, or appends it as count + 1 for 0;
// its number. Every writer of a user's reports goes through here.
int saveOwn(AppContext& ctx, int number, const GroupReportRecord& report);

// A report that lists: a live group and leader, and a group this folder still has (a number
// beyond the group count is a group deleted since).
bool isShown(const GroupReportRecord& report, int groupCount);

// The users whose report files the logged-in user reads: every user with right 9, else only
// himself; a deleted user's files never are.
std::vector<int> readableUsers(AppContext& ctx);

// The latest report in which each listed member took part, as leader or present member.
struct Participation {
    bool found = false;
    int user = 0;     // whose file holds it
    int number = 0;   // its record number there
    bool own = false; // the logged-in user's own report: it opens in the editor
    int file = -1;    // in `Participations::files`
};
// The entries, and the files read, which hold the reports the entries point to.
struct Participations {
    std::vector<Participation> entries;
    std::vector<QByteArray> files;
    // The bytes of an entry's report (with `found`).
    const char* reportBytes(const Participation& p) const {
        return files[static_cast<size_t>(p.file)].constData() +
               qsizetype(p.number - 1) * GroupReportRecord::Length;
    }
    GroupReportRecord report(const Participation& p) const;
};
// One entry per member of `members`, from the readable users' files in user order, then record
// order (an equal date keeps the report met first). In another user's file, a user restricted to
// a group takes only that group's reports. Deleted reports and reports of groups beyond
// `groupCount` are ignored. Only the group, the date and the persons are read while looking.
Participations latest(AppContext& ctx, const std::vector<int>& members, int groupCount);
// The same from the readable users' files read already (`FilesReadMeanwhile`), in user order.
Participations latest(AppContext& ctx, const std::vector<int>& members, int groupCount,
                      std::vector<FilesReadMeanwhile::File> files);

// How the latest participations shade their dates: days limited to 0 … 127, bold after 89 days,
// white text from 60. Like the latest visits, the darkest colour is the stated one, RGB 192, 1, 1
// (the halving alone would give 191 at 127 days).
constexpr LatestByMember::Shading Shading{127, 89, 60, 2, 192};

} // namespace Reports
