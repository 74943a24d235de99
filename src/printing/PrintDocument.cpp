#include "printing/PrintDocument.h"

#include "printing/Distance.h"
#include "store/Basic.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr double A4WidthTwips = 210.0 / 25.4 * 1440.0;
constexpr double A4HeightTwips = 297.0 / 25.4 * 1440.0;
constexpr double ThinLine = 10.0; // half a point
const double MinCellPaddingX = Distance::twipsFromCm(0.05);
const double MinCellPaddingY = Distance::twipsFromCm(0.02);
const double NumberClearance = Distance::twipsFromCm(0.1);

// Measures fonts as if one twip were one pixel: the layout is made once, at this resolution,
// whatever device later draws it.
class TwipsDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return nullptr; }
    int devType() const override { return QInternal::CustomRaster; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return int(A4HeightTwips);
        case PdmHeight:
            return int(A4HeightTwips);
        case PdmWidthMM:
            return 297;
        case PdmHeightMM:
            return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 1440;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }
};

QFontMetricsF metricsOf(const PrintFont& font) {
    const TwipsDevice device;
    return QFontMetricsF(font.qfont(), &device);
}

// The paragraphs of a text: CR LF (or a lone LF or CR) starts a new one.
QStringList paragraphsOf(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

bool isDigits(QStringView token) {
    return !token.isEmpty() && std::all_of(token.begin(), token.end(), [](QChar c) { return c.isDigit(); });
}
// Made of signs only ("/", ":", "%.", "*", "-"): such a token never starts a line.
bool isSigns(QStringView token) {
    return !token.isEmpty() && std::none_of(token.begin(), token.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The paragraph with the spaces a line must not break at made non-breaking, character for
// character: between groups of digits (a telephone number, "1 234"), before a token of signs
// ("33 / %.", "Tél. :"), after an opening quote.
QString withBreaksKept(const QString& paragraph) {
    if (!paragraph.contains(QLatin1Char(' '))) return paragraph;
    QString out = paragraph;
    const QList<QStringView> tokens = QStringView(paragraph).split(QLatin1Char(' '));
    qsizetype at = 0;
    for (qsizetype i = 0; i + 1 < tokens.size(); ++i) {
        at += tokens[i].size(); // the space after token i
        const QStringView left = tokens[i];
        const QStringView right = tokens[i + 1];
        const bool keep = (isDigits(left) && isDigits(right)) || isSigns(right) || left == u"«";
        if (keep && !left.isEmpty() && !right.isEmpty()) out[at] = QChar(0x00A0);
        ++at;
    }
    return out;
}

// Whether a line may end at `at` (the first character of the next line): after a space or a
// hyphen between letters, never inside a word, a number or a date.
bool cleanBreak(const QString& paragraph, qsizetype at) {
    if (at <= 0 || at >= paragraph.size()) return true;
    const QChar before = paragraph.at(at - 1);
    if (before == QLatin1Char(' ') || paragraph.at(at) == QLatin1Char(' ')) return true;
    return before == QLatin1Char('-') && at >= 2 && paragraph.at(at - 2).isLetter();
}

// The word around position `at` of a paragraph, as the layout had to cut it.
QString wordAround(const QString& paragraph, qsizetype at) {
    qsizetype from = at, to = at;
    while (from > 0 && paragraph.at(from - 1) != QLatin1Char(' ')) --from;
    while (to < paragraph.size() && paragraph.at(to) != QLatin1Char(' ')) ++to;
    return paragraph.mid(from, to - from);
}

// One paragraph broken into lines: the first line is `firstWidth` wide, the others `width`.
// Lines break between words, inside a word only when it is wider than a line; such a word is
// added to `split` when given.
QStringList wrapParagraph(const QString& paragraph, const PrintFont& font, double width, double firstWidth,
                          QStringList* split = nullptr) {
    if (paragraph.isEmpty()) return {QString()};
    QStringList lines;
    const TwipsDevice device;
    QTextLayout layout(withBreaksKept(paragraph), font.qfont(), &device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    bool first = true;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(std::max(1.0, first ? firstWidth : width));
        if (!first && split && !cleanBreak(paragraph, line.textStart()))
            *split << wordAround(paragraph, line.textStart());
        // The paragraph's own characters: the kept breaks were only for the layout.
        lines << paragraph.mid(line.textStart(), line.textLength());
        first = false;
    }
    layout.endLayout();
    // Spaces at a break belong to no line; the last line keeps them (the flow goes on after it).
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        while (lines[i].endsWith(QLatin1Char(' ')))
            lines[i].chop(1);
    }
    if (lines.isEmpty()) lines << QString();
    return lines;
}

// The width of the widest run of a paragraph that no line may break, in twips; runs that
// surely fit in `fits` (by their length and the font's widest character) are not measured.
double widestRun(const QString& text, const PrintFont& font, double fits) {
    const QFontMetricsF metrics = metricsOf(font);
    const double widestChar = metrics.maxWidth();
    double widest = 0;
    for (const QString& p : paragraphsOf(text)) {
        const QString kept = withBreaksKept(p);
        for (const QStringView run : QStringView(kept).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (run.size() * widestChar <= fits) continue;
            widest = std::max(widest, metrics.horizontalAdvance(run.toString()));
        }
    }
    return widest;
}

QStringList wrapText(const QString& text, const PrintFont& font, double width, QStringList* split) {
    QStringList lines;
    for (const QString& p : paragraphsOf(text))
        lines << wrapParagraph(p, font, width, width, split);
    return lines;
}

Qt::Alignment horizontal(Qt::Alignment a) {
    if (a & Qt::AlignRight) return Qt::AlignRight;
    if (a & Qt::AlignHCenter) return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

} // namespace

PrintDocument::PrintDocument(const QString& programFont)
    : m_programFont(programFont.trimmed().isEmpty() ? QStringLiteral("Arial") : programFont.trimmed()) {
    PreparerDocument(QStringLiteral("2cm"), true);
}

void PrintDocument::PreparerDocument(const QString& topMargin, bool portrait) {
    m_portrait = portrait;
    m_left = Distance::twipsFromCm(1.0);
    m_top = Distance::twipsOr0(topMargin);
    m_right = Distance::twipsFromCm(portrait ? 1.0 : 1.5);
    m_bottom = Distance::twipsFromCm(portrait ? 1.5 : 1.0);
    m_pages.clear();
    m_packed.clear();
    m_unpackedIndex = -1;
    m_splitWords.clear();
    m_finishedPages = 0;
    m_complete = false;
    m_table.reset();
    m_header.clear();
    m_headerFont = PrintFont{m_programFont, 10, false, false, false};
    m_borders = Borders::Grid;
    m_spacingX = m_spacingY = 0;
    m_paragraphSpacing = 0;
    m_x = bodyLeft();
    m_y = bodyTop();
    m_lineHeight = 0;
    PoliceDeBase();
}

void PrintDocument::PoliceDeBase() {
    m_font = PrintFont{m_programFont, 10, false, false, false};
    m_alignment = Qt::AlignLeft;
}

double PrintDocument::pageWidth() const {
    return m_portrait ? A4WidthTwips : A4HeightTwips;
}
double PrintDocument::bodyBottom() const {
    const double bottom = pageHeight() - m_bottom;
    // The flow stops short of the page number, which stands inside the bottom margin's reach.
    return m_pageNumbers ? std::min(bottom, pageNumberTop() - NumberClearance) : bottom;
}

double PrintDocument::pageNumberTop() const {
    return Distance::twipsFromCm(m_portrait ? 28.0 : 20.0);
}

double PrintDocument::pageHeight() const {
    return m_portrait ? A4HeightTwips : A4WidthTwips;
}

void PrintDocument::startPage() {
    finishPages();
    PrintPage page;
    page.orientation = m_portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    page.sizeTwips = QSizeF(pageWidth(), pageHeight());
    m_pages.push_back(std::move(page));
    m_x = bodyLeft();
    m_y = bodyTop();
    m_lineHeight = 0;
}

void PrintDocument::ensurePage() {
    if (m_complete) {
        // Writing after the end starts the document again rather than changing a closed one.
        PreparerDocument(QStringLiteral("2cm"), m_portrait);
    }
    if (m_pages.empty()) startPage();
}

// Header and page number of every page that has ended, as they stand when it ends.
void PrintDocument::finishPages() {
    while (m_finishedPages < static_cast<int>(m_pages.size())) {
        const int number = m_finishedPages + 1;
        PrintPage& page = m_pages[m_finishedPages];
        const QString numberText = QString::number(number);
        if (!m_header.isEmpty()) {
            const QFontMetricsF fm = metricsOf(m_headerFont);
            const double h = fm.lineSpacing();
            const double top = std::min(Distance::twipsFromCm(1.0), std::max(0.0, m_top - h));
            const double left = bodyLeft();
            const double width = bodyRight() - left;
            const Qt::Alignment where[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
            for (int part = 0; part < 3; ++part) {
                QString text = m_header.section(QLatin1Char('|'), part, part);
                text.replace(QLatin1String("%d"), numberText);
                if (text.isEmpty()) continue;
                PageItem item;
                item.kind = PageItem::Kind::Text;
                item.rect = QRectF(left, top, width, h);
                item.text = text;
                item.font = m_headerFont;
                item.alignment = where[part];
                page.items.push_back(item);
            }
        }
        if (m_pageNumbers) {
            // The number alone, 8 pt, right-aligned in a box 1 cm by 0.5 cm near the bottom right.
            PageItem item;
            item.kind = PageItem::Kind::Text;
            const double x = Distance::twipsFromCm(m_portrait ? 19.0 : 27.0);
            const double y = pageNumberTop();
            item.rect = QRectF(x, y, Distance::twipsFromCm(1.0), Distance::twipsFromCm(0.5));
            item.text = numberText;
            item.font = PrintFont{m_programFont, 8, false, false, false};
            item.alignment = Qt::AlignRight;
            page.items.push_back(item);
        }
        if (m_sink) {
            // The page goes at once; the document keeps its place, not its items.
            m_sink(page);
            std::vector<PageItem>().swap(page.items);
        } else if (m_packPages) {
            m_packed.resize(m_finishedPages + 1);
            m_packed[m_finishedPages] = PackedPage::pack(page);
            std::vector<PageItem>().swap(page.items);
        }
        ++m_finishedPages;
    }
}

void PrintDocument::addText(const QRectF& rect, const QString& text, const PrintFont& font,
                            Qt::Alignment alignment, const QColor& color, const QRectF& clip) {
    if (text.isEmpty()) return;
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.rect = rect;
    item.text = text;
    item.font = font;
    item.alignment = horizontal(alignment);
    item.color = color;
    item.clip = clip;
    current().items.push_back(item);
}

void PrintDocument::addLine(QPointF a, QPointF b, double width, const QColor& color) {
    PageItem item;
    item.kind = PageItem::Kind::Line;
    item.rect = QRectF(a, b);
    item.penWidth = width;
    item.color = color;
    current().items.push_back(item);
}

void PrintDocument::newLine() {
    m_y += std::max(m_lineHeight, metricsOf(m_font).lineSpacing());
    m_x = bodyLeft();
    m_lineHeight = 0;
}

void PrintDocument::breakPage() {
    startPage();
}

void PrintDocument::EcrireTexte(const QString& text) {
    ensurePage();
    const QFontMetricsF fm = metricsOf(m_font);
    const double lineHeight = fm.lineSpacing();
    const QStringList paragraphs = paragraphsOf(text);
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        if (p > 0) newLine();
        const QString& paragraph = paragraphs[p];
        // A first word that does not fit after what is already on the line goes to the next one.
        const QString firstWord = paragraph.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        if (m_x > bodyLeft() && m_x + fm.horizontalAdvance(firstWord) > bodyRight()) newLine();
        const double width = bodyRight() - bodyLeft();
        const QStringList lines = wrapParagraph(paragraph, m_font, width, bodyRight() - m_x, &m_splitWords);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) newLine();
            // The flow breaks at the bottom margin; a line taller than a whole page still goes
            // on an empty page rather than waiting for room that never comes.
            if (m_y + lineHeight > bodyBottom() && m_y > bodyTop()) breakPage();
            const QRectF rect(m_x, m_y, bodyRight() - m_x, lineHeight);
            addText(rect, lines[i], m_font, m_alignment, Qt::black);
            // An empty piece adds no height: an empty line takes the font in use when it ends.
            if (!lines[i].isEmpty()) m_lineHeight = std::max(m_lineHeight, lineHeight);
            m_x = (m_alignment & Qt::AlignRight) ? bodyRight() : m_x + fm.horizontalAdvance(lines[i]);
        }
    }
}

namespace {

// The lines of a text box with the top of each, measured from the box's top.
struct BoxLine {
    QString text;
    double top = 0;
};
std::vector<BoxLine> boxLines(const QString& text, const PrintFont& font, double width,
                              double paragraphSpacing, double* height, QStringList* split) {
    const double lineHeight = metricsOf(font).lineSpacing();
    std::vector<BoxLine> out;
    double y = 0;
    const QStringList paragraphs = paragraphsOf(text);
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        if (p > 0) y += paragraphSpacing;
        for (const QString& line : wrapParagraph(paragraphs[p], font, width, width, split)) {
            out.push_back({line, y});
            y += lineHeight;
        }
    }
    *height = y;
    return out;
}

} // namespace

void PrintDocument::CadreTexte(const QString& text, const QString& left, const QString& top,
                               const QString& width, const QString& height) {
    ensurePage();
    const QRectF box(Distance::twipsOr0(left), Distance::twipsOr0(top), Distance::twipsOr0(width),
                     Distance::twipsOr0(height));
    const double lineHeight = metricsOf(m_font).lineSpacing();
    double total = 0;
    for (const BoxLine& line : boxLines(text, m_font, box.width(), m_paragraphSpacing, &total, &m_splitWords)) {
        // The first line always shows; the others only while they fit in the box.
        if (line.top > 0 && line.top + lineHeight > box.height() + 0.5) break;
        addText(QRectF(box.left(), box.top() + line.top, box.width(), lineHeight), line.text, m_font,
                m_alignment, Qt::black);
    }
}

double PrintDocument::CadreTexteAjuste(const QString& text, const QString& left, const QString& top,
                                       const QString& width, const QString& height, double smallest) {
    ensurePage();
    const QRectF box(Distance::twipsOr0(left), Distance::twipsOr0(top), Distance::twipsOr0(width),
                     Distance::twipsOr0(height));
    PrintFont font = m_font;
    smallest = std::min(smallest, font.pointSize);
    std::vector<BoxLine> lines;
    double total = 0;
    QStringList split;
    for (;;) {
        split.clear();
        lines = boxLines(text, font, box.width(), m_paragraphSpacing, &total, &split);
        if (total <= box.height() + 0.5 || font.pointSize - 0.5 < smallest) break;
        font.pointSize -= 0.5;
    }
    m_splitWords << split;
    const double lineHeight = metricsOf(font).lineSpacing();
    if (total > box.height() + 0.5) {
        // Still too tall at the smallest size: the lines that fit, the last one marked as cut.
        const QString mark = QStringLiteral("\u2026");
        const QFontMetricsF fm = metricsOf(font);
        qsizetype kept = 0;
        while (kept < qsizetype(lines.size()) && lines[kept].top + lineHeight <= box.height() + 0.5)
            ++kept;
        lines.resize(std::max<qsizetype>(kept, 0));
        if (!lines.empty()) {
            QString& last = lines.back().text;
            while (!last.isEmpty() && fm.horizontalAdvance(last + mark) > box.width())
                last.chop(1);
            last = Basic::rightTrimmed(last) + mark;
        }
    }
    for (const BoxLine& line : lines) {
        addText(QRectF(box.left(), box.top() + line.top, box.width(), lineHeight), line.text, font,
                m_alignment, Qt::black);
    }
    return font.pointSize;
}

void PrintDocument::EspacementParagraphe(const QString& distance) {
    m_paragraphSpacing = Distance::twipsOr0(distance);
}

void PrintDocument::DessinerImage(const QImage& picture, const QString& left, const QString& top,
                                  const QString& width, const QString& height) {
    ensurePage();
    if (picture.isNull()) return;
    const QRectF box(Distance::twipsOr0(left), Distance::twipsOr0(top), Distance::twipsOr0(width),
                     Distance::twipsOr0(height));
    QSizeF size = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
    PageItem item;
    item.kind = PageItem::Kind::Image;
    item.rect = QRectF(box.left() + (box.width() - size.width()) / 2,
                       box.top() + (box.height() - size.height()) / 2, size.width(), size.height());
    item.image = picture;
    current().items.push_back(item);
}

void PrintDocument::DessinerLigne(const QString& x1, const QString& y1, const QString& x2,
                                  const QString& y2) {
    ensurePage();
    addLine(QPointF(Distance::twipsOr0(x1), Distance::twipsOr0(y1)),
            QPointF(Distance::twipsOr0(x2), Distance::twipsOr0(y2)), ThinLine, Qt::black);
}

void PrintDocument::PositionX(const QString& distance) {
    ensurePage();
    m_x = Distance::twipsOr0(distance);
}

void PrintDocument::PositionY(const QString& distance) {
    ensurePage();
    m_y = Distance::twipsOr0(distance);
    m_lineHeight = 0;
}

void PrintDocument::Police(const QString& name, double size, bool bold, bool italic, bool underline) {
    m_font = PrintFont{name.trimmed().isEmpty() ? m_programFont : name.trimmed(), size > 0 ? size : 10, bold,
                       italic, underline};
}

void PrintDocument::PoliceEnTete(const QString& name, double size, bool bold, bool italic, bool underline) {
    m_headerFont = PrintFont{name.trimmed().isEmpty() ? m_programFont : name.trimmed(), size > 0 ? size : 10,
                             bold, italic, underline};
}

void PrintDocument::AlignementTexte(Qt::Alignment alignment) {
    m_alignment = (alignment & Qt::AlignRight) ? Qt::AlignRight : Qt::AlignLeft;
}

void PrintDocument::DebutTableau() {
    ensurePage();
    m_table = Table{};
}

bool PrintDocument::AjouterTableau(const QString& format, const QString& header,
                                   const std::vector<QStringList>& body) {
    ensurePage();
    const auto columns = TableFormat::parse(format);
    if (!columns || columns->empty()) return false;
    if (!m_table) m_table = Table{};
    Table& t = *m_table;
    t.columns = *columns;
    const int n = static_cast<int>(t.columns.size());
    CellData blank;
    blank.font = m_font;
    t.rows.assign(body.size() + 1, std::vector<CellData>(n, blank));
    t.hasHeader = !header.isEmpty();
    const QStringList titles = header.split(QLatin1Char('|'));
    for (int c = 0; c < n; ++c)
        t.rows[0][c].text = c < titles.size() ? titles[c] : QString();
    for (size_t r = 0; r < body.size(); ++r) {
        for (int c = 0; c < n && c < body[r].size(); ++c)
            t.rows[r + 1][c].text = body[r][c];
    }
    return true;
}

void PrintDocument::CelluleTableau(Cell property, const QVariant& value, int firstRow, int firstColumn,
                                   int lastRow, int lastColumn) {
    if (!m_table || m_table->rows.empty()) return;
    Table& t = *m_table;
    const int rows = static_cast<int>(t.rows.size());
    const int cols = static_cast<int>(t.columns.size());
    int r1 = firstRow < 0 ? 0 : firstRow;
    int r2 = firstRow < 0 ? rows - 1 : (lastRow < 0 ? r1 : lastRow);
    int c1 = firstColumn < 0 ? 1 : firstColumn;
    int c2 = firstColumn < 0 ? cols : (lastColumn < 0 ? c1 : lastColumn);
    r1 = std::max(r1, 0);
    r2 = std::min(r2, rows - 1);
    c1 = std::max(c1, 1);
    c2 = std::min(c2, cols);
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            CellData& cell = t.rows[r][c - 1];
            switch (property) {
            case Cell::Alignment:
                cell.alignment = horizontal(Qt::Alignment(value.toInt()));
                break;
            case Cell::BackColor:
                cell.back = value.value<QColor>();
                break;
            case Cell::TextColor:
                cell.ink = value.value<QColor>();
                break;
            case Cell::FontName:
                if (!value.toString().trimmed().isEmpty()) cell.font.family = value.toString().trimmed();
                break;
            case Cell::FontSize:
                if (value.toDouble() > 0) cell.font.pointSize = value.toDouble();
                break;
            case Cell::Bold:
                cell.font.bold = value.toBool();
                break;
            case Cell::Italic:
                cell.font.italic = value.toBool();
                break;
            case Cell::Picture:
                cell.picture = value.value<QImage>();
                break;
            case Cell::PictureAlignment:
                cell.pictureAlignment = horizontal(Qt::Alignment(value.toInt()));
                break;
            case Cell::RowHeight:
                cell.rowHeight = Distance::twipsOr0(value.toString());
                break;
            }
        }
    }
}

void PrintDocument::EspacementTableau(const QString& horizontalSpacing, const QString& verticalSpacing) {
    m_spacingX = std::max(0.0, Distance::twipsOr0(horizontalSpacing));
    m_spacingY = std::max(0.0, Distance::twipsOr0(verticalSpacing));
}

PrintDocument::CellLayout PrintDocument::layoutCell(const CellData& cell, double columnWidth) const {
    CellLayout out;
    const double padX = std::max(MinCellPaddingX, m_spacingX);
    double inner = std::max(1.0, columnWidth - 2 * padX);
    if (!cell.picture.isNull()) {
        // Pictures of a list are small icons: their size on screen at 96 dpi, within the cell.
        QSizeF size(cell.picture.width() * 15.0, cell.picture.height() * 15.0);
        if (size.width() > inner) size = size.scaled(QSizeF(inner, inner * 10), Qt::KeepAspectRatio);
        out.picture = size;
        if (!cell.text.isEmpty()) inner = std::max(1.0, inner - size.width() - padX);
    }
    out.textWidth = inner;
    out.lineHeight = metricsOf(cell.font).lineSpacing();
    out.lines = cell.text.isEmpty() ? QStringList() : wrapText(cell.text, cell.font, inner, &m_splitWords);
    return out;
}

void PrintDocument::drawRowPart(const Table& table, int row, const std::vector<CellLayout>& cells, double y,
                                double height, const std::vector<int>& firstLine,
                                const std::vector<int>& lineCount, bool whole) {
    const double padX = std::max(MinCellPaddingX, m_spacingX);
    const double padY = std::max(MinCellPaddingY, m_spacingY / 2);
    double x = bodyLeft();
    const int n = static_cast<int>(table.columns.size());
    for (int c = 0; c < n; ++c) {
        const CellData& cell = table.rows[row][c];
        const CellLayout& lay = cells[c];
        const double w = table.columns[c].widthTwips;
        const QRectF box(x, y, w, height);
        // White on the white paper draws nothing: no item for it.
        if (cell.back && *cell.back != QColor(Qt::white)) {
            PageItem fill;
            fill.kind = PageItem::Kind::Fill;
            fill.rect = box;
            fill.color = *cell.back;
            current().items.push_back(fill);
        }
        Qt::Alignment align =
            cell.alignment ? cell.alignment : (table.columns[c].centred ? Qt::AlignHCenter : Qt::AlignLeft);
        QRectF textBox(x + padX, y, w - 2 * padX, height);
        if (!lay.picture.isEmpty()) {
            // A centred picture stays centred only in a cell without text; with text it goes left.
            Qt::Alignment pa = cell.pictureAlignment;
            if (pa == Qt::AlignHCenter && !cell.text.isEmpty()) pa = Qt::AlignLeft;
            double px = x + padX;
            if (pa == Qt::AlignRight)
                px = x + w - padX - lay.picture.width();
            else if (pa == Qt::AlignHCenter)
                px = x + (w - lay.picture.width()) / 2;
            const double py = whole ? y + (height - lay.picture.height()) / 2 : y + padY;
            if (firstLine[c] == 0) {
                PageItem image;
                image.kind = PageItem::Kind::Image;
                image.rect = QRectF(QPointF(px, py), lay.picture);
                image.image = cell.picture;
                image.clip = box;
                current().items.push_back(image);
            }
            if (!cell.text.isEmpty()) {
                if (pa == Qt::AlignRight)
                    textBox.setRight(px - padX);
                else
                    textBox.setLeft(px + lay.picture.width() + padX);
            }
        }
        const int count = lineCount[c];
        const double block = count * lay.lineHeight;
        double ty = whole ? y + (height - block) / 2 : y + padY;
        for (int i = 0; i < count; ++i) {
            // Lines are broken to the column's width, so only one that reaches past the row's foot
            // needs the cell as its clip (a clip per text would weigh on every page drawn).
            const QRectF line(textBox.left(), ty, textBox.width(), lay.lineHeight);
            addText(line, lay.lines[firstLine[c] + i], cell.font, align, cell.ink,
                    line.bottom() > box.bottom() + 0.5 || line.top() < box.top() - 0.5 ? box : QRectF());
            ty += lay.lineHeight;
        }
        x += w;
    }
    // Borders.
    const double right = x;
    const QColor pen(Qt::black);
    if (m_borders == Borders::Grid) {
        addLine(QPointF(bodyLeft(), y), QPointF(right, y), ThinLine, pen);
        addLine(QPointF(bodyLeft(), y + height), QPointF(right, y + height), ThinLine, pen);
    } else if (row == 0) {
        addLine(QPointF(bodyLeft(), y), QPointF(right, y), ThinLine, pen);
        addLine(QPointF(bodyLeft(), y + height), QPointF(right, y + height), ThinLine, pen);
    }
    double vx = bodyLeft();
    for (int c = 0; c <= n; ++c) {
        addLine(QPointF(vx, y), QPointF(vx, y + height), ThinLine, pen);
        if (c < n) vx += table.columns[c].widthTwips;
    }
}

void PrintDocument::layOutTable(const Table& table) {
    const int n = static_cast<int>(table.columns.size());
    const int rows = static_cast<int>(table.rows.size());
    if (n == 0 || rows == 0) return;
    const double padY = std::max(MinCellPaddingY, m_spacingY / 2);

    // Rows are laid out as they are placed, and dropped once drawn: the first page of a long
    // list is finished (and handed to a sink) before the later rows are measured.
    struct RowLayout {
        std::vector<CellLayout> cells;
        double height = 0;
    };
    auto layRow = [&](int r) {
        RowLayout out;
        double h = 0;
        double least = 0;
        for (int c = 0; c < n; ++c) {
            out.cells.push_back(layoutCell(table.rows[r][c], table.columns[c].widthTwips));
            const CellLayout& cl = out.cells.back();
            const double text = cl.lines.size() * cl.lineHeight;
            h = std::max({h, text, cl.picture.height(), cl.lineHeight});
            least = std::max(least, table.rows[r][c].rowHeight);
        }
        out.height = std::max(h + 2 * padY, least);
        return out;
    };
    const RowLayout headerRow = layRow(0);
    RowLayout current = rows > 1 ? layRow(1) : RowLayout{};

    // A table starts on a line of its own.
    if (m_x > bodyLeft() + 0.5) newLine();
    double y = m_y;
    double blockTop = y;
    auto closeBlock = [&](double bottom) {
        if (m_borders == Borders::Columns && bottom > blockTop) {
            double right = bodyLeft();
            for (const auto& col : table.columns)
                right += col.widthTwips;
            addLine(QPointF(bodyLeft(), bottom), QPointF(right, bottom), ThinLine, Qt::black);
        }
    };
    auto all = [&](const RowLayout& row) {
        std::vector<int> first(n, 0), count(n, 0);
        for (int c = 0; c < n; ++c)
            count[c] = static_cast<int>(row.cells[c].lines.size());
        return std::make_pair(first, count);
    };
    auto header = [&] {
        if (!table.hasHeader) return;
        const auto [first, count] = all(headerRow);
        drawRowPart(table, 0, headerRow.cells, y, headerRow.height, first, count, true);
        y += headerRow.height;
    };
    auto nextPage = [&] {
        closeBlock(y);
        breakPage();
        y = bodyTop();
        blockTop = y;
        header();
    };
    const double headerHeight = table.hasHeader ? headerRow.height : 0;
    // The header goes at the top of the table only with room for a first row below it.
    if (rows > 1 && y + headerHeight + current.height > bodyBottom() && y > bodyTop() + 0.5 &&
        bodyTop() + headerHeight + current.height <= bodyBottom()) {
        breakPage();
        y = bodyTop();
        blockTop = y;
    }
    header();
    const double pageRoom = bodyBottom() - bodyTop() - headerHeight;
    for (int r = 1; r < rows; ++r) {
        if (r > 1) current = layRow(r);
        const RowLayout& row = current;
        if (row.height <= pageRoom) {
            if (y + row.height > bodyBottom() + 0.5) nextPage();
            const auto [first, count] = all(row);
            drawRowPart(table, r, row.cells, y, row.height, first, count, true);
            y += row.height;
            continue;
        }
        // A row taller than a page: its lines go on as many pages as they need, each part of
        // the row holding the lines that fit; a single line taller than a page is clipped.
        std::vector<int> next(n, 0);
        auto remaining = [&] {
            for (int c = 0; c < n; ++c) {
                if (next[c] < static_cast<int>(row.cells[c].lines.size())) return true;
            }
            return false;
        };
        double smallestLine = 0;
        for (int c = 0; c < n; ++c) {
            if (!row.cells[c].lines.isEmpty())
                smallestLine =
                    smallestLine > 0 ? std::min(smallestLine, row.cells[c].lineHeight) : row.cells[c].lineHeight;
        }
        bool firstPart = true;
        do {
            const bool pageHasRows = y > bodyTop() + headerHeight + 0.5;
            if (!firstPart || (pageHasRows && bodyBottom() - y < 2 * padY + smallestLine)) nextPage();
            const double room = bodyBottom() - y - 2 * padY;
            std::vector<int> count(n, 0);
            double used = 0;
            for (int c = 0; c < n; ++c) {
                const CellLayout& cl = row.cells[c];
                const int left = static_cast<int>(cl.lines.size()) - next[c];
                int fit = cl.lineHeight > 0 ? static_cast<int>(std::floor(room / cl.lineHeight)) : left;
                fit = std::clamp(fit, std::min(1, left), left);
                count[c] = fit;
                used = std::max(used, fit * cl.lineHeight);
            }
            if (firstPart) {
                for (int c = 0; c < n; ++c)
                    used = std::max(used, row.cells[c].picture.height());
            }
            const double height = std::max(2 * padY, std::min(used + 2 * padY, bodyBottom() - y));
            drawRowPart(table, r, row.cells, y, height, next, count, false);
            y += height;
            for (int c = 0; c < n; ++c)
                next[c] += count[c];
            firstPart = false;
        } while (remaining());
    }
    closeBlock(y);
    m_y = y;
    m_x = bodyLeft();
    m_lineHeight = 0;
}

void PrintDocument::fitColumnsToContent(Table& table) const {
    const int n = static_cast<int>(table.columns.size());
    const double padX = std::max(MinCellPaddingX, m_spacingX);
    // What each column needs so that none of its words, numbers or dates is cut: its widest
    // unbreakable run (and a picture beside text), measured only where it may not fit.
    std::vector<double> need(n, 0);
    auto measure = [&](int c, double fits) {
        double widest = 0;
        for (const auto& row : table.rows) {
            const CellData& cell = row[c];
            if (cell.text.isEmpty()) continue;
            double beside = 0;
            if (!cell.picture.isNull()) beside = std::min(cell.picture.width() * 15.0, fits) + padX;
            const double run = widestRun(cell.text, cell.font, fits - beside);
            if (run > 0) widest = std::max(widest, run + beside + 2 * padX + 1);
        }
        return widest;
    };
    double missing = 0;
    for (int c = 0; c < n; ++c) {
        need[c] = measure(c, table.columns[c].widthTwips - 2 * padX);
        missing += std::max(0.0, need[c] - table.columns[c].widthTwips);
    }
    if (missing <= 0) return;
    // The room is taken from the columns that have more than they need, in proportion to what
    // they can spare; the table keeps its width.
    std::vector<double> spare(n, 0);
    double spareTotal = 0;
    for (int c = 0; c < n; ++c) {
        if (need[c] > table.columns[c].widthTwips) continue;
        // Runs shorter than the width less all that is missing cannot limit what it gives.
        const double w = table.columns[c].widthTwips;
        spare[c] = std::max(0.0, w - std::max(measure(c, w - 2 * padX - missing), 2 * padX));
        spareTotal += spare[c];
    }
    if (spareTotal <= 0) return;
    const double moved = std::min(missing, spareTotal);
    for (int c = 0; c < n; ++c) {
        double& w = table.columns[c].widthTwips;
        if (need[c] > w)
            w += (need[c] - w) * moved / missing;
        else
            w -= spare[c] * moved / spareTotal;
    }
}

void PrintDocument::FinTableau() {
    ensurePage();
    if (m_table) {
        fitColumnsToContent(*m_table);
        layOutTable(*m_table);
    }
    m_table.reset();
}

void PrintDocument::NouvellePage() {
    ensurePage();
    breakPage();
}

void PrintDocument::FinDocument() {
    if (m_table) FinTableau();
    ensurePage();
    finishPages();
    m_complete = true;
}

void PrintDocument::appendPages(const PrintDocument& other) {
    m_packed.resize(m_pages.size());
    for (std::size_t i = 0; i < other.m_pages.size(); ++i) {
        m_pages.push_back(other.m_pages[i]);
        m_packed.push_back(i < other.m_packed.size() ? other.m_packed[i] : PackedPage{});
    }
    m_splitWords << other.m_splitWords;
    m_finishedPages = static_cast<int>(m_pages.size());
}

QPageLayout PrintDocument::layoutOf(const PrintPage& page) {
    return QPageLayout(QPageSize(QPageSize::A4), page.orientation, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

void PrintDocument::addFinishedPage(const PrintPage& page) {
    finishPages();
    if (m_packPages) {
        m_packed.resize(m_pages.size());
        m_packed.push_back(PackedPage::pack(page));
        PrintPage place;
        place.orientation = page.orientation;
        place.sizeTwips = page.sizeTwips;
        m_pages.push_back(std::move(place));
    } else {
        m_pages.push_back(page);
    }
    m_portrait = page.orientation == QPageLayout::Portrait;
    m_finishedPages = static_cast<int>(m_pages.size());
}

const PrintPage& PrintDocument::page(int index) const {
    if (index >= static_cast<int>(m_packed.size()) || m_packed[index].bytes.isEmpty()) return m_pages.at(index);
    if (m_unpackedIndex != index) {
        m_unpacked = m_packed[index].unpack();
        m_unpackedIndex = index;
    }
    return m_unpacked;
}

void PrintDocument::paintPage(QPainter& painter, int index) const {
    if (index < 0 || index >= pageCount()) return;
    paint(painter, page(index));
}

void PrintDocument::paint(QPainter& painter, const PrintPage& page) {
    const QPaintDevice* device = painter.device();
    const double dpiX = device ? device->logicalDpiX() : 96.0;
    const double dpiY = device ? device->logicalDpiY() : 96.0;
    painter.save();
    painter.scale(dpiX / 1440.0, dpiY / 1440.0);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Fonts, pens and clips change only when an item asks for another: a page of a long list
    // holds hundreds of texts in a handful of fonts.
    std::optional<PrintFont> font;
    std::optional<QRectF> clip;
    std::optional<QColor> ink;
    // Lines of one pen go out together: a table's borders are most of a page's items.
    std::vector<QLineF> lines;
    QPen linePen;
    auto flushLines = [&] {
        if (lines.empty()) return;
        painter.setPen(linePen);
        ink.reset();
        painter.drawLines(lines.data(), int(lines.size()));
        lines.clear();
    };
    for (const PageItem& item : page.items) {
        const std::optional<QRectF> wanted =
            item.clip.isEmpty() ? std::nullopt : std::optional<QRectF>(item.clip);
        if (item.kind == PageItem::Kind::Line) {
            const QPen pen(item.color, item.penWidth, Qt::SolidLine, Qt::SquareCap);
            if (pen != linePen || wanted != clip) flushLines();
            linePen = pen;
        } else {
            flushLines();
        }
        if (clip != wanted) {
            clip = wanted;
            if (clip) painter.setClipRect(*clip);
            else painter.setClipping(false);
        }
        switch (item.kind) {
        case PageItem::Kind::Text:
            if (font != item.font) {
                font = item.font;
                painter.setFont(item.font.qfont(dpiY));
            }
            if (ink != item.color) {
                ink = item.color;
                painter.setPen(item.color);
            }
            painter.drawText(item.rect, int(item.alignment | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip),
                             item.text);
            break;
        case PageItem::Kind::Line: lines.emplace_back(item.rect.topLeft(), item.rect.bottomRight()); break;
        case PageItem::Kind::Fill: painter.fillRect(item.rect, item.color); break;
        case PageItem::Kind::Image: painter.drawImage(item.rect, item.image); break;
        }
    }
    flushLines();
    painter.restore();
}

bool PrintDocument::render(QPagedPaintDevice& device) const {
    if (m_pages.empty()) return false;
    device.setPageLayout(layoutOf(m_pages.front()));
    QPainter painter;
    if (!painter.begin(&device)) return false;
    for (int i = 0; i < pageCount(); ++i) {
        if (i > 0) {
            if (m_pages[i].orientation != m_pages[i - 1].orientation)
                device.setPageLayout(layoutOf(m_pages[i]));
            if (!device.newPage()) {
                painter.end();
                return false;
            }
        }
        paintPage(painter, i);
    }
    return painter.end();
}
