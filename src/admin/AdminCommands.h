#pragma once
#include <QStringList>
#include <QTextStream>

class AppContext;

// `ovilia-cli`: the headless companion. Runs the same core code as the program.
class AdminCommands {
public:
    AdminCommands(QTextStream& out, QTextStream& err) : m_out(out), m_err(err) {}

    // Arguments without the program name. Returns the exit status.
    int run(const QStringList& args);

private:
    int init(AppContext& ctx);
    int check(AppContext& ctx);
    int dump(AppContext& ctx, const QString& name);
    int usage(const QString& message);

    QTextStream& m_out;
    QTextStream& m_err;
};
