#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

// The one codec of every record file. A layout is declared once, as the `visit` member of its
// record type; the field table, the decoding and the encoding all come from that declaration,
// so offsets can never disagree with the code that reads them.

enum class FieldType {
    Text,     // fixed Windows-1252 text, space padded
    Password, // fixed text never shown or printed
    CharCode, // one character holding a small number (a code)
    Int16,
    Bool, // 16-bit, 0 false, -1 true
    Int32,
    Real,     // 8-byte IEEE double
    DateTime, // 8-byte double, days since 30/12/1899
    Reserved  // bytes kept as read, never interpreted
};

struct FieldDef {
    QString name; // as on disk; array elements read "Name(i)"
    int offset = 0;
    int width = 0;
    FieldType type = FieldType::Text;
};

class RecordLayout {
public:
    RecordLayout() = default;
    RecordLayout(QString name, int length, std::vector<FieldDef> fields);

    const QString& name() const { return m_name; }
    int length() const { return m_length; }
    const std::vector<FieldDef>& fields() const { return m_fields; }

    // True when the fields follow each other without gap or overlap and fill the record.
    bool isContiguous() const;

    // One field of a raw record as text, the way `ovilia-cli dump` writes it.
    static QString fieldText(const QByteArray& record, const FieldDef& field);

private:
    QString m_name;
    int m_length = 0;
    std::vector<FieldDef> m_fields;
};

// Raw access to a record's bytes.
namespace RecordBytes {
QString text(const QByteArray& rec, int offset, int width); // trailing spaces dropped
void setText(QByteArray& rec, int offset, int width, const QString& value);
qint16 int16(const QByteArray& rec, int offset);
void setInt16(QByteArray& rec, int offset, qint16 value);
qint32 int32(const QByteArray& rec, int offset);
void setInt32(QByteArray& rec, int offset, qint32 value);
double real(const QByteArray& rec, int offset);
void setReal(QByteArray& rec, int offset, double value);
} // namespace RecordBytes

// Every whole record of a file's bytes read in one go, in order: `visit(number, record)` with
// numbers from 1 and a copy of the record's `length` bytes. A short tail is not a record.
template <class Visit> void forEachRecord(const QByteArray& all, int length, Visit&& visit) {
    const qsizetype n = length > 0 ? all.size() / length : 0;
    for (qsizetype i = 0; i < n; ++i)
        visit(static_cast<qint64>(i) + 1, all.mid(i * length, length));
}

namespace detail {

class LayoutBuilder {
public:
    std::vector<FieldDef> fields;
    int offset = 0;
    void add(const QString& name, int width, FieldType type) {
        fields.push_back({name, offset, width, type});
        offset += width;
    }
    void text(const char* n, QString&, int w, int i = -1) { add(named(n, i), w, FieldType::Text); }
    void password(const char* n, QString&, int w) { add(QString::fromLatin1(n), w, FieldType::Password); }
    void charCode(const char* n, qint8&, int i = -1) { add(named(n, i), 1, FieldType::CharCode); }
    void int16(const char* n, qint16&, int i = -1) { add(named(n, i), 2, FieldType::Int16); }
    void boolean(const char* n, bool&, int i = -1) { add(named(n, i), 2, FieldType::Bool); }
    void int32(const char* n, qint32&, int i = -1) { add(named(n, i), 4, FieldType::Int32); }
    void real(const char* n, double&, int i = -1) { add(named(n, i), 8, FieldType::Real); }
    void dateTime(const char* n, double&, int i = -1) { add(named(n, i), 8, FieldType::DateTime); }
    void reserved(int w, char = ' ') { add(QStringLiteral("reserved"), w, FieldType::Reserved); }
    void alwaysZero(int w) { add(QStringLiteral("reserved"), w, FieldType::Reserved); }
    static QString named(const char* n, int i) {
        return i < 0 ? QString::fromLatin1(n) : QStringLiteral("%1(%2)").arg(QLatin1String(n)).arg(i);
    }
};

class Reader {
public:
    explicit Reader(const QByteArray& rec) : r(rec) {}
    const QByteArray& r;
    int offset = 0;
    void text(const char*, QString& v, int w, int = -1) {
        v = RecordBytes::text(r, offset, w);
        offset += w;
    }
    void password(const char*, QString& v, int w) { text(nullptr, v, w); }
    void charCode(const char*, qint8& v, int = -1) {
        v = static_cast<qint8>(r.at(offset));
        offset += 1;
    }
    void int16(const char*, qint16& v, int = -1) {
        v = RecordBytes::int16(r, offset);
        offset += 2;
    }
    void boolean(const char*, bool& v, int = -1) {
        v = RecordBytes::int16(r, offset) != 0;
        offset += 2;
    }
    void int32(const char*, qint32& v, int = -1) {
        v = RecordBytes::int32(r, offset);
        offset += 4;
    }
    void real(const char*, double& v, int = -1) {
        v = RecordBytes::real(r, offset);
        offset += 8;
    }
    void dateTime(const char* n, double& v, int i = -1) { real(n, v, i); }
    void reserved(int w, char = ' ') { offset += w; }
    void alwaysZero(int w) { offset += w; }
};

class Writer {
public:
    Writer(QByteArray& rec, bool fresh) : r(rec), freshRecord(fresh) {}
    QByteArray& r;
    bool freshRecord;
    int offset = 0;
    void text(const char*, const QString& v, int w, int = -1) {
        RecordBytes::setText(r, offset, w, v);
        offset += w;
    }
    void password(const char*, const QString& v, int w) { text(nullptr, v, w); }
    void charCode(const char*, qint8 v, int = -1) {
        r[offset] = static_cast<char>(v);
        offset += 1;
    }
    void int16(const char*, qint16 v, int = -1) {
        RecordBytes::setInt16(r, offset, v);
        offset += 2;
    }
    void boolean(const char*, bool v, int = -1) {
        RecordBytes::setInt16(r, offset, v ? -1 : 0);
        offset += 2;
    }
    void int32(const char*, qint32 v, int = -1) {
        RecordBytes::setInt32(r, offset, v);
        offset += 4;
    }
    void real(const char*, double v, int = -1) {
        RecordBytes::setReal(r, offset, v);
        offset += 8;
    }
    void dateTime(const char* n, double v, int i = -1) { real(n, v, i); }
    // Reserved bytes keep what was read; a record made from scratch gets the fill.
    void reserved(int w, char fill = ' ') {
        if (freshRecord) std::fill(r.begin() + offset, r.begin() + offset + w, fill);
        offset += w;
    }
    // Reserved bytes the format says are written as zeros, whatever was read.
    void alwaysZero(int w) {
        std::fill(r.begin() + offset, r.begin() + offset + w, '\0');
        offset += w;
    }
};

} // namespace detail

// Typed records: a struct with `static constexpr int Length`, `static const char* LayoutName`,
// a `QByteArray raw` holding the bytes as read, and `template <class V> void visit(V&)`.
template <class R> const RecordLayout& layoutOf() {
    static const RecordLayout layout = [] {
        R scratch;
        detail::LayoutBuilder b;
        scratch.visit(b);
        return RecordLayout(QString::fromLatin1(R::LayoutName), R::Length, std::move(b.fields));
    }();
    return layout;
}

template <class R> R decodeRecord(const QByteArray& bytes) {
    R rec;
    rec.raw = bytes.leftJustified(R::Length, '\0', true);
    detail::Reader reader(rec.raw);
    rec.visit(reader);
    return rec;
}

// Every whole record of a file's bytes, decoded, in record order.
template <class R> std::vector<R> decodeRecords(const QByteArray& all) {
    std::vector<R> out;
    out.reserve(all.size() / R::Length);
    forEachRecord(all, R::Length,
                  [&](qint64, const QByteArray& rec) { out.push_back(decodeRecord<R>(rec)); });
    return out;
}

template <class R>
QByteArray encodeRecord(const R& rec) {
    const bool fresh = rec.raw.size() != R::Length;
    QByteArray out = fresh ? QByteArray(R::Length, '\0') : rec.raw;
    detail::Writer writer(out, fresh);
    const_cast<R&>(rec).visit(writer);
    return out;
}
