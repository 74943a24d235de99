#pragma once
#include <QTextStream>

class AppContext;

// `ovilia-cli who`: every user of the data folder, one line each: number, TAB, name, TAB, then
// "connecté" (a running copy holds the user's marker), "marqueur abandonné" (a marker nobody
// holds) or nothing. Changes nothing and never prints a password.
int whoCommand(AppContext& ctx, QTextStream& out);
