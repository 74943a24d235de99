#pragma once
#include <QByteArray>
#include <QString>
#include <array>

// "Rapports groupes NNN.OVL": the meeting reports of user NNN; the report number is the record number.
struct GroupReportRecord {
    static constexpr int Length = 318;
    static constexpr const char* LayoutName = "GroupReportRecord";
    static constexpr int Slots = 26; // index 0 the leader, 1 to 25 the members present

    qint16 Groupe = 0;     // 0: a deleted report
    QString DateRencontre; // "dd/mm/yyyy"
    QString Activites;     // ten "O"/"N" flags
    QString Texte;
    qint16 NombreVisiteurs = 0;
    qint16 NombrePresents = 0; // members written in Presents 1 to 25, plus the leader
    std::array<qint16, Slots> Presents{};
    QByteArray raw;

    qint16 leader() const { return Presents[0]; }
    bool isLive() const { return Groupe > 0 && Presents[0] > 0; }

    template <class V> void visit(V& v) {
        v.int16("Groupe", Groupe);
        v.text("DateRencontre", DateRencontre, 10);
        v.text("Activites", Activites, 10);
        v.text("Texte", Texte, 240);
        v.int16("NombreVisiteurs", NombreVisiteurs);
        v.int16("NombrePresents", NombrePresents);
        for (int i = 0; i < Slots; ++i)
            v.int16("Presents", Presents[i], i);
    }
};

namespace GroupReportOffsets {
constexpr int DateRencontre = 2; // 10 characters
constexpr int Activites = 12;    // 10 characters
constexpr int Texte = 22;        // 240 characters
constexpr int Presents = 266;
} // namespace GroupReportOffsets
