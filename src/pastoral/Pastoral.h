#pragma once
#include <QString>
#include <QStringList>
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

// A duration in minutes as the lists show it: "###", empty for 0.
QString duration(int minutes);

// The users whose follow-up and planning files the logged-in user reads: every user with
// right 8, else only himself; a deleted user's files (not his successor's) never are.
std::vector<int> readableUsers(AppContext& ctx);

} // namespace Pastoral
