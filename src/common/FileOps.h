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

// The one way to replace a whole file. The bytes go to a temporary file beside it
// (`temporaryPath`, held under a lock: another copy replacing the same file waits for it; a
// left-over of an interrupted run is emptied and reused), flushed and synced to disk, which then
// replaces `path` in one rename: a crash at any point leaves the old file or the new one whole. The permissions of the old file are kept, unless `permissions` are given: the
// file is then created with them, so a private file is never readable by others, not even for a
// moment. On failure nothing is replaced, the temporary file is gone and `error` holds `writeError`.
bool replaceWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                      QFileDevice::Permissions permissions = {});

// The same, throwing a StoreError with that text on failure.
void replaceWholeFileOrThrow(const QString& path, const QByteArray& bytes);

// The temporary file of a replace: the file's name with ".$$$" for extension, in its folder.
QString temporaryPath(const QString& path);

// The one text of a failed write: "Le fichier « NAME » ne peut pas être écrit : REASON".
QString writeError(const QString& path, const QString& reason);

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
