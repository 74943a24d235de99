#include "ui/ChildActivation.h"

#include "ui/WindowHost.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <memory>

void followActivation(WindowHost& host, const QString& name, std::function<QString()> status,
                      std::function<void(QWidget*)> activated, std::function<void(QWidget*)> deactivated) {
    auto front = std::make_shared<QPointer<QWidget>>();
    QObject::connect(host.mdiArea(), &QMdiArea::subWindowActivated, host.mdiArea(),
                     [&host, name, status, activated, deactivated, front](QMdiSubWindow* sub) {
                         if (!sub) return; // a modal box or another program took the focus
                         QWidget* w = sub->widget();
                         const bool ours = w && w->objectName() == name;
                         if (ours) {
                             if (*front == w) return;
                             *front = w;
                             if (status) host.setStatusText(status());
                             activated(w);
                         } else if (*front) {
                             if (status) host.setStatusText(QString());
                             if (deactivated) deactivated(*front);
                             *front = nullptr;
                         }
                     });
}
