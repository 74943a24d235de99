#pragma once
#include "common/windows/QtDialogs.h"
#include "common/windows/UnattendedDialogs.h"

// The dialogs a program shows: the real boxes, or, for a run nobody watches, boxes written to the
// error output and questions given their safe answer.
class ProgramDialogs {
public:
    explicit ProgramDialogs(bool unattended) : m_unattended(unattended) {}

    Dialogs& dialogs() { return m_unattended ? static_cast<Dialogs&>(m_quiet) : m_real; }
    // The window the real boxes open over.
    void setParent(QWidget* parent) { m_real.setParent(parent); }

private:
    bool m_unattended;
    QtDialogs m_real;
    UnattendedDialogs m_quiet;
};
