// The links between persons on a crafted folder: every kind of link that goes one way, or names a
// freed record, is reported by `ovilia-cli check` and by `MemberLinks::check`, and the start of the
// program mends it back to the coherent folder, byte for byte, and says so.
#include "directory/MemberFiles.h"
#include "directory/MemberLinks.h"
#include "directory/MemberRecord.h"
#include "events/EventRecord.h"
#include "frame/Startup.h"
#include "groups/Groups.h"
#include "support/CliProcess.h"
#include "support/TestFolder.h"

#include <QtTest>

namespace {

// Persons 1 to 5: 1 a head listing 2, 2 attached to 1, 3 alone, 4 freed, 5 alone.
std::vector<MemberRecord> coherentMembers() {
    // Every record starts blank with the same update date, so only the names and the household
    // links set below tell them apart; index i holds person i+1.
    std::vector<MemberRecord> m;
    const QStringList names{"FOYER", "FOYER", "SEUL", "", "AUTRE"};
    const QStringList firstNames{"Henri", "Claire", "Pierre", "", "Anne"};
    for (int i = 0; i < 5; ++i) {
        MemberRecord r = MemberRecord::blank();
        r.Nom = names[i];
        r.Prenom = firstNames[i];
        r.DateMaj = QStringLiteral("01/01/2026");
        m.push_back(r);
    }
    // Person 1 lists person 2 in slot 0 and person 2 names 1 as head: the one two-way link the
    // damage cases work on.
    m[0].MembresDuFoyer[0] = 2;
    m[1].ChefDuFoyer = 1;
    m[1].PositionFoyer = 3;
    // Person 4 is the freed record that cases 4 to 8 point at; its cleared name is part of the
    // bytes the mended file must equal.
    m[3].Actif = 0; // freed
    m[3].Nom.clear();
    return m;
}

// Person k is the k-th fixed-length record of the members file; the same call builds both the
// coherent bytes and the damaged ones.
QByteArray bytesOfMembers(const std::vector<MemberRecord>& members) {
    QByteArray out;
    for (const MemberRecord& r : members)
        out += encodeRecord(r);
    return out;
}

// One event, deleted (member 0), which the damage may give to the freed person.
QByteArray eventBytes(int member) {
    EventRecord e;
    e.TypeEvenement = QStringLiteral("BAPTEME");
    e.Membre = static_cast<qint16>(member);
    e.DateEvenement = QStringLiteral("01/02/2020");
    return encodeRecord(e);
}

} // namespace

class TestMemberLinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a damage number for the switch below and a fragment of the one message it
    // must produce, quoting persons as the coherent folder names them.
    void brokenLinksAreFoundAndMended_data() {
        QTest::addColumn<int>("damage");
        QTest::addColumn<QString>("reported");
        QTest::newRow("attached, not listed by the head") << 0 << "est rattachée au foyer de 1 (FOYER Henri), qui ne l'inscrit pas";
        QTest::newRow("listed, without a head") << 1 << "inscrit dans son foyer la fiche 3 (SEUL Pierre), qui n'a pas de chef du foyer";
        QTest::newRow("listed, attached elsewhere") << 2 << "inscrit dans son foyer la fiche 2 (FOYER Claire), rattachée au foyer de 1";
        QTest::newRow("listed twice") << 3 << "inscrit deux fois dans son foyer la fiche 2";
        QTest::newRow("head freed") << 4 << "La fiche 5 (AUTRE Anne) est rattachée au foyer de la fiche 4, libérée";
        QTest::newRow("listing a freed record") << 5 << "inscrit dans son foyer la fiche 4, libérée";
        QTest::newRow("pastoral manager freed") << 6 << "a pour responsable du suivi pastoral la fiche 4, libérée";
        QTest::newRow("event of a freed record") << 7 << "L'événement 1 (BAPTEME du 01/02/2020) est celui de la fiche 4, libérée";
        QTest::newRow("membership of a freed record") << 8 << "Le groupe 1 compte parmi ses membres la fiche 4, libérée";
    }
    void brokenLinksAreFoundAndMended() {
        QFETCH(int, damage);
        QFETCH(QString, reported);
        TestFolder t;
        t.initialise();
        const QString membersFile = QStringLiteral("Membre_5.OVL");
        const QString eventsFile = QStringLiteral("Events11.OVL");
        const QString membershipFile = QStringLiteral("Appartenance 001.OVL");
        const std::vector<MemberRecord> coherent = coherentMembers();
        const QByteArray goodMembers = bytesOfMembers(coherent);
        const QByteArray goodEvents = eventBytes(0);
        // One membership byte per person, all blank: nobody is in group 1.
        const QByteArray goodMembership(5, ' ');

        std::vector<MemberRecord> members = coherent;
        QByteArray events = goodEvents;
        QByteArray membership = goodMembership;
        // Each case breaks exactly one link. Case 0 drops 2 from the head's list though 2 still
        // names 1 as head; case 2 makes person 3 list person 2, who is attached to 1; case 8 marks
        // person 4 (index 3) as O in group 1.
        switch (damage) {
        case 0: members[0].MembresDuFoyer[0] = 0; break;
        case 1: members[0].MembresDuFoyer[1] = 3; break;
        case 2: members[2].MembresDuFoyer[0] = 2; break;
        case 3: members[0].MembresDuFoyer[1] = 2; break;
        case 4:
            members[4].ChefDuFoyer = 4;
            members[4].PositionFoyer = 3;
            break;
        case 5: members[0].MembresDuFoyer[1] = 4; break;
        case 6: members[2].ResponsablePastoral = 4; break;
        case 7: events = eventBytes(4); break;
        case 8: membership[3] = 'O'; break;
        }
        // The three files are written as raw bytes, then the member codes are rebuilt from the
        // written records before the check reads anything.
        t.writeData(membersFile, bytesOfMembers(members));
        t.writeData(eventsFile, events);
        t.writeData(membershipFile, membership);
        MemberFiles(t.ctx()).ReconstruireCodes();

        const QStringList found = MemberLinks::check(t.ctx());
        // Exactly one finding per case: the damage must not make the links that are still coherent
        // look broken.
        QCOMPARE(found.size(), 1);
        QVERIFY2(found.first().contains(reported), qPrintable(found.first()));
        // The command-line check reports the same text after its prefix, exits with status 1 and
        // ends on a summary line ending in « incohérent ».
        const CliOutput check = runCli(t.root(), {QStringLiteral("check")});
        QCOMPARE(check.status, 1);
        QVERIFY2(check.out.contains(QStringLiteral("Lien incohérent : ") + found.first()), qPrintable(check.out));
        QVERIFY(check.out.endsWith(QStringLiteral("incohérent\n")));

        // The start of the program mends it and says so; the files are the coherent ones again.
        t.dialogs().expectMessage(reported);
        t.initialise();
        QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join(QLatin1Char('\n'))));
        // Compared as hex dumps so a differing byte reads plainly; the mended records must be the
        // coherent bytes, not merely pass the check.
        QCOMPARE(hexDump(t.readData(membersFile)), hexDump(goodMembers));
        QCOMPARE(hexDump(t.readData(eventsFile)), hexDump(goodEvents));
        QCOMPARE(t.readData(membershipFile), goodMembership);
        QVERIFY(MemberLinks::check(t.ctx()).isEmpty());
        QCOMPARE(runCli(t.root(), {QStringLiteral("check")}).status, 0);
    }

    // A household whose head has no room left: the person pointing to it is detached instead.
    void fullHouseholdDetachesThePerson() {
        TestFolder t;
        t.initialise();
        std::vector<MemberRecord> members;
        // Persons 2 to 12 all name person 1 as head.
        for (int i = 1; i <= 12; ++i) {
            MemberRecord r = MemberRecord::blank();
            r.Nom = QStringLiteral("FOYER");
            r.Prenom = QStringLiteral("Personne %1").arg(i);
            if (i >= 2) r.ChefDuFoyer = 1;
            members.push_back(r);
        }
        // The ten slots list persons 2 to 11, so person 12 names a head with no free slot to list
        // it in.
        for (int slot = 0; slot < 10; ++slot)
            members[0].MembresDuFoyer[slot] = static_cast<qint16>(slot + 2);
        t.writeData(QStringLiteral("Membre_5.OVL"), bytesOfMembers(members));
        MemberFiles(t.ctx()).ReconstruireCodes();

        // repair returns one message per mended link; the single one here says person 12 was
        // detached rather than listed.
        const QStringList mended = MemberLinks::repair(t.ctx());
        QCOMPARE(mended.size(), 1);
        QVERIFY2(mended.first().contains(QStringLiteral("elle en est détachée")), qPrintable(mended.first()));
        const MemberRecord twelfth = MemberFiles(t.ctx()).read(12);
        // Once person 12 has ChefDuFoyer 0, check finds nothing left to report.
        QCOMPARE(int(twelfth.ChefDuFoyer), 0);
        QVERIFY(MemberLinks::check(t.ctx()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMemberLinks)
#include "tst_MemberLinks.moc"
