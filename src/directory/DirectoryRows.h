#pragma once
#include "directory/DirectorySearch.h"
#include "directory/MemberOps.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <set>
#include <vector>

class AppContext;

// What the directory window shows of a person, and the small rules of that window that are not
// searches: its preferences in the options text and the captions of its selection frame.
namespace DirectoryRows {

// The two display options of column 10.
struct Options {
    bool groups = false; // group memberships
    bool notes = false;  // the user's notes on the person
    bool column10() const { return groups || notes; }
};

// One row of the list: columns 1 to 10 (multi-line cells hold CR LF between their lines).
struct Row {
    int member = 0;                     // 1: member number
    QString sortKey;                    // 2: the scan's list key; a code that starts with no letter A-Z
                                        // ends with "ZZ"
    bool member1905 = false;            // 3
    bool member1901 = false;            // 4
    SexAgeIcon icon = SexAgeIcon::None; // 5
    QString name;                       // 6: surname first, shown as a link
    QString address;                    // 7: "(Voir …)" for a person with a head of household
    QString family;                     // 8: home telephone and fax, only without a head
    QString personal;                   // 9: mobile, work telephone, e-mail
    QString extra;                      // 10: groups and notes
    bool withHead = false;              // cells 6-10 white; otherwise light yellow
    int lines() const;                  // the number of lines of the tallest cell
};

// Builds rows from the masked copies of a scan; the groups and categories are read once.
class RowBuilder {
public:
    RowBuilder(const DirectorySearch::Scan& scan, Options options);
    // Nothing for a free record (its row goes) or a number outside the file.
    std::optional<Row> row(int member) const;
    std::vector<Row> rows(const std::vector<int>& members) const;

private:
    const DirectorySearch::Scan& m_scan;
    Options m_options;
    struct GroupLine {
        QByteArray membership;
        QString label;
    };
    std::vector<GroupLine> m_groups;
    mutable std::array<std::optional<QString>, 256> m_categoryLabels;
    std::set<int> m_withNotes;
};

// The title of column 10, empty when the column is hidden.
QString titreColonne10(AppContext& ctx, Options options);

// The selection frame: its caption and the mail button's for n selected rows; a list operation
// that found nobody says so there.
QString legendeSelection(int selected, bool foundNobody = false);
QString legendeEnvoyer(int selected);

// The directory's preferences in the options text: characters 1 (notes), 3 (groups), 4-5 and
// 6-7 (ages), 8 and 9 (sexes). Unreadable ages keep their defaults (0 and 18); a maximum of 0
// becomes 18.
struct Preferences {
    bool notes = true;
    bool groups = true;
    int ageMin = 0;
    int ageMax = 18;
    bool male = true;
    bool female = true;
};
Preferences readPreferences(const QString& optionsText);
// The options text with character `position` (from 1) set to `value`; padded to 10 characters.
QString withOption(const QString& optionsText, int position, const QString& value);
QString withOption(const QString& optionsText, int position, bool on);

} // namespace DirectoryRows
