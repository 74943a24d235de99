#pragma once
#include <QFileDevice>
#include <QString>

class Dialogs;
class Progress;

// File operations used throughout the program. All paths are absolute.
namespace FileOps {

bool FichierExiste(const QString& path);
bool DossierExiste(const QString& path);
// True when the file is missing or empty.
bool FichierAbsentOuVide(const QString& path);

// Deletes the file if it exists, then waits (interface kept responsive) until it is gone or
// two seconds have passed. Returns whether the file is gone.
bool SupprimerFichier(const QString& path);

// Moves source onto destination, replacing it in one step. Retries for a bounded time while the
// system refuses (a file briefly held elsewhere); never spins forever. Returns success.
bool RenommerFichier(const QString& source, const QString& destination);

// Copies source to destination with progress. The destination is replaced only once the whole
// copy is written; the source is never touched. Returns 0 on success, else the system error
// number after a warning box.
int CopierFichier(const QString& source, const QString& destination, Progress& progress, Dialogs& dialogs);

// Writes a whole file through a temporary copy (a left-over from an interrupted run is discarded
// first), flushed to disk, which then replaces `path` in one rename: a crash at any point leaves
// the old file or the new one whole. Returns success, with the reason otherwise. With
// `permissions`, the file is created with them, so a private file is never readable by others,
// not even for a moment.
bool writeWholeFile(const QString& path, const QByteArray& bytes, const QString& tempPath,
                    QString* error = nullptr, QFileDevice::Permissions permissions = {});

// A new file that appears only once complete: `writeTemporary` writes the bytes, flushed to
// disk, to a hidden temporary file of `folder`; `publishNew` then gives it its name, unless a
// file of that name exists (never replaced, even when another program creates it meanwhile).
bool writeTemporary(const QString& folder, const QByteArray& bytes, QString* tempPath,
                    QString* error = nullptr);
enum class NewFile { Written, NameTaken, Failed };
NewFile publishNew(const QString& source, const QString& destination, QString* error = nullptr);

// Replaces `destination` by `replacement` atomically (POSIX rename). Returns success.
bool replaceFile(const QString& replacement, const QString& destination);

} // namespace FileOps
