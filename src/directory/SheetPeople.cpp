/*
 * Builds the person data behind the follow-up windows and the latest-visits list, from a
 * PeopleScan and the masked one-person reader. currentMembers filters the member index, and
 * memberLines turns the result into lines with ages. latestVisitLines joins those lines with each
 * member's latest readable sheet found by LatestVisits::compute. It leaves the decoding of names
 * and sheet fields to a show callback, which holds shared ownership of the scan and the results so
 * they outlive the call.
 */
#include "directory/SheetPeople.h"

#include "directory/ListOrder.h"
#include "directory/MemberFiles.h"
#include "directory/MemberMask.h"
#include "directory/MemberOps.h"
#include "pastoral/LatestVisits.h"
#include "pastoral/Pastoral.h"
#include "store/AppContext.h"
#include "store/LatestByMember.h"

#include <QHash>
#include <memory>

SheetPersonLookup sheetPeople(AppContext& ctx) {
    // The reader is built once and captured, so the mask is set up once while every call reads the
    // person again.
    return [read = onePerson(ctx)](int member) {
        const OnePerson one = read(member);
        SheetPerson p;
        // A number with no person in use returns the default SheetPerson, whose exists stays
        // false.
        if (!one.exists) return p;
        p.exists = true;
        p.visible = one.visible;
        p.name = NomAffiche(*one.shown, NameOrder::SurnameFirst);
        p.manager = one.shown->ResponsablePastoral; // masked: may be confidential
        return p;
    };
}

std::vector<int> currentMembers(const PeopleScan& scan, const std::vector<qint16>& index, int manager) {
    std::vector<LatestByMember::Candidate> candidates;
    candidates.reserve(index.size());
    for (const qint16 n : index) {
        // Numbers outside 1 to count() are skipped, since person(n) indexes n-1 without a check.
        if (n < 1 || n > scan.count()) continue;
        const PeopleScan::Person& m = scan.person(n);
        // Each candidate carries whether he is current (in use and not former) and his masked
        // manager. The choice by manager is left to LatestByMember::listed.
        candidates.push_back({n, m.inUse && !m.former, QString(), m.manager});
    }
    return LatestByMember::listed(candidates, manager);
}

std::vector<LatestByMember::Line> memberLines(const PeopleScan& scan, const std::vector<int>& members) {
    std::vector<LatestByMember::Line> lines(members.size());
    for (size_t i = 0; i < members.size(); ++i) {
        lines[i].member = members[i];
        const int age = scan.person(members[i]).age;
        lines[i].age = age == PeopleScan::NoAge ? 0 : age;
    }
    return lines;
}

void showMember(const PeopleScan& scan, const LatestByMember::Line& line, LatestByMember::Shown& shown) {
    scan.nameAndSex(line.member, shown.name, shown.sex);
}

std::function<QString(int)> namesOf(const PeopleScan& scan) {
    // The cache sits behind a shared pointer, so every copy of the returned function shares one
    // cache. The scan is captured by reference and must outlive the function.
    auto names = std::make_shared<QHash<int, QString>>();
    return [&scan, names](int n) {
        auto it = names->find(n);
        // A number outside the file is cached too, as an empty string, so it is not checked again.
        if (it == names->end()) it = names->insert(n, n >= 1 && n <= scan.count() ? scan.name(n) : QString());
        return *it;
    };
}

LatestByMember::Lines latestVisitLines(AppContext& ctx, int manager) {
    // The sheets are read while the persons are scanned.
    FilesReadMeanwhile sheets(ctx, Slot::FollowUpOf, Pastoral::readableUsers(ctx));
    // The scan is shared so the show callback below can keep it alive after this function returns.
    auto scan = std::make_shared<const PeopleScan>(ctx);
    const std::vector<int> members = currentMembers(*scan, ListOrder::members(ctx), manager);
    const auto visible = [&scan = *scan](int member) {
        return member >= 1 && member <= scan.count() && scan.mask.maySee(member);
    };
    auto found = std::make_shared<const LatestVisits::Found>(LatestVisits::compute(ctx, members, visible, sheets.take()));
    LatestByMember::Lines out;
    out.lines = memberLines(*scan, members);
    // The row of `found` is read at the same index as the line, so both follow the order of
    // `members`.
    for (size_t i = 0; i < out.lines.size(); ++i) {
        const LatestVisits::Row& r = found->rows[i];
        if (!r.hasSheet) continue;
        LatestByMember::Line& line = out.lines[i];
        line.user = r.user;
        line.number = r.number;
        line.own = r.own;
        // entry keeps the row index so show can find this sheet later. show reads a sheet only
        // when entry is not negative.
        line.entry = static_cast<int>(i);
        line.textLines = LatestByMember::textLines(found->sheetBytes(r) + FollowUpOffsets::Texte, 240);
    }
    // The name cache, motives and places are built once here and shared by every line shown.
    out.show = [scan, found, nameOf = namesOf(*scan), motives = Pastoral::RemplirMotifs(ctx),
                places = Pastoral::RemplirLieux(ctx)](const LatestByMember::Line& line) {
        LatestByMember::Shown shown;
        showMember(*scan, line, shown);
        if (line.entry < 0) return shown;
        const FollowUpRecord s = found->sheet(found->rows[static_cast<size_t>(line.entry)]);
        // The first two texts stay empty because they belong to the icon and name columns.
        shown.texts = {QString(),
                       QString(),
                       nameOf(s.Responsable),
                       Pastoral::labelOf(motives, s.Type_Visite.trimmed()),
                       s.Date_Visite.trimmed(),
                       Pastoral::labelOf(places, s.Lieu_Visite.trimmed()),
                       Pastoral::duration(s.Duree_visite),
                       LatestByMember::notesShown(s.Texte)};
        shown.date = s.Date_Visite.trimmed();
        return shown;
    };
    return out;
}
