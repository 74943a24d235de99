/*
 * One settings record of a data folder. Its text, number, date and flag fields are read and
 * written by a visitor that walks them in stored order with their widths. Length and LayoutName
 * describe that stored form, and structureKind checks and repairs the one-digit structure field
 * before it is used.
 */
#pragma once
#include <QByteArray>
#include <QString>

// "Donnees.OVL": the one settings record of a data folder (record 1).
struct SettingsRecord {
    static constexpr int Length = 143;
    static constexpr const char* LayoutName = "SettingsRecord";

    QString NomDuMaitre;
    QString TypeStructure; // a digit "1" to "9"
    QString DernierUtilisateur;
    double DebutDerniereConnexion = 0;
    qint32 Nombre_maxi_destinataires = 0;
    bool EnvoiParMARISMails = false;
    QString SeparateurAdresseMail;
    double FinDerniereConnexion = 0;
    QString NationalitePays;
    QByteArray raw;

    // The visitor gets each field in the order of these calls, and reserved(n) spans bytes with no
    // field, so moving, adding or dropping a call shifts every later field in the record.
    template <class V> void visit(V& v) {
        v.text("NomDuMaitre", NomDuMaitre, 20);
        v.reserved(6);
        v.reserved(8);
        v.text("TypeStructure", TypeStructure, 1);
        v.reserved(10);
        v.reserved(15);
        v.text("DernierUtilisateur", DernierUtilisateur, 40);
        v.dateTime("DebutDerniereConnexion", DebutDerniereConnexion);
        v.int32("Nombre_maxi_destinataires", Nombre_maxi_destinataires);
        v.boolean("EnvoiParMARISMails", EnvoiParMARISMails);
        v.text("SeparateurAdresseMail", SeparateurAdresseMail, 1);
        v.dateTime("FinDerniereConnexion", FinDerniereConnexion);
        v.text("NationalitePays", NationalitePays, 20);
    }

    // The structure kind 1 to 9; a value outside "1".."9" is first set to "1".
    int structureKind();
};
