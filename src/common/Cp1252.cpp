/*
 * Converts between Windows-1252 bytes and QString, one character per byte, and derives
 * upper-casing, accent-stripping and byte-order comparison from that mapping. decodeChar and
 * encodeChar are the two primitives; the other functions run them character by character, so
 * lengths are kept everywhere except capitalsWithoutAccents, which may spell ligatures out. upper
 * and capitalsWithoutAccents hand back their input unchanged when a first scan finds nothing to
 * alter.
 */
#include "common/Cp1252.h"

#include <algorithm>
#include <array>

namespace {

// Bytes 0x80..0x9F; the rest of the page equals Unicode.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

namespace Cp1252 {

QChar decodeChar(unsigned char byte) {
    // Only 0x80..0x9F go through the table; any other byte is its own code point, e.g. byte 0xE9
    // decodes to U+00E9.
    if (byte >= 0x80 && byte <= 0x9F) return QChar(kHigh[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

QString decode(const char* data, qsizetype size) {
    // Sized to the input up front: each byte fills exactly one QChar, so nothing is appended.
    QString out(size, Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < size; ++i) dst[i] = decodeChar(static_cast<unsigned char>(data[i]));
    return out;
}

const unsigned char* orderTable() {
    // Built once, on the first call, then reused.
    static const std::array<unsigned char, 256> places = [] {
        std::array<int, 256> bytes{};
        for (int b = 0; b < 256; ++b) bytes[b] = b;
        // After the sort, bytes[place] is the byte whose character has rank `place` by code point.
        std::sort(bytes.begin(), bytes.end(), [](int a, int b) {
            return decodeChar(static_cast<unsigned char>(a)).unicode() <
                   decodeChar(static_cast<unsigned char>(b)).unicode();
        });
        std::array<unsigned char, 256> out{};
        // Inverts that permutation so the table is indexed by byte; byte 0 has the smallest code
        // point, so out[0] is 0.
        for (int place = 0; place < 256; ++place) out[bytes[place]] = static_cast<unsigned char>(place);
        return out;
    }();
    return places.data();
}

void decodeInto(const char* data, qsizetype size, QString& out) {
    // Every slot is overwritten below, so old contents of `out` never leak through.
    out.resize(size);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < size; ++i) dst[i] = decodeChar(static_cast<unsigned char>(data[i]));
}

QString decode(const QByteArray& bytes) { return decode(bytes.constData(), bytes.size()); }

char encodeChar(QChar c, bool* ok) {
    const char16_t u = c.unicode();
    // Below 0x80 and 0xA0..0xFF the code point is the byte, e.g. U+00E9 gives byte 0xE9.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        if (ok) *ok = true;
        return static_cast<char>(u);
    }
    // The 32 characters of 0x80..0x9F: rare in text, a short scan is cheaper than a hash.
    for (int i = 0; i < 32; ++i) {
        // A match at index i is byte 0x80 + i, the inverse of decodeChar's lookup.
        if (kHigh[i] == u) {
            if (ok) *ok = true;
            return static_cast<char>(0x80 + i);
        }
    }
    // Unencodable: '?' with ok false, which is what encode writes and representable reports.
    if (ok) *ok = false;
    return '?';
}

bool representable(QChar c) {
    bool ok = false;
    encodeChar(c, &ok);
    return ok;
}

QByteArray encode(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) dst[i] = encodeChar(text.at(i));
    return out;
}

QString upper(const QString& text) {
    // Most texts met are capitals already: they are shared as they are, never copied.
    const auto capital = [](QChar c) {
        const QChar u = c.toUpper();
        // The capital is kept only if it differs and encodes, so each input character yields
        // exactly one output character.
        return u != c && representable(u) ? u : c;
    };
    qsizetype i = 0;
    while (i < text.size() && capital(text.at(i)) == text.at(i)) ++i;
    // Nothing changed: the input is returned shared; otherwise only the part from index i, the
    // first change, is rewritten.
    if (i == text.size()) return text;
    QString out = text;
    for (QChar* c = out.data() + i; c != out.data() + out.size(); ++c) *c = capital(*c);
    return out;
}

namespace {

// The plain capitals each accented letter or ligature of the code page is read as; null for
// the characters that stay as they are.
const char* plainCapitals(char16_t c) {
    switch (c) {
    case u'À': case u'Á': case u'Â': case u'Ã': case u'Ä': case u'Å': return "A";
    case u'Æ': return "AE";
    case u'Ç': return "C";
    case u'È': case u'É': case u'Ê': case u'Ë': return "E";
    case u'Ì': case u'Í': case u'Î': case u'Ï': return "I";
    case u'Ð': return "D";
    case u'Ñ': return "N";
    case u'Ò': case u'Ó': case u'Ô': case u'Õ': case u'Ö': case u'Ø': return "O";
    case u'Œ': return "OE";
    case u'Š': return "S";
    case u'Ù': case u'Ú': case u'Û': case u'Ü': return "U";
    case u'Ý': case u'Ÿ': return "Y";
    case u'Ž': return "Z";
    case u'Þ': return "TH";
    case u'ß': return "SS";
    default: return nullptr;
    }
}

} // namespace

QString capitalsWithoutAccents(const QString& text) {
    const QString k = upper(text);
    // Most texts are plain capitals: shared as they are.
    qsizetype i = 0;
    // Characters below 0x80 never have a replacement, so the switch is skipped for them.
    while (i < k.size() && (k.at(i).unicode() < 0x80 || !plainCapitals(k.at(i).unicode())))
        ++i;
    if (i == k.size()) return k;
    QString out = k.left(i);
    // Room for a few expansions, e.g. "ÆŒ" grows from 2 characters to 4.
    out.reserve(k.size() + 4);
    for (; i < k.size(); ++i) {
        if (const char* plain = plainCapitals(k.at(i).unicode()))
            out += QLatin1String(plain);
        else
            out += k.at(i);
    }
    return out;
}

int compare(const QString& a, const QString& b) {
    // Character by character, without a copy: sorts compare often and most texts differ early.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Characters outside the code page both encode to '?', so they compare equal to each other
        // and to a real '?'.
        const auto x = static_cast<unsigned char>(encodeChar(a.at(i)));
        const auto y = static_cast<unsigned char>(encodeChar(b.at(i)));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    // Equal prefixes: the shorter text sorts first, e.g. "AB" before "ABC".
    return a.size() < b.size() ? -1 : 1;
}

} // namespace Cp1252
