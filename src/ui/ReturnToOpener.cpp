#include "ui/ReturnToOpener.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

ReturnToOpener::ReturnToOpener(QMdiSubWindow* child) : QObject(child) {
    child->installEventFilter(this);
    connect(child, &QObject::destroyed, this, [this] { childGone(); });
}

void ReturnToOpener::track(QMdiSubWindow* child, QMdiSubWindow* opener) {
    if (!child || !opener || child == opener) return;
    auto* tracker = child->findChild<ReturnToOpener*>(QString(), Qt::FindDirectChildrenOnly);
    if (!tracker) tracker = new ReturnToOpener(child);
    tracker->m_opener = opener;
}

bool ReturnToOpener::eventFilter(QObject* watched, QEvent* event) {
    auto* child = static_cast<QMdiSubWindow*>(watched);
    // Whether it was in front is known only before the area moves on; a refused close changes nothing.
    if (event->type() == QEvent::Close)
        m_closedInFront = child->mdiArea() && child->mdiArea()->currentSubWindow() == child;
    else if (event->type() == QEvent::Hide && m_closedInFront)
        childGone();
    return false;
}

void ReturnToOpener::childGone() {
    if (!m_closedInFront) return;
    m_closedInFront = false;
    QPointer<QMdiSubWindow> opener = m_opener;
    // After the area has activated whatever it chose.
    QTimer::singleShot(0, [opener] {
        if (opener && opener->isVisible() && opener->mdiArea()) opener->mdiArea()->setActiveSubWindow(opener);
    });
}
