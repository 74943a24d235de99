/*
 * Lays out a document's pages as one scrolling column and paints only the pages that reach the
 * area being repainted. The zoom gives one scale, pixelsPerTwip. layOutPages uses it to record
 * each page's top in m_tops and the column's size for the scroll bars, and paintEvent uses it
 * again to place and scale each page. Pages are A4 in twips, turned for landscape. A change of
 * document, zoom or window size has to pass through layOutPages before painting, because
 * paintEvent and pageCount trust m_tops.
 */
#include "printing/windows/PageView.h"

#include "printing/PrintDocument.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <algorithm>

namespace {
constexpr int Gap = 12; // pixels around and between pages
// A4 in twips at 1440 to the inch: about 11906 wide and 16838 tall.
const QSizeF A4Portrait(210.0 / 25.4 * 1440.0, 297.0 / 25.4 * 1440.0);
} // namespace

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(40);
}

void PageView::setDocument(const PrintDocument* document) {
    m_document = document;
    updatePreview();
}

QSizeF PageView::pageSizeTwips(int index) const {
    // Callers make sure m_document is set before asking for a page's size.
    return m_document->orientationOf(index) == QPageLayout::Landscape ? A4Portrait.transposed() : A4Portrait;
}

QPageLayout::Orientation PageView::orientation() const {
    return m_document && m_document->pageCount() > 0 ? m_document->orientationOf(0) : QPageLayout::Portrait;
}

void PageView::updatePreview() {
    layOutPages();
    viewport()->update();
}

void PageView::setZoomMode(ZoomMode mode) {
    m_mode = mode;
    updatePreview();
}

void PageView::setZoomFactor(double factor) {
    m_factor = std::clamp(factor, 0.1, 8.0);
    m_mode = CustomZoom;
    updatePreview();
}

double PageView::zoomFactor() const {
    // Turns the scale back into the zoom the user sees. At 96 dpi a factor of 1.0 is 96 / 1440 ≈
    // 0.0667 pixel per twip, whatever the mode.
    return pixelsPerTwip() * 1440.0 / logicalDpiX();
}

double PageView::pixelsPerTwip() const {
    // A custom zoom, or nothing to fit: the factor times the screen's pixels per twip.
    if (m_mode == CustomZoom || !m_document || m_document->pageCount() == 0)
        return m_factor * logicalDpiX() / 1440.0;
    double widest = 0;
    // Every page of a document shares its width but for a change of orientation: a few looks.
    for (int i = 0; i < m_document->pageCount(); i += std::max(1, m_document->pageCount() / 64))
        widest = std::max(widest, pageSizeTwips(i).width());
    // The last page is always looked at, since the step may skip it.
    widest = std::max(widest, pageSizeTwips(m_document->pageCount() - 1).width());
    // The floor keeps the scale positive when the viewport is narrower than the two gaps. Example:
    // a viewport 818 px wide and a portrait page give (818 - 24) / 11906 ≈ 0.0667.
    return std::max(0.01, double(viewport()->width() - 2 * Gap) / widest);
}

void PageView::layOutPages() {
    m_tops.clear();
    m_width = m_height = 0;
    const int count = m_document ? m_document->pageCount() : 0;
    const double scale = pixelsPerTwip();
    // The tops only grow, which the binary search in paintEvent needs.
    double y = Gap;
    m_tops.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QSizeF size = pageSizeTwips(i) * scale;
        m_tops.push_back(y);
        y += size.height() + Gap;
        m_width = std::max(m_width, size.width() + 2 * Gap);
    }
    // The column's height includes the gap after the last page.
    m_height = y;
    verticalScrollBar()->setPageStep(viewport()->height());
    // The range is the column's height less the visible part, and 0 when everything fits.
    verticalScrollBar()->setRange(0, std::max(0, int(m_height) - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, int(m_width) - viewport()->width()));
}

void PageView::paintEvent(QPaintEvent* event) {
    if (!m_document || m_tops.empty()) return;
    QPainter painter(viewport());
    const double scale = pixelsPerTwip();
    const double top = verticalScrollBar()->value() + event->rect().top();
    const double bottom = verticalScrollBar()->value() + event->rect().bottom();
    // The first page whose bottom is below the top of the area to paint.
    auto it = std::upper_bound(m_tops.begin(), m_tops.end(), top);
    // upper_bound gives the first page starting below the area's top, so the page before it spans
    // that top. With tops 12, 1135, 2258 and a top of 1200, it points at index 2 and first is 1.
    int first = std::max(0, int(it - m_tops.begin()) - 1);
    const double deviceScale = logicalDpiX() / 1440.0;
    // Stops at the first page that starts below the area to paint.
    for (int i = first; i < pageCount() && m_tops[i] <= bottom; ++i) {
        const QSizeF size = pageSizeTwips(i) * scale;
        // A page narrower than the viewport is centred, otherwise it sits one gap from the left
        // edge; both follow the horizontal scroll.
        const double x = std::max(double(Gap), (viewport()->width() - size.width()) / 2) -
                         horizontalScrollBar()->value();
        const QRectF paper(x, m_tops[i] - verticalScrollBar()->value(), size.width(), size.height());
        // A translucent shadow 3 px down and to the right, under the white paper.
        painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 60));
        painter.fillRect(paper, Qt::white);
        painter.save();
        painter.setClipRect(paper);
        painter.translate(paper.topLeft());
        // The page draws itself at the screen's real size; the zoom scales that.
        painter.scale(scale / deviceScale, scale / deviceScale);
        m_document->paintPage(painter, i);
        painter.restore();
    }
}

void PageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Fitted to the width, the pages follow the window; the place in the document is kept.
    const double at = m_height > 0 ? verticalScrollBar()->value() / m_height : 0;
    layOutPages();
    verticalScrollBar()->setValue(int(at * m_height));
}

void PageView::scrollContentsBy(int, int) {
    // No pixels are moved: everything is repainted, because paintEvent reads the scroll bars'
    // values itself.
    viewport()->update();
}
