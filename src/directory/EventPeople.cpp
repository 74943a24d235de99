/*
 * Builds the person lookups the event views call. One reads the member file on each call, masks
 * the record for the logged-in user and finds a spouse through the household links. The other
 * reads everything from a PeopleScan already built. eventListPeople wraps a shared scan into the
 * callbacks of the long event list. Each of those callbacks captures the shared pointer, so the
 * scan lives as long as any of them.
 */
#include "directory/EventPeople.h"

#include "directory/MemberFiles.h"
#include "directory/MemberMask.h"
#include "directory/MemberOps.h"
#include "directory/PeopleScan.h"
#include "events/Events.h"
#include "store/AppContext.h"

#include <memory>

int Conjoint(const MemberFields& person, const std::function<int(int)>& positionOf) {
    // A person with a head of household is a spouse only at position 1. At any other position he
    // has no spouse here, even if some other member sits at position 1.
    if (person.ChefDuFoyer != 0) return person.PositionFoyer == 1 ? person.ChefDuFoyer : 0;
    // Only a head (ChefDuFoyer 0) gets here. For example, members {0, 12, 7} with 12 at position 2
    // and 7 at position 1 give 7. Zero and negative entries are skipped.
    for (const qint16 m : person.MembresDuFoyer) {
        if (m > 0 && positionOf(m) == 1) return m;
    }
    return 0;
}

PersonLookup eventPeople(AppContext& ctx) {
    // The mask is shared by every call of the returned lookup. ctx is captured by reference, so it
    // must outlive the lookup.
    auto mask = std::make_shared<MemberMask>(ctx);
    return [&ctx, mask](int member) {
        EventPerson p;
        MemberFiles files(ctx);
        const int count = files.count();
        // The range is checked before reading, so 0, a negative number or a number past the file's
        // count reads nothing and counts as not in use.
        auto inUse = [&](int n, MemberRecord& rec) {
            if (n < 1 || n > count) return false;
            rec = files.read(n);
            return rec.inUse();
        };
        MemberRecord rec;
        if (!inUse(member, rec)) return p;
        p.exists = true;
        // filtrerGroupeRestreint takes a modifiable record, so it gets a copy, and rec stays as
        // read for the masking below.
        MemberFields copy = rec;
        p.visible = mask->filtrerGroupeRestreint(copy, member);
        const MaskedMember shown = mask->mask(rec, member);
        p.name = NomAffiche(shown, NameOrder::SurnameFirst);
        p.sex = shown.Sexe;
        p.age = AgeEnAnnees(shown.Date_de_naissance, ctx.todayText);
        // The household members' positions are read unmasked from the file, through the same range
        // check.
        const int spouse = Conjoint(rec, [&](int n) {
            MemberRecord r;
            return inUse(n, r) ? int(r.PositionFoyer) : 0;
        });
        MemberRecord s;
        if (spouse > 0 && inUse(spouse, s))
            p.spouse = NomAffiche(mask->mask(s, spouse), NameOrder::SurnameFirst);
        return p;
    };
}

PersonLookup eventPeople(const PeopleScan& scan) {
    return [&scan](int member) {
        EventPerson p;
        if (member < 1 || member > scan.count()) return p;
        const PeopleScan::Person& m = scan.person(member);
        if (!m.inUse) return p;
        p.exists = true;
        p.visible = m.visible;
        scan.nameAndSex(member, p.name, p.sex);
        // The scan's NoAge marker becomes 0 for the event views.
        p.age = m.age == PeopleScan::NoAge ? 0 : m.age;
        return p;
    };
}

Events::ListPeople eventListPeople(std::shared_ptr<const PeopleScan> scan) {
    Events::ListPeople people;
    people.shown = [scan](int member) {
        if (member < 1 || member > scan->count()) return false;
        const PeopleScan::Person& p = scan->person(member);
        return p.inUse && p.visible;
    };
    people.nameKey = [scan](int member) { return scan->nameKey(member); };
    people.nameLess = [scan](int a, int b) { return scan->nameLess(a, b); };
    // The lookup holds only a reference to *scan, so capturing scan beside it keeps the scan alive
    // as long as this callback.
    people.person = [scan, lookup = eventPeople(*scan)](int member) { return lookup(member); };
    return people;
}
