/*
 * Follows one kind of child window in the main window's MDI area as it comes to the front and
 * leaves it, and ties the status bar text to it. One shared Front record, held by every lambda,
 * remembers which of these windows is in front and whose text is shown. A repeated activation of
 * the same window therefore does nothing, and a destroyed window clears only its own text. The
 * file also closes a window through its sub-window and builds the double-clickable person label.
 */
#include "ui/ChildActivation.h"

#include "ui/Twips.h"
#include "ui/WindowHost.h"

#include <QEvent>
#include <QLabel>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <memory>

void followActivation(WindowHost& host, const QString& name, std::function<QString()> status,
                      std::function<void(QWidget*)> activated, std::function<void(QWidget*)> deactivated) {
    struct Front {
        QPointer<QWidget> widget;
        QWidget* shown = nullptr; // the window whose text the status bar shows, until it is gone
    };
    auto front = std::make_shared<Front>();
    QObject::connect(host.mdiArea(), &QMdiArea::subWindowActivated, host.mdiArea(),
                     [&host, name, status, activated, deactivated, front](QMdiSubWindow* sub) {
                         if (!sub) return; // a modal box or another program took the focus
                         QWidget* w = sub->widget();
                         // A child with another object name counts as a different child, and it
                         // sends the one in front behind.
                         const bool ours = w && w->objectName() == name;
                         if (ours) {
                             // Coming back to the window already in front, for example after a
                             // modal box, runs nothing again.
                             if (front->widget == w) return;
                             front->widget = w;
                             if (status) {
                                 host.setStatusText(status());
                                 // Closed while in front (the last window, or refused at once),
                                 // it takes its text away with it.
                                 if (front->shown != w)
                                     QObject::connect(w, &QObject::destroyed, host.mdiArea(), [&host, front, w] {
                                         // Another window's text may be shown by now; the text is
                                         // cleared only while it is still this window's.
                                         if (front->shown != w) return;
                                         front->shown = nullptr;
                                         host.setStatusText(QString());
                                     });
                                 front->shown = w;
                             }
                             activated(w);
                         } else if (front->widget) {
                             if (status) host.setStatusText(QString());
                             front->shown = nullptr;
                             if (deactivated) deactivated(front->widget);
                             front->widget = nullptr;
                         }
                     });
}

void closeChild(QWidget* window) {
    // Without a QMdiSubWindow parent the window stands alone and closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        sub->close();
    else
        window->close();
}

namespace {
// An event filter that runs the action on a double click and swallows that event; every other
// event passes on.
class DoubleClick : public QObject {
public:
    DoubleClick(QObject* parent, std::function<void()> action)
        : QObject(parent), m_action(std::move(action)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonDblClick) return false;
        m_action();
        return true;
    }

private:
    std::function<void()> m_action;
};
} // namespace

QLabel* personLabel(QWidget* parent, const QString& objectName, std::function<void()> doubleClicked) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    // The minimum width is 3500 twips, converted with the parent's resolution.
    label->setMinimumWidth(Twips::toPixelsX(3500, parent));
    label->setStyleSheet(QStringLiteral(
        "font-weight: bold; color: rgb(1,71,107); background: rgb(255,255,204); padding: 2px;"));
    // The filter is the label's child, so it goes when the label goes.
    label->installEventFilter(new DoubleClick(label, std::move(doubleClicked)));
    return label;
}
