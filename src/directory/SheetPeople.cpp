#include "directory/SheetPeople.h"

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
    return [read = onePerson(ctx)](int member) {
        const OnePerson one = read(member);
        SheetPerson p;
        if (!one.exists) return p;
        p.exists = true;
        p.visible = one.visible;
        p.name = NomAffiche(*one.shown, NameOrder::SurnameFirst);
        p.manager = one.shown->ResponsablePastoral; // masked: may be confidential
        return p;
    };
}

std::vector<ListedPerson> currentMembers(const PeopleScan& scan, const std::vector<qint16>& index,
                                         int manager) {
    std::vector<LatestByMember::Candidate> candidates;
    candidates.reserve(index.size());
    for (const qint16 n : index) {
        if (n < 1 || n > scan.count()) continue;
        const PeopleScan::Person& m = scan.person(n);
        candidates.push_back({n, m.inUse && !m.former, QString(), m.manager});
    }
    std::vector<ListedPerson> out;
    for (const int n : LatestByMember::listed(candidates, manager)) {
        ListedPerson& p = out.emplace_back();
        p.number = n;
        scan.nameAndSex(n, p.name, p.sex);
        const int age = scan.person(n).age;
        p.age = age == PeopleScan::NoAge ? 0 : age;
    }
    return out;
}

std::function<QString(int)> namesOf(const PeopleScan& scan) {
    auto names = std::make_shared<QHash<int, QString>>();
    return [&scan, names](int n) {
        auto it = names->find(n);
        if (it == names->end()) it = names->insert(n, n >= 1 && n <= scan.count() ? scan.name(n) : QString());
        return *it;
    };
}

std::vector<LatestByMember::Line> latestVisitLines(AppContext& ctx, int manager) {
    const PeopleScan scan(ctx);
    const std::vector<ListedPerson> people = currentMembers(scan, MemberFiles(ctx).readIndex(), manager);
    std::vector<int> numbers;
    numbers.reserve(people.size());
    for (const ListedPerson& p : people)
        numbers.push_back(p.number);
    const auto visible = [&scan](int member) {
        return member >= 1 && member <= scan.count() && scan.mask.maySee(member);
    };
    const std::vector<LatestVisits::Row> rows = LatestVisits::compute(ctx, numbers, visible);
    const QStringList motives = Pastoral::RemplirMotifs(ctx);
    const QStringList places = Pastoral::RemplirLieux(ctx);
    const auto nameOf = namesOf(scan);
    std::vector<LatestByMember::Line> out(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const ListedPerson& p = people[i];
        const LatestVisits::Row& r = rows[i];
        LatestByMember::Line& line = out[i];
        line.member = p.number;
        line.name = p.name;
        line.sex = p.sex;
        line.age = p.age;
        if (!r.hasSheet) continue;
        const FollowUpRecord& s = r.sheet;
        QString notes = s.Texte;
        while (!notes.isEmpty() && notes.back().isSpace())
            notes.chop(1);
        line.texts = {QString(),
                      QString(),
                      nameOf(s.Responsable),
                      Pastoral::labelOf(motives, s.Type_Visite.trimmed()),
                      s.Date_Visite.trimmed(),
                      Pastoral::labelOf(places, s.Lieu_Visite.trimmed()),
                      Pastoral::duration(s.Duree_visite),
                      notes};
        line.date = s.Date_Visite.trimmed();
        line.user = r.user;
        line.number = r.number;
        line.own = r.own;
    }
    return out;
}
