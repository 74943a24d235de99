#pragma once
#include <QByteArray>
#include <QString>

// "Utilisat11.OVL": one record per user; the user number is the record number.
struct UserRecord {
    static constexpr int Length = 49;
    static constexpr const char* LayoutName = "UserRecord";

    QString Pseudo;     // all spaces: a deleted user, the record free for reuse
    QString MotDePasse; // upper case; blank: no password. Never shown, logged or dumped.
    QString Acces;      // ten rights, "O" granted, "N" refused
    qint16 MembreAssocie = 0;
    qint16 GroupeRestreint = 0;
    QByteArray raw;

    bool isDeleted() const { return Pseudo.trimmed().isEmpty(); }
    bool hasRight(int n) const { return Acces.mid(n - 1, 1) == QLatin1String("O"); }

    template <class V> void visit(V& v) {
        v.text("Pseudo", Pseudo, 20);
        v.password("MotDePasse", MotDePasse, 15);
        v.text("Acces", Acces, 10);
        v.int16("MembreAssocie", MembreAssocie);
        v.int16("GroupeRestreint", GroupeRestreint);
    }

    // User 1 as a new data folder gets it.
    static UserRecord master(const QString& name);
};
