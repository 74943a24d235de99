#include "pastoral/LatestVisits.h"

#include "pastoral/Pastoral.h"
#include "store/AppContext.h"
#include "store/Dates.h"
#include "store/FieldSubset.h"
#include "store/FileTable.h"
#include "store/RecordLayout.h"

#include <QtEndian>

namespace LatestVisits {

namespace {

// What the list shows of a sheet; the author and the bytes as read are left out.
const FieldSubset<FollowUpRecord>& shownFields() {
    static const FieldSubset<FollowUpRecord> subset(
        {QStringLiteral("Membre"), QStringLiteral("Responsable"), QStringLiteral("Type_Visite"),
         QStringLiteral("Date_Visite"), QStringLiteral("Lieu_Visite"), QStringLiteral("Duree_visite"),
         QStringLiteral("Texte")});
    return subset;
}

} // namespace

std::vector<Row> compute(AppContext& ctx, const std::vector<int>& members, const Visibility& visible) {
    std::vector<Row> rows(members.size());
    for (size_t i = 0; i < members.size(); ++i)
        rows[i].member = members[i];
    LatestByMember::Latest latest(members);
    // Whether each person may be seen, asked once (0 unknown, 1 yes, 2 no).
    std::vector<char> seen(FileTable::Max16BitRecords + 1, 0);
    // Only the persons and the date are read from each sheet while looking; the sheets that
    // stay are decoded at the end.
    std::vector<QByteArray> files;
    std::vector<int> fileOf(rows.size(), -1);
    for (const int user : Pastoral::readableUsers(ctx)) {
        const bool own = user == ctx.user.number;
        files.push_back(readUserFile(ctx, Slot::FollowUpOf, user));
        const QByteArray& bytes = files.back();
        const qsizetype count = bytes.size() / FollowUpRecord::Length;
        for (qsizetype n = 0; n < count; ++n) {
            const char* at = bytes.constData() + n * FollowUpRecord::Length;
            const int member = qFromLittleEndian<qint16>(at + FollowUpOffsets::Membre);
            const int responsible = qFromLittleEndian<qint16>(at + FollowUpOffsets::Responsable);
            if (member <= 0 || responsible <= 0) continue;
            const int i = latest.rowOf(member);
            if (i < 0) continue;
            if (!own && visible) {
                if (seen[member] == 0) seen[member] = visible(member) ? 1 : 2;
                if (seen[member] == 2) continue;
            }
            if (!latest.offer(i, QString::fromLatin1(at + FollowUpOffsets::Date_Visite, 10))) continue;
            Row& row = rows[i];
            row.hasSheet = true;
            row.user = user;
            row.number = static_cast<int>(n) + 1;
            row.own = own;
            fileOf[i] = static_cast<int>(files.size()) - 1;
        }
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (fileOf[i] < 0) continue;
        const qsizetype at = qsizetype(rows[i].number - 1) * FollowUpRecord::Length;
        shownFields().decode(files[fileOf[i]].constData() + at, rows[i].sheet);
    }
    return rows;
}

} // namespace LatestVisits
