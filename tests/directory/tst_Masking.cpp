/*
 * Checks how MasquerPourUtilisateur and FiltrerGroupeRestreint hide a member's data from the
 * logged-in user. Each case starts from a record with every field filled. It masks that record
 * under a given rights string, confidentiality flag or restricted group. visible() then reduces
 * the result to the space-separated list of data groups still non-empty, which is compared with an
 * expected list in the same fixed order. Compile-time checks make sure a MaskedMember can neither
 * be encoded nor turned back into a MemberRecord.
 */
#include "directory/MemberFixture.h"
#include "directory/MemberMask.h"
#include "support/TestFolder.h"

#include <QtTest>
#include <type_traits>

namespace {

// A masked copy has no layout: nothing can encode it for the member file.
template <class R>
concept Encodable = requires(R r, detail::LayoutBuilder b) {
    // A type passes only if it offers all three: a static Length, a visit() that accepts a
    // LayoutBuilder and a raw member.
    R::Length;
    r.visit(b);
    r.raw;
};
// The positive check keeps the concept meaningful: if MemberRecord stopped matching, the negative
// check below would pass for the wrong reason.
static_assert(Encodable<MemberRecord>);
static_assert(!Encodable<MaskedMember>);
// Neither explicit construction nor implicit conversion may build a record from a masked copy, so
// masked data cannot reach code that takes a MemberRecord.
static_assert(!std::is_constructible_v<MemberRecord, MaskedMember>);
static_assert(!std::is_convertible_v<MaskedMember, MemberRecord>);

// Gives every field visible() looks at a non-default value, so with full rights all ten groups
// show and any missing group comes from the masking. SituationFamiliale, Raison_Sortie[1] and
// ResponsablePastoral are non-zero because visible() tests those numbers against zero.
MemberRecord everythingKnown() {
    MemberRecord r = person("MARTIN", "Paul", "M", "15/03/1970");
    r.Lieu_de_naissance = "COLMAR";
    r.Adresse1 = "3 rue des Tilleuls";
    r.Adresse2 = "Bâtiment B";
    r.CodePostal = "67000";
    r.Adresse3 = "STRASBOURG";
    r.TelephoneDomicile = "01 99 00 12 34";
    r.Fax = "01 99 00 12 35";
    r.Portable = "06 39 98 12 34";
    r.TelephoneTravail = "01 99 00 55 66";
    r.EMail = "paul.martin@example.org";
    r.Profession = "Menuisier";
    r.SituationFamiliale = 2;
    r.Date_de_bapteme = "01/06/1970";
    r.Lieu_de_bapteme = "COLMAR";
    r.Baptiseur = "PASTEUR MEYER";
    r.Bapteme_dans_eglise = true;
    r.Text_date_contact = "01/01/1990";
    r.Particip_Entree = "01/01/1990";
    r.Est_Membre = {true, true};
    r.Est_dirigeant = {true, false};
    r.setDateEntree(0, "01/01/1991");
    r.setDateSortie(1, "01/01/2001");
    r.Raison_Sortie = {0, 3};
    r.ResponsablePastoral = 7;
    return r;
}

// Which groups of data a masked copy still shows.
QString visible(const MemberFields& m) {
    QStringList out;
    // A group name is added when any of its fields is non-empty or non-zero. The order of the
    // checks fixes the order of the output, which must match kAll and the expected rows character
    // for character.
    if (!m.Date_de_naissance.isEmpty() || !m.Lieu_de_naissance.isEmpty()) out << "naissance";
    if (!m.Adresse1.isEmpty() || !m.Adresse2.isEmpty() || !m.CodePostal.isEmpty() || !m.Adresse3.isEmpty())
        out << "adresse";
    if (!m.TelephoneDomicile.isEmpty()) out << "domicile";
    if (!m.Fax.isEmpty()) out << "fax";
    if (!m.Portable.isEmpty()) out << "portable";
    if (!m.TelephoneTravail.isEmpty()) out << "travail";
    if (!m.EMail.isEmpty()) out << "email";
    if (!m.Profession.isEmpty()) out << "profession";
    if (m.SituationFamiliale != 0) out << "situation";
    // A single church field left set is enough to report the whole group, so a mask must clear all
    // of them for "eglise" to disappear.
    const bool church = m.Bapteme_dans_eglise || !m.Text_date_contact.isEmpty() ||
                        !m.Date_de_bapteme.isEmpty() || !m.Baptiseur.isEmpty() ||
                        !m.Lieu_de_bapteme.isEmpty() || !m.Particip_Entree.isEmpty() || m.Est_Membre[0] ||
                        m.Est_Membre[1] || m.Est_dirigeant[0] || !m.Date_Entree.isEmpty() ||
                        !m.Date_Sortie.isEmpty() || m.Raison_Sortie[1] != 0 || m.ResponsablePastoral != 0;
    if (church) out << "eglise";
    return out.join(' ');
}

const QString kAll = "naissance adresse domicile fax portable travail email profession situation eglise";

} // namespace

class TestMasking : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rightsAndFlags_data() {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("shown");
        // Rights are ten characters, 'O' granting and 'N' refusing, with position k standing for
        // right k. These rows show right 4 hiding the address, right 5 the four telephone numbers
        // and right 7 the e-mail. With every right granted, a set flag changes nothing.
        QTest::newRow("every right") << "OOOOOOOOOO" << 0 << kAll;
        QTest::newRow("every right, flags ignored") << "OOOOOOOOOO" << 2 << kAll;
        QTest::newRow("no right 4: address")
            << "OOONOOOOOO" << 0
            << "naissance domicile fax portable travail email profession situation eglise";
        QTest::newRow("no right 5: telephones")
            << "OOOONOOOOO" << 0 << "naissance adresse email profession situation eglise";
        QTest::newRow("no right 7: e-mail")
            << "OOOOOONOOO" << 0
            << "naissance adresse domicile fax portable travail profession situation eglise";
        // Without right 6 the member's confidentiality flags apply. Flag n hides the nth group of
        // kAll, flag 11 hides none, and flag 0 means the test sets no flag.
        QTest::newRow("no right 6, no flag") << "OOOOONOOOO" << 0 << kAll;
        QTest::newRow("flag 1 birth")
            << "OOOOONOOOO" << 1 << "adresse domicile fax portable travail email profession situation eglise";
        QTest::newRow("flag 2 address")
            << "OOOOONOOOO" << 2
            << "naissance domicile fax portable travail email profession situation eglise";
        QTest::newRow("flag 3 home")
            << "OOOOONOOOO" << 3
            << "naissance adresse fax portable travail email profession situation eglise";
        QTest::newRow("flag 4 fax")
            << "OOOOONOOOO" << 4
            << "naissance adresse domicile portable travail email profession situation eglise";
        QTest::newRow("flag 5 mobile")
            << "OOOOONOOOO" << 5
            << "naissance adresse domicile fax travail email profession situation eglise";
        QTest::newRow("flag 6 work")
            << "OOOOONOOOO" << 6
            << "naissance adresse domicile fax portable email profession situation eglise";
        QTest::newRow("flag 7 e-mail")
            << "OOOOONOOOO" << 7
            << "naissance adresse domicile fax portable travail profession situation eglise";
        QTest::newRow("flag 8 profession")
            << "OOOOONOOOO" << 8 << "naissance adresse domicile fax portable travail email situation eglise";
        QTest::newRow("flag 9 situation")
            << "OOOOONOOOO" << 9 << "naissance adresse domicile fax portable travail email profession eglise";
        QTest::newRow("flag 10 church")
            << "OOOOONOOOO" << 10
            << "naissance adresse domicile fax portable travail email profession situation";
        QTest::newRow("flag 11 nothing") << "OOOOONOOOO" << 11 << kAll;
        // With every right refused, the address, telephones and e-mail go, while birth,
        // profession, situation and church data stay.
        QTest::newRow("nobody logged in") << "NNNNNNNNNN" << 0 << "naissance profession situation eglise";
    }
    void rightsAndFlags() {
        QFETCH(QString, rights);
        QFETCH(int, flag);
        QFETCH(QString, shown);
        TestFolder folder;
        folder.initialise();
        folder.ctx().user.rights = rights;
        MemberRecord r = everythingKnown();
        // Flag n sets character n-1 of Confidentialite; e.g. flag 3 sets index 2 and hides
        // "domicile".
        if (flag) r.Confidentialite[flag - 1] = QLatin1Char('O');
        const MaskedMember m = MasquerPourUtilisateur(folder.ctx(), r, 1);
        QCOMPARE(visible(m), shown);
        // Masking leaves the surname, and number() reports the member number passed to
        // MasquerPourUtilisateur.
        QCOMPARE(m.Nom, QStringLiteral("MARTIN"));
        QCOMPARE(m.number(), 1);
    }

    void restrictedGroup() {
        TestFolder folder;
        folder.initialise();
        AppContext& ctx = folder.ctx();
        ctx.user.rights = "OOOOOOOOOO";
        ctx.user.restrictedGroup = 4;
        // Member 2 belongs to group 4 (category "O"), member 1 does not; member 3 is past the file.
        folder.writeData("Appartenance 004.OVL", " O");
        MemberRecord r = everythingKnown();
        // Only member 2, who is in the restricted group, keeps everything; members 1 and 3 come
        // back with every group hidden.
        QCOMPARE(visible(MasquerPourUtilisateur(ctx, r, 2)), kAll);
        QCOMPARE(visible(MasquerPourUtilisateur(ctx, r, 1)), QString());
        QCOMPARE(visible(MasquerPourUtilisateur(ctx, r, 3)), QString());
        // FiltrerGroupeRestreint takes a MemberFields copy. It returns false for the outsider yet
        // leaves the surname set, and it returns true for member 0 without hiding anything.
        MemberFields copy = r;
        QVERIFY(!FiltrerGroupeRestreint(ctx, copy, 1));
        QCOMPARE(copy.Nom, QStringLiteral("MARTIN"));
        copy = r;
        QVERIFY(FiltrerGroupeRestreint(ctx, copy, 0));
        QCOMPARE(visible(copy), kAll);
        // Without a restricted group everyone shows.
        ctx.user.restrictedGroup = 0;
        copy = r;
        // With restrictedGroup set to 0, the same outsider passes.
        QVERIFY(FiltrerGroupeRestreint(ctx, copy, 1));
    }
};

QTEST_GUILESS_MAIN(TestMasking)
#include "tst_Masking.moc"
