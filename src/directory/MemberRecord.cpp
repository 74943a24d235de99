/*
 * Writes one half of the paired fixed-width texts of a person and builds the record for a new
 * person.
 */
#include "directory/MemberRecord.h"

#include "store/Basic.h"

namespace {
// The pair is padded to two widths so that the other half keeps its place; e.g. half 1 of an empty
// date pair becomes ten spaces, then the date.
void setHalf(QString& pair, int half, int width, const QString& value) {
    QString all = Basic::fitted(pair, 2 * width);
    all.replace(half * width, width, Basic::fitted(value, width));
    pair = Basic::rightTrimmed(all);
}
} // namespace

void MemberFields::setTypeDirigeant(int i, const QString& v) {
    setHalf(Type_dirigeant, i, 20, v);
}
void MemberFields::setDateEntree(int i, const QString& v) {
    setHalf(Date_Entree, i, 10, v);
}
void MemberFields::setDateSortie(int i, const QString& v) {
    setHalf(Date_Sortie, i, 10, v);
}

MemberRecord MemberRecord::blank() {
    MemberRecord r;
    r.Actif = -1;
    r.Sexe = QStringLiteral("M");
    r.Confidentialite = QStringLiteral("NNNNNNNNNNNNNNN");
    return r;
}
