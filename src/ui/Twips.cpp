/*
 * Converts between twips and pixels using the widget's logical DPI. Without a widget it uses the
 * primary screen's DPI, or 96 when there is no screen.
 */
#include "ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
double dpiX(const QWidget* w) {
    if (w) return w->logicalDpiX();
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}
double dpiY(const QWidget* w) {
    if (w) return w->logicalDpiY();
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}
} // namespace

namespace Twips {
int toPixelsX(int twips, const QWidget* w) {
    // At 96 DPI, 1440 twips give 96 pixels and 15 twips give one pixel; the result is rounded to
    // the nearest pixel.
    return qRound(twips * dpiX(w) / 1440.0);
}
int toPixelsY(int twips, const QWidget* w) {
    return qRound(twips * dpiY(w) / 1440.0);
}
int fromPixelsX(int pixels, const QWidget* w) {
    return qRound(pixels * 1440.0 / dpiX(w));
}
int fromPixelsY(int pixels, const QWidget* w) {
    return qRound(pixels * 1440.0 / dpiY(w));
}
} // namespace Twips
