#pragma once
#include "store/ChurchRecord.h"
#include "store/MemberCategoryRecord.h"

#include <QString>
#include <QStringList>
#include <array>

class AppContext;

// The rules of the church details window that need no screen: what it shows, what it checks and
// what it writes.
namespace ChurchDetails {

// The e-mail rule of the church details: in lower case and trimmed, exactly one "@", a local part
// of letters a-z, digits, "_", "." and "-", and a domain of at least two labels of two characters
// or more (letters, digits, "-") whose last label is letters only, two or more of them, so that
// today's domains (".info", ".paris") pass.
bool AdresseMailValide(const QString& text);

// Group types a folder may hold: the code of type n is the character 47 + n, which must stay one
// Windows-1252 byte of the same value; from 128 on the characters and the bytes part ways.
constexpr int MaxGroupTypes = 80;
bool mayAddGroupType(int typeCount);

// Everything the window edits, as copies.
struct Details {
    std::array<ChurchRecord, 2> bodies;
    QString master;
    int kind = 1;
    int maxRecipients = 0;
    bool viaMailer = false;
    QString separator;
    QString nationality;
    std::array<MemberCategoryRecord, MemberCategoryRecord::Count> categories;
    QString designation;
    QStringList types; // type 1 first
};

// The data as stored (texts right-trimmed).
Details load(AppContext& ctx);
// The main window's caption: the trimmed name of church record 1, " - " and the program title.
QString mainCaption(AppContext& ctx);
// The group-type file of a kind (created with the kind's defaults when missing): its designation
// and its types. The settings record keeps its own kind.
void groupTypesOfKind(AppContext& ctx, int kind, QString& designation, QStringList& types);

enum class Problem { None, MaxRecipients, ChurchMail, MasterNameTaken };
// What keeps the details from being saved; nothing is written before this says None.
Problem check(AppContext& ctx, const Details& d);

// Writes everything: both bodies (a blank name becomes the body's caption in capitals, "/" and
// the like in a postcode become "-"), the settings record, the member categories, user 1's name
// through the user file's one name check, the group types of the kind (a blank type takes
// catalogue text 17 with its number; the file is never shortened). `d` receives what was written.
// Throws StoreError when a file cannot be written.
void save(AppContext& ctx, Details& d);

} // namespace ChurchDetails
