#pragma once
#include "pastoral/FollowUpRecord.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class AppContext;

// The motives and places of pastoral meetings. Each item of the catalogue lists reads
// "C - label": a one-character code, a three-character separator, the label from the fifth
// character on.
namespace Pastoral {

// The whole items, in catalogue order, up to the first empty one (at most 26).
QStringList RemplirMotifs(AppContext& ctx);
QStringList RemplirLieux(AppContext& ctx);

// The label of the first item whose code is `code`; empty when none is.
QString LibelleMotif(AppContext& ctx, const QString& code);
QString LibelleLieu(AppContext& ctx, const QString& code);

// The label of the first of these items whose code is `code`: the labels of a list read once.
QString labelOf(const QStringList& items, const QString& code);

// A duration in minutes as the lists show it: "###", empty for 0.
QString duration(int minutes);

// The users whose follow-up and planning files the logged-in user reads: every user with
// right 8, else only himself; a deleted user's files (not his successor's) never are.
std::vector<int> readableUsers(AppContext& ctx);

// The logged-in user's own sheets (his follow-up file), deleted ones included, in file order.
std::vector<FollowUpRecord> ownSheets(AppContext& ctx);
// Writes a sheet of the logged-in user's file at `number`, or appends it as count + 1 for 0.
// Returns its number.
int saveOwnSheet(AppContext& ctx, int number, const FollowUpRecord& sheet);

// What a duration field keeps of a typed or pasted text: its digits, at most three.
QString typedDuration(const QString& typed);
// A typed start time as stored, "hh:mm" ("9:5", "9h05" and "0905" read as "09:05"); blank for
// an empty text; none for a time that is not one.
std::optional<QString> storedTime(const QString& typed);

} // namespace Pastoral
