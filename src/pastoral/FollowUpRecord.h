#pragma once
#include <QByteArray>
#include <QString>

// "Suivi pastoral NNN.OVL": the follow-up sheets of user NNN; the sheet number is the record number.
struct FollowUpRecord {
    static constexpr int Length = 260;
    static constexpr const char* LayoutName = "FollowUpRecord";

    qint16 Utilisateur = 0;  // the author
    qint16 Membre = 0;       // the person met; 0: a deleted sheet
    qint16 Responsable = 0;  // who led the meeting; 0: a deleted sheet
    QString Type_Visite;     // code of the motive
    QString Date_Visite;     // "dd/mm/yyyy"
    QString Lieu_Visite;     // code of the place
    qint16 Duree_visite = 0; // minutes, 0 not given
    QString Texte;
    QByteArray raw;

    bool isLive() const { return Membre > 0 && Responsable > 0; }

    template <class V> void visit(V& v) {
        v.int16("Utilisateur", Utilisateur);
        v.int16("Membre", Membre);
        v.int16("Responsable", Responsable);
        v.text("Type_Visite", Type_Visite, 1);
        v.text("Date_Visite", Date_Visite, 10);
        v.text("Lieu_Visite", Lieu_Visite, 1);
        v.int16("Duree_visite", Duree_visite);
        v.text("Texte", Texte, 240);
    }
};

// "Plannings visites NNN.OVL": a visit still to come is a sheet with its start time.
struct VisitPlanRecord : FollowUpRecord {
    static constexpr int Length = 265;
    static constexpr const char* LayoutName = "VisitPlanRecord";

    QString HeureRencontre; // "hh:mm" or blank

    template <class V> void visit(V& v) {
        FollowUpRecord::visit(v);
        v.text("HeureRencontre", HeureRencontre, 5);
    }
};

// Where a sheet's person fields sit, for the sweeps that edit records byte by byte.
namespace FollowUpOffsets {
constexpr int Membre = 2;
constexpr int Responsable = 4;
constexpr int Date_Visite = 7; // 10 characters
constexpr int Texte = 20;       // 240 characters
} // namespace FollowUpOffsets
