#pragma once
// A small parish for the report tests (header only).
#include "directory/MemberFixture.h"
#include "groups/Groups.h"
#include "reports/GroupReportRecord.h"
#include "store/FileTable.h"
#include "store/RecordLayout.h"
#include "store/UserRecord.h"
#include "support/TestFolder.h"

#include <initializer_list>

// Three users, user 1 logged in. Members 1 to `members`, "NOMnn Prénom" (two digits, so that names
// sort as numbers), each with an address "mN@example.org" but 4 and 5. Group 1 "Chorale" holds
// members 1 to `choirLast`, group 2 "Conseil" the members after.
struct ReportParish {
    TestFolder t;
    ReportParish(int members, int choirLast, const QString& rights = QStringLiteral("OOOOOOOOOO"),
                 int restricted = 0) {
        t.initialise();
        AppContext& c = ctx();
        {
            OpenedSlot o(c.files, Slot::Users);
            for (int u = 1; u <= 3; ++u)
                c.files.write(Slot::Users, u, UserRecord::master(QStringLiteral("U%1").arg(u)));
        }
        std::vector<MemberRecord> people;
        for (int n = 1; n <= members; ++n) {
            MemberRecord m =
                person(QStringLiteral("NOM%1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("Prénom"));
            if (n != 4 && n != 5) m.EMail = QStringLiteral("m%1@example.org").arg(n);
            people.push_back(m);
        }
        addPeople(c, people);
        QList<QPair<int, QChar>> choir, council;
        for (int n = 1; n <= members; ++n)
            (n <= choirLast ? choir : council) << qMakePair(n, QChar('O'));
        group("0", "Chorale", choir);
        group("1", "Conseil", council);
        c.user.number = 1;
        c.user.rights = rights;
        c.user.restrictedGroup = restricted;
    }
    AppContext& ctx() { return t.ctx(); }
    void group(const char* type, const char* label, const QList<QPair<int, QChar>>& members) {
        GroupRecord g;
        g.TypeGroupe = QString::fromLatin1(type);
        g.Libelle = QString::fromLatin1(label);
        Groups::save(ctx(), 0, g, &members);
    }
    void writeReports(int user, const std::vector<GroupReportRecord>& reports) {
        QByteArray bytes;
        for (const GroupReportRecord& r : reports)
            bytes += encodeRecord(r);
        t.writeData(ctx().files.fileName(Slot::ReportsOf, user), bytes);
    }
    QString problems() { return t.dialogs().problems().join(QLatin1Char('\n')); }
};

// A report: the group, the date, the leader then the members present.
inline GroupReportRecord meetingReport(int group, const char* date, std::initializer_list<int> persons,
                                       const char* activities = "ONNNNNNNNN") {
    GroupReportRecord r;
    r.Groupe = qint16(group);
    r.DateRencontre = QString::fromLatin1(date);
    r.Activites = QString::fromLatin1(activities);
    int k = 0;
    for (const int p : persons)
        r.Presents[k++] = qint16(p);
    r.NombrePresents = qint16(k);
    return r;
}
