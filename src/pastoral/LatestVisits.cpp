#include "pastoral/LatestVisits.h"

#include "pastoral/Pastoral.h"
#include "store/AppContext.h"
#include "store/Dates.h"
#include "store/FileTable.h"

namespace LatestVisits {

std::vector<Row> compute(AppContext& ctx, const std::vector<int>& members, const Visibility& visible) {
    std::vector<Row> rows(members.size());
    for (size_t i = 0; i < members.size(); ++i)
        rows[i].member = members[i];
    LatestByMember::Latest latest(members);
    for (const int user : Pastoral::readableUsers(ctx)) {
        const bool own = user == ctx.user.number;
        const auto sheets = readAllRecordsOfUser<FollowUpRecord>(ctx, Slot::FollowUpOf, user);
        for (size_t n = 0; n < sheets.size(); ++n) {
            const FollowUpRecord& s = sheets[n];
            if (s.Membre <= 0 || s.Responsable <= 0) continue;
            const int i = latest.rowOf(s.Membre);
            if (i < 0) continue;
            if (!own && visible && !visible(s.Membre)) continue;
            if (!latest.offer(i, s.Date_Visite)) continue;
            Row& row = rows[i];
            row.hasSheet = true;
            row.sheet = s;
            row.user = user;
            row.number = static_cast<int>(n) + 1;
            row.own = own;
        }
    }
    return rows;
}

} // namespace LatestVisits
