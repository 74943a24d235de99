#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class AppContext;
class Progress;

// Persons brought into the directory from a delimited text file made by another program (a
// spreadsheet or an address book): the file read, its columns matched with the directory's
// fields, its lines turned into persons as they will be stored, and the chosen rows imported
// as new members with their codes, index and notes.
namespace DirectoryImport {

// The directory's fields, in the order of the correspondence list (1 to 23).
enum Field {
    Sexe = 1,
    Civilite,
    Nom,
    Prenom,
    NomDeNaissance,
    Adresse1,
    Adresse2,
    CodePostal,
    Ville,
    TelephoneDomicile,
    Fax,
    Portable,
    EMail,
    TelephoneTravail,
    DateDeNaissance,
    LieuDeNaissance,
    Profession,
    DateDeBapteme,
    LieuDeBapteme,
    Baptiseur,
    DateEntree,
    DateSortie,
    NotesField,
    FieldCount = NotesField
};

// At most this many columns are read from the header line.
constexpr int MaxColumns = 30;

// A file as read: its headers (column i is headers[i - 1]) and its lines of values, each with
// the number of the line in the file (the header is line 1).
struct Table {
    QStringList headers;
    std::vector<QStringList> lines;
    std::vector<int> lineNumbers;
    QString encoding; // "UTF-8" or "Windows-1252", for the report
};

// Reads the bytes of a file: UTF-8 (with or without a byte-order mark) or else Windows-1252; CR LF
// or LF; fields separated by TAB or ";" (both read as one separator) or, when the header line
// holds neither, by ","; a field that begins with a double quote runs to its closing quote, so a
// quoted value keeps its separators and line breaks. Headers stop at the first empty one.
Table parse(const QByteArray& bytes);
// The same from a file; false with the reason when it cannot be read.
bool readFile(const QString& path, Table& table, QString* error);

// Field -> file column (1-based), 0 for none; index 0 unused.
using Mapping = std::array<int, FieldCount + 1>;

// The correspondences proposed for a header line: each header goes to the most particular field
// it names ("Prénom" to the first name, never to the surname), and only while that field is
// still free; French and English headers of the usual exports are known.
Mapping matchColumns(const QStringList& headers);

// The characters the member record keeps of a field (0: no limit, the notes).
int fieldWidth(int field);

// The field's name as the correspondence list shows it.
QString fieldName(AppContext& ctx, int field);

// One line of the file as it will be stored: values[f] for field f (index 0 unused), the sort
// key, and what could not be taken as it stood (a date that is not one, a text cut).
struct Row {
    int line = 0;
    std::array<QString, FieldCount + 1> values;
    QString sortKey;
    QStringList remarks;
};

// The rows of the table with a mapping, with the normalisations ("LE GOFF Yann" without a first
// name column, "75001 PARIS" without a town column, civilities, dates in any usual form), sorted
// on their key.
std::vector<Row> buildRows(const Table& table, const Mapping& mapping);

// What an import did (or would do, for a trial).
struct Report {
    struct Line {
        int line = 0;
        QString reason;
    };
    int imported = 0;
    std::vector<Line> duplicates;  // the reason is the person's name
    std::vector<Line> refused;     // not imported
    std::vector<Line> partial;     // imported, but not every value as it stood
    std::vector<int> importedRows; // positions in the rows given
};

// What the user is told after an import, as one text with a line per item: the count imported
// (text 77); the persons already in the directory (text 76, one name a line, then message 35's
// advice); the lines refused and those imported in part. `whole` gives every name and line, for
// the report kept in the window and saved; otherwise the names stop at a single "..." once past
// 255 characters and the lines are only counted, for a box.
QString reportText(AppContext& ctx, const Report& report, bool whole);

// Why an import cannot start (empty when it can): no login, no right to manage members, an edit
// open in another window, or other users at work.
QString refusal(AppContext& ctx);

// Imports the chosen rows (positions in `rows`; all of them when `chosen` is empty) as new
// members, appended at the end of the member file; then codes and index, and the logged-in
// user's note for a row with notes. A row without surname is refused; a person already in the
// directory, or met earlier in the same import, is a duplicate (same surname with its former
// member mark and same first name). Rows past the 32,767 persons a folder holds are refused.
// With `trial`, nothing is written. Shows its progress on `progress` (the context's when null).
// Throws StoreError when a file cannot be written.
Report importRows(AppContext& ctx, const std::vector<Row>& rows, const std::vector<int>& chosen, bool trial,
                  Progress* progress = nullptr);

} // namespace DirectoryImport
