/*
 * Finds, for each listed member, the latest sheet about them across the readable users' follow-up
 * files, scanning the raw records without decoding them. The files are moved into the result so a
 * row can point at its sheet by file index and record number. LatestByMember::Latest keeps the
 * best date per row, and Found::sheet decodes only the shown fields of one sheet when the list
 * needs it.
 */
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
    // Built on the first call and kept, so the field names are matched once.
    static const FieldSubset<FollowUpRecord> subset(
        {QStringLiteral("Membre"), QStringLiteral("Responsable"), QStringLiteral("Type_Visite"),
         QStringLiteral("Date_Visite"), QStringLiteral("Lieu_Visite"), QStringLiteral("Duree_visite"),
         QStringLiteral("Texte")});
    return subset;
}

} // namespace

FollowUpRecord Found::sheet(const Row& row) const {
    FollowUpRecord s;
    // A row without a sheet yields a default record: persons 0 and empty texts.
    if (row.hasSheet) shownFields().decode(sheetBytes(row), s);
    return s;
}

Found compute(AppContext& ctx, const std::vector<int>& members, const Visibility& visible) {
    FilesReadMeanwhile files(ctx, Slot::FollowUpOf, Pastoral::readableUsers(ctx));
    return compute(ctx, members, visible, files.take());
}

Found compute(AppContext& ctx, const std::vector<int>& members, const Visibility& visible,
              std::vector<FilesReadMeanwhile::File> files) {
    Found found;
    std::vector<Row>& rows = found.rows;
    rows.resize(members.size());
    for (size_t i = 0; i < members.size(); ++i)
        rows[i].member = members[i];
    LatestByMember::Latest latest(members);
    // Whether each person may be seen, asked once (0 unknown, 1 yes, 2 no).
    std::vector<char> seen(FileTable::Max16BitRecords + 1, 0);
    for (FilesReadMeanwhile::File& read : files) {
        const int user = read.user;
        const bool own = user == ctx.user.number;
        // The bytes move into found.files before the scan, so file is the index a row keeps and
        // sheetBytes can find them later.
        found.files.push_back(std::move(read.bytes));
        const QByteArray& bytes = found.files.back();
        const int file = static_cast<int>(found.files.size()) - 1;
        // A trailing partial record is dropped by the integer division.
        const qsizetype count = bytes.size() / FollowUpRecord::Length;
        for (qsizetype n = 0; n < count; ++n) {
            const char* at = bytes.constData() + n * FollowUpRecord::Length;
            const int member = qFromLittleEndian<qint16>(at + FollowUpOffsets::Membre);
            const int responsible = qFromLittleEndian<qint16>(at + FollowUpOffsets::Responsable);
            // Either person being 0 marks a deleted sheet.
            if (member <= 0 || responsible <= 0) continue;
            const int i = latest.rowOf(member);
            if (i < 0) continue;
            // The user's own sheets count even about a person hidden to them; with no visibility
            // test every person counts.
            if (!own && visible) {
                if (seen[member] == 0) seen[member] = visible(member) ? 1 : 2;
                if (seen[member] == 2) continue;
            }
            if (!latest.offer(i, at + FollowUpOffsets::Date_Visite)) continue;
            // Record n starts at n × Length, so its 1-based number is n + 1, the form sheetBytes
            // expects.
            rows[i] = {rows[i].member, true, user, static_cast<int>(n) + 1, own, file};
        }
    }
    return found;
}

} // namespace LatestVisits
