/*
 * Describes a church record as fixed-width text fields; visit hands each field's name, member and
 * width to a visitor in layout order, and raw holds the record's bytes.
 */
#pragma once
#include <QByteArray>
#include <QString>

// "Associations 5.OVL": exactly two records, the church (1) and its second legal body (2).
struct ChurchRecord {
    static constexpr int Length = 264;
    static constexpr const char* LayoutName = "ChurchRecord";

    QString Nom, Adresse1, Adresse2, CodePostal, Adresse3, Telephone, Fax, EMail, Site;
    QByteArray raw;

    // The order and widths are the byte layout: 40×3 + 9 + 35 + 20×2 + 30×2 = 264, equal to
    // Length.
    template <class V> void visit(V& v) {
        v.text("Nom", Nom, 40);
        v.text("Adresse1", Adresse1, 40);
        v.text("Adresse2", Adresse2, 40);
        v.text("CodePostal", CodePostal, 9);
        v.text("Adresse3", Adresse3, 35);
        v.text("Telephone", Telephone, 20);
        v.text("Fax", Fax, 20);
        v.text("EMail", EMail, 30);
        v.text("Site", Site, 30);
    }
};
