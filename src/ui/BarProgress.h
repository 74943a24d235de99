#pragma once
#include "common/Progress.h"

#include <QPointer>
#include <QProgressBar>

// The shared progress bar of a window, and the application's busy pointer.
class BarProgress : public Progress {
public:
    void setBar(QProgressBar* bar) { m_bar = bar; }
    void reset() override;
    void setPercent(int percent) override;
    void setBusy(bool busy) override;
    void keepResponsive() override;

private:
    QPointer<QProgressBar> m_bar;
    int m_busyDepth = 0;
};
