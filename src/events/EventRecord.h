#pragma once
#include <QByteArray>
#include <QString>

// "Events11.OVL": one record per event; the event number is the record number.
struct EventRecord {
    static constexpr int Length = 112;
    static constexpr const char* LayoutName = "EventRecord";

    QString TypeEvenement; // upper case
    qint16 Membre = 0;     // 0 or below: a deleted event
    QString DateEvenement; // "dd/mm/yyyy"
    QString Info;
    QString Lieu;
    QByteArray raw;

    bool isLive() const { return Membre > 0; }

    template <class V> void visit(V& v) {
        v.text("TypeEvenement", TypeEvenement, 20);
        v.int16("Membre", Membre);
        v.text("DateEvenement", DateEvenement, 10);
        v.text("Info", Info, 40);
        v.text("Lieu", Lieu, 40);
    }
};
