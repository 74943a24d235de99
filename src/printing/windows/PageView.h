#pragma once
#include <QAbstractScrollArea>
#include <QPageLayout>
#include <vector>

class PrintDocument;

// The pages of a document one below the other, drawn only when they come into sight: a
// document of thousands of pages costs what the shown pages cost, whatever its length.
class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum ZoomMode { FitToWidth, CustomZoom };

    explicit PageView(QWidget* parent = nullptr);

    // The document shown (not owned; null for none). Call `updatePreview` when its pages change.
    void setDocument(const PrintDocument* document);
    // Takes the document's pages as they are now (more may have come) and redraws.
    void updatePreview();

    int pageCount() const { return static_cast<int>(m_tops.size()); }
    // The orientation of the first page (portrait for no page).
    QPageLayout::Orientation orientation() const;

    void setZoomMode(ZoomMode mode);
    ZoomMode zoomMode() const { return m_mode; }
    // 1.0: the paper's real size on this screen.
    void setZoomFactor(double factor);
    double zoomFactor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double pixelsPerTwip() const;
    void layOutPages();
    QSizeF pageSizeTwips(int index) const;

    const PrintDocument* m_document = nullptr;
    ZoomMode m_mode = FitToWidth;
    double m_factor = 1.0;
    std::vector<double> m_tops; // each page's top, in pixels from the top of the whole column
    double m_height = 0;
    double m_width = 0;
};
