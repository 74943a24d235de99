#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

// One export file being written: tab-separated text (".txt") or semicolon-separated values
// (".csv"), Windows-1252, CR LF after every line. There is no quoting: in csv every ";" of a
// piece becomes a space and every TAB a ";"; in both, each piece loses its trailing spaces.
class ExportFile {
public:
    ExportFile(QIODevice& device, bool csv) : m_device(device), m_csv(csv) {}

    bool csv() const { return m_csv; }
    QString extension() const { return m_csv ? QStringLiteral(".csv") : QStringLiteral(".txt"); }

    // A value of a record. TAB, CR and LF inside it become spaces first, so that a value always
    // stays one field of one line.
    void value(const QString& text);
    // A value followed by the separator (the member lines end every value so).
    void valueThenSeparator(const QString& text);
    // Values joined by the separator, then the end of the line.
    void line(const QStringList& values);
    // A piece of the program's own wording, whose TABs are meant as separators (header lines).
    void piece(const QString& text);
    void separator();
    void endLine();

    // False once a write failed; `error` says why.
    bool ok() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }

private:
    // A piece cleaned as it goes into the line; a value's TAB, CR and LF become spaces first.
    void append(const QString& text, bool value);

    QIODevice& m_device;
    bool m_csv;
    QString m_line; // the line being made, encoded once at its end
    QString m_error;
};
