/*
 * Finds member numbers for the directory's searches and filters, always testing the masked copies
 * that a Scan holds. A Scan reads the whole member file in one go and masks each record; derive()
 * and listKey() then work out the per-member search text, ages, former marks and list keys once,
 * on first use, into mutable vectors indexed by member number minus one. ScanCache keeps one Scan
 * and rebuilds it only when its key changes: file stamps, user, rights, day and order. Every
 * search walks the scan and returns 1-based member numbers, and each AppContext overload builds a
 * fresh Scan for a single call.
 */
#include "directory/DirectorySearch.h"

#include "common/Cp1252.h"
#include "directory/ListOrder.h"
#include "directory/MemberOps.h"
#include "directory/Notes.h"
#include "events/Events.h"
#include "groups/Groups.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/CoreRecords.h"
#include "store/Dates.h"
#include "store/Like.h"
#include "store/SortOption.h"

#include <set>

namespace DirectorySearch {

namespace {

// Trims before folding, so leading and trailing spaces never take part in a match.
QString folded(const QString& s) {
    return Cp1252::capitalsWithoutAccents(s.trimmed());
}

// Each space becomes a wildcard and the whole is wrapped in wildcards: "JEAN DU" gives
// "*JEAN*DU*", which finds JEAN followed anywhere later by DU.
QString patternOf(const QString& search) {
    QString p = search;
    p.replace(QLatin1Char(' '), QLatin1Char('*'));
    return QLatin1Char('*') + p + QLatin1Char('*');
}

bool filled(const QString& s) {
    return !s.trimmed().isEmpty();
}

// An adult here has either no birth date at all or an age of 18 or more; manager 0 selects persons
// without a pastoral manager.
bool adultFollowedBy(const MemberFields& m, int manager, const QString& today) {
    return m.ResponsablePastoral == manager &&
           (m.Date_de_naissance.trimmed().isEmpty() || AgeEnAnnees(m.Date_de_naissance, today) > 17);
}

// Keeps the scan order and lists nobody twice.
struct Found {
    // The set rejects a second add, so a person found through two groups or events appears once,
    // at his first place.
    std::vector<int> list;
    std::set<int> seen;
    void add(int member) {
        if (seen.insert(member).second) list.push_back(member);
    }
};

// The flexible search's pattern, compiled once for every text it is tried on.
class SearchPattern {
public:
    // m_search is declared before m_pattern, so it is built first and patternFor reads a finished
    // string; reordering the two fields would break that.
    explicit SearchPattern(const QString& search)
        : m_search(folded(search)), m_pattern(patternFor(m_search)) {}
    bool all() const { return m_search.isEmpty(); }
    // `text` already folded.
    bool matches(const QString& text) const { return all() || m_pattern.matches(text); }

private:
    static Like::Pattern patternFor(const QString& s) {
        Like::Pattern p(patternOf(s));
        // An invalid pattern is retried with the search escaped, so its characters are matched
        // literally.
        return p.isValid() ? p : Like::Pattern(patternOf(Like::escaped(s)));
    }
    QString m_search;
    Like::Pattern m_pattern;
};

} // namespace

bool RechercheSouple(const QString& text, const QString& search) {
    const SearchPattern pattern(search);
    // An empty search matches without folding the text.
    return pattern.all() || pattern.matches(folded(text));
}

QString texteRecherche(const MemberFields& m) {
    const QStringList parts{NomAffiche(m, NameOrder::SurnameFirst),
                            NomAffiche(m, NameOrder::FirstNameFirst),
                            m.Nom,
                            m.Nom_de_naissance,
                            m.Prenom,
                            m.Adresse1,
                            m.Adresse2,
                            m.CodePostal,
                            m.Adresse3};
    QStringList trimmed;
    for (const QString& p : parts) {
        // Only trailing spaces are removed and leading ones stay; an empty part still leaves its
        // TAB, so the nine parts always give eight TABs.
        QString t = p;
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        trimmed << t;
    }
    return trimmed.join(QLatin1Char('\t'));
}

Scan::Scan(AppContext& c) : ctx(c), mask(c), frenchOrder(SortOption::frenchOrder(c)) {
    c.files.OuvrirFichier(Slot::Members);
    const QByteArray all = c.files.readAll(Slot::Members);
    c.files.close(Slot::Members);
    // A trailing partial record is dropped by the integer division. Each record is masked with its
    // 1-based number, so members[i] is member i + 1.
    const qsizetype n = all.size() / MemberRecord::Length;
    members.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        // Decoded in place: the bytes are not copied record by record.
        const auto rec = decodeRecord<MemberRecord>(
            QByteArray::fromRawData(all.constData() + i * MemberRecord::Length, MemberRecord::Length));
        members.push_back(mask.mask(rec, static_cast<int>(i + 1)));
        // Progress moves at records 1, 1025, 2049 and so on, and again at the last record, where i
        // + 1 equals n.
        if ((i & 1023) == 0 || i + 1 == n) c.progress.set(0, n, i + 1);
    }
    c.progress.reset();
}

void Scan::derive() const {
    // A filled age vector marks the work as done, and an empty scan skips it. Free records keep
    // the defaults: empty text, age 0 and not former.
    if (!m_ages.empty() || members.empty()) return;
    const std::size_t n = members.size();
    m_folded.resize(n);
    m_ages.resize(n);
    m_formers.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const MaskedMember& m = members[i];
        if (!m.inUse()) continue;
        m_folded[i] = folded(texteRecherche(m));
        // NoAge, -32768, is the smallest qint16, so the narrowing keeps it intact.
        m_ages[i] = static_cast<qint16>(Dates::age(m.Date_de_naissance, ctx.todayText).value_or(NoAge));
        m_formers[i] = EstAncien(m);
    }
}

const QString& Scan::foldedSearchText(int n) const {
    derive();
    return m_folded[n - 1];
}

int Scan::age(int n) const {
    derive();
    return m_ages[n - 1];
}

bool Scan::former(int n) const {
    derive();
    return m_formers[n - 1];
}

const QString& Scan::listKey(int n) const {
    // All keys are built at the first call. Without French order a key is the member code and
    // `people` stays empty, so the ranking below does nothing. With French order, each in-use
    // person's rank after sortFrench goes into his key. Free records keep an empty key.
    if (m_listKeys.empty() && !members.empty()) {
        m_listKeys.resize(members.size());
        std::vector<ListOrder::Person> people;
        for (int i = 1; i <= count(); ++i) {
            const MaskedMember& m = member(i);
            if (!m.inUse()) continue;
            const QString code = CodeMembre(m);
            if (!frenchOrder) {
                m_listKeys[i - 1] = code;
                continue;
            }
            people.push_back({i, ListOrder::letterOfCode(code, true), m.Nom, m.Prenom});
        }
        ListOrder::sortFrench(people);
        for (int rank = 0; rank < static_cast<int>(people.size()); ++rank)
            m_listKeys[people[rank].member - 1] = ListOrder::rankKey(people[rank].letter, rank);
    }
    return m_listKeys[n - 1];
}

ScanCache::Key ScanCache::keyOf(AppContext& ctx) {
    Key k;
    k.members = Paths::stamp(ctx.dataPath(ctx.files.fileName(Slot::Members)));
    k.user = ctx.user.number;
    k.rights = ctx.user.rights;
    k.group = ctx.user.restrictedGroup;
    k.today = ctx.todayText;
    k.frenchOrder = SortOption::frenchOrder(ctx);
    // The restricted group's membership is stamped only when the user has such a group; otherwise
    // that stamp stays default.
    if (k.group > 0) k.restrictedGroup = Paths::stamp(Groups::membershipPath(ctx, k.group));
    return k;
}

const Scan& ScanCache::get(AppContext& ctx) {
    Key k = keyOf(ctx);
    // The old scan is freed before the new one reads the file.
    if (!m_scan || !(k == m_key)) {
        m_scan.reset();
        m_scan = std::make_unique<Scan>(ctx);
        // Stamped again after the read: a change made while reading shows at the next request.
        m_key = keyOf(ctx);
        // The keys taken before and after the read differ when a source changed in between; the
        // stored key is then set to a default Key, not the key the scan was read under.
        if (!(m_key == k)) m_key = Key{};
    }
    return *m_scan;
}

bool current(const MemberFields& m, bool withFormers) {
    return withFormers || !EstAncien(m);
}

std::vector<int> rechercher(const Scan& scan, const QString& search, bool withFormers, bool inNotes) {
    AppContext& ctx = scan.ctx;
    // The noted members are read only when notes are searched.
    const std::set<int> withNotes = inNotes ? Notes::membersWithNotes(ctx, ctx.user.number) : std::set<int>();
    const SearchPattern pattern(search);
    std::vector<int> found;
    for (int n = 1; n <= scan.count(); ++n) {
        if (!scan.member(n).inUse() || (!withFormers && scan.former(n))) continue;
        // A note is read from disk only for a person whose name text fails, and it is folded like
        // that text before matching; an empty search already matches every name.
        if (pattern.matches(scan.foldedSearchText(n))) {
            found.push_back(n);
        } else if (inNotes && withNotes.count(n)) {
            const QString note = Notes::readNote(Notes::noteFilePath(ctx, ctx.user.number, n));
            if (!note.isEmpty() && pattern.matches(folded(note))) found.push_back(n);
        }
    }
    return found;
}

std::vector<int> parGroupe(const Scan& scan, int group) {
    AppContext& ctx = scan.ctx;
    const QByteArray bytes = Groups::membership(ctx, group);
    Found found;
    // Any byte other than a space marks a member, zero included. The loop ends at the shorter of
    // the scan and the membership, and former members are not excluded.
    for (int n = 1; n <= scan.count() && n <= bytes.size(); ++n) {
        if (bytes[n - 1] != ' ' && scan.member(n).inUse()) found.add(n);
    }
    return found.list;
}

std::vector<int> parTypeEtCategorie(const Scan& scan, int typeIndex, QChar category) {
    AppContext& ctx = scan.ctx;
    const std::vector<GroupRecord> groups = Groups::readAll(ctx);
    const char wanted = Cp1252::encodeChar(category);
    Found found;
    for (int g = 1; g <= static_cast<int>(groups.size()); ++g) {
        const GroupRecord& group = groups[g - 1];
        if (group.isDeleted()) continue;
        // A type index of 0 or less keeps groups of every type; deleted groups were skipped just
        // above.
        if (typeIndex > 0 && CoreRecords::groupTypeOfCode(group.typeCode()) != typeIndex) continue;
        const QByteArray bytes = Groups::membership(ctx, g);
        for (int n = 1; n <= scan.count() && n <= bytes.size(); ++n) {
            const char c = bytes[n - 1];
            // Category ' ' accepts any non-space code, and any other category must equal its
            // encoded byte. Results follow group order, then member number.
            const bool match = category == QLatin1Char(' ') ? c != ' ' : c == wanted;
            if (match && scan.member(n).inUse()) found.add(n);
        }
    }
    return found.list;
}

std::vector<int> parEvenement(const Scan& scan, const QString& type, const QString& info, int yearMin,
                              int yearMax) {
    // Reversed years are swapped and both limits are inclusive, so 2020 and 2010 search 2010 to
    // 2020.
    if (yearMax < yearMin) std::swap(yearMin, yearMax);
    AppContext& ctx = scan.ctx;
    Found found;
    const QString wantedType = Basic::rightTrimmed(type);
    for (const EventRecord& e : Events::readAll(ctx)) {
        if (e.Membre <= 0 || e.Membre > scan.count()) continue;
        // The filter gets a copy, so the scan's masked member stays unchanged; a false result from
        // the restricted-group filter drops the event.
        MemberFields copy = scan.member(e.Membre);
        if (!scan.mask.filtrerGroupeRestreint(copy, e.Membre)) continue;
        // The type is compared with trailing spaces removed on both sides, while the information
        // must match exactly, untrimmed.
        if (Basic::rightTrimmed(e.TypeEvenement) != wantedType) continue;
        if (!info.isEmpty() && e.Info != info) continue;
        const int year = Dates::year(e.DateEvenement);
        if (year < yearMin || year > yearMax) continue;
        // The list follows the event file's order, not member numbers.
        found.add(e.Membre);
    }
    return found.list;
}

std::vector<int> parAgeEtSexe(const Scan& scan, int ageMin, int ageMax, bool male, bool female,
                              bool withFormers) {
    if (ageMax < ageMin) std::swap(ageMin, ageMax);
    // With no sex ticked, both are taken. A sex other than "M" or "F" is never listed, nor is a
    // person with NoAge. For example, 18 and 5 search ages 5 to 18 inclusive.
    if (!male && !female) male = female = true;
    std::vector<int> found;
    for (int n = 1; n <= scan.count(); ++n) {
        const MaskedMember& m = scan.member(n);
        if (!m.inUse() || (!withFormers && scan.former(n))) continue;
        const int age = scan.age(n);
        if (age == Scan::NoAge || age < ageMin || age > ageMax) continue;
        if ((m.Sexe == QLatin1String("M") && male) || (m.Sexe == QLatin1String("F") && female))
            found.push_back(n);
    }
    return found;
}

std::vector<int> parSituation(const Scan& scan, int chosen, int listLength, bool withFormers) {
    Found found;
    for (int n = 1; n <= scan.count(); ++n) {
        const MaskedMember& m = scan.member(n);
        if (!m.inUse() || !current(m, withFormers)) continue;
        const int c = m.situationCode();
        bool listed;
        // With listLength 6 the items are 0 to 5: codes 0 to 4 give items 0 to 4, code 99 gives
        // item 5, and codes 5 to 98 give item 0.
        if (c == 99)
            listed = chosen == listLength - 1;
        else if (c <= listLength - 2)
            listed = chosen == c;
        else
            listed = chosen == 0; // a code the present list does not hold
        if (listed) found.add(n);
    }
    return found.list;
}

bool EstContact(const Scan& scan, int member, bool mayReadConfidential) {
    const MaskedMember& m = scan.member(member);
    // Each rule below returns as soon as it decides. An unreadable confidential field 10, a former
    // member, an active participant (entered and not left) or a 1905 member is never a contact.
    if (m.confidential(10) && !mayReadConfidential) return false;
    if (EstAncien(m)) return false;
    if ((filled(m.Particip_Entree) && !filled(m.Particip_Sortie)) || m.Est_Membre[0]) return false;
    const int head = m.ChefDuFoyer;
    // A person without a valid head is a contact, and so is an adult with a birth date; a minor,
    // or someone without a birth date, is a contact only when the head is not a 1905 member.
    if (head <= 0 || head > scan.count()) return true;
    if (!m.Date_de_naissance.trimmed().isEmpty() && AgeEnAnnees(m.Date_de_naissance, scan.ctx.todayText) > 17)
        return true;
    return !scan.member(head).Est_Membre[0];
}

std::vector<int> parCategorie(const Scan& scan, Categorie categorie, bool withFormers, int manager) {
    AppContext& ctx = scan.ctx;
    Found found;
    // Whether field 10 may be read is checked once for the whole loop.
    const bool right6 = ctx.user.has(Right::SeeConfidential);
    for (int n = 1; n <= scan.count(); ++n) {
        const MaskedMember& m = scan.member(n);
        if (!m.inUse()) continue;
        // cur restricts only the categories that test it; the member and leader categories list
        // former persons too.
        const bool cur = current(m, withFormers);
        const bool baptised = filled(m.Baptiseur) || filled(m.Lieu_de_bapteme) || filled(m.Date_de_bapteme);
        bool listed = false;
        switch (categorie) {
        case Categorie::Membres1905:
            listed = m.Est_Membre[0];
            break;
        case Categorie::Membres1901:
            listed = m.Est_Membre[1];
            break;
        case Categorie::ParticipantsNonMembres:
            listed = cur && filled(m.Particip_Entree) && !filled(m.Particip_Sortie) && !m.Est_Membre[0];
            break;
        case Categorie::Contacts:
            listed = cur && EstContact(scan, n, right6);
            break;
        case Categorie::ChefsDeFoyer:
            // Only a head number of exactly 0 counts as a head of household.
            listed = cur && m.ChefDuFoyer == 0;
            break;
        case Categorie::Dirigeants1905:
            listed = m.Est_dirigeant[0];
            break;
        case Categorie::Dirigeants1901:
            listed = m.Est_dirigeant[1];
            break;
        case Categorie::Baptises:
            listed = cur && (baptised || m.Bapteme_dans_eglise);
            break;
        case Categorie::BaptisesDansEglise:
            listed = cur && m.Bapteme_dans_eglise;
            break;
        case Categorie::NonBaptises:
            // Persons with confidential field 10 are left out here, whatever the user's rights.
            listed = cur && !m.confidential(10) && !baptised && !m.Bapteme_dans_eglise;
            break;
        case Categorie::SuivisPar:
            // SuivisPar with a manager of 0 or less lists nobody.
            listed = cur && manager > 0 && adultFollowedBy(m, manager, ctx.todayText);
            break;
        case Categorie::SansResponsable:
            listed = cur && adultFollowedBy(m, 0, ctx.todayText);
            break;
        }
        if (listed) found.add(n);
    }
    return found.list;
}

std::vector<int> rechercher(AppContext& ctx, const QString& search, bool withFormers, bool inNotes) {
    // Each AppContext overload reads and masks the whole member file for one search; the temporary
    // Scan lives until the call returns.
    return rechercher(Scan(ctx), search, withFormers, inNotes);
}

std::vector<int> parGroupe(AppContext& ctx, int group) {
    return parGroupe(Scan(ctx), group);
}

std::vector<int> parTypeEtCategorie(AppContext& ctx, int typeIndex, QChar category) {
    return parTypeEtCategorie(Scan(ctx), typeIndex, category);
}

std::vector<int> parEvenement(AppContext& ctx, const QString& type, const QString& info, int yearMin,
                              int yearMax) {
    return parEvenement(Scan(ctx), type, info, yearMin, yearMax);
}

std::vector<int> parAgeEtSexe(AppContext& ctx, int ageMin, int ageMax, bool male, bool female,
                              bool withFormers) {
    return parAgeEtSexe(Scan(ctx), ageMin, ageMax, male, female, withFormers);
}

std::vector<int> parSituation(AppContext& ctx, int chosen, int listLength, bool withFormers) {
    return parSituation(Scan(ctx), chosen, listLength, withFormers);
}

std::vector<int> parCategorie(AppContext& ctx, Categorie categorie, bool withFormers, int manager) {
    return parCategorie(Scan(ctx), categorie, withFormers, manager);
}

} // namespace DirectorySearch
