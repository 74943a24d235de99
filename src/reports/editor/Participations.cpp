/*
 * Builds the lines of the list of each current member's latest participation in a group report.
 * The readable users' report files are read while the persons are scanned, then handed to
 * Reports::latest. Each line is sized from the stored bytes, without decoding the record. Decoding
 * a report and finding its group and leader wait until a line is shown. They happen in the `show`
 * function, which shares ownership of the scan, the results and the groups.
 */
#include "reports/editor/Participations.h"

#include "directory/ListOrder.h"
#include "directory/MemberFiles.h"
#include "directory/SheetPeople.h"
#include "groups/Groups.h"
#include "reports/Reports.h"
#include "store/AppContext.h"

#include <memory>

namespace {

// The names of the activities a report's flags mark done, in order.
QStringList activitiesDone(const QStringList& names, const QString& flags) {
    QStringList done;
    // Stops at the shorter of the names and the flags, and activities without a name are never
    // counted.
    for (int a = 0; a < names.size() && a < flags.size(); ++a) {
        if (flags.at(a) == QLatin1Char('O') && !names[a].isEmpty()) done << names[a];
    }
    return done;
}

// How many activities a report's flags as stored mark done, the same count from the bytes.
int activitiesDone(const QStringList& names, const char* flags) {
    int done = 0;
    // Reads at most ten flag bytes, the width of Activites in the record.
    for (int a = 0; a < names.size() && a < 10; ++a)
        done += flags[a] == 'O' && !names[a].isEmpty();
    return done;
}

} // namespace

LatestByMember::Lines latestParticipationLines(AppContext& ctx, int manager) {
    // The reports are read while the persons are scanned.
    FilesReadMeanwhile reports(ctx, Slot::ReportsOf, Reports::readableUsers(ctx));
    auto scan = std::make_shared<const PeopleScan>(ctx);
    const std::vector<int> members = currentMembers(*scan, ListOrder::members(ctx), manager);
    auto groups = std::make_shared<const std::vector<GroupRecord>>(Groups::readAll(ctx));
    auto found = std::make_shared<const Reports::Participations>(
        Reports::latest(ctx, members, static_cast<int>(groups->size()), reports.take()));
    const QStringList activityNames = Groups::activityNames(ctx);
    LatestByMember::Lines out;
    out.lines = memberLines(*scan, members);
    // Lines, members and entries share the index i.
    for (size_t i = 0; i < out.lines.size(); ++i) {
        const Reports::Participation& f = found->entries[i];
        if (!f.found) continue;
        LatestByMember::Line& line = out.lines[i];
        line.user = f.user;
        line.number = f.number;
        line.own = f.own;
        line.entry = static_cast<int>(i);
        // The activities go one to a line.
        const char* bytes = found->reportBytes(f);
        // The line's height is the larger of the notes' line count and the number of activities.
        // Two lines of notes and three activities give 3.
        line.textLines = std::max(LatestByMember::textLines(bytes + GroupReportOffsets::Texte, 240),
                                  activitiesDone(activityNames, bytes + GroupReportOffsets::Activites));
    }
    // The shared pointers keep the scan, the report bytes and the groups alive for as long as the
    // show function, which runs after this returns.
    out.show = [scan, found, groups, activityNames, nameOf = namesOf(*scan)](const LatestByMember::Line& line) {
        LatestByMember::Shown shown;
        showMember(*scan, line, shown);
        if (line.entry < 0) return shown;
        const GroupReportRecord r = found->report(found->entries[static_cast<size_t>(line.entry)]);
        shown.texts = {QString(),
                       QString(),
                       r.DateRencontre.trimmed(),
                       (*groups)[static_cast<size_t>(r.Groupe - 1)].Libelle.trimmed(),
                       nameOf(r.leader()),
                       activitiesDone(activityNames, r.Activites).join(QStringLiteral("\r\n")),
                       LatestByMember::notesShown(r.Texte)};
        shown.date = r.DateRencontre.trimmed();
        return shown;
    };
    return out;
}
