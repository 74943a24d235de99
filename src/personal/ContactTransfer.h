#pragma once
#include <QString>
#include <QStringList>
#include <vector>

class AppContext;

// Members of the directory copied into the logged-in user's personal directory: each copy is the
// member as masked for that user, without household links or category; a member whose name is
// already a contact (same code, same surname and first name) is not copied again.
namespace ContactTransfer {

struct Report {
    QStringList added;      // names (surname first) of the members copied
    QStringList duplicates; // names of those already in the personal directory
    bool changed() const { return !added.isEmpty(); }
};

// Copies the members (numbers outside the member file, free records and persons the mask
// leaves nameless are passed over). Every contact already there and every copy made is known
// before the next member is looked at, so a selection never makes a duplicate, whatever the
// order of the index. The index is sorted once at the end.
Report transfer(AppContext& ctx, const std::vector<int>& members);

// The question asked first (text 89): one member by his name, several by their count.
QString question(AppContext& ctx, const std::vector<int>& members);

// What the user is told afterwards: the count copied and, by text 88, those already there.
QString reportText(AppContext& ctx, const Report& report);

} // namespace ContactTransfer
