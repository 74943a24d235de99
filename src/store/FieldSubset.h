#pragma once
#include "store/RecordLayout.h"

#include <QStringList>
#include <vector>

// Some fields of a record decoded, chosen by name, the others left as they were: for the scans
// that need a few fields of every record of a large file. The choice is made once on the layout,
// so a record costs only the fields asked for. A name without "(i)" takes every element of an array.
template <class R> class FieldSubset {
public:
    explicit FieldSubset(const QStringList& names) {
        for (const FieldDef& f : layoutOf<R>().fields()) {
            const qsizetype paren = f.name.indexOf(QLatin1Char('('));
            const QString base = paren < 0 ? f.name : f.name.left(paren);
            m_wanted.push_back(names.contains(f.name) || names.contains(base));
        }
    }

    // `bytes` holds a whole record.
    void decode(const char* bytes, R& into) const {
        const QByteArray rec = QByteArray::fromRawData(bytes, R::Length);
        Reader reader(rec, m_wanted);
        into.visit(reader);
    }

private:
    class Reader : public detail::Reader {
    public:
        Reader(const QByteArray& rec, const std::vector<bool>& wanted)
            : detail::Reader(rec), m_wanted(wanted) {}
        void text(const char* n, QString& v, int w, int i = -1) {
            if (take())
                detail::Reader::text(n, v, w, i);
            else
                offset += w;
        }
        void password(const char* n, QString& v, int w) { text(n, v, w); }
        void charCode(const char* n, qint8& v, int i = -1) {
            if (take())
                detail::Reader::charCode(n, v, i);
            else
                offset += 1;
        }
        void int16(const char* n, qint16& v, int i = -1) {
            if (take())
                detail::Reader::int16(n, v, i);
            else
                offset += 2;
        }
        void boolean(const char* n, bool& v, int i = -1) {
            if (take())
                detail::Reader::boolean(n, v, i);
            else
                offset += 2;
        }
        void int32(const char* n, qint32& v, int i = -1) {
            if (take())
                detail::Reader::int32(n, v, i);
            else
                offset += 4;
        }
        void real(const char* n, double& v, int i = -1) {
            if (take())
                detail::Reader::real(n, v, i);
            else
                offset += 8;
        }
        void dateTime(const char* n, double& v, int i = -1) { real(n, v, i); }
        void reserved(int w, char = ' ') { skip(w); }
        void alwaysZero(int w) { skip(w); }

    private:
        bool take() { return m_wanted[m_index++]; }
        void skip(int w) {
            ++m_index;
            offset += w;
        }
        const std::vector<bool>& m_wanted;
        std::size_t m_index = 0;
    };
    std::vector<bool> m_wanted; // one per field of the layout, in record order
};
