/*
 * Generates demo events for members whose records are in use, then writes them through the event
 * store. The code draws from a seeded QRandomGenerator while walking the members in order, so it
 * collects each member's possible events as Planned entries (baptism, events at later ages, a
 * wedding shared with the household head, commitments, funerals, objectives). Types are indices
 * into Events::standardTypes. It then drops dated events that are invalid or in the future, except
 * objectives, stable-sorts by date and saves each one. It returns how many events were written.
 */
#include "admin/demo/DemoEvents.h"

#include "directory/MemberFiles.h"
#include "events/EventEntry.h"
#include "events/Events.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/Dates.h"

#include <QRandomGenerator>
#include <algorithm>
#include <vector>

namespace DemoEvents {

namespace {
// One event to write, with its member number and standard-type index. For objectives (type 5) the
// place is left empty.
struct Planned {
    QDate date;
    int member;
    int type; // index in the standard types
    QString info;
    QString place;
};

const char* const kBaptism[] = {"Baptême d'enfant", "Baptême d'adulte", "Par immersion",
                                "Avec parrain et marraine"};
const char* const kWedding[] = {"Mariage religieux", "Bénédiction nuptiale", "Renouvellement des vœux"};
const char* const kCommitment[] = {"Conseil presbytéral", "Équipe d'accueil", "Catéchèse", "Chorale",
                                   "Visiteurs des malades"};
const char* const kFuneral[] = {"Obsèques de son père", "Obsèques de sa mère", "Obsèques de son conjoint"};
const char* const kObjective[] = {"Préparer son baptême", "Rejoindre un groupe de maison",
                                  "Suivre le parcours Alpha", "S'engager dans la diaconie",
                                  "Lire la Bible en un an"};
const char* const kTowns[] = {"STRASBOURG", "COLMAR", "MULHOUSE", "OBERNAI", "SÉLESTAT"};

template <size_t N> QString pick(QRandomGenerator& rnd, const char* const (&list)[N]) {
    return QString::fromUtf8(list[rnd.bounded(static_cast<quint32>(N))]);
}
} // namespace

int generate(AppContext& ctx, quint64 seed) {
    // The 64-bit seed is folded into a 32-bit generator seed, so the same seed replays the same
    // sequence of draws.
    QRandomGenerator rnd(static_cast<quint32>(seed * 2654435761u + 17));
    // The day comes from todayText when it parses, otherwise from the clock.
    const QDate today =
        Dates::parse(ctx.todayText).isValid() ? Dates::parse(ctx.todayText) : ctx.clock.now().date();
    const QString church = Events::churchPlace(ctx);
    // When a church place is known, it is used 70% of the time and a listed town otherwise. When
    // none is known, the short-circuit skips that draw and a town is always used.
    auto place = [&] {
        return church.isEmpty() || rnd.bounded(100) >= 70 ? QString::fromUtf8(kTowns[rnd.bounded(5)])
                                                          : church;
    };

    MemberFiles members(ctx);
    const int count = members.count();
    std::vector<Planned> planned;
    for (int n = 1; n <= count; ++n) {
        const MemberRecord m = members.read(n);
        if (!m.inUse()) continue;
        const QDate birth = Dates::parse(m.Date_de_naissance);
        if (birth.isValid()) {
            if (rnd.bounded(100) < 55) {
                const bool adult = rnd.bounded(100) < 15;
                // bounded(lo, hi) excludes hi, so an adult is baptised at 15 to 40 years (plus up
                // to 364 days) and an infant after 30 to 399 days.
                const QDate d = adult ? birth.addYears(rnd.bounded(15, 41)).addDays(rnd.bounded(365))
                                      : birth.addDays(rnd.bounded(30, 400));
                planned.push_back({d, n, 0, pick(rnd, kBaptism), place()});
            }
            if (rnd.bounded(100) < 40)
                planned.push_back(
                    {birth.addYears(rnd.bounded(13, 17)).addDays(rnd.bounded(365)), n, 2, {}, place()});
            // Only the record at household position 1 under a head qualifies. Both spouses then
            // get events with the same date, info and place.
            if (m.ChefDuFoyer > 0 && m.PositionFoyer == 1 && rnd.bounded(100) < 80) {
                const QDate d = birth.addYears(rnd.bounded(21, 36)).addDays(rnd.bounded(365));
                const QString info = pick(rnd, kWedding);
                const QString where = place();
                planned.push_back({d, n, 1, info, where});
                planned.push_back({d, m.ChefDuFoyer, 1, info, where});
            }
            const bool adult = birth.addYears(18) <= today;
            if (adult && rnd.bounded(100) < 12)
                planned.push_back(
                    {today.addDays(-rnd.bounded(15 * 365)), n, 3, pick(rnd, kCommitment), place()});
            if (adult && rnd.bounded(100) < 3)
                planned.push_back(
                    {today.addDays(-rnd.bounded(20 * 365)), n, 4, pick(rnd, kFuneral), place()});
        }
        // Objectives are considered for every member in use, even one without a valid birth date.
        // Their dates run from 200 days ago to 365 days ahead.
        if (rnd.bounded(100) < 8)
            planned.push_back(
                {today.addDays(rnd.bounded(-200, 366)), n, 5, pick(rnd, kObjective), QString()});
    }
    // Events of the past and objectives of the coming year; written in date order.
    planned.erase(std::remove_if(
                      planned.begin(), planned.end(),
                      [&](const Planned& p) { return !p.date.isValid() || (p.type != 5 && p.date > today); }),
                  planned.end());
    // The sort is stable, so events on the same date keep their generation order, and the two
    // events of a wedding stay next to each other.
    std::stable_sort(planned.begin(), planned.end(),
                     [](const Planned& a, const Planned& b) { return a.date < b.date; });

    const QStringList types = Events::standardTypes(ctx);
    for (const Planned& p : planned) {
        EventRecord e;
        // QStringList::value returns an empty string if the list has fewer types than the index.
        e.TypeEvenement = Events::typedType(types.value(p.type));
        e.Membre = static_cast<qint16>(p.member);
        e.DateEvenement = Basic::dateText(p.date);
        e.Info = Events::typedInfo(p.info);
        e.Lieu = Events::typedPlace(p.place);
        Events::save(ctx, 0, e);
    }
    // The count is taken after filtering, so it matches the number of events saved.
    return static_cast<int>(planned.size());
}

} // namespace DemoEvents
