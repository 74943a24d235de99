/*
 * Maps numbered slots to the record files of the data folder, and keeps for each slot the open
 * QFile, its path, its record length and its record count. `info` is a fixed table of names,
 * record lengths and count limits. `fileName` turns that table into a file name, and every open
 * goes through `openOn`, which closes the slot first and counts whole records from the file size.
 * Records are addressed from 1 through that state, so a slot must be open before `readRecord`,
 * `writeRecord` or `readAll`. The free helpers open another user's file only when it exists, or
 * read files outside the table, `FilesReadMeanwhile` on a thread of its own.
 */
#include "store/FileTable.h"

#include "common/FileOps.h"
#include "common/StoreError.h"
#include "common/WritePoints.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/MemberCategoryRecord.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>

using Naming = SlotInfo::Naming;
using Count = SlotInfo::Count;

SlotInfo FileTable::info(int slot) {
    auto fixed = [](const char* name, int len, Count c = Count::None) {
        return SlotInfo{Naming::Fixed, QString::fromUtf8(name), len, c};
    };
    auto logged = [](const char* stem, int len, Count c) {
        return SlotInfo{Naming::LoggedUser, QString::fromUtf8(stem), len, c};
    };
    auto given = [](const char* stem, int len) {
        return SlotInfo{Naming::GivenUser, QString::fromUtf8(stem), len, Count::Bits32};
    };
    // Slots missing from this switch (Temporary, Text, Marker, the copy slots) get a default
    // SlotInfo: Naming::None and length 0. `OuvrirFichier` only closes such a slot. Count::Bits16
    // caps writes at Max16BitRecords in `writeRecord`; Bits32 and None are not checked in this
    // file.
    switch (slot) {
    case Slot::Users:
        return fixed("Utilisat11.OVL", 49, Count::Bits16);
    case Slot::Church:
        return fixed("Associations 5.OVL", 264, Count::Bits16);
    case Slot::Settings:
        return fixed("Donnees.OVL", 143);
    case Slot::Members:
        return fixed("Membre_5.OVL", 673, Count::Bits16);
    case Slot::MemberCodes:
        return fixed("Codes Membres.OVL", 10);
    case Slot::MemberIndex:
        return fixed("Index Membres.OVL", 2);
    case Slot::Groups:
        return fixed("Groupes 5.OVL", 245, Count::Bits16);
    case Slot::Membership:
        // Named by a group number rather than a user; the record length of 1 gives one byte per
        // member, and only `OuvrirAppartenance` opens it.
        return {Naming::Membership, QStringLiteral("Appartenance"), 1, Count::None};
    case Slot::FollowUp:
        return logged("Suivi pastoral", 260, Count::Bits32);
    case Slot::FollowUpOf:
        return given("Suivi pastoral", 260);
    case Slot::Reports:
        return logged("Rapports groupes", 318, Count::Bits32);
    case Slot::ReportsOf:
        return given("Rapports groupes", 318);
    case Slot::GroupPlannings:
        return logged("Plannings groupes 5", 1005, Count::Bits32);
    case Slot::GroupPlanningsOf:
        return given("Plannings groupes 5", 1005);
    case Slot::VisitPlans:
        return logged("Plannings visites", 265, Count::Bits32);
    case Slot::VisitPlansOf:
        return given("Plannings visites", 265);
    case Slot::Events:
        return fixed("Events11.OVL", 112, Count::Bits32);
    case Slot::Contacts:
        return logged("Repertoire perso 5", 454, Count::Bits16);
    case Slot::ContactCodes:
        return logged("Repertoire perso codes", 10, Count::None);
    case Slot::ContactIndex:
        return logged("Repertoire perso index", 2, Count::None);
    case Slot::ContactCategories:
        return logged("Categories perso", 100, Count::None);
    case Slot::MemberCategories:
        return fixed("CatMembr.OVL", 31);
    case Slot::GroupTypes:
        // The name takes the structure kind from the settings in `fileName`: a kind of 3 gives
        // "TypGroup3.OVL".
        return {Naming::StructureKind, QStringLiteral("TypGroup"), 25, Count::None};
    case Slot::LabelFormats:
        return fixed("F_ETIQUT.OVL", 86);
    default:
        return {};
    }
}

FileTable::FileTable(AppContext& ctx) : m_ctx(ctx) {}
FileTable::~FileTable() = default;

// The number is formatted by Basic::format000 and put between the stem, a space and the ".OVL"
// extension.
QString FileTable::numberedName(const QString& stem, int number) {
    return stem + QLatin1Char(' ') + Basic::format000(number) + QStringLiteral(".OVL");
}

QString FileTable::fileName(int slot, int number) const {
    const SlotInfo si = info(slot);
    switch (si.naming) {
    case Naming::Fixed:
        return si.stem;
    case Naming::LoggedUser:
        // Only here does a number of 0 mean the logged-in user. GivenUser and Membership names use
        // the number exactly as passed, 0 included.
        return numberedName(si.stem, number ? number : m_ctx.user.number);
    case Naming::GivenUser:
    case Naming::Membership:
        return numberedName(si.stem, number);
    case Naming::StructureKind:
        return si.stem + QString::number(m_ctx.settings.structureKind()) + QStringLiteral(".OVL");
    case Naming::None:
        break;
    }
    return QString();
}

// Accepts every number from 1 to Slot::Last (61), including numbers the enum does not name, such
// as 18. Index 0 of the arrays is never used.
FileTable::State& FileTable::state(int slot) {
    if (slot < 1 || slot > Slot::Last)
        throw StoreError(QStringLiteral("Emplacement de fichier %1 inconnu.").arg(slot));
    return m_slots[slot];
}

const FileTable::State& FileTable::state(int slot) const {
    // The cast only reuses the bounds check of the non-const overload, which changes nothing.
    return const_cast<FileTable*>(this)->state(slot);
}

// Opening ReadWrite creates a missing file. On failure the slot stays closed and the throw comes
// before path, length and count are updated. The count rounds down, so a file of 100 bytes with
// 49-byte records counts 2 records and the partial tail is ignored.
void FileTable::openOn(int slot, const QString& path, int recordLength) {
    close(slot);
    State& s = state(slot);
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadWrite)) {
        throw StoreError(QStringLiteral("Le fichier « %1 » ne peut pas être ouvert : %2")
                             .arg(QFileInfo(path).fileName(), file->errorString()));
    }
    s.file = std::move(file);
    s.path = path;
    s.recordLength = recordLength;
    s.count = recordLength > 0 ? s.file->size() / recordLength : 0;
}

void FileTable::OuvrirFichier(int slot) {
    const SlotInfo si = info(slot);
    // These kinds need a user or group number that this call does not take, so the slot is only
    // closed. They are opened through `OuvrirFichierUtilisateur` or `OuvrirAppartenance`.
    if (si.naming == Naming::None || si.naming == Naming::GivenUser || si.naming == Naming::Membership) {
        close(slot);
        return;
    }
    openOn(slot, m_ctx.dataPath(fileName(slot)), si.recordLength);

    if (slot == Slot::MemberCategories && count(slot) == 0) {
        // A new folder gets the ten default member categories of the catalogue, written whole
        // so that a start cut short never leaves only the first few.
        const QString defaults = m_ctx.TexteCatalogue(331);
        // Each field i of catalogue text 331 gives one record. The code is its first character and
        // the label starts at its third, so a field "A Adultes" gives "A" and "Adultes".
        QByteArray bytes;
        for (int i = 1; i <= MemberCategoryRecord::Count; ++i) {
            const QString field = ChampTexte(defaults, i);
            MemberCategoryRecord rec;
            rec.CodeCategorie = field.left(1);
            rec.LibelleCategorie = field.mid(2);
            bytes += encodeRecord(rec);
        }
        // The file is closed before it is replaced, then reopened so that the count reflects the
        // written records.
        const QString path = state(slot).path;
        close(slot);
        FileOps::replaceWholeFileOrThrow(path, bytes);
        openOn(slot, path, si.recordLength);
    }
    // The hook runs after any default contents are written, and only for opens through this
    // method. `openPath`, `OuvrirFichierUtilisateur` and `OuvrirAppartenance` never call it.
    if (m_hooks[slot]) m_hooks[slot](*this, slot);
}

void FileTable::OuvrirFichierUtilisateur(int slot, int user) {
    const SlotInfo si = info(slot);
    if (si.naming != Naming::GivenUser) {
        throw StoreError(
            QStringLiteral("L'emplacement %1 n'est pas celui d'un fichier d'utilisateur.").arg(slot));
    }
    // The file is created when it is missing, which is why `ExistingUserFile` checks for it first.
    openOn(slot, m_ctx.dataPath(numberedName(si.stem, user)), si.recordLength);
}

void FileTable::OuvrirAppartenance(int group, int slot) {
    openOn(slot, m_ctx.dataPath(numberedName(QStringLiteral("Appartenance"), group)), 1);
    // The file always covers every member number: extend it with spaces, never shorten it.
    const qint64 members = count(Slot::Members);
    State& s = state(slot);
    const qint64 length = s.file->size();
    if (length < members) {
        s.file->seek(length);
        const QByteArray spaces(members - length, ' ');
        WritePoints::reached();
        if (s.file->write(spaces) != spaces.size()) {
            throw StoreError(QStringLiteral("Le fichier « %1 » ne peut pas être complété : %2")
                                 .arg(QFileInfo(s.path).fileName(), s.file->errorString()));
        }
        s.file->flush();
        s.count = members;
    }
}

// Unlike `OuvrirFichier`, this call neither writes default contents nor calls the open hook.
void FileTable::openPath(int slot, const QString& path, int recordLength) {
    openOn(slot, path, recordLength);
}

void FileTable::close(int slot) {
    // The marker is released even when the slot holds no open file. Path, length and count are
    // kept after the close.
    if (slot == Slot::Marker) m_ctx.marker.release();
    State& s = state(slot);
    if (s.file) {
        s.file->close();
        s.file.reset();
    }
}

void FileTable::FermerTousLesFichiers() {
    for (int slot = 1; slot <= Slot::Last; ++slot)
        close(slot);
}

bool FileTable::isOpen(int slot) const {
    return static_cast<bool>(state(slot).file);
}

int FileTable::LongueurEnregistrement(int slot) const {
    const State& s = state(slot);
    // An open slot reports the length it was opened with, which `openPath` may set to something
    // other than the table's length.
    return s.file ? s.recordLength : info(slot).recordLength;
}

qint64 FileTable::count(int slot) const {
    return state(slot).count;
}

// Sets only the in-memory count; the file is left untouched.
void FileTable::setCount(int slot, qint64 n) {
    state(slot).count = n;
}

QString FileTable::path(int slot) const {
    return state(slot).path;
}

QFile& FileTable::openFile(int slot) const {
    const State& s = state(slot);
    if (!s.file)
        throw StoreError(QStringLiteral("Le fichier de l'emplacement %1 n'est pas ouvert.").arg(slot));
    return *s.file;
}

QByteArray FileTable::readRecord(int slot, qint64 n) const {
    QFile& f = openFile(slot);
    const int len = state(slot).recordLength;
    QByteArray out(len, '\0');
    // Record numbers below 1 and records past the end read as zeros. A short final record keeps
    // zero padding past the bytes actually read. With 49-byte records, record 3 starts at byte 98.
    if (n < 1) return out;
    const qint64 pos = (n - 1) * len;
    if (pos >= f.size()) return out;
    f.seek(pos);
    const qint64 got = f.read(out.data(), len);
    if (got < 0) {
        throw StoreError(QStringLiteral("Le fichier « %1 » ne peut pas être lu : %2")
                             .arg(QFileInfo(f.fileName()).fileName(), f.errorString()));
    }
    return out;
}

void FileTable::writeRecord(int slot, qint64 n, const QByteArray& bytes) {
    QFile& f = openFile(slot);
    State& s = state(slot);
    if (n < 1) throw StoreError(QStringLiteral("Numéro de fiche %1 invalide.").arg(n));
    if (info(slot).count == Count::Bits16 && n > Max16BitRecords) {
        throw StoreError(QStringLiteral("Le fichier « %1 » a atteint sa limite de 32 767 fiches : "
                                        "la fiche ne peut pas être ajoutée.")
                             .arg(QFileInfo(s.path).fileName()));
    }
    // The bytes are padded with zeros, or cut, to exactly one record.
    QByteArray rec = bytes.leftJustified(s.recordLength, '\0', true);
    WritePoints::reached();
    if (!f.seek((n - 1) * s.recordLength) || f.write(rec) != rec.size() || !f.flush()) {
        throw StoreError(FileOps::writeError(s.path, f.errorString()));
    }
    // The count only grows, so rewriting an earlier record leaves it unchanged.
    if (n > s.count) s.count = n;
}

QByteArray FileTable::readAll(int slot) const {
    QFile& f = openFile(slot);
    // Reads from the start, whatever position earlier reads or writes left.
    f.seek(0);
    // One read of the known size, then whatever was added meanwhile: no growing buffer.
    QByteArray all(f.size(), Qt::Uninitialized);
    const qint64 got = f.read(all.data(), all.size());
    all.resize(std::max<qint64>(got, 0));
    all += f.readAll();
    return all;
}

void FileTable::setOpenHook(int slot, std::function<void(FileTable&, int)> hook) {
    // Called only for its range check, which throws for an unknown slot before the hook is stored.
    state(slot);
    m_hooks[slot] = std::move(hook);
}

namespace {

// One user's file on its slot for the length of a scope, opened only when it exists: reading or
// editing another user's data never creates his files.
class ExistingUserFile {
public:
    // Checks that the file exists before opening it, because opening would create a missing file.
    // The opened file replaces whatever the slot held, and the destructor closes the slot only
    // when this object opened it.
    ExistingUserFile(AppContext& ctx, int slot, int user) : m_files(ctx.files), m_slot(slot) {
        const QString name = FileTable::numberedName(FileTable::info(slot).stem, user);
        m_open = QFileInfo(ctx.dataPath(name)).isFile();
        if (m_open) m_files.OuvrirFichierUtilisateur(slot, user);
    }
    ~ExistingUserFile() {
        if (m_open) m_files.close(m_slot);
    }
    ExistingUserFile(const ExistingUserFile&) = delete;
    ExistingUserFile& operator=(const ExistingUserFile&) = delete;
    bool isOpen() const { return m_open; }

private:
    FileTable& m_files;
    int m_slot;
    bool m_open = false;
};

} // namespace

QByteArray readUserFile(AppContext& ctx, int slot, int user) {
    const ExistingUserFile file(ctx, slot, user);
    // A missing file gives an empty array.
    return file.isOpen() ? ctx.files.readAll(slot) : QByteArray();
}

qint64 readRecordRange(const QString& path, int length, qint64 first, qint64 last, int chunk,
                       const std::function<void(qint64, const char*, qsizetype)>& each) {
    QFile f(path);
    // Returns 0 when the length is not positive, the file cannot be opened, or the seek to record
    // `first` fails.
    if (length <= 0 || !f.open(QIODevice::ReadOnly) || !f.seek(first * length)) return 0;
    QByteArray buffer(qsizetype(length) * chunk, Qt::Uninitialized);
    qint64 done = 0;
    qsizetype held = 0; // bytes of a record cut by the last read
    for (;;) {
        qint64 room = buffer.size() - held;
        // With a `last`, the room shrinks to the bytes still needed. With length 10, chunk 4,
        // first 0 and last 5, the first pass reads 40 bytes (4 records), and the next is limited
        // to 10 bytes.
        if (last >= 0) room = std::min<qint64>(room, (last - first - done) * length - held);
        if (room <= 0) break;
        const qint64 got = f.read(buffer.data() + held, room);
        // A partial record left at the end of the file is never handed over or counted.
        if (got <= 0) break;
        held += got;
        const qsizetype whole = held / length;
        if (whole > 0) each(first + done, buffer.constData(), whole);
        done += whole;
        held -= whole * length;
        // Moves the cut record to the front of the buffer. A read of 25 bytes with 10-byte records
        // hands over 2 and keeps 5 bytes for the next read.
        if (held > 0) std::memmove(buffer.data(), buffer.constData() + whole * length, held);
    }
    return done;
}

// The paths are built on the calling thread, so the worker thread only ever receives the paths.
FilesReadMeanwhile::FilesReadMeanwhile(AppContext& ctx, int slot, const std::vector<int>& users) {
    std::vector<std::pair<int, QString>> paths;
    for (const int user : users)
        paths.emplace_back(user, ctx.dataPath(FileTable::numberedName(FileTable::info(slot).stem, user)));
    start(std::move(paths));
}

FilesReadMeanwhile::FilesReadMeanwhile(AppContext& ctx, const QString& fileName) {
    start({{0, ctx.dataPath(fileName)}});
}

void FilesReadMeanwhile::start(std::vector<std::pair<int, QString>> paths) {
    m_reading = std::async(std::launch::async, [paths = std::move(paths)] {
        Read read;
        for (const auto& [user, path] : paths) {
            // Every path gets an entry before the existence test, so missing files stay in order
            // as empty bytes. The first file that cannot be opened records the error and stops,
            // and later users get no entry.
            File& file = read.files.emplace_back();
            file.user = user;
            if (!QFileInfo(path).isFile()) continue;
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) {
                read.error = QStringLiteral("Le fichier « %1 » ne peut pas être ouvert : %2")
                                 .arg(QFileInfo(path).fileName(), f.errorString());
                break;
            }
            // One read of the known size, then whatever was added meanwhile.
            file.bytes = QByteArray(f.size(), Qt::Uninitialized);
            const qint64 got = f.read(file.bytes.data(), file.bytes.size());
            file.bytes.resize(std::max<qint64>(got, 0));
            file.bytes += f.readAll();
        }
        return read;
    });
}

FilesReadMeanwhile::~FilesReadMeanwhile() {
    // Waits for the reading when `take` was never called, so the thread never outlives the object.
    if (m_reading.valid()) m_reading.wait();
}

std::vector<FilesReadMeanwhile::File> FilesReadMeanwhile::take() {
    // The future can be taken only once, so a second `take` is not valid.
    Read read = m_reading.get();
    if (!read.error.isEmpty()) throw StoreError(read.error);
    return std::move(read.files);
}

int editUserRecords(AppContext& ctx, int slot, int user, const std::function<bool(QByteArray&)>& edit) {
    const ExistingUserFile file(ctx, slot, user);
    // A missing file is not opened, so nothing is created and 0 is returned.
    if (!file.isOpen()) return 0;
    FileTable& files = ctx.files;
    int changed = 0;
    const QByteArray all = files.readAll(slot);
    // The whole file is read before any write, so edits never affect the records still to be read.
    // The record numbers are passed to `writeRecord` exactly as `forEachRecord` gives them.
    forEachRecord(all, files.LongueurEnregistrement(slot), [&](qint64 number, QByteArray rec) {
        if (!edit(rec)) return;
        files.writeRecord(slot, number, rec);
        ++changed;
    });
    return changed;
}
