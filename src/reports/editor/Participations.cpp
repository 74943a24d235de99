#include "reports/editor/Participations.h"

#include "directory/MemberFiles.h"
#include "directory/MemberOps.h"
#include "directory/SheetPeople.h"
#include "groups/GroupPlannings.h"
#include "groups/Groups.h"
#include "reports/Reports.h"
#include "store/AppContext.h"

std::vector<LatestByMember::Line> latestParticipationLines(AppContext& ctx, int manager) {
    const PeopleScan scan(ctx);
    const std::vector<ListedPerson> people = currentMembers(scan, MemberFiles(ctx).readIndex(), manager);
    std::vector<int> numbers;
    numbers.reserve(people.size());
    for (const ListedPerson& p : people)
        numbers.push_back(p.number);
    const std::vector<GroupRecord> groups = Groups::readAll(ctx);
    const std::vector<Reports::Participation> found =
        Reports::latest(ctx, numbers, static_cast<int>(groups.size()));
    const auto nameOf = namesOf(scan);
    const QStringList activityNames = Groups::activityNames(ctx);
    std::vector<LatestByMember::Line> out(found.size());
    for (size_t i = 0; i < found.size(); ++i) {
        const ListedPerson& p = people[i];
        LatestByMember::Line& line = out[i];
        line.member = p.number;
        line.name = p.name;
        line.sex = p.sex;
        line.age = p.age;
        const Reports::Participation& f = found[i];
        if (!f.found) continue;
        const GroupReportRecord& r = f.report;
        QStringList done;
        for (int a = 0; a < activityNames.size() && a < r.Activites.size(); ++a) {
            if (r.Activites.at(a) == QLatin1Char('O') && !activityNames[a].isEmpty())
                done << activityNames[a];
        }
        QString notes = r.Texte;
        while (!notes.isEmpty() && notes.back().isSpace())
            notes.chop(1);
        line.texts = {QString(),
                      QString(),
                      r.DateRencontre.trimmed(),
                      groups[r.Groupe - 1].Libelle.trimmed(),
                      nameOf(r.leader()),
                      done.join(QStringLiteral("\r\n")),
                      notes};
        line.date = r.DateRencontre.trimmed();
        line.user = f.user;
        line.number = f.number;
        line.own = f.own;
    }
    return out;
}
