/*
 * Exercises the report windows with real widgets. FrmGestionRapports is driven by button clicks
 * and by a ScriptedNavigator, which answers each chooser from queued groups and members and
 * records the captions it was shown. FrmChoixRapport lists the reports offered for picking.
 * Widgets are found by object name, so a renamed widget in a form breaks these tests. Each test
 * checks the reports actually stored, not only what the window shows.
 */
#include "reports/Reports.h"
#include "reports/ReportsFixture.h"
#include "reports/windows/FrmChoixRapport.h"
#include "reports/windows/FrmGestionRapports.h"
#include "support/ScriptedNavigator.h"
#include "ui/ListControl.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

// The parish of every test: members 1 to 6, the choir (group 1) holds 1 to 3, the council 4 to 6;
// members 4 and 5 have no address.
class TestReportWindows : public QObject {
    Q_OBJECT

    static QPushButton* button(QWidget* w, const char* name) {
        // Searches all descendants by object name and returns null if none matches.
        return w->findChild<QPushButton*>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    void aReportIsWrittenThenMailedToOnePerson_data() {
        QTest::addColumn<int>("recipient");
        QTest::addColumn<QString>("shown");
        QTest::newRow("an address: handed over") << 6 << "remis à votre logiciel";
        QTest::newRow("no address: 68, the report kept") << 5 << "pas d'adresse";
    }
    void aReportIsWrittenThenMailedToOnePerson() {
        QFETCH(int, recipient);
        QFETCH(QString, shown);
        ReportParish p(6, 3);
        p.ctx().settings.EnvoiParMARISMails = false;
        ScriptedNavigator nav;
        // The group chooser answers 2, the leader chooser 4, and the recipient chooser the row's
        // member.
        nav.groups = {2};
        nav.members = {4, recipient};
        FrmGestionRapports w(p.ctx(), nav);
        w.show();
        button(&w, "Ajouter")->click();
        // The editor flag is set on the context while a report is being edited and cleared after
        // it is saved.
        QVERIFY(p.ctx().editorFlag(ReportEditor::EditorFlag));
        w.findChild<QToolButton*>(QStringLiteral("InterroGroupe"))->click();
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("NomDuGroupe"))->text(), QStringLiteral("Conseil"));
        auto* list = w.findChild<ListControl*>(QStringLiteral("TList1"));
        // The council's three members fill the list when the group is chosen.
        QCOMPARE(list->rowCount(), 3);
        w.findChild<QToolButton*>(QStringLiteral("InterroPasteur"))->click();
        QCOMPARE(list->rowCount(), 2); // the leader left the members present
        w.findChild<QLineEdit*>(QStringLiteral("NombreVisiteurs"))->setText(QStringLiteral("3"));
        p.t.dialogs().expectMessage(shown);
        // "Valider(1)" saves and mails to one person, as the recipient caption below shows.
        button(&w, "Valider(1)")->click();
        // The navigator was asked three times, in this order.
        QCOMPARE(nav.captions, (QStringList{QStringLiteral("Choisissez le groupe"),
                                            QStringLiteral("Sélectionnez le responsable"),
                                            QStringLiteral("Sélectionnez le destinataire")}));
        const std::vector<GroupReportRecord> own = Reports::own(p.ctx());
        QCOMPARE(own.size(), size_t(1));
        QCOMPARE(own[0].leader(), qint16(4));
        // Leader 4 plus members 5 and 6 make three presents, plus three visitors, for a total of
        // 6.
        QCOMPARE(own[0].NombrePresents + own[0].NombreVisiteurs, 6);
        QVERIFY(!p.ctx().editorFlag(ReportEditor::EditorFlag));
        // Ajouter is enabled again once the edit is over.
        QVERIFY(button(&w, "Ajouter")->isEnabled());
        QCOMPARE(p.problems(), QString());
    }

    void anotherWindowsRequestOpensTheReportAndClosesAfter() {
        ReportParish p(6, 3);
        p.writeReports(1, {meetingReport(1, "01/12/2026", {1, 2, 3})});
        ScriptedNavigator nav;
        auto* w = new FrmGestionRapports(p.ctx(), nav);
        // With WA_DeleteOnClose and a QPointer, the test can see the window destroy itself after
        // closing.
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<FrmGestionRapports> alive(w);
        w->show();
        // The window opens stored record 1 directly, without any chooser.
        w->request(QStringLiteral("<M>"), 1);
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("NomDuGroupe"))->text(), QStringLiteral("Chorale"));
        // Adding is disabled while the requested report is open.
        QVERIFY(!button(w, "Ajouter")->isEnabled());
        button(w, "Valider")->click();
        // QTRY_VERIFY keeps the event loop running, because deletion on close happens later
        // through deleteLater.
        QTRY_VERIFY(alive.isNull());
        QCOMPARE(p.problems(), QString());
    }

    void thePickerOffersOnlyLiveReportsOfGroupsThatExist() {
        ReportParish p(6, 3);
        GroupReportRecord deleted = meetingReport(1, "02/12/2026", {1, 2});
        // Group 0 marks the report deleted.
        deleted.Groupe = 0;
        p.writeReports(1, {meetingReport(2, "01/12/2026", {4, 5}), deleted,
                           meetingReport(9, "03/12/2026", {1}), meetingReport(1, "04/12/2026", {1, 2})});
        FrmChoixRapport picker(p.ctx());
        picker.prepare(QStringLiteral("Choisissez le rapport à modifier"));
        ListControl* list = picker.list();
        // Only two reports are live and belong to an existing group: the council report and the
        // last choir report.
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(list->text(0, 1), QStringLiteral("Chorale")); // sorted on the group
        // Record numbers follow the file order counting from 1, so the listed choir report is the
        // fourth.
        QCOMPARE(list->recordNumber(0), 4);
        // Column 3 holds the leader's name.
        QCOMPARE(list->text(1, 3), QStringLiteral("NOM04 Prénom"));
        QCOMPARE(list->recordNumber(1), 1);
    }
};

// QTEST_MAIN builds a QApplication, which the widgets need.
QTEST_MAIN(TestReportWindows)
#include "tst_ReportWindows.moc"
