#pragma once
#include <QStringList>
#include <QTextStream>

class AppContext;

// `ovilia-cli demo [--members N] [--seed S]`: sets up the computer and the data folder, then
// fills it with a generated parish. Refuses a folder that already holds members (status 3).
int runDemoCommand(AppContext& ctx, const QStringList& args, QTextStream& out, QTextStream& err);
