/*
 * Builds the display rows of the directory list from a scan's masked members, and handles the list
 * window's captions and its 10-character options text. A RowBuilder keeps a reference to the scan,
 * so the scan must outlive it. Its constructor reads the user's noted members and every group's
 * membership bytes once, and each row() call then only looks them up. Category labels are fetched
 * on first use and cached in a mutable array, which lets the const row() fill it. readPreferences
 * and withOption read and write the options text by 1-based character position.
 */
#include "directory/DirectoryRows.h"

#include "common/Cp1252.h"
#include "directory/Notes.h"
#include "groups/Groups.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/CoreRecords.h"

#include <algorithm>

namespace DirectoryRows {

namespace {

// The line separator inside a multi-line cell; Row::lines counts its occurrences, so every cell
// must use exactly this pair.
const QString CrLf = QStringLiteral("\r\n");

QString rtrim(const QString& s) {
    return Basic::rightTrimmed(s);
}

// Parts joined with CR LF, each after the first only when text precedes it.
void appendLine(QString& cell, const QString& part) {
    if (part.isEmpty()) return;
    if (!cell.isEmpty()) cell += CrLf;
    cell += part;
}

// Removes every trailing CR LF pair, so "a\r\n\r\n" gives "a"; a lone trailing CR or LF stays.
QString withoutTrailingBreaks(QString s) {
    while (s.endsWith(CrLf))
        s.chop(2);
    return s;
}

} // namespace

// Each cell counts its CR LF pairs plus one, and the tallest cell wins; an empty cell counts as
// one line, so the result is at least 1. For example, an address "A\r\nB\r\n75001 Paris" gives 3.
int Row::lines() const {
    int most = 1;
    for (const QString* c : {&address, &family, &personal, &extra})
        most = std::max(most, static_cast<int>(c->count(CrLf)) + 1);
    return most;
}

// The notes set is read only with the notes option. m_groups is filled in group number order, so
// entry g - 1 stands for group g; a deleted group gets an empty membership, which row() skips
// through its size check.
RowBuilder::RowBuilder(const DirectorySearch::Scan& scan, Options options)
    : m_scan(scan), m_options(options) {
    if (options.notes) m_withNotes = Notes::membersWithNotes(scan.ctx, scan.ctx.user.number);
    if (!options.groups) return;
    AppContext& ctx = scan.ctx;
    const std::vector<GroupRecord> groups = Groups::readAll(ctx);
    m_groups.reserve(groups.size());
    for (int g = 1; g <= static_cast<int>(groups.size()); ++g) {
        const GroupRecord& group = groups[g - 1];
        // A deleted group keeps no members; its file need not be read.
        m_groups.push_back(
            {group.isDeleted() ? QByteArray() : Groups::membership(ctx, g), rtrim(group.Libelle)});
    }
}

std::optional<Row> RowBuilder::row(int n) const {
    // Member numbers run from 1 to count().
    if (n < 1 || n > m_scan.count()) return std::nullopt;
    const MaskedMember& m = m_scan.member(n);
    if (!m.inUse()) return std::nullopt;
    AppContext& ctx = m_scan.ctx;
    Row r;
    r.member = n;
    r.sortKey = m_scan.listKey(n);
    const QChar first = r.sortKey.isEmpty() ? QChar() : r.sortKey.at(0);
    // With member codes as keys, a code not starting with a capital A-Z keeps its first 8
    // characters and gets "ZZ": "1234567890" becomes "12345678ZZ".
    if (!m_scan.frenchOrder && !(first >= QLatin1Char('A') && first <= QLatin1Char('Z')))
        r.sortKey = r.sortKey.left(8) + QStringLiteral("ZZ");
    r.member1905 = m.Est_Membre[0];
    r.member1901 = m.Est_Membre[1];
    // The scan knows every age already; without a birth date the icon reads age 0.
    const int age = m_scan.age(n);
    r.icon = iconeSexeAge(m.Sexe, age == DirectorySearch::Scan::NoAge ? 0 : age);
    r.name = NomAffiche(m, NameOrder::SurnameFirst);

    // Only a head number inside the scan counts; 0, a negative or an out-of-range number gives the
    // person his own address and telephone cells.
    const int head = m.ChefDuFoyer;
    r.withHead = head > 0 && head <= m_scan.count();
    if (r.withHead) {
        const MaskedMember& h = m_scan.member(head);
        QString see = QStringLiteral("(Voir ");
        // The surname is repeated only when it differs: head DUPONT Jean gives "(Voir Jean)" for a
        // DUPONT and "(Voir DUPONT Jean)" for a MARTIN.
        if (rtrim(h.Nom) != rtrim(m.Nom)) see += rtrim(h.Nom) + QLatin1Char(' ');
        r.address = see + rtrim(h.Prenom) + QLatin1Char(')');
    } else {
        appendLine(r.address, rtrim(m.Adresse1));
        appendLine(r.address, rtrim(m.Adresse2));
        const QString postCode = rtrim(m.CodePostal);
        // Post code and town share one line; with no post code only the town is added, and with
        // neither, appendLine adds nothing.
        appendLine(r.address,
                   (postCode.isEmpty() ? QString() : postCode + QLatin1Char(' ')) + rtrim(m.Adresse3));
        if (!rtrim(m.TelephoneDomicile).isEmpty())
            appendLine(r.family, QStringLiteral("Tél. : ") + rtrim(m.TelephoneDomicile));
        if (!rtrim(m.Fax).isEmpty()) appendLine(r.family, QStringLiteral("Fax : ") + rtrim(m.Fax));
    }
    // The personal cell is filled whether or not the person has a head of household.
    if (!rtrim(m.Portable).isEmpty()) appendLine(r.personal, QStringLiteral("Port. : ") + rtrim(m.Portable));
    if (!rtrim(m.TelephoneTravail).isEmpty())
        appendLine(r.personal, QStringLiteral("Trav. : ") + rtrim(m.TelephoneTravail));
    if (!rtrim(m.EMail).isEmpty()) appendLine(r.personal, QStringLiteral("Mail : ") + rtrim(m.EMail));

    if (m_options.groups) {
        for (const GroupLine& g : m_groups) {
            // Byte n - 1 of a group's membership is this person's category code; a short
            // membership, a space or a zero byte means he is not in the group.
            if (n > g.membership.size()) continue;
            const uchar c = static_cast<uchar>(g.membership.at(n - 1));
            if (c == ' ' || c == 0) continue;
            // Labels are read on first use: a few codes serve every row.
            if (!m_categoryLabels[c])
                m_categoryLabels[c] = CoreRecords::LibelleCategorie(ctx, Cp1252::decodeChar(c));
            const QString& category = *m_categoryLabels[c];
            // Each group gives "category : label" followed by CR LF.
            r.extra += category + QStringLiteral(" : ") + g.label + CrLf;
        }
    }
    if (m_options.notes && m_withNotes.count(n)) {
        QString note = Notes::readNote(Notes::noteFilePath(ctx, ctx.user.number, n));
        // LF becomes CR LF so that lines() counts the note's lines.
        note.replace(QLatin1Char('\n'), CrLf);
        note = withoutTrailingBreaks(note);
        if (!note.isEmpty()) {
            // After group lines the text already ends in CR LF, so this extra pair leaves one
            // empty line between the groups and the note.
            if (!r.extra.isEmpty()) r.extra += CrLf;
            r.extra += note;
        }
    }
    // The group lines end with CR LF; a cell holding only groups shows no empty last line.
    r.extra = withoutTrailingBreaks(r.extra);
    return r;
}

// Keeps the order of `members` and drops the numbers that row() rejects.
std::vector<Row> RowBuilder::rows(const std::vector<int>& members) const {
    std::vector<Row> out;
    out.reserve(members.size());
    for (int n : members) {
        if (auto r = row(n)) out.push_back(std::move(*r));
    }
    return out;
}

QString titreColonne10(AppContext& ctx, Options options) {
    const QString groups = CoreRecords::DesignationGroupes(ctx);
    // With both options the groups designation and "Notes" are joined with " / ".
    if (options.groups && options.notes) return groups + QStringLiteral(" / Notes");
    if (options.groups) return groups;
    if (options.notes) return QStringLiteral("Notes");
    return {};
}

QString legendeSelection(int selected, bool foundNobody) {
    // Finding nobody takes precedence over the count; a count of 0 or less asks for a selection.
    if (foundNobody) return QStringLiteral("Aucune personne trouvée");
    if (selected <= 0) return QStringLiteral("Commencez par sélectionner");
    if (selected == 1) return QStringLiteral("1 personne sélectionnée");
    return QString::number(selected) + QStringLiteral(" personnes sélectionnées");
}

QString legendeEnvoyer(int selected) {
    // Only exactly 1 takes the singular; 0 and larger counts take the plural.
    return selected == 1 ? QStringLiteral("Lui envoyer un mail") : QStringLiteral("Leur envoyer un mail");
}

Preferences readPreferences(const QString& optionsText) {
    // Padding to 10 characters makes every position read below exist; a missing or blank position
    // reads as off.
    const QString o = optionsText.leftJustified(10, QLatin1Char(' '));
    // Only a capital 'O' counts as on.
    auto yes = [&](int position) { return o.at(position - 1) == QLatin1Char('O'); };
    Preferences p;
    p.notes = yes(1);
    p.groups = yes(3);
    bool okMin = false, okMax = false;
    // mid is 0-based, so these are characters 4-5 and 6-7. For example, "O O0512ON " gives notes
    // and groups on, ages 5 to 12, male on and female off; an unreadable pair or a maximum of 0
    // keeps the default.
    const int ageMin = o.mid(3, 2).toInt(&okMin);
    const int ageMax = o.mid(5, 2).toInt(&okMax);
    if (okMin && ageMin >= 0 && ageMin <= 99) p.ageMin = ageMin;
    if (okMax && ageMax > 0 && ageMax <= 99) p.ageMax = ageMax;
    p.male = yes(8);
    p.female = yes(9);
    return p;
}

QString withOption(const QString& optionsText, int position, const QString& value) {
    QString o = optionsText.leftJustified(10, QLatin1Char(' '));
    // The value overwrites value.size() characters from the 1-based position, and the result is
    // cut back to 10: withOption("O", 4, "05") gives "O  05" padded with spaces to 10.
    o.replace(position - 1, value.size(), value);
    return o.left(10);
}

QString withOption(const QString& optionsText, int position, bool on) {
    // On is written as "O" and off as "N"; readPreferences tests for the "O".
    return withOption(optionsText, position, on ? QStringLiteral("O") : QStringLiteral("N"));
}

} // namespace DirectoryRows
