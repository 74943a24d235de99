/*
 * Builds the rows behind the administrative lists from a scan of masked persons. membersList picks
 * the persons who belong to, or lead, an association at a date and orders them by their list key.
 * history gathers entry and exit events per year and places a total row after each year. Records
 * not in use are skipped, and dates are compared through Dates::CleDate keys, which begin with the
 * year.
 */
#include "directory/AdminLists.h"

#include "directory/DirectorySearch.h"
#include "directory/MemberOps.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/Dates.h"

#include <algorithm>

namespace AdminLists {

namespace {
QString trimmed(const QString& s) {
    return Basic::rightTrimmed(s);
}
} // namespace

QString addressLine(const QString& line1, const QString& line2, const QString& postcode,
                    const QString& town) {
    QString text = trimmed(line1);
    const QString second = trimmed(line2);
    // A separator goes only between two non-empty parts: ("", "Bât. B", "75001", "PARIS") gives
    // "Bât. B , 75001 PARIS".
    if (!second.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral(" , ")) + second;
    const QString code = trimmed(postcode);
    const QString place = (code.isEmpty() ? QString() : code + QLatin1Char(' ')) + trimmed(town);
    if (!text.isEmpty() && !trimmed(place).isEmpty()) text += QStringLiteral(" , ");
    // The final trim removes the space left after a postcode with no town: "75001 " gives "75001".
    return trimmed(text + place);
}

std::vector<ListRow> membersList(const DirectorySearch::Scan& scan, int association, bool officers,
                                 const QString& listDate, const QString& countryNationality) {
    // Any association other than 1 reads the fields of association 0.
    const int a = association == 1 ? 1 : 0;
    const QString& today = scan.ctx.todayText;
    const QString limit = Dates::CleDate(listDate);
    std::vector<ListRow> rows;
    for (int n = 1; n <= scan.count(); ++n) {
        const MaskedMember& m = scan.member(n);
        if (!m.inUse()) continue;
        bool listed = false;
        if (officers) {
            listed = m.Est_dirigeant[a];
        } else if (listDate == today && m.Est_Membre[a]) {
            listed = true;
        } else {
            const QString entry = m.dateEntree(a);
            const QString exit = m.dateSortie(a);
            // A missing exit date is keyed 99991231. A member is listed when entered on or before
            // the date and gone strictly after it: entry 01/03/2020 and exit 15/06/2024 is listed
            // on 15/06/2023 but not on 15/06/2024.
            const QString exitKey = exit.isEmpty() ? QStringLiteral("99991231") : Dates::CleDate(exit);
            listed = !entry.isEmpty() && Dates::CleDate(entry) <= limit && exitKey > limit;
        }
        if (!listed) continue;
        ListRow r;
        r.member = n;
        r.sex = m.Sexe;
        r.age = AgeEnAnnees(m.Date_de_naissance, today);
        r.surname = trimmed(m.Nom);
        r.firstName = trimmed(m.Prenom);
        r.birthDate = trimmed(m.Date_de_naissance);
        r.birthPlace = trimmed(m.Lieu_de_naissance);
        r.nationality = trimmed(m.Etranger ? m.Nationalite : countryNationality);
        r.address = addressLine(m.Adresse1, m.Adresse2, m.CodePostal, m.Adresse3);
        r.profession = trimmed(m.Profession);
        r.entryDate = m.dateEntree(a);
        r.code = scan.listKey(n);
        rows.push_back(std::move(r));
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ListRow& x, const ListRow& y) { return x.code < y.code; });
    return rows;
}

bool validYear(const QString& year) {
    return year.size() == 4 &&
           std::all_of(year.begin(), year.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::vector<HistoryRow> history(AppContext& ctx, const DirectorySearch::Scan& scan, int association,
                                QString from, QString to) {
    // Four-digit years compare as text in number order.
    if (from > to) std::swap(from, to);
    const int a = association == 1 ? 1 : 0;
    const QString undated = QStringLiteral("9999");
    // Members entered before `from`, less those who left before it: the starting count of the
    // first total.
    int before = 0;
    std::vector<HistoryRow> rows;
    for (int n = 1; n <= scan.count(); ++n) {
        const MaskedMember& m = scan.member(n);
        if (!m.inUse()) continue;
        const QString code = CodeMembre(m);
        auto row = [&](HistoryRow::Kind kind) {
            HistoryRow r;
            r.kind = kind;
            r.member = n;
            r.sex = m.Sexe;
            r.age = AgeEnAnnees(m.Date_de_naissance, ctx.todayText);
            r.name = NomAffiche(m, NameOrder::SurnameFirst);
            return r;
        };
        QString entry = m.dateEntree(a);
        // A current member without an entry date gets 31/12/9999, so it sorts last into the "9999"
        // group, which is kept whatever `to` is; its row then shows a blank date.
        if (m.Est_Membre[a] && entry.isEmpty()) entry = QStringLiteral("31/12/9999");
        if (!entry.isEmpty()) {
            const QString y = entry.mid(6, 4);
            if (y < from) {
                ++before;
            } else if (y <= to || y == undated) {
                HistoryRow r = row(HistoryRow::Entry);
                r.entry = y == undated ? QString() : entry;
                if (a == 0) r.detail = TexteBapteme(ctx, m);
                r.key = Dates::CleDate(entry) + code;
                rows.push_back(std::move(r));
            }
        }
        const QString exit = m.dateSortie(a);
        if (!exit.isEmpty()) {
            const QString y = exit.mid(6, 4);
            if (y < from) {
                // An exit before `from` lowers the starting count, offsetting that member's
                // earlier entry.
                --before;
            } else if (y <= to) {
                HistoryRow r = row(HistoryRow::Exit);
                r.exit = exit;
                r.detail = LibelleRaisonSortie(ctx, m.Raison_Sortie[a]);
                r.key = Dates::CleDate(exit) + code;
                rows.push_back(std::move(r));
            }
        }
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const HistoryRow& x, const HistoryRow& y) { return x.key < y.key; });
    if (rows.empty()) return rows;

    // The totals of each year follow its rows; the members counted carry from year to year.
    std::vector<HistoryRow> totals;
    auto total = [&](const QString& year, int entries, int exits, int members) {
        HistoryRow t;
        t.kind = HistoryRow::Total;
        // The total of the "9999" group is labelled without a year or date.
        const bool last = year == undated;
        t.name = last ? QStringLiteral("Totaux") : QStringLiteral("Totaux pour l'année ") + year;
        t.entry = QString::number(entries) + QStringLiteral(" entrées \r\n") + QString::number(members) +
                  (last ? QStringLiteral(" membres") : QStringLiteral(" membres au 31/12/") + year);
        t.exit = QString::number(exits) + QStringLiteral(" sorties");
        // The key puts the total at 31 December, after the rows of that day whose member codes
        // sort below the run of Z.
        t.key = year + QStringLiteral("1231ZZZZZZZZZZ");
        totals.push_back(std::move(t));
    };
    // The rows are sorted, so each year's rows are contiguous and a year ends when the key's first
    // four characters change. The member count runs on: 10 before, then 3 entries and 1 exit in
    // 2020, gives 12 at 31/12/2020, carried into 2021. Years without rows get no total.
    QString year = rows.front().key.left(4);
    int entries = 0, exits = 0, members = before;
    for (const HistoryRow& r : rows) {
        if (r.key.left(4) != year) {
            members += entries - exits;
            total(year, entries, exits, members);
            year = r.key.left(4);
            entries = exits = 0;
        }
        if (r.kind == HistoryRow::Entry) ++entries;
        if (r.kind == HistoryRow::Exit) ++exits;
    }
    members += entries - exits;
    total(year, entries, exits, members);

    std::vector<HistoryRow> all;
    all.reserve(rows.size() + totals.size());
    // Both vectors are ordered by key, so the merge places each total right after its year's rows.
    std::merge(rows.begin(), rows.end(), totals.begin(), totals.end(), std::back_inserter(all),
               [](const HistoryRow& x, const HistoryRow& y) { return x.key < y.key; });
    return all;
}

QString listTitle(bool officers, const QString& associationName, const QString& listDate) {
    return QStringLiteral("Liste des ") +
           (officers ? QStringLiteral("dirigeants de ") : QStringLiteral("membres de ")) + associationName +
           QStringLiteral(" établie le ") + listDate;
}

QString historyTitle(const QString& associationName, const QString& from, const QString& to) {
    QString title = associationName + QStringLiteral(" - Historique de l'année ") + from;
    if (from != to) title += QStringLiteral(" à l'année ") + to;
    return title;
}

} // namespace AdminLists
