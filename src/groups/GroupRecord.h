#pragma once
#include <QByteArray>
#include <QString>

// "Groupes 5.OVL": one record per group; the group number is the record number, never reused.
struct GroupRecord {
    static constexpr int Length = 245;
    static constexpr const char* LayoutName = "GroupRecord";

    QString TypeGroupe; // "0" first type, "1" second ...; " " a deleted group
    QString Libelle;    // first letter always in capitals
    QString Nom;        // the meeting place
    QString Adresse1, Adresse2, CodePostal, Adresse3;
    QString Date_Reunion; // free text: when the group meets
    QByteArray raw;

    // A deleted group keeps its record with a blank type code.
    bool isDeleted() const { return TypeGroupe.isEmpty() || TypeGroupe.at(0) == QLatin1Char(' '); }
    QChar typeCode() const { return TypeGroupe.isEmpty() ? QLatin1Char(' ') : TypeGroupe.at(0); }

    template <class V> void visit(V& v) {
        v.text("TypeGroupe", TypeGroupe, 1);
        v.text("Libelle", Libelle, 40);
        v.text("Nom", Nom, 40);
        v.text("Adresse1", Adresse1, 40);
        v.text("Adresse2", Adresse2, 40);
        v.text("CodePostal", CodePostal, 9);
        v.text("Adresse3", Adresse3, 35);
        v.text("Date_Reunion", Date_Reunion, 40);
    }
};

// "Appartenance NNN.OVL": one byte per member number: " " not in the group, else the member's
// category code in it.
struct MembershipRecord {
    static constexpr int Length = 1;
    static constexpr const char* LayoutName = "MembershipRecord";

    QString Categorie;
    QByteArray raw;

    template <class V> void visit(V& v) { v.text("Categorie", Categorie, 1); }
};
