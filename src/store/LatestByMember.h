#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// What the "latest … per member" lists share (latest visits, latest participations): each listed
// member's latest entry among the files read, and the shading of its date by age.
namespace LatestByMember {

// A member of the directory as the lists need him, in the order of the member index.
struct Candidate {
    int number = 0;
    bool inUse = false; // `Actif`
    QString surname;    // a former member's begins with "*"
    int manager = 0;    // `ResponsablePastoral`
};
// The members that give a row: in use, not former, and of `manager` when one is chosen (0: all).
std::vector<int> listed(const std::vector<Candidate>& members, int manager);

// Keeps, for each listed member, the entry met first with the latest date: files are offered in
// user order, then record order; a later date replaces, an equal one keeps the first. A blank or
// malformed date never outranks a real one.
class Latest {
public:
    explicit Latest(const std::vector<int>& members);
    // The row of a member (its first), -1 when he is not listed.
    int rowOf(int member) const {
        return member > 0 && member < static_cast<int>(m_rowOf.size()) ? m_rowOf[member] : -1;
    }
    // Whether an entry of that date takes the row.
    bool offer(int row, const QString& date);
    // The same for a date as stored in a record, `DateWidth` Windows-1252 bytes.
    bool offer(int row, const char* stored) { return offerKey(row, keyOf(stored)); }
    static constexpr int DateWidth = 10;
    // For an entry offered to several rows: its date worked out once, then offered.
    static int keyOf(const char* stored);
    bool offerKey(int row, int key);

private:
    std::vector<int> m_rowOf;
    std::vector<int> m_keys; // yyyymmdd, 0 without a date
    std::vector<bool> m_taken;
};

// One line of such a list: the member and where his latest entry lies. What it shows is worked
// out only when asked (`Lines::show`): a list of 30,000 lines shows a screenful at a time.
struct Line {
    int member = 0;
    int age = 0;
    int user = 0;      // whose file holds the entry (0: none)
    int number = 0;    // the entry's record number there
    bool own = false;  // the logged-in user's own entry: the date opens its editor
    int textLines = 1; // lines of its tallest cell (notes, activities), for the row's height
    int entry = -1;    // where the list's source keeps the entry, for `show`
};
// What a line shows in each column of the window (the columns of the icon, name, user, number
// and member are the window's to fill).
struct Shown {
    QString name, sex;
    QStringList texts; // the entry's cells, empty without one
    QString date;      // the entry's stored date, empty without one
};
struct Lines {
    std::vector<Line> lines;
    // What a line shows; it holds what it reads from (the persons, the files read).
    std::function<Shown(const Line&)> show;
};
// A cell of notes as shown: its trailing blanks (line breaks among them) dropped.
QString notesShown(QString notes);
// Lines of text in that cell, counted on the notes as stored: the line breaks before the
// trailing blanks.
int textLines(const char* stored, int width);

struct Rgb {
    int red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};
struct Shade {
    Rgb background;
    bool boldName = false;
    bool whiteText = false;
};
// How a list shades by age: days are limited to 0 … `maxDays`; green and blue lose `step` a
// day, red half a step, rounded halves to even, never below `darkestRed`.
struct Shading {
    int maxDays = 255;
    int boldAbove = 119;
    int whiteFrom = 120;
    int step = 1;
    int darkestRed = 128;
};

// Days from a stored date to today, limited to 0 … maxDays; none for a blank or malformed date.
std::optional<int> ageInDays(const QString& date, const QString& today, int maxDays);
// The date cell's look (cream without a date) and whether the name is bold.
Shade shade(const QString& date, const QString& today, const Shading& shading);

} // namespace LatestByMember
