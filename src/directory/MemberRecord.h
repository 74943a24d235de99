#pragma once
#include <QByteArray>
#include <QString>
#include <array>

// The data of one person, as every reader of the directory sees it. The stored record and the
// masked copy both carry it; only the stored record can be written to the member file.
struct MemberFields {
    qint16 Actif = 0; // not 0: in use (-1 as written); 0: free record
    QString Sexe;     // "M" or "F"
    QString Civilite;
    QString Nom; // upper case; "*" in front for a former member
    QString Nom_de_naissance;
    QString Prenom;
    qint16 PositionFoyer = 0; // code of catalogue text 70; 1 is the spouse
    qint16 ChefDuFoyer = 0;   // member number of the head of household, 0 none
    QString Adresse1;
    QString Adresse2;
    QString CodePostal;
    QString Adresse3; // town
    QString TelephoneDomicile;
    QString Fax;
    bool Etranger = false;
    QString Nationalite;
    QString Date_de_naissance; // "dd/mm/yyyy" or blank
    QString Lieu_de_naissance;
    QString Profession;
    QString Date_de_bapteme;
    bool Bapteme_dans_eglise = false;
    QString Lieu_de_bapteme;
    QString TelephoneTravail;
    QString Portable;
    QString EMail;
    std::array<bool, 2> Est_Membre{};    // 0: worship association, 1: association under the 1901 law
    std::array<bool, 2> Est_dirigeant{}; // officer of that association
    QString Type_dirigeant;              // two texts of 20
    QString Date_Entree;                 // two dates of 10
    QString Date_Sortie;                 // two dates of 10
    std::array<qint16, 2> Raison_Sortie{};
    std::array<qint16, 10> MembresDuFoyer{};
    qint16 ResponsablePastoral = 0;
    QString DateMaj;
    QString Confidentialite; // 15 flags "O"/"N"
    QString Particip_Entree;
    QString Particip_Sortie;
    QString Baptiseur;
    QString Text_date_contact;
    qint8 SituationFamiliale = 0; // code of catalogue text 53, stored as one character

    bool inUse() const { return Actif != 0; }
    // Flag n (1 to 15) of `Confidentialite` is "O".
    bool confidential(int n) const { return Confidentialite.mid(n - 1, 1) == QLatin1String("O"); }
    int situationCode() const { return static_cast<quint8>(SituationFamiliale); }

    // Half i (0 or 1) of the paired texts.
    QString typeDirigeant(int i) const { return Type_dirigeant.mid(i * 20, 20).trimmed(); }
    QString dateEntree(int i) const { return Date_Entree.mid(i * 10, 10).trimmed(); }
    QString dateSortie(int i) const { return Date_Sortie.mid(i * 10, 10).trimmed(); }
    void setTypeDirigeant(int i, const QString& v);
    void setDateEntree(int i, const QString& v);
    void setDateSortie(int i, const QString& v);
};

// "Membre_5.OVL" (slot 4): one record per person; the record number is the member number.
struct MemberRecord : MemberFields {
    static constexpr int Length = 673;
    static constexpr const char* LayoutName = "MemberRecord";
    QByteArray raw;

    // Declared so that a record is never built from a masked copy by aggregate initialisation.
    MemberRecord() = default;

    template <class V> void visit(V& v) {
        v.int16("Actif", Actif);
        v.text("Sexe", Sexe, 1);
        v.text("Civilite", Civilite, 4);
        v.text("Nom", Nom, 25);
        v.text("Nom_de_naissance", Nom_de_naissance, 25);
        v.text("Prenom", Prenom, 25);
        v.int16("PositionFoyer", PositionFoyer);
        v.int16("ChefDuFoyer", ChefDuFoyer);
        v.text("Adresse1", Adresse1, 40);
        v.text("Adresse2", Adresse2, 40);
        v.text("CodePostal", CodePostal, 9);
        v.text("Adresse3", Adresse3, 35);
        v.text("TelephoneDomicile", TelephoneDomicile, 20);
        v.text("Fax", Fax, 20);
        v.alwaysZero(2); // a reserved integer
        v.boolean("Etranger", Etranger);
        v.text("Nationalite", Nationalite, 15);
        v.text("Date_de_naissance", Date_de_naissance, 10);
        v.text("Lieu_de_naissance", Lieu_de_naissance, 30);
        v.text("Profession", Profession, 30);
        v.text("Date_de_bapteme", Date_de_bapteme, 10);
        v.boolean("Bapteme_dans_eglise", Bapteme_dans_eglise);
        v.text("Lieu_de_bapteme", Lieu_de_bapteme, 30);
        v.text("TelephoneTravail", TelephoneTravail, 20);
        v.text("Portable", Portable, 20);
        v.text("EMail", EMail, 40);
        for (int i = 0; i < 2; ++i)
            v.boolean("Est_Membre", Est_Membre[i], i);
        for (int i = 0; i < 2; ++i)
            v.boolean("Est_dirigeant", Est_dirigeant[i], i);
        v.text("Type_dirigeant", Type_dirigeant, 40);
        v.text("Date_Entree", Date_Entree, 20);
        v.text("Date_Sortie", Date_Sortie, 20);
        for (int i = 0; i < 2; ++i)
            v.int16("Raison_Sortie", Raison_Sortie[i], i);
        for (int i = 0; i < 10; ++i)
            v.int16("MembresDuFoyer", MembresDuFoyer[i], i);
        v.int16("ResponsablePastoral", ResponsablePastoral);
        v.text("DateMaj", DateMaj, 10);
        v.text("Confidentialite", Confidentialite, 15);
        v.text("Particip_Entree", Particip_Entree, 10);
        v.text("Particip_Sortie", Particip_Sortie, 10);
        v.text("Baptiseur", Baptiseur, 18);
        v.text("Text_date_contact", Text_date_contact, 10);
        v.charCode("SituationFamiliale", SituationFamiliale);
        v.reserved(24);
    }

    // A new person: in use, flags all "N", no family situation.
    static MemberRecord blank();
};

// Offsets of the fields that scans read straight from the bytes (checked against the layout by
// the tests).
namespace MemberOffsets {
constexpr int Actif = 0;
constexpr int Sexe = 2;
constexpr int Nom = 7;
constexpr int Prenom = 57;
constexpr int Date_de_naissance = 269;
} // namespace MemberOffsets

// "Codes Membres.OVL" (slot 5): the `CodeMembre` of the member with the same record number.
struct MemberCodeRecord {
    static constexpr int Length = 10;
    static constexpr const char* LayoutName = "MemberCodeRecord";
    QString Code;
    QByteArray raw;
    template <class V> void visit(V& v) { v.text("Code", Code, 10); }
};

// "Index Membres.OVL" (slot 6): record i is the member number that comes i-th in code order.
struct MemberIndexRecord {
    static constexpr int Length = 2;
    static constexpr const char* LayoutName = "MemberIndexRecord";
    qint16 Membre = 0;
    QByteArray raw;
    template <class V> void visit(V& v) { v.int16("Membre", Membre); }
};
