#pragma once
#include "common/Progress.h"

#include <QList>

// Remembers what the progress bar was asked to show, and whether it is still shown.
class RecordingProgress : public Progress {
public:
    QList<int> percents;
    int resets = 0;
    bool shown = false;
    void reset() override {
        ++resets;
        shown = false;
    }
    void setPercent(int p) override {
        percents << p;
        shown = true;
    }
    void setBusy(bool) override {}
    void keepResponsive() override {}
};
