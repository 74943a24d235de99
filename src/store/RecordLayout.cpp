/*
 * Implements the layout table and the raw byte access that every record codec uses. `RecordBytes`
 * reads and writes fixed-width Windows-1252 texts and little-endian integers and doubles at given
 * offsets. `fieldText` renders one field by its type for dumps, and `isContiguous` checks that the
 * fields tile the record exactly.
 */
#include "store/RecordLayout.h"

#include "common/Cp1252.h"
#include "store/Basic.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

RecordLayout::RecordLayout(QString name, int length, std::vector<FieldDef> fields)
    : m_name(std::move(name)), m_length(length), m_fields(std::move(fields)) {}

bool RecordLayout::isContiguous() const {
    int expected = 0;
    for (const FieldDef& f : m_fields) {
        // Fields must appear in offset order: widths 1 and 30 at offsets 0 and 1 add up to 31, the
        // `MemberCategoryRecord` length, while a field of zero width fails at once.
        if (f.offset != expected || f.width <= 0) return false;
        expected += f.width;
    }
    return expected == m_length;
}

namespace {

// A literal backslash is doubled so it cannot be mistaken for one of these escapes, and tabs, line
// breaks and NULs never appear raw in the output.
QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case 0: out += QStringLiteral("\\0"); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

QString RecordLayout::fieldText(const QByteArray& record, const FieldDef& f) {
    switch (f.type) {
    case FieldType::Text: return escaped(RecordBytes::text(record, f.offset, f.width));
    case FieldType::Password:
        // A password shows only whether it is set: "***", or empty when it is all blanks.
        return RecordBytes::text(record, f.offset, f.width).trimmed().isEmpty() ? QString()
                                                                                 : QStringLiteral("***");
    case FieldType::CharCode:
        // The byte is read as unsigned, giving 0 to 255.
        return QString::number(static_cast<unsigned char>(record.at(f.offset)));
    case FieldType::Int16:
    // A boolean is shown as its stored 16-bit value, normally -1 or 0.
    case FieldType::Bool: return QString::number(RecordBytes::int16(record, f.offset));
    case FieldType::Int32: return QString::number(RecordBytes::int32(record, f.offset));
    // Seventeen significant digits are enough to reproduce the exact double.
    case FieldType::Real: return QString::number(RecordBytes::real(record, f.offset), 'g', 17);
    case FieldType::DateTime: return Basic::storedDateTimeText(RecordBytes::real(record, f.offset));
    case FieldType::Reserved: return QString();
    }
    return QString();
}

namespace RecordBytes {

QString text(const QByteArray& rec, int offset, int width) {
    // Trailing spaces are dropped before decoding: one string per field, not two, in scans.
    const char* p = rec.constData() + offset;
    while (width > 0 && p[width - 1] == ' ') --width;
    return Cp1252::decode(p, width);
}

void setText(QByteArray& rec, int offset, int width, const QString& value) {
    // Straight into the record: a record has some thirty texts, each once a copy and a buffer.
    const qsizetype used = std::min<qsizetype>(value.size(), width);
    char* dst = rec.data() + offset;
    for (qsizetype i = 0; i < used; ++i) dst[i] = Cp1252::encodeChar(value.at(i));
    std::memset(dst + used, ' ', width - used);
}

qint16 int16(const QByteArray& rec, int offset) {
    return qFromLittleEndian<qint16>(rec.constData() + offset);
}
void setInt16(QByteArray& rec, int offset, qint16 value) {
    qToLittleEndian<qint16>(value, rec.data() + offset);
}
qint32 int32(const QByteArray& rec, int offset) {
    return qFromLittleEndian<qint32>(rec.constData() + offset);
}
void setInt32(QByteArray& rec, int offset, qint32 value) {
    qToLittleEndian<qint32>(value, rec.data() + offset);
}
double real(const QByteArray& rec, int offset) {
    // The bits are assembled little-endian and then copied into the double, so the result depends
    // neither on host byte order nor on alignment.
    quint64 bits = qFromLittleEndian<quint64>(rec.constData() + offset);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
void setReal(QByteArray& rec, int offset, double value) {
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian<quint64>(bits, rec.data() + offset);
}

} // namespace RecordBytes
