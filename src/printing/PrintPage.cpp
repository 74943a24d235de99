/*
 * Turns print fonts into Qt fonts for a painter scaled to twips, lists a page's texts, and
 * converts a finished page to a compact compressed form and back. Packing writes each item as a
 * kind byte, its rectangles as single-precision floats, and 16-bit indexes into font and colour
 * tables that grow as items are written. Those tables and the item count are then placed ahead of
 * the item bytes and the whole is compressed. Unpacking reads the same order, tables first, then
 * items. Pictures stay in a side vector that items reference by position.
 */
#include "printing/PrintPage.h"

#include <QDataStream>
#include <QIODevice>
#include <QStringList>
#include <algorithm>

QFont PrintFont::qfont(double dpi) const {
    QFont f(family);
    // The painter is scaled from twips to device pixels, so the size is given for 1440 dpi.
    f.setPointSizeF(pointSize * 1440.0 / dpi);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Unhinted glyphs keep the same proportions at every resolution: what was measured for the
    // layout is what each device draws.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QStringList PrintPage::texts() const {
    QStringList out;
    for (const PageItem& item : items) {
        // Only Text items are kept, in the order of the item vector.
        if (item.kind == PageItem::Kind::Text) out << item.text;
    }
    return out;
}

namespace {

// Item kinds and flags in one byte: the kind in the low bits, then whether the item has a clip.
constexpr quint8 HasClip = 0x10;

// The stream's precision decides the width; the item stream is set to single precision, so each
// rectangle takes 16 bytes.
void putRect(QDataStream& out, const QRectF& r) {
    out << float(r.x()) << float(r.y()) << float(r.width()) << float(r.height());
}
QRectF takeRect(QDataStream& in) {
    float x = 0, y = 0, w = 0, h = 0;
    in >> x >> y >> w >> h;
    return QRectF(x, y, w, h);
}

// A linear search: a value already present returns its first index, so each distinct font or
// colour is stored once however many items use it.
template <class T> quint16 indexIn(std::vector<T>& table, const T& value) {
    const auto it = std::find(table.begin(), table.end(), value);
    if (it != table.end()) return quint16(it - table.begin());
    table.push_back(value);
    return quint16(table.size() - 1);
}

} // namespace

PackedPage PackedPage::pack(const PrintPage& page) {
    PackedPage out;
    out.orientation = page.orientation;
    out.sizeTwips = page.sizeTwips;
    std::vector<PrintFont> fonts;
    std::vector<QRgb> colours;
    QByteArray items;
    {
        QDataStream s(&items, QIODevice::WriteOnly);
        s.setFloatingPointPrecision(QDataStream::SinglePrecision);
        for (const PageItem& item : page.items) {
            // An empty clip means no clip, so only a non-empty one sets the flag and costs a
            // second rectangle.
            const bool clipped = !item.clip.isEmpty();
            s << quint8(quint8(item.kind) | (clipped ? HasClip : 0));
            putRect(s, item.rect);
            if (clipped) putRect(s, item.clip);
            s << indexIn(colours, item.color.rgba());
            switch (item.kind) {
            case PageItem::Kind::Text:
                // The text goes as UTF-8 bytes, and the alignment flags are narrowed to one byte.
                s << indexIn(fonts, item.font) << quint8(item.alignment) << item.text.toUtf8();
                break;
            case PageItem::Kind::Line: s << float(item.penWidth); break;
            case PageItem::Kind::Fill: break;
            case PageItem::Kind::Image:
                // The index is the picture's position in out.images, which unpack uses to find it
                // again.
                s << quint32(out.images.size());
                out.images.push_back(item.image);
                break;
            }
        }
    }
    // The tables are written only now because the item loop filled them; putting them first lets
    // unpack build them before reading any item. The default double precision here keeps pointSize
    // exact.
    QByteArray whole;
    {
        QDataStream s(&whole, QIODevice::WriteOnly);
        s << quint32(fonts.size());
        for (const PrintFont& f : fonts)
            s << f.family << f.pointSize << f.bold << f.italic << f.underline;
        s << quint32(colours.size());
        for (const QRgb c : colours)
            s << quint32(c);
        s << quint32(page.items.size());
    }
    // The fastest compression: pages are packed as they are laid out.
    out.bytes = qCompress(whole + items, 1);
    return out;
}

PrintPage PackedPage::unpack() const {
    PrintPage page;
    page.orientation = orientation;
    page.sizeTwips = sizeTwips;
    const QByteArray whole = qUncompress(bytes);
    QDataStream s(whole);
    quint32 count = 0;
    s >> count;
    std::vector<PrintFont> fonts(count);
    for (PrintFont& f : fonts)
        s >> f.family >> f.pointSize >> f.bold >> f.italic >> f.underline;
    s >> count;
    std::vector<QColor> colours;
    for (quint32 i = 0; i < count; ++i) {
        quint32 c = 0;
        s >> c;
        colours.push_back(QColor::fromRgba(c));
    }
    s >> count;
    // Switched only after the tables, matching pack, whose table stream kept the default double
    // precision.
    s.setFloatingPointPrecision(QDataStream::SinglePrecision);
    page.items.reserve(count);
    // Reading stops at the first stream error, so a truncated buffer yields the items read so far.
    for (quint32 i = 0; i < count && s.status() == QDataStream::Ok; ++i) {
        PageItem item;
        quint8 kind = 0;
        s >> kind;
        // The low four bits hold the kind; the mask drops the HasClip flag.
        item.kind = PageItem::Kind(kind & 0x0F);
        item.rect = takeRect(s);
        if (kind & HasClip) item.clip = takeRect(s);
        quint16 colour = 0;
        s >> colour;
        // An index outside the table falls back to black, as a bad font index keeps the default
        // font.
        item.color = colour < colours.size() ? colours[colour] : QColor(Qt::black);
        switch (item.kind) {
        case PageItem::Kind::Text: {
            quint16 font = 0;
            quint8 alignment = 0;
            QByteArray text;
            s >> font >> alignment >> text;
            if (font < fonts.size()) item.font = fonts[font];
            item.alignment = Qt::Alignment(alignment);
            item.text = QString::fromUtf8(text);
            break;
        }
        case PageItem::Kind::Line: {
            float width = 0;
            s >> width;
            item.penWidth = width;
            break;
        }
        case PageItem::Kind::Fill: break;
        case PageItem::Kind::Image: {
            quint32 at = 0;
            s >> at;
            if (at < images.size()) item.image = images[at];
            break;
        }
        }
        page.items.push_back(std::move(item));
    }
    return page;
}
