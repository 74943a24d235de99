#pragma once
// What the personal directory's tests share (header only).
#include "personal/ContactRecord.h"

inline ContactRecord contact(const QString& nom, const QString& prenom,
                             const QString& sexe = QStringLiteral("M")) {
    ContactRecord c;
    c.Sexe = sexe;
    c.Nom = nom;
    c.Prenom = prenom;
    return c;
}
