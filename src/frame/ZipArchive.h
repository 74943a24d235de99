#pragma once
#include <QString>
#include <QStringList>
#include <vector>

class Progress;
struct zip;

// Standard zip archives, as the backups are made: deflate at the highest level, no password,
// entries named relative to a folder with "/" between parts.
namespace ZipArchive {

// Zips the files `entries` (relative to `folder`, named so in the archive) into `archivePath`.
// The archive is built under a temporary name beside it, readable by its owner only, read back
// whole, and only then takes its name, replacing the file there. The progress follows the
// library's percentage. False with the reason; nothing is left behind then.
bool write(const QString& archivePath, const QString& folder, const QStringList& entries, Progress& progress,
           QString* error = nullptr);

// Reads every entry through (checksums included). `names` gets the entry names.
bool test(const QString& archivePath, QStringList* names = nullptr, QString* error = nullptr);

// An archive opened for reading.
class Reader {
public:
    Reader() = default;
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    bool open(const QString& archivePath, QString* error = nullptr);

    struct Entry {
        qint64 index = 0;
        QString name; // as stored
        qint64 size = 0;
        bool folder = false; // a name ending with a separator
    };
    const std::vector<Entry>& entries() const { return m_entries; }

    // Writes one entry whole into `destination` (created or replaced), checksum checked. The file
    // is left to the system's cache: a caller about to put it in place of another syncs first.
    bool extract(qint64 index, const QString& destination, QString* error = nullptr);

private:
    ::zip* m_zip = nullptr;
    std::vector<Entry> m_entries;
};

} // namespace ZipArchive
