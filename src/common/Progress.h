#pragma once

// The shared progress bar and busy pointer, driven by the cores without knowing about widgets.
class Progress {
public:
    virtual ~Progress() = default;
    // Minimum 0, maximum 100, value 0, hidden.
    virtual void reset() = 0;
    // Shown at `percent` (0 to 100).
    virtual void setPercent(int percent) = 0;
    // The hourglass pointer on or off (nested calls balance).
    virtual void setBusy(bool busy) = 0;
    // Lets the interface process its events during a long loop.
    virtual void keepResponsive() = 0;

    // Given first < last and first <= current <= last, shows (current - first) * 100 / (last - first);
    // any other values set the bar to 0.
    void set(double first, double last, double current);
};

// A progress that shows nothing: headless runs and tests.
class SilentProgress : public Progress {
public:
    void reset() override {}
    void setPercent(int) override {}
    void setBusy(bool) override {}
    void keepResponsive() override {}
};

// Hourglass for the lifetime of a scope.
class BusyScope {
public:
    explicit BusyScope(Progress& p) : m_p(p) { m_p.setBusy(true); }
    ~BusyScope() { m_p.setBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    Progress& m_p;
};
