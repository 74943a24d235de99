#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

// A font as documents name it. Sizes are points; the engine resolves it at 1440 dots per inch,
// so that one pixel of the font is one twip of the page.
struct PrintFont {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    // The font for a device of `dpi` dots per inch whose painter is scaled to twips.
    QFont qfont(double dpi = 1440.0) const;
    bool operator==(const PrintFont&) const = default;
};

// One thing drawn on a page, in twips from the page's top-left corner. Pages hold nothing but
// these, so every device gets the same drawing.
struct PageItem {
    enum class Kind { Text, Line, Fill, Image };
    Kind kind = Kind::Text;
    QRectF rect; // Line: from rect.topLeft() to rect.bottomRight()
    QString text;
    PrintFont font;
    Qt::Alignment alignment = Qt::AlignLeft; // of the text within its rectangle
    QColor color = Qt::black;                // text, line or fill colour
    double penWidth = 0;                     // lines, twips
    QImage image;
    QRectF clip; // not empty: nothing is drawn outside it
};

struct PrintPage {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSizeF sizeTwips;
    std::vector<PageItem> items;

    // The texts of the page in drawing order (tests and diagnostics).
    QStringList texts() const;
};

// A finished page kept small while it waits to be shown, printed or written: its items as
// compressed bytes (fonts and colours once each), its pictures shared with their source. A
// preview of thousands of pages holds these, and unpacks only the pages it draws.
struct PackedPage {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSizeF sizeTwips;
    QByteArray bytes;
    std::vector<QImage> images;

    static PackedPage pack(const PrintPage& page);
    PrintPage unpack() const;
};
