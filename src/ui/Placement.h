#pragma once

class QWidget;
class QMdiArea;
class QMdiSubWindow;

// Where windows go: child windows relative to the main window's inner area, others on the screen.
namespace Placement {
void centreInArea(QMdiSubWindow* child, const QMdiArea* area);
void centreOnScreen(QWidget* window);
void centreOver(QWidget* window, const QWidget* over);
// The program's main window above `widget`, through the dialogs opened from it: a picker opened
// from a dialog takes its size from the main window, not from that dialog. None for no widget.
QWidget* mainWindowOf(QWidget* widget);
// At least this size (twips), growing the window when smaller.
void atLeast(QWidget* window, int widthTwips, int heightTwips);
// A child window of the given width (twips), capped to the inner width, unless it is minimised or
// maximised; optionally centred afterwards.
void childWidth(QMdiSubWindow* child, const QMdiArea* area, int widthTwips, bool centre);
// A list window: as high as the inner area, at most `widthTwips` wide, never below its minimum
// size, centred.
void listWindow(QMdiSubWindow* child, const QMdiArea* area, int widthTwips);
} // namespace Placement
