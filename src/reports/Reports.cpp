/*
 * Stores group reports and finds each member's latest participation. own and saveOwn go through
 * the generic record table on the user's slot. latest scans the raw bytes of each readable user's
 * report file. It reads only the group, leader, date and persons at fixed offsets and decodes no
 * whole record. It keeps those bytes in its result, so Participations::report decodes an entry
 * only when asked.
 */
#include "reports/Reports.h"

#include "store/AppContext.h"
#include "store/FileTable.h"
#include "store/ReadableUsers.h"
#include "store/RecordLayout.h"

#include <QtEndian>
#include <optional>

namespace Reports {

std::vector<GroupReportRecord> own(AppContext& ctx) {
    return readAllRecords<GroupReportRecord>(ctx.files, Slot::Reports);
}

int saveOwn(AppContext& ctx, int number, const GroupReportRecord& report) {
    return saveOrAppend(ctx.files, Slot::Reports, number, report);
}

bool isShown(const GroupReportRecord& report, int groupCount) {
    return report.isLive() && report.Groupe <= groupCount;
}

std::vector<int> readableUsers(AppContext& ctx) {
    return ::readableUsers(ctx, Right::ReadAllReports);
}

GroupReportRecord Participations::report(const Participation& p) const {
    if (!p.found) return {};
    // An entry that was not found gives a default record, whose group 0 makes it not live.
    return decodeRecord<GroupReportRecord>(QByteArray(reportBytes(p), GroupReportRecord::Length));
}

Participations latest(AppContext& ctx, const std::vector<int>& members, int groupCount) {
    FilesReadMeanwhile files(ctx, Slot::ReportsOf, readableUsers(ctx));
    return latest(ctx, members, groupCount, files.take());
}

Participations latest(AppContext& ctx, const std::vector<int>& members, int groupCount,
                      std::vector<FilesReadMeanwhile::File> files) {
    Participations found;
    std::vector<Participation>& rows = found.entries;
    // There is one row per member, in the members' order, and rows start as not found.
    rows.resize(members.size());
    LatestByMember::Latest latest(members);
    const int restricted = ctx.user.restrictedGroup;
    for (FilesReadMeanwhile::File& read : files) {
        const int user = read.user;
        const bool own = user == ctx.user.number;
        // The bytes are moved into the result first. The index `file` then names them for good,
        // and reportBytes later points into them.
        found.files.push_back(std::move(read.bytes));
        const QByteArray& bytes = found.files.back();
        const int file = static_cast<int>(found.files.size()) - 1;
        // The division drops a partial record at the end of a file.
        const qsizetype count = bytes.size() / GroupReportRecord::Length;
        for (qsizetype n = 0; n < count; ++n) {
            const char* at = bytes.constData() + n * GroupReportRecord::Length;
            const int group = qFromLittleEndian<qint16>(at);
            const int leader = qFromLittleEndian<qint16>(at + GroupReportOffsets::Presents);
            // The same test as isShown, applied to the two raw fields.
            if (group <= 0 || leader <= 0 || group > groupCount) continue;
            if (!own && restricted != 0 && group != restricted) continue;
            // The date is worked out at most once per record, and only when a listed member is
            // present.
            int date = -1; // worked out for the first listed person
            for (int k = 0; k < GroupReportRecord::Slots; ++k) {
                const int member = qFromLittleEndian<qint16>(at + GroupReportOffsets::Presents + 2 * k);
                const int i = latest.rowOf(member);
                if (i < 0) continue;
                if (date < 0) date = LatestByMember::Latest::keyOf(at + GroupReportOffsets::DateRencontre);
                // When offerKey refuses the date, the row keeps the report found before.
                if (!latest.offerKey(i, date)) continue;
                // Record numbers start at 1: the record at n = 0 is number 1.
                rows[i] = {true, user, static_cast<int>(n) + 1, own, file};
            }
        }
    }
    return found;
}

} // namespace Reports
