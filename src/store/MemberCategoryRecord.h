#pragma once
#include <QByteArray>
#include <QString>

// "CatMembr.OVL": ten member categories (the byte of a membership file).
struct MemberCategoryRecord {
    static constexpr int Length = 31;
    static constexpr const char* LayoutName = "MemberCategoryRecord";
    static constexpr int Count = 10;

    QString CodeCategorie;
    QString LibelleCategorie;
    QByteArray raw;

    template <class V> void visit(V& v) {
        v.text("CodeCategorie", CodeCategorie, 1);
        v.text("LibelleCategorie", LibelleCategorie, 30);
    }
};
