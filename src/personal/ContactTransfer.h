#pragma once
#include "common/SeriesQuestions.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class AppContext;

// Members of the directory copied into the logged-in user's personal directory: each copy is the
// member as masked for that user, without household links or category; a member whose name is
// already a contact (same code, same surname and first name) is not copied again.
namespace ContactTransfer {

struct Report {
    QStringList added;      // names (surname first) of the members copied
    QStringList duplicates; // names of those already in the personal directory
    QStringList declined;   // names of those the user said no to
    bool cancelled = false; // the user stopped the series
    bool changed() const { return !added.isEmpty(); }
};

// Asked for each member about to be copied, with text 89 and the member's name: Yes copies him,
// YesToAll him and every one after without asking, No passes him over, Cancel stops.
using Ask = std::function<SeriesQuestions::Answer(const QString& question)>;

// Copies the members (numbers outside the member file, free records and persons the mask
// leaves nameless are passed over). Every contact already there and every copy made is known
// before the next member is looked at, so a selection never makes a duplicate, whatever the
// order of the index; a duplicate is reported, not asked about. Without `ask` every member is
// copied. The index is sorted once at the end, even after Cancel.
Report transfer(AppContext& ctx, const std::vector<int>& members, const Ask& ask = {});

// What the user is told afterwards: the count copied and, by text 88, those already there.
QString reportText(AppContext& ctx, const Report& report);

} // namespace ContactTransfer
