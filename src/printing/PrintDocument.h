#pragma once
#include "printing/PrintPage.h"
#include "printing/TableFormat.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QPagedPaintDevice;

// A print document: recorded once through the operations below, laid out into A4 pages as it
// goes, and replayed identically on any device (the preview, a printer, a PDF file).
// Distances are distance texts ("1.5cm", ".45cm", "27mm"), measured from the page's left and
// top edges.
class PrintDocument {
public:
    // Table cell properties (CelluleTableau).
    enum class Cell {
        Alignment,        // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight
        BackColor,        // QColor
        TextColor,        // QColor
        FontName,         // QString
        FontSize,         // double, points
        Bold,             // bool
        Italic,           // bool
        Picture,          // QImage
        PictureAlignment, // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight
        RowHeight,        // distance text: the least height of the row
    };
    // The two border styles of tables: every cell framed, or the columns and the outline only.
    enum class Borders { Grid, Columns };

    explicit PrintDocument(const QString& programFont = QStringLiteral("Arial"));

    // Starts a new document (the pages recorded so far are dropped): A4, portrait or landscape,
    // margins left 1 cm, top as given, right 1 cm (1.5 cm in landscape), bottom 1.5 cm (1 cm in
    // landscape); then PoliceDeBase.
    void PreparerDocument(const QString& topMargin, bool portrait);
    // Program font, 10 pt, plain; text aligned left.
    void PoliceDeBase();

    // Writes at the current position; CR LF starts a new line; the flow breaks pages by itself.
    void EcrireTexte(const QString& text);
    // Text wrapped inside a box of the current page; the flow does not move.
    void CadreTexte(const QString& text, const QString& left, const QString& top, const QString& width,
                    const QString& height);
    // Like CadreTexte, but the text never leaves its box: the font shrinks by half points, down to
    // `smallest`, until every line fits; what still does not fit is cut, and the last line shown
    // ends with "…". Returns the size used.
    double CadreTexteAjuste(const QString& text, const QString& left, const QString& top,
                            const QString& width, const QString& height, double smallest = 6.0);
    // Extra room after each paragraph of a text box (label texts).
    void EspacementParagraphe(const QString& distance);
    // The picture scaled into the box, keeping its proportions, centred.
    void DessinerImage(const QImage& picture, const QString& left, const QString& top, const QString& width,
                       const QString& height);
    void DessinerLigne(const QString& x1, const QString& y1, const QString& x2, const QString& y2);

    // The current position of the flow, in twips; set from a distance text.
    double PositionX() const { return m_x; }
    double PositionY() const { return m_y; }
    void PositionX(const QString& distance);
    void PositionY(const QString& distance);

    void Police(const QString& name, double size, bool bold = false, bool italic = false,
                bool underline = false);
    const PrintFont& currentFont() const { return m_font; }
    // Qt::AlignLeft or Qt::AlignRight.
    void AlignementTexte(Qt::Alignment alignment);

    void DebutTableau();
    // Returns false (and adds nothing) when the format text is not valid.
    bool AjouterTableau(const QString& format, const QString& header, const std::vector<QStringList>& body);
    // Row 0 is the header row, body rows count from 1, columns from 1; -1 means every row or column.
    void CelluleTableau(Cell property, const QVariant& value, int firstRow = -1, int firstColumn = -1,
                        int lastRow = -1, int lastColumn = -1);
    void BorduresTableau(Borders borders) { m_borders = borders; }
    // Extra room inside cells: on the left and right of the text, and above and below it together.
    void EspacementTableau(const QString& horizontal, const QString& vertical);
    // Lays the table out in the flow below the current position.
    void FinTableau();

    void NouvellePage();
    // Closes the document: page headers and numbers are written on every page.
    void FinDocument();

    // The page header: "left|centre|right", "%d" standing for the page number.
    void EnTete(const QString& text) { m_header = text; }
    void PoliceEnTete(const QString& name, double size, bool bold = false, bool italic = false,
                      bool underline = false);

    // Whether each page carries its number in the bottom right corner (every document does).
    void setPageNumbers(bool on) { m_pageNumbers = on; }

    // Adds a page finished elsewhere (a sink's page, header and number written) after these.
    void addFinishedPage(const PrintPage& page);

    // Adds the pages of another complete document after these (each keeps its own numbers).
    void appendPages(const PrintDocument& other);

    // The words, numbers and dates the layout had to cut across two lines because no line was
    // wide enough for them (none, in a well laid-out document).
    const QStringList& splitWords() const { return m_splitWords; }

    bool isComplete() const { return m_complete; }
    bool isPortrait() const { return m_portrait; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    // A page; a packed one is unpacked into a place that the next packed page takes over.
    const PrintPage& page(int index) const;
    // The orientation of a page, without unpacking it.
    QPageLayout::Orientation orientationOf(int index) const { return m_pages.at(index).orientation; }

    // Packs each page as soon as it is finished (`PackedPage`): a document of thousands of pages
    // then takes a few bytes per item, and is unpacked page by page when drawn.
    void setPackedPages(bool on) { m_packPages = on; }
    const QString& programFont() const { return m_programFont; }

    // Draws one page with a painter already open on a device; the painter is scaled from twips
    // to the device's resolution.
    void paintPage(QPainter& painter, int index) const;
    static void paint(QPainter& painter, const PrintPage& page);

    // Hands each page over as soon as it is finished (header and number written) and keeps only
    // its place: a document of thousands of pages then never holds them all. Such a document can
    // no longer be painted afterwards.
    using PageSink = std::function<void(const PrintPage& page)>;
    void setPageSink(PageSink sink) { m_sink = std::move(sink); }
    // Every page on a paged device (printer or PDF writer), from the paper's corner.
    bool render(QPagedPaintDevice& device) const;
    // The page layout of a page: A4, its orientation, no margin (pages hold their own).
    static QPageLayout layoutOf(const PrintPage& page);

private:
    struct CellData {
        QString text;
        Qt::Alignment alignment = {};
        std::optional<QColor> back;
        QColor ink = Qt::black;
        PrintFont font;
        QImage picture;
        Qt::Alignment pictureAlignment = Qt::AlignLeft;
        double rowHeight = 0;
    };
    struct Table {
        std::vector<TableColumnFormat> columns;
        bool hasHeader = false;
        std::vector<std::vector<CellData>> rows; // row 0: header
    };
    struct CellLayout {
        QStringList lines;
        double lineHeight = 0;
        double textWidth = 0; // room for text
        QSizeF picture;       // twips
    };

    void ensurePage();
    void startPage();
    void finishPages();
    PrintPage& current() { return m_pages.back(); }
    double pageWidth() const;
    double pageHeight() const;
    double bodyLeft() const { return m_left; }
    double bodyRight() const { return pageWidth() - m_right; }
    double bodyTop() const { return m_top; }
    double bodyBottom() const;
    double pageNumberTop() const;
    void newLine();
    void breakPage();
    void addText(const QRectF& rect, const QString& text, const PrintFont& font, Qt::Alignment alignment,
                 const QColor& color, const QRectF& clip = {});
    void addLine(QPointF a, QPointF b, double width, const QColor& color);

    CellLayout layoutCell(const CellData& cell, double columnWidth) const;
    void drawRowPart(const Table& table, int row, const std::vector<CellLayout>& cells, double y,
                     double height, const std::vector<int>& firstLine, const std::vector<int>& lineCount,
                     bool whole);
    void layOutTable(const Table& table);
    // Widens the columns too narrow for a word of theirs, at the expense of those with room.
    void fitColumnsToContent(Table& table) const;

    QString m_programFont;
    bool m_portrait = true;
    double m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    PrintFont m_font;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    double m_x = 0, m_y = 0;
    double m_lineHeight = 0; // tallest text on the current line so far
    QString m_header;
    PrintFont m_headerFont;
    bool m_pageNumbers = true;
    Borders m_borders = Borders::Grid;
    double m_spacingX = 0, m_spacingY = 0;
    double m_paragraphSpacing = 0;
    std::optional<Table> m_table;
    std::vector<PrintPage> m_pages;
    std::vector<PackedPage> m_packed; // by page, for the pages packed as they finished
    bool m_packPages = false;
    mutable PrintPage m_unpacked;
    mutable int m_unpackedIndex = -1;
    std::vector<int> m_pageNumber; // number shown on each page
    std::vector<QString> m_pageHeader;
    std::vector<PrintFont> m_pageHeaderFont;
    int m_finishedPages = 0; // pages whose header and number are written
    mutable QStringList m_splitWords;
    bool m_complete = false;
    PageSink m_sink;
};
