/*
 * Builds the rows of one member-picker tab from the member files. It first picks the member
 * numbers whose 10-character code belongs to the tab, then reads only those records for name, sex
 * and age. With the French sort option, every code is tested through `ListOrder` and the rows are
 * re-sorted with `sortFrench`. Otherwise the index is walked in code order, and the walk stops
 * once the tab's letter is passed. The three helpers convert between tabs, typed characters and
 * remembered letters, all on the rule tab = character code − 64.
 */
#include "directory/MemberPicker.h"

#include "common/Cp1252.h"
#include "directory/ListOrder.h"
#include "directory/MemberFileView.h"
#include "directory/MemberFiles.h"
#include "directory/MemberOps.h"
#include "store/AppContext.h"
#include "store/SortOption.h"

namespace MemberPicker {

std::vector<Row> tabRows(AppContext& ctx, int tab) {
    MemberFiles members(ctx);
    const int count = members.count();
    const QByteArray codes = members.readCodes();
    // Tab 1 gives 'A' (65) and tab 26 gives 'Z' (90); the star tab never compares against this
    // value.
    const unsigned char letter = static_cast<unsigned char>(64 + tab);

    std::vector<int> listed;
    const bool french = SortOption::frenchOrder(ctx);
    if (french) {
        // Accented initials are filed under their letter, wherever the index puts their codes.
        const QChar wanted = tab == StarTab ? ListOrder::NoLetter : QChar(letter);
        // The size check keeps each 10-byte slice inside `codes` when the code file holds fewer
        // codes than there are members.
        for (int n = 1; n <= count && qsizetype(n) * 10 <= codes.size(); ++n) {
            if (ListOrder::letterOfCode(Cp1252::decode(codes.constData() + (n - 1) * 10, 10), true) == wanted)
                listed.push_back(n);
        }
    } else {
        for (const qint16 n : members.readIndex()) {
            // Index entries outside 1..count, or past the codes that were read, are skipped rather
            // than used as offsets.
            if (n < 1 || n > count || qsizetype(n) * 10 > codes.size()) continue;
            const char* code = codes.constData() + (n - 1) * 10;
            const unsigned char c = static_cast<unsigned char>(code[0]);
            if (tab != StarTab) {
                // This `break` relies on the index listing members in code order; on an unordered
                // index, later persons of the tab would be missed.
                if (c > letter) break; // the index is in code order: the letter is over
                if (c == letter) listed.push_back(n);
            } else if (QByteArray(code, 10) != QByteArray(10, ' ') && (c < 'A' || c > 'Z')) {
                listed.push_back(n);
            }
        }
    }

    // Only the listed persons' records are read, and only the fields shown.
    const MemberFileView view(ctx);
    std::vector<Row> rows;
    rows.reserve(listed.size());
    for (const int n : listed) {
        // A number past the record view has no record to read, so it gets no row.
        if (n > view.count()) continue;
        const QByteArray rec = QByteArray::fromRawData(view.record(n), MemberRecord::Length);
        using namespace MemberOffsets;
        rows.push_back({n, RecordBytes::text(rec, Nom, 25), RecordBytes::text(rec, Prenom, 25),
                        RecordBytes::text(rec, Sexe, 1),
                        AgeEnAnnees(RecordBytes::text(rec, Date_de_naissance, 10), ctx.todayText)});
    }
    if (!french) return rows;
    std::vector<ListOrder::Person> people;
    people.reserve(rows.size());
    // `member` carries the row's position, so the sorted `people` says which row comes next
    // without copying names back.
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        people.push_back({i, ListOrder::NoLetter, rows[i].nom, rows[i].prenom}); // `member`: the row here
    ListOrder::sortFrench(people);
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (const ListOrder::Person& p : people)
        sorted.push_back(std::move(rows[p.member]));
    return sorted;
}

// Case is folded first: 'c' becomes 'C' (67), which gives tab 3; any character whose code minus 64
// falls outside 1..27 gives 0.
int tabOfCharacter(QChar c) {
    if (c == QLatin1Char('*')) return StarTab;
    const int t = c.toUpper().unicode() - 64;
    return t >= 1 && t <= TabCount ? t : 0;
}

int tabOfLetter(QChar letter) {
    // A remembered letter of code 0 (nothing remembered yet) opens tab 1; any other code outside
    // 1..27 opens the star tab.
    if (letter.unicode() == 0) return 1;
    const int t = letter.unicode() - 64;
    return t >= 1 && t <= TabCount ? t : StarTab;
}

// Tab 27 gives '[' (91), which `tabOfLetter` maps back to 27, so every tab round-trips.
QChar letterOfTab(int tab) {
    return QChar(char16_t(64 + tab));
}

} // namespace MemberPicker
