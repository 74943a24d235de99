#pragma once
#include "store/RecordLayout.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <array>
#include <functional>
#include <future>
#include <memory>
#include <vector>

class AppContext;

// The file slots by which every window reaches the record files of the data folder.
namespace Slot {
enum : int {
    Users = 1,
    Church = 2,
    Settings = 3,
    Members = 4,
    MemberCodes = 5,
    MemberIndex = 6,
    Groups = 7,
    Membership = 8,
    FollowUp = 9,
    FollowUpOf = 10,
    Reports = 11,
    ReportsOf = 12,
    GroupPlannings = 13,
    GroupPlanningsOf = 14,
    VisitPlans = 15,
    VisitPlansOf = 16,
    Temporary = 17,
    Events = 19,
    Text = 21,
    Contacts = 22,
    ContactCodes = 23,
    ContactIndex = 24,
    ContactCategories = 25,
    MemberCategories = 26,
    GroupTypes = 27,
    Marker = 50,
    CopySource = 51,
    CopyDestination = 52,
    LabelFormats = 61,
    Last = 61
};
}

// What the table says of a slot.
struct SlotInfo {
    enum class Naming { None, Fixed, LoggedUser, GivenUser, StructureKind, Membership };
    enum class Count { None, Bits16, Bits32 };
    Naming naming = Naming::None;
    QString stem; // the fixed name, or the part before " NNN.OVL"
    int recordLength = 0;
    Count count = Count::None;
};

class FileTable {
public:
    static constexpr qint64 Max16BitRecords = 32767;

    explicit FileTable(AppContext& ctx);
    ~FileTable();

    static SlotInfo info(int slot);

    // The file name of a slot for the logged-in user (or the given user / group number).
    QString fileName(int slot, int number = 0) const;
    // Names of per-user and per-group files: stem + " " + Format(n, "000") + ".OVL".
    static QString numberedName(const QString& stem, int number);

    // OuvrirFichier: closes the slot, opens (creating) its file, sets its record count.
    void OuvrirFichier(int slot);
    // OuvrirFichierUtilisateur: slots 10, 12, 14, 16 for a given user.
    void OuvrirFichierUtilisateur(int slot, int user);
    // OuvrirAppartenance: membership file of a group, extended with spaces to the member count.
    void OuvrirAppartenance(int group, int slot = Slot::Membership);
    // Any file of the data folder on a slot with a given record length (compaction copies).
    void openPath(int slot, const QString& path, int recordLength);

    void close(int slot);
    void FermerTousLesFichiers();
    bool isOpen(int slot) const;

    int LongueurEnregistrement(int slot) const;
    qint64 count(int slot) const;
    void setCount(int slot, qint64 n);
    QString path(int slot) const;

    // Whole records by number (from 1). Bytes past the end read as zeros.
    QByteArray readRecord(int slot, qint64 n) const;
    void writeRecord(int slot, qint64 n, const QByteArray& bytes);
    // The whole file in one read, for scans.
    QByteArray readAll(int slot) const;

    template <class R> R read(int slot, qint64 n) const { return decodeRecord<R>(readRecord(slot, n)); }
    template <class R> void write(int slot, qint64 n, const R& rec) { writeRecord(slot, n, encodeRecord(rec)); }

    // Extra work after opening a slot (default contents of an empty file, and the like).
    void setOpenHook(int slot, std::function<void(FileTable&, int slot)> hook);

private:
    struct State {
        std::unique_ptr<QFile> file;
        QString path;
        int recordLength = 0;
        qint64 count = 0;
    };
    void openOn(int slot, const QString& path, int recordLength);
    State& state(int slot);
    const State& state(int slot) const;
    QFile& openFile(int slot) const;

    AppContext& m_ctx;
    std::array<State, Slot::Last + 1> m_slots;
    std::array<std::function<void(FileTable&, int)>, Slot::Last + 1> m_hooks;
};

// A slot opened for the length of a scope: no record file stays open past a user action.
class OpenedSlot {
public:
    OpenedSlot(FileTable& files, int slot) : m_files(files), m_slot(slot) { m_files.OuvrirFichier(slot); }
    ~OpenedSlot() { m_files.close(m_slot); }
    OpenedSlot(const OpenedSlot&) = delete;
    OpenedSlot& operator=(const OpenedSlot&) = delete;

private:
    FileTable& m_files;
    int m_slot;
};

// Every whole record of a slot's file, decoded, read in one go (the slot is opened and closed).
template <class R>
std::vector<R> readAllRecords(FileTable& files, int slot) {
    OpenedSlot opened(files, slot);
    return decodeRecords<R>(files.readAll(slot));
}

// Writes `rec` at record `number` of the slot, or appends it when `number` is 0 or less; returns
// the record number written. The slot is opened and closed around the write.
template <class R>
int saveOrAppend(FileTable& files, int slot, int number, const R& rec) {
    OpenedSlot opened(files, slot);
    if (number <= 0) number = static_cast<int>(files.count(slot)) + 1;
    files.write(slot, number, rec);
    return number;
}

// The whole of one user's file (slots 10, 12, 14, 16) in one read; a missing file reads as empty
// and is not created. The slot is closed again.
QByteArray readUserFile(AppContext& ctx, int slot, int user);

// Records `first` (from 0) to `last` (excluded; -1: to the end of the file) of a file of records
// of `length` bytes, for the scans of a whole large file: `chunk` records at most at a time from
// one buffer that stays in the processor's caches, handed to `each` with the number (from 0) of
// the first. Opens the file on its own, so that parts of one file can be read at once. Returns
// how many whole records were read.
qint64 readRecordRange(const QString& path, int length, qint64 first, qint64 last, int chunk,
                       const std::function<void(qint64 from, const char* records, qsizetype count)>& each);

// Whole files read on a thread of their own while the caller goes on (a long list reads its
// entries while it scans the persons). The paths are worked out at once; the reading touches
// nothing of the file table. `take` waits for the files, in the order given; a missing file reads
// as empty, as `readUserFile` reads it, and one that cannot be read throws there.
class FilesReadMeanwhile {
public:
    struct File {
        int user = 0; // for the files of users; 0 otherwise
        QByteArray bytes;
    };
    // The files of these users for a slot (10, 12, 14, 16).
    FilesReadMeanwhile(AppContext& ctx, int slot, const std::vector<int>& users);
    // One file of the data folder.
    FilesReadMeanwhile(AppContext& ctx, const QString& fileName);
    ~FilesReadMeanwhile();
    FilesReadMeanwhile(const FilesReadMeanwhile&) = delete;
    FilesReadMeanwhile& operator=(const FilesReadMeanwhile&) = delete;
    std::vector<File> take();

private:
    struct Read {
        std::vector<File> files;
        QString error;
    };
    void start(std::vector<std::pair<int, QString>> paths);
    std::future<Read> m_reading;
};

// Edits one user's file (slots 10, 12, 14, 16) record by record: `edit` changes the bytes of a
// record and says whether it did; only changed records are written back, in place. A missing file
// stays missing. Returns how many records changed.
int editUserRecords(AppContext& ctx, int slot, int user, const std::function<bool(QByteArray& record)>& edit);

template <class R>
std::vector<R> readAllRecordsOfUser(AppContext& ctx, int slot, int user) {
    return decodeRecords<R>(readUserFile(ctx, slot, user));
}
