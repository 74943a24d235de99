#include "directory/MemberFiles.h"

#include "common/FileOps.h"
#include "directory/IndexSort.h"
#include "directory/MemberFileView.h"
#include "directory/MemberOps.h"
#include "directory/Notes.h"
#include "directory/Photos.h"
#include "platform/LockedFile.h"
#include "store/AppContext.h"
#include "store/Dates.h"

#include <QtEndian>
#include <cstring>

namespace {

// Years and months of a "dd/mm/yyyy" text as the allocation counts them (blank: 0).
int countedDays(const QString& date) {
    return Dates::year(date) * 360 + Dates::month(date) * 30;
}

// Runs `work` with the slot open and closes it whatever happens.
template <class F> auto withSlot(FileTable& files, int slot, F work) {
    OpenedSlot opened(files, slot);
    return work();
}

// A person's code, written at its member number.
void writeCode(FileTable& files, int member, const MemberFields& m) {
    OpenedSlot opened(files, Slot::MemberCodes);
    MemberCodeRecord code;
    code.Code = CodeMembre(m);
    files.write(Slot::MemberCodes, member, code);
}

} // namespace

QString MemberFiles::membersPath() const {
    return m_ctx.dataPath(m_ctx.files.fileName(Slot::Members));
}

int MemberFiles::count() {
    return static_cast<int>(
        withSlot(m_ctx.files, Slot::Members, [&] { return m_ctx.files.count(Slot::Members); }));
}

MemberRecord MemberFiles::read(int member) {
    return withSlot(m_ctx.files, Slot::Members,
                    [&] { return m_ctx.files.read<MemberRecord>(Slot::Members, member); });
}

std::vector<qint16> MemberFiles::readIndex() {
    const QByteArray all =
        withSlot(m_ctx.files, Slot::MemberIndex, [&] { return m_ctx.files.readAll(Slot::MemberIndex); });
    std::vector<qint16> out(all.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = qFromLittleEndian<qint16>(all.constData() + 2 * i);
    return out;
}

QByteArray MemberFiles::readCodes() {
    return withSlot(m_ctx.files, Slot::MemberCodes, [&] { return m_ctx.files.readAll(Slot::MemberCodes); });
}

QByteArray MemberFiles::computedCodes() {
    const MemberFileView view(m_ctx);
    QByteArray codes(qsizetype(view.count()) * 10, ' ');
    for (int n = 1; n <= view.count(); ++n) {
        const QByteArray code = codeMembreBytes(view.record(n));
        std::memcpy(codes.data() + qsizetype(n - 1) * 10, code.constData(), 10);
    }
    return codes;
}

int MemberFiles::AttribuerNumero() {
    const int members = count();
    const std::vector<qint16> index = readIndex();
    const int today = countedDays(m_ctx.todayText);
    m_ctx.files.OuvrirFichier(Slot::Members);
    int chosen = members + 1;
    try {
        for (const qint16 n : index) {
            if (n < 1 || n > members) continue; // a damaged index entry names nobody
            const MemberRecord rec = m_ctx.files.read<MemberRecord>(Slot::Members, n);
            if (rec.inUse()) break; // free records sort first: the walk is over
            if (today - countedDays(rec.DateMaj) > ReuseAfterDays) {
                chosen = n;
                break;
            }
        }
    } catch (...) {
        m_ctx.files.close(Slot::Members);
        throw;
    }
    m_ctx.files.close(Slot::Members);
    if (chosen <= members) {
        // Nobody may inherit the notes or the photo of the person who had the number before.
        Notes::oublierMembre(m_ctx, chosen);
        Photos::deletePhoto(m_ctx, chosen);
    }
    return chosen;
}

int MemberFiles::AjouterMembre(const MemberRecord& recIn, bool& indexModifie) {
    MemberRecord rec = recIn;
    if (!rec.inUse()) rec.Actif = -1;
    // Copies adding at the same moment would choose the same number: one at a time.
    const WaitedLock turn(membersPath());
    const int n = AttribuerNumero();
    FileTable& files = m_ctx.files;
    const bool appended = withSlot(files, Slot::Members, [&] {
        const qint64 before = files.count(Slot::Members);
        files.write(Slot::Members, n, rec);
        return n > before;
    });
    if (appended) {
        withSlot(files, Slot::MemberIndex, [&] {
            MemberIndexRecord idx;
            idx.Membre = static_cast<qint16>(n);
            files.write(Slot::MemberIndex, n, idx);
            return 0;
        });
    }
    writeCode(files, n, rec);
    indexModifie = true;
    return n;
}

void MemberFiles::EnregistrerMembre(int member, const MemberRecord& rec, bool& indexModifie) {
    FileTable& files = m_ctx.files;
    withSlot(files, Slot::Members, [&] {
        files.write(Slot::Members, member, rec);
        return 0;
    });
    writeCode(files, member, rec);
    indexModifie = true;
}

void MemberFiles::LibererMembre(int member, bool& indexModifie) {
    MemberRecord freed;
    freed.Actif = 0;
    freed.Sexe = QStringLiteral("M");
    freed.Confidentialite = QStringLiteral("NNNNNNNNNNNNNNN");
    freed.DateMaj = m_ctx.todayText;
    EnregistrerMembre(member, freed, indexModifie);
}

void MemberFiles::trier(std::vector<Code>& codes, std::vector<qint16>& numbers) {
    const qint64 count = static_cast<qint64>(codes.size());
    // Codes as two big-endian integers: comparing them compares the bytes in order.
    struct Key {
        quint64 high;
        quint16 low;
        bool operator>(const Key& o) const { return high != o.high ? high > o.high : low > o.low; }
    };
    std::vector<Key> keys(count);
    for (qint64 i = 0; i < count; ++i) {
        keys[i].high = qFromBigEndian<quint64>(codes[i].data());
        keys[i].low = qFromBigEndian<quint16>(codes[i].data() + 8);
    }
    // The passes as they always were, 1-based: the order of equal codes depends on them.
    for (qint64 gap = count / 2; gap > 0; gap /= 2) {
        qint64 limit = count - gap;
        for (;;) {
            qint64 lastSwap = 0;
            for (qint64 i = 1; i <= limit; ++i) {
                if (keys[i - 1] > keys[i + gap - 1]) {
                    std::swap(keys[i - 1], keys[i + gap - 1]);
                    std::swap(numbers[i - 1], numbers[i + gap - 1]);
                    lastSwap = i;
                }
            }
            if (lastSwap == 0) break;
            limit = lastSwap - gap;
        }
    }
    for (qint64 i = 0; i < count; ++i) {
        qToBigEndian<quint64>(keys[i].high, codes[i].data());
        qToBigEndian<quint16>(keys[i].low, codes[i].data() + 8);
    }
}

bool MemberFiles::isValidIndex(const std::vector<qint16>& index, int members) const {
    return IndexSort::isPermutation(index, members);
}

void MemberFiles::TrierIndexMembres(bool& indexModifie, int mode) {
    if (!indexModifie) return;
    // The index is written whole: not while another copy adds its person to it.
    const WaitedLock turn(membersPath());
    sortIndexInTurn(indexModifie, mode);
}

void MemberFiles::sortIndexInTurn(bool& indexModifie, int mode) {
    if (!indexModifie) return;
    BusyScope busy(m_ctx.progress);
    const int members = count();
    const QByteArray codes = readCodes();
    writeWhole(Slot::MemberIndex,
               IndexSort::sorted(codes, mode == SortPresent ? readIndex() : std::vector<qint16>{}, members,
                                 mode != SortPresent));
    indexModifie = false;
}

void MemberFiles::ReconstruireCodes() {
    const WaitedLock turn(membersPath());
    rebuildCodesInTurn();
}

void MemberFiles::rebuildCodesInTurn() {
    BusyScope busy(m_ctx.progress);
    writeWhole(Slot::MemberCodes, computedCodes());
    bool dirty = true;
    sortIndexInTurn(dirty, FromRecords);
}

void MemberFiles::checkAtStartup() {
    count(); // the member file exists from here on, so it can be locked
    // Read and rebuilt in one turn: a copy adding a person meanwhile has its record written
    // before its code, which would pass for damage, and its code after a rebuild, which the
    // rebuild's index would not hold.
    const WaitedLock turn(membersPath());
    const int members = count();
    // Both companion files exist afterwards, even for an empty member file.
    const QByteArray codes = readCodes();
    const std::vector<qint16> index = readIndex();
    if (codes.size() != qsizetype(members) * 10 || codes != computedCodes()) {
        rebuildCodesInTurn();
        return;
    }
    bool dirty = true;
    if (static_cast<int>(index.size()) != members || !isValidIndex(index, members)) {
        sortIndexInTurn(dirty, FromRecords);
        return;
    }
    for (int i = 1; i < members; ++i) {
        if (std::memcmp(codes.constData() + (index[i - 1] - 1) * 10, codes.constData() + (index[i] - 1) * 10,
                        10) > 0) {
            sortIndexInTurn(dirty, SortPresent);
            return;
        }
    }
}

void MemberFiles::writeWhole(int slot, const QByteArray& bytes) {
    m_ctx.files.close(slot);
    FileOps::replaceWholeFileOrThrow(m_ctx.dataPath(FileTable::info(slot).stem), bytes);
}
