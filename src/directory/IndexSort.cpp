/*
 * Rebuilds an index file's bytes by sorting record numbers on their 10-byte codes. The sort starts
 * from the stored index when it is a permutation, otherwise from record order.
 */
#include "directory/IndexSort.h"

#include "directory/MemberFiles.h"

#include <QtEndian>
#include <cstring>

namespace IndexSort {

bool isPermutation(const std::vector<qint16>& index, int count) {
    if (static_cast<int>(index.size()) < count) return false;
    // Slot 0 is left unused so that seen is indexed by record number. A 0, a number above count or
    // a duplicate fails at once.
    std::vector<bool> seen(count + 1, false);
    for (int i = 0; i < count; ++i) {
        const int n = index[i];
        if (n < 1 || n > count || seen[n]) return false;
        seen[n] = true;
    }
    return true;
}

QByteArray sorted(const QByteArray& codeBytes, std::vector<qint16> numbers, int count, bool fromRecords) {
    // A sound index is only cut to count entries. Otherwise the sort starts from 1..count.
    if (fromRecords || !isPermutation(numbers, count)) {
        numbers.resize(count);
        for (int i = 0; i < count; ++i)
            numbers[i] = static_cast<qint16>(i + 1);
    } else {
        numbers.resize(count);
    }
    std::vector<MemberFiles::Code> codes(count);
    for (int i = 0; i < count; ++i) {
        MemberFiles::Code& c = codes[i];
        c.fill(' ');
        // Record n's code starts at (n - 1) * 10, so record 3 reads bytes 20 to 29. A code past
        // the end of codeBytes stays all spaces.
        const qsizetype at = (numbers[i] - 1) * qsizetype(10);
        if (at + 10 <= codeBytes.size()) std::memcpy(c.data(), codeBytes.constData() + at, 10);
    }
    MemberFiles::trier(codes, numbers);
    // Each number takes two little-endian bytes: record 258 is written as 0x02 0x01.
    QByteArray out(count * 2, '\0');
    for (int i = 0; i < count; ++i)
        qToLittleEndian<qint16>(numbers[i], out.data() + 2 * i);
    return out;
}

} // namespace IndexSort
