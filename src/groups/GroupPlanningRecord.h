#pragma once
#include <QByteArray>
#include <QString>
#include <array>

// "Plannings groupes 5 NNN.OVL": the meetings user NNN has planned; the planning number is the
// record number.
struct GroupPlanningRecord {
    static constexpr int Length = 1005;
    static constexpr const char* LayoutName = "GroupPlanningRecord";
    static constexpr int Slots = 26; // index 0 the person responsible, 1 to 25 the participants
    static constexpr int RoleWidth = 20;

    qint16 Groupe = 0;      // 0: a deleted planning
    QString DateRencontre;  // "dd/mm/yyyy"
    QString HeureRencontre; // "hh:mm" or blank
    QString Activites;      // ten "O"/"N" flags
    QString Texte;
    std::array<qint16, Slots> Intervenants{};
    std::array<QString, Slots> Roles; // role i of Intervenants i; role 0 is always "Responsable"
    qint16 NombrePersonnes = 0;
    QString Nom; // the meeting place
    QString Adresse1, Adresse2, CodePostal, Adresse3;
    QByteArray raw;

    qint16 leader() const { return Intervenants[0]; }
    bool isLive() const { return Groupe > 0 && Intervenants[0] > 0; }

    template <class V> void visit(V& v) {
        v.int16("Groupe", Groupe);
        v.text("DateRencontre", DateRencontre, 10);
        v.text("HeureRencontre", HeureRencontre, 5);
        v.text("Activites", Activites, 10);
        v.text("Texte", Texte, 240);
        for (int i = 0; i < Slots; ++i)
            v.int16("Intervenants", Intervenants[i], i);
        for (int i = 0; i < Slots; ++i)
            v.text("Roles", Roles[i], RoleWidth, i);
        v.int16("NombrePersonnes", NombrePersonnes);
        v.text("Nom", Nom, 40);
        v.text("Adresse1", Adresse1, 40);
        v.text("Adresse2", Adresse2, 40);
        v.text("CodePostal", CodePostal, 9);
        v.text("Adresse3", Adresse3, 35);
    }
};

namespace GroupPlanningOffsets {
constexpr int Intervenants = 267;
constexpr int Roles = 319;
} // namespace GroupPlanningOffsets
