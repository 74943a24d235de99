/*
 * Drives the church details window through its controls while ChurchDetails rules do the work. OK
 * is pressed repeatedly: each failed check shows a message and switches to the tab holding the
 * fault. A new group type is then added and edited, and the standard-groups question is answered
 * first No, then Yes. Between the two answers the saved records, users and settings are read back
 * to show the save happens before the question.
 */
#include "frame/Users.h"
#include "frame/windows/CoordonneesEglise.h"
#include "store/AppContext.h"
#include "store/FileTable.h"
#include "support/TestFolder.h"
#include "ui/ListControl.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

// The church details window driven by its controls: the checks that keep it open, a type added
// and one left blank, the standard groups refused then accepted.
class TestCoordonneesEglise : public QObject {
    Q_OBJECT

    template <class W> static W* find(QWidget& w, const QString& name) {
        // qFatal aborts the whole run, so a renamed control stops every test here.
        W* c = w.findChild<W*>(name);
        if (!c) qFatal("no control %s", qPrintable(name));
        return c;
    }

private Q_SLOTS:
    void mainPath() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        ctx.user.become(1, Users::read(ctx, 1));
        int groups = 0;
        int standardMade = 0;
        // The hooks give the group count (0, so the standard-groups question is asked) and count
        // the requests to make the standard groups.
        CoordonneesEglise w(ctx, {[&] { return groups; }, [&] { ++standardMade; }, {}});
        w.show();
        auto* tabs = find<QTabWidget>(w, QStringLiteral("SSTab1"));
        auto* ok = find<QPushButton>(w, QStringLiteral("OK"));
        find<QLineEdit>(w, QStringLiteral("Nom(0)"))->setText(QStringLiteral("ÉGLISE DU CENTRE"));
        find<QLineEdit>(w, QStringLiteral("EMail(0)"))->setText(QStringLiteral("accueil@eglise"));
        find<QLineEdit>(w, QStringLiteral("Nombre_maxi_destinataires"))->setText(QStringLiteral("5"));
        find<QLineEdit>(w, QStringLiteral("NomDuMaitre"))->setText(QStringLiteral("Jean Roux"));

        // 5 recipients fails first, with the message asking for at least 10, and shows tab 2.
        t.dialogs().expectMessage(QStringLiteral("au moins 10"));
        ok->click();
        QCOMPARE(tabs->currentIndex(), 2);
        // Sending by mailer disables the recipient count. The next failure is the address without
        // a dot, which switches to tab 0.
        find<QCheckBox>(w, QStringLiteral("Check_EnvoiParMARISMails"))->setChecked(true);
        QVERIFY(!find<QLineEdit>(w, QStringLiteral("Nombre_maxi_destinataires"))->isEnabled());
        t.dialogs().expectMessage(QStringLiteral("pas valide"));
        ok->click();
        QCOMPARE(tabs->currentIndex(), 0);
        find<QLineEdit>(w, QStringLiteral("EMail(0)"))->setText(QStringLiteral("accueil@eglise.paris"));

        // A type added and named; another added and left blank goes.
        tabs->setCurrentIndex(3);
        auto* types = find<ListControl>(w, QStringLiteral("TList_TypesGroupe"));
        const int before = types->rowCount();
        auto* editor = find<QLineEdit>(w, QStringLiteral("Libelle_TypeGroupe"));
        find<QPushButton>(w, QStringLiteral("Cmd_AjouterTypegroupe"))->click();
        QVERIFY(editor->isVisible());
        QTest::keyClicks(editor, QStringLiteral("visiteurs"));
        // Return commits the typed name into column 1 of the new row.
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(types->text(before, 1), QStringLiteral("visiteurs"));
        find<QPushButton>(w, QStringLiteral("Cmd_AjouterTypegroupe"))->click();
        // Ending the edit of a second row left blank removes it, so the list grows by one only.
        w.finirEditionType();
        QCOMPARE(types->rowCount(), before + 1);

        // No group yet: refused, the window stays with everything saved; then accepted.
        t.dialogs().expectQuestion(QStringLiteral("groupes habituels"), Dialogs::Answer::No);
        // With No, the window stays open but everything has already been written.
        ok->click();
        QVERIFY(w.isVisible());
        QCOMPARE(standardMade, 0);
        QCOMPARE(Users::read(ctx, 1).Pseudo.trimmed(), QStringLiteral("Jean Roux"));
        QCOMPARE(ctx.user.name, QStringLiteral("Jean Roux"));
        // The typed 5 is stored as 0 because sending goes through the mailer.
        QCOMPARE(ctx.settings.Nombre_maxi_destinataires, 0);
        QVERIFY(ctx.settings.EnvoiParMARISMails);
        const auto bodies = readAllRecords<ChurchRecord>(ctx.files, Slot::Church);
        QCOMPARE(bodies[0].Nom.trimmed(), QStringLiteral("ÉGLISE DU CENTRE"));
        QCOMPARE(bodies[0].EMail.trimmed(), QStringLiteral("accueil@eglise.paris"));
        QCOMPARE(ChurchDetails::load(ctx).types.last(), QStringLiteral("Visiteurs"));
        t.dialogs().expectQuestion(QStringLiteral("groupes habituels"), Dialogs::Answer::Yes);
        ok->click();
        QCOMPARE(standardMade, 1);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join('\n')));
    }
};

QTEST_MAIN(TestCoordonneesEglise)
#include "tst_CoordonneesEglise.moc"
