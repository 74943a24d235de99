/*
 * Builds and reads the zip backups through libzip. `write` builds the archive in a hidden
 * temporary file beside the target and adds each entry with deflate at level 9. It closes the
 * archive under a progress callback, reads it back through `test`, compares the names, and only
 * then renames it over the target. `test` opens a `Reader` and extracts each file entry to
 * /dev/null, so every entry is decompressed and its checksum checked. `Reader` keeps the open
 * archive handle and its entry list from `open` to its destructor, which discards the handle.
 */
#include "frame/ZipArchive.h"

#include "common/Progress.h"
#include "common/WritePoints.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace ZipArchive {

namespace {

QString zipError(zip_t* za) {
    return QString::fromLocal8Bit(zip_strerror(za));
}

// Turns the error code of a failed zip_open into the library's message, since there is then no
// archive handle to ask.
QString openError(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

// Progress callback of zip_close: `done` runs from 0.0 to 1.0, so 0.437 shows as 43 percent.
void onProgress(zip_t*, double done, void* state) {
    auto* progress = static_cast<Progress*>(state);
    progress->setPercent(static_cast<int>(done * 100));
    progress->keepResponsive();
}

} // namespace

bool write(const QString& archivePath, const QString& folder, const QStringList& entries, Progress& progress,
           QString* error) {
    // The temporary file is made readable by its owner only; the library keeps that mode when it
    // writes the archive over it. The archive holds the user file, passwords included.
    if (entries.isEmpty()) {
        setError(error, QStringLiteral("aucun fichier à sauvegarder"));
        return false;
    }
    const QFileInfo target(archivePath);
    // The leading dot hides the file on Unix. Keeping it in the target's folder keeps the final
    // rename on one file system, so the old backup is replaced in one step.
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    temp.setAutoRemove(true);
    if (!temp.open()) {
        setError(error, temp.errorString());
        return false;
    }
    temp.close();
    const QByteArray tempName = QFile::encodeName(temp.fileName());

    int code = 0;
    zip_t* za = zip_open(tempName.constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) {
        setError(error, openError(code));
        return false;
    }
    const QString base = QDir(folder).absolutePath() + QLatin1Char('/');
    for (const QString& entry : entries) {
        const QByteArray source = QFile::encodeName(base + entry);
        // The file's content is read when the archive is closed, not here, so an unreadable file
        // may fail only at zip_close. zip_file_add also fails on a name already added.
        zip_source_t* src = zip_source_file(za, source.constData(), 0, -1);
        const zip_int64_t index =
            src ? zip_file_add(za, entry.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            setError(error, entry + QStringLiteral(" : ") + zipError(za));
            // Once added, the source belongs to the archive; only a source that was not added is
            // freed here.
            if (src) zip_source_free(src);
            zip_discard(za);
            return false;
        }
        zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    }
    progress.reset();
    // Called each time the progress moves by at least 1 percent; the bar is reset before and after
    // so it starts and ends empty.
    zip_register_progress_callback_with_state(za, 0.01, &onProgress, nullptr, &progress);
    WritePoints::reached();
    const bool closed = zip_close(za) == 0;
    progress.reset();
    if (!closed) {
        setError(error, zipError(za));
        // A failed zip_close leaves the handle open, so it is still discarded.
        zip_discard(za);
        return false;
    }
    QFile::setPermissions(temp.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Only an archive that reads back whole, with exactly the entries asked, replaces a backup.
    QStringList names;
    if (!test(temp.fileName(), &names, error)) return false;
    QStringList wanted = entries;
    wanted.sort();
    names.sort();
    // Both lists are sorted, so their order does not matter: asked {"b", "a"} and read {"a", "b"}
    // match, while a missing or extra entry does not.
    if (names != wanted) {
        setError(error, QStringLiteral("l'archive relue ne contient pas les fichiers attendus"));
        return false;
    }
    WritePoints::reached();
    if (std::rename(tempName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        setError(error, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Auto-removal stays on through every failure above, which deletes the partial file; it is
    // turned off only after the rename has succeeded.
    temp.setAutoRemove(false);
    return true;
}

bool test(const QString& archivePath, QStringList* names, QString* error) {
    Reader reader;
    if (!reader.open(archivePath, error)) return false;
    const QString sink = QStringLiteral("/dev/null");
    if (names) names->clear();
    for (const Reader::Entry& e : reader.entries()) {
        // Folder entries are listed but not extracted; file entries are written to /dev/null only
        // so that they are read through. `names` gets the folders too.
        if (!e.folder && !reader.extract(e.index, sink, error)) return false;
        if (names) *names << e.name;
    }
    return true;
}

Reader::~Reader() {
    if (m_zip) zip_discard(m_zip);
}

bool Reader::open(const QString& archivePath, QString* error) {
    if (m_zip) zip_discard(m_zip);
    m_zip = nullptr;
    m_entries.clear();
    int code = 0;
    // ZIP_CHECKCONS asks libzip for stricter consistency checks of the archive's structure when it
    // opens it.
    m_zip = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!m_zip) {
        setError(error, openError(code));
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        // ZIP_FL_ENC_GUESS gives the names converted to UTF-8, which is why fromUtf8 reads them.
        if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS, &st) != 0) {
            setError(error, zipError(m_zip));
            return false;
        }
        Entry e;
        e.index = i;
        e.name = QString::fromUtf8(st.name);
        e.size = static_cast<qint64>(st.size);
        e.folder = e.name.endsWith(QLatin1Char('/')) || e.name.endsWith(QLatin1Char('\\'));
        m_entries.push_back(e);
    }
    return true;
}

bool Reader::extract(qint64 index, const QString& destination, QString* error) {
    zip_file_t* in = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0);
    if (!in) {
        setError(error, zipError(m_zip));
        return false;
    }
    // Closes the entry on every return path below.
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closer(in, &zip_fclose);
    WritePoints::reached();
    QFile out(destination);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        setError(error, destination + QStringLiteral(" : ") + out.errorString());
        return false;
    }
    // Copies in blocks of 64 KiB (65536 bytes) until zip_fread returns 0 at the end. A negative
    // return, a checksum mismatch included, stops with the library's message, and a short write
    // counts as a failure.
    static constexpr qint64 kBlock = 1 << 16;
    std::unique_ptr<char[]> block(new char[kBlock]);
    for (;;) {
        const zip_int64_t got = zip_fread(in, block.get(), kBlock);
        if (got < 0) {
            setError(error, QString::fromLocal8Bit(zip_file_strerror(in)));
            return false;
        }
        if (got == 0) break;
        if (out.write(block.get(), got) != got) {
            setError(error, destination + QStringLiteral(" : ") + out.errorString());
            return false;
        }
    }
    // flush only hands Qt's buffer to the system; it does not sync to disk.
    if (!out.flush()) {
        setError(error, destination + QStringLiteral(" : ") + out.errorString());
        return false;
    }
    return true;
}

} // namespace ZipArchive
