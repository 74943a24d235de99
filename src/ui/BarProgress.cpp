/*
 * Drives a window's progress bar and does nothing while no bar is set or after it is gone. It also
 * nests the wait cursor: only the first setBusy(true) sets it, only the matching last
 * setBusy(false) restores it, and any extra false is ignored.
 */
#include "ui/BarProgress.h"

#include <QApplication>
#include <QProgressBar>

void BarProgress::reset() {
    if (!m_bar) return;
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->hide();
}

void BarProgress::setPercent(int percent) {
    if (!m_bar) return;
    m_bar->setRange(0, 100);
    m_bar->setValue(std::clamp(percent, 0, 100));
    m_bar->show();
}

void BarProgress::setBusy(bool busy) {
    if (busy) {
        if (m_busyDepth++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busyDepth > 0) {
        if (--m_busyDepth == 0) QApplication::restoreOverrideCursor();
    }
}

void BarProgress::keepResponsive() {
    // Repaints and runs timers during a long task, but does not take clicks or keys.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
