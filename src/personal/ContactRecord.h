#pragma once
#include <QByteArray>
#include <QString>
#include <array>

// "Repertoire perso 5 NNN.OVL" (slot 22): user NNN's own address book; the contact number is
// the record number.
struct ContactRecord {
    static constexpr int Length = 454;
    static constexpr const char* LayoutName = "ContactRecord";

    QString Sexe;     // "M", "F", or " " for an organisation
    QString Civilite; // upper case
    QString Nom;      // an organisation's name runs on into `Prenom`; blank: a deleted contact
    QString Prenom;
    qint16 ChefDuFoyer = 0; // the household head or organisation, 0 none
    std::array<qint16, 10> MembresDuFoyer{};
    QString Adresse1, Adresse2, CodePostal, Adresse3;
    QString TelephoneDomicile, Fax;
    QString Date_de_naissance;
    QString Profession;
    QString TelephoneTravail, Portable, EMail;
    QString DateMaj;
    qint16 Categorie = 0; // position 0 to 9 in the category file
    QByteArray raw;

    bool isDeleted() const { return Nom.trimmed().isEmpty(); }
    bool isPerson() const { return Sexe == QLatin1String("M") || Sexe == QLatin1String("F"); }

    template <class V> void visit(V& v) {
        v.text("Sexe", Sexe, 1);
        v.text("Civilite", Civilite, 4);
        v.text("Nom", Nom, 25);
        v.text("Prenom", Prenom, 25);
        v.int16("ChefDuFoyer", ChefDuFoyer);
        for (int i = 0; i < 10; ++i)
            v.int16("MembresDuFoyer", MembresDuFoyer[i], i);
        v.text("Adresse1", Adresse1, 40);
        v.text("Adresse2", Adresse2, 40);
        v.text("CodePostal", CodePostal, 9);
        v.text("Adresse3", Adresse3, 35);
        v.text("TelephoneDomicile", TelephoneDomicile, 20);
        v.text("Fax", Fax, 20);
        v.text("Date_de_naissance", Date_de_naissance, 10);
        v.text("Profession", Profession, 30);
        v.text("TelephoneTravail", TelephoneTravail, 20);
        v.text("Portable", Portable, 20);
        v.text("EMail", EMail, 40);
        v.text("DateMaj", DateMaj, 10);
        v.int16("Categorie", Categorie);
        v.reserved(81);
    }
};

// "Repertoire perso codes NNN.OVL" (slot 23): record n holds the sort code of contact n.
struct ContactCodeRecord {
    static constexpr int Length = 10;
    static constexpr const char* LayoutName = "ContactCodeRecord";
    QString Code;
    QByteArray raw;
    template <class V> void visit(V& v) { v.text("Code", Code, 10); }
};

// "Repertoire perso index NNN.OVL" (slot 24): record i is the contact that comes i-th in code order.
struct ContactIndexRecord {
    static constexpr int Length = 2;
    static constexpr const char* LayoutName = "ContactIndexRecord";
    qint16 Contact = 0;
    QByteArray raw;
    template <class V> void visit(V& v) { v.int16("Contact", Contact); }
};

// "Categories perso NNN.OVL" (slot 25): the user's ten contact categories; record 1 is "none".
struct ContactCategoryRecord {
    static constexpr int Length = 100;
    static constexpr const char* LayoutName = "ContactCategoryRecord";
    static constexpr int Count = 10;

    QString Libelle;
    qint32 CouleurEcriture = 0; // 0x00BBGGRR
    qint32 CouleurFond = 0;
    QByteArray raw;

    template <class V> void visit(V& v) {
        v.text("Libelle", Libelle, 20);
        v.int32("CouleurEcriture", CouleurEcriture);
        v.int32("CouleurFond", CouleurFond);
        v.reserved(72);
    }
};
