#pragma once
#include <QStringList>
#include <QTextStream>

class AppContext;
class PrintDocument;

// `ovilia-cli print-sample --pdf FILE`: a document that uses every operation of the print
// engine, written as PDF, so that what the engine draws can be looked at without a printer.
class PrintSampleCommand {
public:
    PrintSampleCommand(QTextStream& out, QTextStream& err) : m_out(out), m_err(err) {}

    // Arguments after the command name. Returns the exit status.
    int run(AppContext& ctx, const QStringList& args);

    // The sample: portrait pages (text, boxes, picture, lines, a table across pages with a row
    // taller than a page), then a list printed in landscape.
    static PrintDocument sample(const QString& programFont);

    // Whether a command line draws, and so needs fonts and a (possibly offscreen) GUI platform.
    static bool draws(const QStringList& args);

private:
    QTextStream& m_out;
    QTextStream& m_err;
};
