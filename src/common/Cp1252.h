#pragma once
#include <QByteArray>
#include <QString>

// Windows-1252 through our own table, exact for all 256 bytes. The five bytes the code page
// leaves undefined (81, 8D, 8F, 90, 9D) map to the C1 controls of the same value, so every
// byte string survives a decode and encode unchanged.
namespace Cp1252 {

QString decode(const QByteArray& bytes);
QString decode(const char* data, qsizetype size);
// The same into `out`, reusing its buffer when it is its own and large enough: the scans that
// decode a field of every record into one record allocate nothing per record.
void decodeInto(const char* data, qsizetype size, QString& out);
// Characters outside the code page become '?'.
QByteArray encode(const QString& text);
char encodeChar(QChar c, bool* ok = nullptr);
QChar decodeChar(unsigned char byte);
bool representable(QChar c);

// Upper case per character, keeping the length: a character whose capital is not in the
// code page (or is not a single character) stays as it is.
QString upper(const QString& text);

// Capitals with each accented letter as its plain letter, ligatures spelt out (Œ as OE): the rule by
// which searches and lists of types compare words typed with or without their accents.
QString capitalsWithoutAccents(const QString& text);

// Indexed by a byte, the place of its character among the 256 in the order of their Unicode
// values: byte strings compared through it compare as the texts they decode to (0 for byte 0).
const unsigned char* orderTable();

// Byte-value comparison of two texts as stored, for codes and sort keys.
int compare(const QString& a, const QString& b);

} // namespace Cp1252
