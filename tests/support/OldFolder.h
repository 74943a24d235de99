#pragma once
// A data folder of an early release, for the tests of its upgrade: every file under an older
// name and a shorter record.
#include "common/Cp1252.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QtEndian>
#include <QtTest>

namespace OldFolder {

inline QByteArray text(const QString& s, int w) {
    return Cp1252::encode(s).leftJustified(w, ' ', true);
}

inline QByteArray i16(qint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Bytes that change from record to record, printable, the same at every call.
inline QByteArray filler(int record, int width) {
    QByteArray b(width, ' ');
    for (int i = 0; i < width; ++i)
        b[i] = char('A' + (record * 7 + i * 13) % 26);
    return b;
}

// The old files of `members` persons and `events` events; the users JEAN, ANNE and LUC have no
// password.
inline void write(TestFolder& t, int members, int events = 300) {
    QVERIFY(QDir().mkpath(t.ctx().dataFolder()));
    t.writeData("Donnees.OVL", text("JEAN", 20) + QByteArray(14, 'r') + "1");
    QByteArray users;
    for (const char* name : {"JEAN", "ANNE", "LUC"})
        users += text(name, 20) + text("", 15) + "OONNNNNNNN";
    t.writeData("Utilisateurs.OVL", users);
    QByteArray church = text("EGLISE", 120) + "67000" + filler(1, 135);
    t.writeData("Associations.OVL", church + church);
    QByteArray people;
    for (int i = 1; i <= members; ++i) {
        QByteArray rec = i16(-1) + filler(i, 669 - 2);
        rec.replace(585 - 4, 15, "OONNNNNNNNNNONN"); // the old flags, before the widened postcode
        people += rec;
    }
    t.writeData("Membres.OVL", people);
    t.writeData("Groupes.OVL", filler(3, 241) + filler(4, 241));
    t.writeData("Plannings groupes 001.OVL", filler(5, 1001));
    t.writeData("Repertoire perso 001.OVL", filler(6, 450));
    QByteArray eventRecords;
    for (int i = 1; i <= events; ++i)
        eventRecords += i16(qint16(1 + i % 3)) + "01/02/2003" + i16(qint16(i)) + i16(0) + filler(i, 80);
    t.writeData("Evenements.OVL", eventRecords);
}

} // namespace OldFolder
