/*
 * Builds the birthday rows and the day's reminder texts from a scan of masked persons, and the
 * visit reminder from the visit plans of the user's linked person. A person counts when the record
 * is in use, the surname does not start with '*' and a birth date is present. Matching works on
 * the "dd/mm" and "mm" parts of the stored "dd/mm/yyyy" text, and reminder lines end in CR LF.
 */
#include "directory/Birthdays.h"

#include "directory/MemberFiles.h"
#include "directory/MemberOps.h"
#include "pastoral/VisitPlans.h"
#include "store/AppContext.h"
#include "store/Dates.h"

#include <algorithm>

namespace Birthdays {

namespace {
const QString LineBreak = QStringLiteral("\r\n");

// "dd/mm" of a stored date.
QString dayAndMonth(const QString& date) {
    return date.left(5);
}

std::optional<int> ageThisYear(const QString& birth, const QString& today) {
    // A malformed date reads as year 0 and would give an age such as 2026.
    if (!Dates::fromStored(birth).isValid()) return std::nullopt;
    // A plain year difference: born 20/11/1990 with today 05/03/2026 gives 36 even before the day;
    // a birth year after this year gives nothing.
    const int years = Dates::year(today) - Dates::year(birth);
    if (years < 0) return std::nullopt;
    return years;
}

bool listed(const MemberFields& m) {
    return m.inUse() && !m.Nom.startsWith(QLatin1Char('*')) && !m.Date_de_naissance.trimmed().isEmpty();
}
} // namespace

std::vector<Row> ofMonth(const DirectorySearch::Scan& scan, int month, const QString& today) {
    std::vector<Row> rows;
    const QString wanted = QString::number(month).rightJustified(2, QLatin1Char('0'));
    for (int n = 1; n <= scan.count(); ++n) {
        const MaskedMember& m = scan.member(n);
        if (!listed(m) || m.Date_de_naissance.mid(3, 2) != wanted) continue;
        Row r;
        r.member = n;
        r.birthDate = m.Date_de_naissance;
        r.ageThisYear = ageThisYear(m.Date_de_naissance, today);
        // The age today, kept at 0 when the date gave no age this year.
        r.age = r.ageThisYear ? AgeEnAnnees(m.Date_de_naissance, today) : 0;
        r.sex = m.Sexe;
        r.name = NomAffiche(m, NameOrder::SurnameFirst);
        const QString mobile = m.Portable.trimmed();
        r.phone = mobile.isEmpty() ? m.TelephoneDomicile.trimmed() : mobile;
        r.email = m.EMail.trimmed();
        r.today = dayAndMonth(m.Date_de_naissance) == dayAndMonth(today);
        rows.push_back(r);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.birthDate < b.birthDate; });
    return rows;
}

QString reminder(const DirectorySearch::Scan& scan, const QString& today) {
    QString lines;
    for (int n = 1; n <= scan.count(); ++n) {
        const MaskedMember& m = scan.member(n);
        if (!listed(m) || dayAndMonth(m.Date_de_naissance) != dayAndMonth(today)) continue;
        lines += NomAffiche(m, NameOrder::SurnameFirst);
        if (const auto age = ageThisYear(m.Date_de_naissance, today))
            lines += QStringLiteral(" (%1 ans)").arg(*age);
        lines += LineBreak;
    }
    if (lines.isEmpty()) return {};
    return QStringLiteral("Anniversaire(s) à fêter aujourd'hui :") + LineBreak + lines;
}

QString visitReminder(AppContext& ctx) {
    if (!ctx.user.loggedIn() || ctx.user.associatedMember <= 0) return {};
    const MemberMask mask(ctx);
    MemberFiles members(ctx);
    QString lines;
    // Only plans of members the mask lets the user see are returned, and below a plan naming a
    // member beyond the file's count is skipped before any read.
    const auto rows =
        VisitPlans::rows(ctx, ctx.user.associatedMember, [&mask](int member) { return mask.maySee(member); });
    const int count = members.count();
    for (const VisitPlans::Row& row : rows) {
        if (!row.today || row.plan.Membre > count) continue;
        QString time = row.plan.HeureRencontre.trimmed();
        // "14:30" becomes "14h30".
        time.replace(QLatin1Char(':'), QLatin1Char('h'));
        lines += NomAffiche(members.read(row.plan.Membre), NameOrder::SurnameFirst) + QStringLiteral(" à ") +
                 time + LineBreak;
    }
    if (lines.isEmpty()) return {};
    return QStringLiteral("Visite(s) pastorale(s) prévue(s) aujourd'hui :") + LineBreak + lines;
}

} // namespace Birthdays
