#pragma once
#include <QByteArray>
#include <vector>

// The sort of an index file on a code file (10-byte codes, record n at n - 1): the member index
// and each user's contact index share it.
namespace IndexSort {

// Whether the first `count` numbers name each record 1..count once.
bool isPermutation(const std::vector<qint16>& index, int count);

// The index of `count` records in code order, as the stored file's bytes: the present index
// sorted when it is a permutation and `fromRecords` is false, otherwise record order sorted.
// Equal codes keep the order the historical passes give them (`MemberFiles::trier`).
QByteArray sorted(const QByteArray& codes, std::vector<qint16> present, int count, bool fromRecords);

} // namespace IndexSort
