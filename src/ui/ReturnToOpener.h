#pragma once
#include <QObject>
#include <QPointer>

class QMdiSubWindow;

// Closing a child window brings back the window it was opened from, when that one is still
// open, rather than whichever window the focus chain offers next (often an older one).
class ReturnToOpener : public QObject {
    Q_OBJECT
public:
    // `opener` is the child that was in front when `child` was opened or brought forward again;
    // a later call replaces it. Nothing when they are the same or the opener is null.
    static void track(QMdiSubWindow* child, QMdiSubWindow* opener);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ReturnToOpener(QMdiSubWindow* child);
    void childGone();

    QPointer<QMdiSubWindow> m_opener;
    bool m_closedInFront = false;
};
