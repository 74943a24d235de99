#pragma once
#include <QByteArray>
#include <QString>

// "TypGroupN.OVL": record 1 is the general designation of groups, records 2 on the group types.
struct GroupTypeRecord {
    static constexpr int Length = 25;
    static constexpr const char* LayoutName = "GroupTypeRecord";
    static constexpr int MaxRecordsAtCreation = 101;

    QString LibelleTypeGroupe;
    QByteArray raw;

    template <class V> void visit(V& v) { v.text("LibelleTypeGroupe", LibelleTypeGroupe, 25); }
};
