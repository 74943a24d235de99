#pragma once
#include "common/Cp1252.h"
#include "store/RecordLayout.h"

#include <QStringList>
#include <QtEndian>
#include <cstring>
#include <vector>

// Some fields of a record decoded, chosen by name, the others left as they were: for the scans
// that need a few fields of every record of a large file. The choice is made once on the layout:
// where each chosen field lies in the bytes and in the record object, so a record costs only the
// fields asked for, with no walk of the others. Texts are decoded into the record's own strings,
// so a scan that decodes every record into one record allocates nothing once it has begun.
// A name without "(i)" takes every element of an array.
template <class R> class FieldSubset {
public:
    explicit FieldSubset(const QStringList& names) {
        R probe;
        Binder binder(probe, names);
        probe.visit(binder);
        m_fields = std::move(binder.fields);
    }

    // `bytes` holds a whole record.
    void decode(const char* bytes, R& into) const {
        char* object = reinterpret_cast<char*>(&into);
        for (const Field& f : m_fields) {
            const char* at = bytes + f.offset;
            void* member = object + f.member;
            switch (f.type) {
            case FieldType::Text:
            case FieldType::Password: {
                int width = f.width;
                while (width > 0 && at[width - 1] == ' ')
                    --width;
                Cp1252::decodeInto(at, width, *static_cast<QString*>(member));
                break;
            }
            case FieldType::CharCode: *static_cast<qint8*>(member) = static_cast<qint8>(*at); break;
            case FieldType::Int16: *static_cast<qint16*>(member) = qFromLittleEndian<qint16>(at); break;
            case FieldType::Bool: *static_cast<bool*>(member) = qFromLittleEndian<qint16>(at) != 0; break;
            case FieldType::Int32: *static_cast<qint32*>(member) = qFromLittleEndian<qint32>(at); break;
            case FieldType::Real:
            case FieldType::DateTime: {
                double v;
                std::memcpy(&v, at, sizeof v);
                *static_cast<double*>(member) = qFromLittleEndian(v);
                break;
            }
            case FieldType::Reserved: break;
            }
        }
    }

private:
    struct Field {
        int offset = 0; // in the record's bytes
        int width = 0;
        FieldType type = FieldType::Text;
        std::ptrdiff_t member = 0; // in the record object
    };

    // Walks the layout once over a probe record: where each chosen field's bytes and value lie.
    class Binder {
    public:
        Binder(R& probe, const QStringList& names) : m_probe(reinterpret_cast<char*>(&probe)), m_names(names) {}
        std::vector<Field> fields;
        void text(const char* n, QString& v, int w, int i = -1) { add(n, i, &v, w, FieldType::Text); }
        void password(const char* n, QString& v, int w) { add(n, -1, &v, w, FieldType::Password); }
        void charCode(const char* n, qint8& v, int i = -1) { add(n, i, &v, 1, FieldType::CharCode); }
        void int16(const char* n, qint16& v, int i = -1) { add(n, i, &v, 2, FieldType::Int16); }
        void boolean(const char* n, bool& v, int i = -1) { add(n, i, &v, 2, FieldType::Bool); }
        void int32(const char* n, qint32& v, int i = -1) { add(n, i, &v, 4, FieldType::Int32); }
        void real(const char* n, double& v, int i = -1) { add(n, i, &v, 8, FieldType::Real); }
        void dateTime(const char* n, double& v, int i = -1) { add(n, i, &v, 8, FieldType::DateTime); }
        void reserved(int w, char = ' ') { m_offset += w; }
        void alwaysZero(int w) { m_offset += w; }

    private:
        void add(const char* n, int i, void* value, int width, FieldType type) {
            const QString base = QString::fromLatin1(n);
            if (m_names.contains(base) || m_names.contains(detail::LayoutBuilder::named(n, i)))
                fields.push_back({m_offset, width, type, static_cast<char*>(value) - m_probe});
            m_offset += width;
        }
        char* m_probe;
        const QStringList& m_names;
        int m_offset = 0;
    };

    std::vector<Field> m_fields;
};
