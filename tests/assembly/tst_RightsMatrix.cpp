// Every action that needs a right, tried by ten users who each lack one right and by a user with
// every right restricted to a group the person is not in: allowed or refused as the rules say.
// The command line's commands are checked the same way, through the built `ovilia-cli`.
#include "admin/CliCommands.h"
#include "directory/DirectoryImport.h"
#include "directory/EventPeople.h"
#include "directory/MemberEditor.h"
#include "directory/MemberFixture.h"
#include "directory/MemberMask.h"
#include "events/EventEditor.h"
#include "events/Events.h"
#include "frame/Backup.h"
#include "frame/MainRules.h"
#include "frame/UserEditor.h"
#include "groups/GroupEditor.h"
#include "pastoral/Pastoral.h"
#include "store/UserRecord.h"
#include "support/CliProcess.h"
#include "support/TestFolder.h"

#include <QtTest>
#include <functional>

namespace {

constexpr int Person = 1; // the one person of the folder, outside the restricted group

// The menu items that need a right, and that right.
const QList<QPair<QString, int>> MenuRights{
    {"mnu_gerer_utilisateurs", 1}, {"Mnu_coordonnees_eglise", 1},
    {"Mnu_gestion_membres", 2},    {"Mnu_importer_repertoire", 2}, {"Mnu_ImporterRepertoire", 2},
    {"Mnu_gerer_evenements", 2},   {"Frm_gestion_groupes", 3},
};

// The commands of `ovilia-cli` that need a right, and that right.
const QMap<QString, int> CommandRights{{"import", 2}, {"restore", 1}};

// "OOOOOOOOOO" without right `missing` (0: every right).
QString rightsWithout(int missing) {
    QString rights(10, QLatin1Char('O'));
    if (missing > 0) rights[missing - 1] = QLatin1Char('N');
    return rights;
}

struct Action {
    QString name;
    int right;           // the right it needs
    bool whenRestricted; // whether a user with every right, restricted to another group, may
    std::function<bool(AppContext&)> allowed;
};

MemberRecord everythingKnown() {
    MemberRecord r = person(QStringLiteral("MARTIN"), QStringLiteral("Paul"), QStringLiteral("M"),
                            QStringLiteral("15/03/1970"));
    r.Adresse1 = QStringLiteral("3 rue des Tilleuls");
    r.Adresse3 = QStringLiteral("STRASBOURG");
    r.TelephoneDomicile = QStringLiteral("01 99 00 12 34");
    r.EMail = QStringLiteral("paul.martin@example.org");
    r.Confidentialite = QStringLiteral("NNNNNNNONNNNNNN"); // the profession
    r.Profession = QStringLiteral("Menuisier");
    return r;
}

MaskedMember maskedPerson(AppContext& ctx) {
    OpenedSlot members(ctx.files, Slot::Members);
    return MasquerPourUtilisateur(ctx, ctx.files.read<MemberRecord>(Slot::Members, Person), Person);
}

// An editor's first action: allowed when it does not refuse (the refusal's box is scripted away).
template <class Editor> bool editorMayAct(AppContext& ctx, Editor&& editor) {
    return editor.mayAct();
}

std::vector<Action> actions() {
    std::vector<Action> out;
    for (const auto& [item, right] : MenuRights)
        out.push_back({QStringLiteral("menu ") + item, right, true, [item](AppContext& ctx) {
                           return MainRules::check(ctx, item) != MainRules::Verdict::MissingRight;
                       }});
    out.push_back({QStringLiteral("user manager"), 1, true,
                   [](AppContext& ctx) { return editorMayAct(ctx, UserEditor(ctx)); }});
    out.push_back({QStringLiteral("restore the common archive"), 1, true, [](AppContext& ctx) {
                       return Backup::refusal(ctx, Backup::Operation::RestoreCommon) !=
                              Backup::Refusal::MissingRight;
                   }});
    out.push_back({QStringLiteral("member editor"), 2, true,
                   [](AppContext& ctx) { return editorMayAct(ctx, MemberEditor(ctx)); }});
    // As the editor's window asks: may it act at all, then on that person.
    out.push_back({QStringLiteral("modify the person"), 2, false, [](AppContext& ctx) {
                       MemberEditor editor(ctx);
                       return editor.mayAct() && editor.modify(Person);
                   }});
    out.push_back({QStringLiteral("add a person"), 2, false,
                   [](AppContext& ctx) { return MemberEditor(ctx).mayAct(true); }});
    out.push_back({QStringLiteral("event editor"), 2, true,
                   [](AppContext& ctx) { return editorMayAct(ctx, EventEditor(ctx, eventPeople(ctx))); }});
    out.push_back({QStringLiteral("import"), 2, true,
                   [](AppContext& ctx) { return DirectoryImport::refusal(ctx).isEmpty(); }});
    out.push_back({QStringLiteral("group editor"), 3, true,
                   [](AppContext& ctx) { return editorMayAct(ctx, GroupEditor(ctx)); }});
    out.push_back({QStringLiteral("see the address"), 4, false,
                   [](AppContext& ctx) { return !maskedPerson(ctx).Adresse1.isEmpty(); }});
    out.push_back({QStringLiteral("see the telephones"), 5, false,
                   [](AppContext& ctx) { return !maskedPerson(ctx).TelephoneDomicile.isEmpty(); }});
    out.push_back({QStringLiteral("see confidential data"), 6, false,
                   [](AppContext& ctx) { return !maskedPerson(ctx).Profession.isEmpty(); }});
    out.push_back({QStringLiteral("see the e-mail"), 7, false,
                   [](AppContext& ctx) { return !maskedPerson(ctx).EMail.isEmpty(); }});
    out.push_back({QStringLiteral("read another user's sheets"), 8, true, [](AppContext& ctx) {
                       const std::vector<int> users = Pastoral::readableUsers(ctx);
                       return std::find(users.begin(), users.end(), 2) != users.end();
                   }});
    out.push_back({QStringLiteral("see the events"), 10, false, [](AppContext& ctx) {
                       return !Events::listRows(ctx, QStringLiteral("BAPTÊME"), Events::Moment::All,
                                                eventPeople(ctx))
                                   .empty();
                   }});
    return out;
}

} // namespace

class TestRightsMatrix : public QObject {
    Q_OBJECT

    int m_cases = 0;

private Q_SLOTS:
    void cleanupTestCase() {
        // The proof's size, for the record.
        qInfo("rights matrix: %d cases", m_cases);
    }

    void everyActionAgainstEveryRight_data() {
        QTest::addColumn<int>("action");
        const std::vector<Action> all = actions();
        for (int i = 0; i < static_cast<int>(all.size()); ++i)
            QTest::newRow(qPrintable(all[i].name)) << i;
    }
    void everyActionAgainstEveryRight() {
        QFETCH(int, action);
        const Action a = actions()[action];
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        addPeople(ctx, {everythingKnown()});
        {
            OpenedSlot users(ctx.files, Slot::Users);
            ctx.files.write(Slot::Users, 2, UserRecord::master(QStringLiteral("SECRÉTAIRE")));
        }
        EventRecord baptism;
        baptism.TypeEvenement = QStringLiteral("BAPTÊME");
        baptism.Membre = Person;
        baptism.DateEvenement = QStringLiteral("01/06/1970");
        Events::save(ctx, 0, baptism);

        auto attempt = [&](const QString& rights, int group) {
            ctx.user.number = 1;
            ctx.user.name = QStringLiteral("MAÎTRE");
            ctx.user.rights = rights;
            ctx.user.restrictedGroup = group;
            ctx.openEditorFlags = QStringLiteral("NNNNNNNNNN");
            const bool allowed = a.allowed(ctx);
            // Refusals show their box; what is checked here is the answer.
            t.dialogs().clear();
            ++m_cases;
            return allowed;
        };
        for (int missing = 1; missing <= 10; ++missing)
            QVERIFY2(attempt(rightsWithout(missing), 0) == (missing != a.right),
                     qPrintable(QStringLiteral("without right %1").arg(missing)));
        QVERIFY2(attempt(rightsWithout(0), 0), "with every right");
        // Restricted to group 1, which the person does not belong to.
        QCOMPARE(attempt(rightsWithout(0), 1), a.whenRestricted);
    }

    // No menu item needs a right the table above does not name, and the command line's commands
    // need exactly the rights of theirs.
    void tablesCoverEveryGate() {
        for (const MainRules::ItemDef& item : MainRules::items()) {
            const QString name = QString::fromLatin1(item.name);
            const auto it = std::find_if(MenuRights.begin(), MenuRights.end(),
                                         [&](const auto& p) { return p.first == name; });
            QCOMPARE(item.right, it == MenuRights.end() ? 0 : it->second);
        }
        for (const CliCommand& c : CliCommands::all())
            QVERIFY2((c.right ? static_cast<int>(*c.right) : 0) == CommandRights.value(c.name, 0),
                     qPrintable(c.name));
    }

    // The gate of the command line, run for real: a user without the command's right is refused
    // with one line and status 2; a user with it (and without any other) goes past the gate.
    void commandLineRefusesWithoutTheRight() {
        QTemporaryDir dir;
        QCOMPARE(runCli(dir.path(), {QStringLiteral("init")}).status, 0);
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("paroisse.txt")),
                           QByteArray("Nom;Prénom\r\nROUX;Éric\r\n")));
        const QMap<QString, QStringList> calls{
            {QStringLiteral("import"),
             {QStringLiteral("import"), QStringLiteral("paroisse.txt"), QStringLiteral("--dry-run")}},
            {QStringLiteral("restore"), {QStringLiteral("restore"), QStringLiteral("absente.zip")}},
        };
        QCOMPARE(calls.keys(), CommandRights.keys());
        for (auto it = CommandRights.begin(); it != CommandRights.end(); ++it) {
            const QString without = QStringLiteral("SANS%1").arg(it.value());
            const QString only = QStringLiteral("SEUL%1").arg(it.value());
            QString onlyRights(10, QLatin1Char('N'));
            onlyRights[it.value() - 1] = QLatin1Char('O');
            QVERIFY(addUserAt(dir.path(), without, QString(), rightsWithout(it.value())) > 0);
            QVERIFY(addUserAt(dir.path(), only, QString(), onlyRights) > 0);
            const QString refusal = QStringLiteral("n'a pas le droit nécessaire (droit %1)").arg(it.value());

            const CliOutput refused =
                runCli(dir.path(), QStringList{"--user", without} + calls[it.key()], QString(""));
            QCOMPARE(refused.status, 2);
            QCOMPARE(refused.errLines().size(), 1);
            QVERIFY2(refused.err.contains(refusal), qPrintable(refused.err));

            const CliOutput allowed =
                runCli(dir.path(), QStringList{"--user", only} + calls[it.key()], QString(""));
            QVERIFY2(!allowed.err.contains(refusal), qPrintable(allowed.err));
            m_cases += 2;
        }
    }
};

QTEST_MAIN(TestRightsMatrix)
#include "tst_RightsMatrix.moc"
