/*
 * Sizes and places windows: MDI children within their area's viewport, and top-level windows over
 * the screen or over another window. Sizes are given in twips and converted per window through
 * Twips. The MDI helpers leave maximised or minimised children untouched.
 */
#include "ui/Placement.h"

#include "ui/Twips.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

namespace Placement {

void centreInArea(QMdiSubWindow* child, const QMdiArea* area) {
    if (!child || !area || child->isMaximized() || child->isMinimized()) return;
    const QSize inner = area->viewport()->size();
    // Positions are in viewport coordinates and clamped at 0, so a child larger than the area sits
    // at the top-left edge instead of off it.
    child->move(std::max(0, (inner.width() - child->width()) / 2),
                std::max(0, (inner.height() - child->height()) / 2));
}

void centreOnScreen(QWidget* window) {
    // A window not yet on a screen falls back to the primary one; with neither, it is left where
    // it is.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect avail = screen->availableGeometry();
    window->move(avail.center() - QPoint(window->width() / 2, window->height() / 2));
}

void centreOver(QWidget* window, const QWidget* over) {
    if (!over) {
        centreOnScreen(window);
        return;
    }
    const QRect g = over->frameGeometry();
    window->move(g.center() - QPoint(window->width() / 2, window->height() / 2));
}

QWidget* mainWindowOf(QWidget* widget) {
    QWidget* window = widget ? widget->window() : nullptr;
    // The climb goes from each top-level window to the window of its parent until it reaches one
    // with no parent, so a dialog owned by a dialog leads back to the outermost window.
    while (window && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

void atLeast(QWidget* window, int widthTwips, int heightTwips) {
    const QSize min(Twips::toPixelsX(widthTwips, window), Twips::toPixelsY(heightTwips, window));
    window->setMinimumSize(min);
    // The size only grows to the minimum; a window already larger keeps its size.
    window->resize(window->size().expandedTo(min));
}

void childWidth(QMdiSubWindow* child, const QMdiArea* area, int widthTwips, bool centre) {
    if (!child || !area || child->isMaximized() || child->isMinimized()) return;
    const int width = std::min(Twips::toPixelsX(widthTwips, child), area->viewport()->width());
    child->resize(width, child->height());
    if (centre) centreInArea(child, area);
}

void listWindow(QMdiSubWindow* child, const QMdiArea* area, int widthTwips) {
    const int width = std::min(area->width(), Twips::toPixelsX(widthTwips, area));
    // The width is capped to the area but never goes below the child's minimum hint, and the
    // height fills the area.
    child->resize(std::max(width, child->minimumSizeHint().width()),
                  std::max(area->height(), child->minimumSizeHint().height()));
    centreInArea(child, area);
}

} // namespace Placement
