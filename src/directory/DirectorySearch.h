#pragma once
#include "directory/MemberMask.h"
#include "platform/Paths.h"

#include <memory>

#include <QString>
#include <vector>

class AppContext;

// The lists of the directory: which persons each search or filter finds. Every test is made on
// the masked copy of a person, so that nobody is found by something the user may not see.
namespace DirectorySearch {

// The flexible search: both texts in capitals, trimmed, without accents (Œ as OE, Ç as C); the
// search's words may stand anywhere in that order ("*" between words and around). A search
// that is not a valid pattern (an unclosed "[") is looked for as plain text. Empty finds all.
bool RechercheSouple(const QString& text, const QString& search);

// The text the name search looks in: both name orders, then surname, birth name, first name
// and the address, TAB between.
QString texteRecherche(const MemberFields& m);

// The persons of the member file, masked for the logged-in user, read in one go.
struct Scan {
    explicit Scan(AppContext& ctx);
    AppContext& ctx;
    MemberMask mask;
    bool frenchOrder; // the lists' order when the scan was made
    std::vector<MaskedMember> members; // index i = member i + 1
    int count() const { return static_cast<int>(members.size()); }
    const MaskedMember& member(int n) const { return members[n - 1]; }

    // What the searches test, worked out once per scan on first use, so that a keystroke or a
    // filter change only compares: the name search's text folded to capitals without accents,
    // the age in years (NoAge without a birth date or with one after today) and the former-member mark.
    static constexpr int NoAge = -32768;
    const QString& foldedSearchText(int n) const;
    int age(int n) const;
    bool former(int n) const;
    // The key that puts the persons of a list in list order: with French order the person's
    // letter and rank among everyone scanned, otherwise his member code (`ListOrder`).
    const QString& listKey(int n) const;

private:
    void derive() const;
    mutable std::vector<QString> m_listKeys;
    mutable std::vector<QString> m_folded;
    mutable std::vector<qint16> m_ages;
    mutable std::vector<bool> m_formers;
};

// The last scan of a list window, kept while nothing it was made from changes: the member file,
// the logged-in user and his rights, and the membership of the group he is restricted to. A
// keystroke in a search then costs the search itself, not a new read of the whole directory.
class ScanCache {
public:
    const Scan& get(AppContext& ctx);
    void clear() { m_scan.reset(); }

private:
    struct Key {
        Paths::FileStamp members;
        Paths::FileStamp restrictedGroup;
        int user = 0;
        QString rights;
        int group = 0;
        QString today; // ages change with the day
        bool frenchOrder = true;
        bool operator==(const Key&) const = default;
    };
    static Key keyOf(AppContext& ctx);
    std::unique_ptr<Scan> m_scan;
    Key m_key;
};

// `EstAncien` is false, or former members are asked for.
bool current(const MemberFields& m, bool withFormers);

// Name search (and the user's notes on the person when asked).
std::vector<int> rechercher(AppContext& ctx, const QString& search, bool withFormers, bool inNotes);
// Members of a group (former members included).
std::vector<int> parGroupe(AppContext& ctx, int group);
// Members of the groups of a type (type index 0: every type) with a category (' ': any).
std::vector<int> parTypeEtCategorie(AppContext& ctx, int typeIndex, QChar category);
// Persons with an event of a type (and information, when not empty) between two years.
std::vector<int> parEvenement(AppContext& ctx, const QString& type, const QString& info, int yearMin,
                              int yearMax);
// Persons of an age between min and max (swapped when reversed), of the ticked sexes (both when none).
std::vector<int> parAgeEtSexe(AppContext& ctx, int ageMin, int ageMax, bool male, bool female,
                              bool withFormers);
// Persons of a family situation: item `chosen` of a list of `listLength` items (99 is the last
// item; codes beyond the list count as the first).
std::vector<int> parSituation(AppContext& ctx, int chosen, int listLength, bool withFormers);

// The fixed categories of the directory's category menu.
enum class Categorie {
    Membres1905,
    Membres1901,
    ParticipantsNonMembres,
    Contacts,
    ChefsDeFoyer,
    Dirigeants1905,
    Dirigeants1901,
    Baptises,
    BaptisesDansEglise,
    NonBaptises,
    SuivisPar,
    SansResponsable
};
// `manager`: the pastoral manager for `SuivisPar`.
std::vector<int> parCategorie(AppContext& ctx, Categorie categorie, bool withFormers, int manager = 0);

// A contact of the church rather than a member or participant (see the directory's rules).
bool EstContact(const Scan& scan, int member, bool mayReadConfidential);

// The same lists from a scan already made (the directory window reuses it for its rows).
std::vector<int> rechercher(const Scan& scan, const QString& search, bool withFormers, bool inNotes);
std::vector<int> parGroupe(const Scan& scan, int group);
std::vector<int> parTypeEtCategorie(const Scan& scan, int typeIndex, QChar category);
std::vector<int> parEvenement(const Scan& scan, const QString& type, const QString& info, int yearMin,
                              int yearMax);
std::vector<int> parAgeEtSexe(const Scan& scan, int ageMin, int ageMax, bool male, bool female,
                              bool withFormers);
std::vector<int> parSituation(const Scan& scan, int chosen, int listLength, bool withFormers);
std::vector<int> parCategorie(const Scan& scan, Categorie categorie, bool withFormers, int manager = 0);

} // namespace DirectorySearch
