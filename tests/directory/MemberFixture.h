#pragma once
// Small helpers shared by the directory tests (header only).
#include "directory/MemberFiles.h"
#include "directory/MemberOps.h"
#include "directory/MemberRecord.h"
#include "store/AppContext.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

inline MemberRecord person(const QString& nom, const QString& prenom,
                           const QString& sexe = QStringLiteral("M"), const QString& naissance = QString()) {
    MemberRecord r = MemberRecord::blank();
    r.Nom = nom;
    r.Prenom = prenom;
    r.Sexe = sexe;
    r.Date_de_naissance = naissance;
    return r;
}

// A member file written as it stands, with no companion files touched.
inline QByteArray memberFileBytes(const std::vector<MemberRecord>& records) {
    QByteArray out;
    for (const MemberRecord& r : records)
        out += encodeRecord(r);
    return out;
}

inline QByteArray indexBytes(const std::vector<int>& numbers) {
    QByteArray out(qsizetype(numbers.size()) * 2, '\0');
    for (size_t i = 0; i < numbers.size(); ++i)
        qToLittleEndian<qint16>(qint16(numbers[i]), out.data() + 2 * i);
    return out;
}

inline std::vector<int> indexOf(AppContext& ctx) {
    std::vector<int> out;
    for (qint16 n : MemberFiles(ctx).readIndex())
        out.push_back(n);
    return out;
}

// Persons added one by one through the allocation, with the index sorted at the end.
inline void addPeople(AppContext& ctx, const std::vector<MemberRecord>& people) {
    MemberFiles files(ctx);
    bool dirty = false;
    for (const MemberRecord& r : people)
        files.AjouterMembre(r, dirty);
    files.TrierIndexMembres(dirty, MemberFiles::SortPresent);
}
