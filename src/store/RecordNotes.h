#pragma once
#include <QString>

// The notes of the records that keep a few lines of text (follow-up sheets, visit plannings, group
// plannings and reports): 240 Windows-1252 bytes, line breaks stored as CR LF. Older copies wrote
// some with bare LF; both forms are read.
namespace RecordNotes {

constexpr int Width = 240;

// Notes as stored: every line break as CR LF. Their size counts the bytes of that form.
QString stored(const QString& typed);
int bytes(const QString& typed);
// The typed notes cut to what the record holds once stored, never inside a line break.
QString fitting(const QString& typed);
// At most `breaks` line breaks once trimmed on the right.
bool fits(const QString& typed, int breaks);

// Stored notes as lists show them: without the spaces and line breaks that end them.
QString shown(const QString& stored);
// Stored notes as an editor holds them: shown, one "\n" between lines.
QString typed(const QString& stored);
// The lines of stored notes, whichever line end they were written with.
QStringList lines(const QString& stored);

} // namespace RecordNotes
