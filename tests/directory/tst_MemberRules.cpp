/*
 * Checks the 673-byte person record and what is derived from it. The layout tests pin the record
 * length, the offsets of key fields and the dump registry's mapping from the three member file
 * names to their layouts. Encoding tests fix the bytes of a blank record and check that bytes
 * outside the known fields survive a decode and re-encode. The rest feed hand-built records
 * through the free helpers: the 10-character member code, computed once from a record and once
 * from its bytes, ages, the former-member mark, display names, icons and the catalogue labels,
 * which need an initialised folder.
 */
#include "admin/Assembly.h"
#include "common/Cp1252.h"
#include "directory/MemberFixture.h"
#include "directory/MemberRecord.h"
#include "store/Basic.h"
#include "store/Catalogue.h"
#include "store/LayoutRegistry.h"
#include "support/TestFolder.h"

#include <QtTest>

// The record layouts and the rules every reader of a person applies.
class TestMemberRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layoutsAreContiguousAndKnownToDump() {
        // Every person takes 673 bytes in the members file; each offset below depends on that
        // size.
        QCOMPARE(layoutOf<MemberRecord>().length(), 673);
        QVERIFY(layoutOf<MemberRecord>().isContiguous());
        QVERIFY(layoutOf<MemberCodeRecord>().isContiguous());
        QVERIFY(layoutOf<MemberIndexRecord>().isContiguous());
        LayoutRegistry registry;
        Assembly::registerAllLayouts(registry);
        // Each file name, in its stored capitalisation, must map to the very same layout object,
        // compared by address.
        QCOMPARE(registry.find(QStringLiteral("Membre_5.OVL")), &layoutOf<MemberRecord>());
        QCOMPARE(registry.find(QStringLiteral("codes membres.ovl")), &layoutOf<MemberCodeRecord>());
        QCOMPARE(registry.find(QStringLiteral("Index Membres.OVL")), &layoutOf<MemberIndexRecord>());

        // Array fields are named with their index in parentheses, such as MembresDuFoyer(9).
        auto field = [](const char* name) {
            for (const FieldDef& f : layoutOf<MemberRecord>().fields()) {
                if (f.name == QLatin1String(name)) return f;
            }
            return FieldDef{};
        };
        QCOMPARE(field("Actif").offset, MemberOffsets::Actif);
        QCOMPARE(field("Sexe").offset, MemberOffsets::Sexe);
        QCOMPARE(field("Nom").offset, MemberOffsets::Nom);
        QCOMPARE(field("Prenom").offset, MemberOffsets::Prenom);
        QCOMPARE(field("Date_de_naissance").offset, MemberOffsets::Date_de_naissance);
        QCOMPARE(field("CodePostal").offset, 166);
        QCOMPARE(field("Est_Membre(1)").offset, 463);
        QCOMPARE(field("Raison_Sortie(0)").offset, 549);
        // With two-byte slots, slot 9 at 571 puts slot 0 at 553 and slot 1 at 555, the bytes
        // checked in freshRecordBytes.
        QCOMPARE(field("MembresDuFoyer(9)").offset, 571);
        QCOMPARE(field("Confidentialite").offset, 585);
        QCOMPARE(field("Baptiseur").offset, 620);
        QCOMPARE(field("SituationFamiliale").offset, 648);
        QCOMPARE(field("SituationFamiliale").type, FieldType::CharCode);
    }

    void freshRecordBytes() {
        MemberRecord r = MemberRecord::blank();
        r.Nom = QStringLiteral("LEFÈVRE");
        // 99 must fit the one-byte SituationFamiliale; 300 needs both bytes of a household slot.
        r.SituationFamiliale = 99;
        r.MembresDuFoyer[1] = 300;
        const QByteArray b = encodeRecord(r);
        QCOMPARE(b.size(), 673);
        QCOMPARE(b.mid(0, 2), QByteArray("\xff\xff", 2));
        QCOMPARE(b.mid(7, 8), QByteArray("LEF\xc8VRE "));
        // 300 is 0x012C, stored low byte first.
        QCOMPARE(b.mid(555, 2), QByteArray("\x2c\x01", 2));
        // The blank record's 15 Confidentialite bytes are all N.
        QCOMPARE(b.mid(585, 15), QByteArray("NNNNNNNNNNNNNNN"));
        QCOMPARE(b.at(648), char(99));
        // From 649 to the end, 673 − 649 = 24 bytes, the encoder writes spaces.
        QCOMPARE(b.mid(649), QByteArray(24, ' '));
        // Bytes the program does not interpret come back as read.
        QByteArray stored = b;
        stored[650] = 'x';
        MemberRecord read = decodeRecord<MemberRecord>(stored);
        // Prenom changes so the record is really encoded again, not returned as stored.
        read.Prenom = QStringLiteral("Zoé");
        QCOMPARE(encodeRecord(read).at(650), 'x');
    }

    void codes_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("prenom");
        QTest::addColumn<QString>("code");
        // The code is the surname's first six characters and the first name's first four, both
        // upper-cased and space-padded: LI and Jo give "LI" plus four spaces, then "JO" plus two.
        QTest::newRow("plain") << "MARTIN"
                               << "Paul"
                               << "MARTINPAUL";
        QTest::newRow("short names keep their spaces") << "LI"
                                                       << "Jo"
                                                       << "LI    JO  ";
        QTest::newRow("one-letter first name") << "LI"
                                               << "J"
                                               << "LI    J   ";
        // The mark counts as a character, so only "*MARTI" fits the six places.
        QTest::newRow("former member") << "*MARTIN"
                                       << "Paul"
                                       << "*MARTIPAUL";
        QTest::newRow("accents upper-cased") << "émery"
                                             << "zoé"
                                             << "ÉMERY ZOÉ ";
        // Œ counts as one character in both parts.
        QTest::newRow("ligature") << "BŒUF"
                                  << "œdipe"
                                  << "BŒUF  ŒDIP";
        QTest::newRow("empty first name") << "DURAND"
                                          << ""
                                          << "DURAND    ";
    }
    void codes() {
        QFETCH(QString, nom);
        QFETCH(QString, prenom);
        QFETCH(QString, code);
        const MemberRecord r = person(nom, prenom);
        QCOMPARE(CodeMembre(r), code);
        // The scan of the whole file computes the same code from the bytes.
        QCOMPARE(codeMembreBytes(encodeRecord(r).constData()), Cp1252::encode(code));
    }

    void freeRecordHasBlankCode() {
        MemberRecord r = person(QStringLiteral("MARTIN"), QStringLiteral("Paul"));
        r.Actif = 0;
        // With Actif 0, the code is ten spaces whatever the names, from the record and from its
        // bytes alike.
        QCOMPARE(CodeMembre(r), QString(10, QLatin1Char(' ')));
        QCOMPARE(codeMembreBytes(encodeRecord(r).constData()), QByteArray(10, ' '));
        // Any value but 0 is a record in use.
        r.Actif = 1;
        QVERIFY(r.inUse());
        QCOMPARE(CodeMembre(r), QStringLiteral("MARTINPAUL"));
    }

    // The table of ages is Dates' own; here only what AgeEnAnnees makes of "no age".
    void agesInYears() {
        // A day before the birthday that year does not count: 2024 − 2000 = 24, less 1 gives 23.
        QCOMPARE(AgeEnAnnees(QStringLiteral("15/03/2000"), QStringLiteral("14/03/2024")), 23);
        QCOMPARE(AgeEnAnnees(QString(), QStringLiteral("13/12/2026")), 0);
        // A birth date after the reference date gives 0, not a negative age.
        QCOMPARE(AgeEnAnnees(QStringLiteral("14/12/2026"), QStringLiteral("13/12/2026")), 0);
    }

    void formerMembers_data() {
        QTest::addColumn<bool>("member0");
        QTest::addColumn<bool>("member1");
        QTest::addColumn<QString>("particip");
        QTest::addColumn<QString>("participEnd");
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("former");
        // The rows cover the cases: no membership flag and an ended participation, or a left
        // association with no participation begun, make a former member; either membership flag,
        // or an ongoing participation, keeps the person current.
        QTest::newRow("plain contact") << false << false << ""
                                       << ""
                                       << "" << false;
        QTest::newRow("left church life") << false << false << "01/01/2000"
                                          << "01/01/2010"
                                          << "" << true;
        QTest::newRow("still a member") << true << false << ""
                                        << "01/01/2010"
                                        << "" << false;
        QTest::newRow("member of the 1901 association") << false << true << ""
                                                        << ""
                                                        << "01/01/2010" << false;
        QTest::newRow("left an association, never took part") << false << false << ""
                                                              << ""
                                                              << "01/01/2010" << true;
        QTest::newRow("left an association, takes part") << false << false << "01/01/2000"
                                                         << ""
                                                         << "01/01/2010" << false;
    }
    void formerMembers() {
        QFETCH(bool, member0);
        QFETCH(bool, member1);
        QFETCH(QString, particip);
        QFETCH(QString, participEnd);
        QFETCH(QString, left);
        QFETCH(bool, former);
        MemberRecord r = person(QStringLiteral("MARTIN"), QStringLiteral("Paul"));
        r.Est_Membre = {member0, member1};
        r.Particip_Entree = particip;
        r.Particip_Sortie = participEnd;
        // Index 1 is the association whose membership is the second flag of Est_Membre.
        r.setDateSortie(1, left);
        QCOMPARE(EstAncien(r), former);
        AppliquerMarqueAncien(r);
        // The mark is a '*' before the surname, so the member code then starts with it too.
        QCOMPARE(r.Nom, former ? QStringLiteral("*MARTIN") : QStringLiteral("MARTIN"));
        QCOMPARE(CodeMembre(r).startsWith(QLatin1Char('*')), former);
        AppliquerMarqueAncien(r); // applying twice changes nothing
        QCOMPARE(r.Nom, former ? QStringLiteral("*MARTIN") : QStringLiteral("MARTIN"));
    }

    void displayNames() {
        MemberRecord r = person(QStringLiteral("MARTIN"), QStringLiteral("Paul"));
        QCOMPARE(NomAffiche(r, NameOrder::SurnameFirst), QStringLiteral("MARTIN Paul"));
        QCOMPARE(NomAffiche(r, NameOrder::FirstNameFirst), QStringLiteral("Paul MARTIN"));
        r.Prenom.clear();
        QCOMPARE(NomAffiche(r, NameOrder::SurnameFirst), QStringLiteral("MARTIN"));
        // With no first name, the first-name-first form still keeps the separating space.
        QCOMPARE(NomAffiche(r, NameOrder::FirstNameFirst), QStringLiteral(" MARTIN"));
    }

    void icons_data() {
        QTest::addColumn<QString>("sex");
        QTest::addColumn<int>("age");
        QTest::addColumn<int>("icon");
        // For F, 17 gives Girl and 18 Woman; age 0, the value for no birth date, gives the adult
        // icon.
        QTest::newRow("man") << "M" << 40 << int(SexAgeIcon::Man);
        QTest::newRow("woman") << "F" << 18 << int(SexAgeIcon::Woman);
        QTest::newRow("boy") << "M" << 1 << int(SexAgeIcon::Boy);
        QTest::newRow("girl") << "F" << 17 << int(SexAgeIcon::Girl);
        QTest::newRow("no birth date") << "F" << 0 << int(SexAgeIcon::Woman);
        QTest::newRow("unknown sex") << "X" << 10 << int(SexAgeIcon::None);
    }
    void icons() {
        QFETCH(QString, sex);
        QFETCH(int, age);
        QFETCH(int, icon);
        QCOMPARE(int(iconeSexeAge(sex, age)), icon);
    }

    void catalogueLabels() {
        TestFolder folder;
        AppContext& ctx = folder.ctx();
        folder.initialise();
        // The short form may have trailing spaces; MR and M. both give Monsieur; an unknown form
        // comes back unchanged.
        QCOMPARE(CiviliteLongue(ctx, QStringLiteral("M.")), QStringLiteral("Monsieur"));
        QCOMPARE(CiviliteLongue(ctx, QStringLiteral("MR  ")), QStringLiteral("Monsieur"));
        QCOMPARE(CiviliteLongue(ctx, QStringLiteral("MME")), QStringLiteral("Madame"));
        QCOMPARE(CiviliteLongue(ctx, QStringLiteral("REV")), QStringLiteral("Révérend"));
        QCOMPARE(CiviliteLongue(ctx, QStringLiteral("PAST")), QStringLiteral("Pasteur"));
        QCOMPARE(CiviliteLongue(ctx, QStringLiteral("XYZ")), QStringLiteral("XYZ"));

        // Stored codes are list positions: every list item begins with its own position.
        for (int text : {53, 70, 148, 149, 150, 151, 152, 153, 154, 155, 156}) {
            const QString list = ctx.TexteCatalogue(text);
            int fields = 0;
            while (!ChampTexte(list, fields + 1).isEmpty())
                ++fields;
            QVERIFY2(fields >= 3, qPrintable(QString::number(text)));
            for (int i = 1; i < fields; ++i)
                QCOMPARE(ChampTexte(list, i).left(5), Basic::zeroPadded(i - 1, 2) + QStringLiteral(" - "));
            QCOMPARE(ChampTexte(list, fields).left(5), QStringLiteral("99 - "));
        }
        // The short and long civility lists must have the same number of items, REV being the
        // tenth short one.
        QCOMPARE(ChampTexte(ctx.TexteCatalogue(96), 10), QStringLiteral("REV"));
        int shortForms = 0, longForms = 0;
        while (!ChampTexte(ctx.TexteCatalogue(96), shortForms + 1).isEmpty())
            ++shortForms;
        while (!ChampTexte(ctx.TexteCatalogue(347), longForms + 1).isEmpty())
            ++longForms;
        QCOMPARE(shortForms, longForms);

        MemberRecord r = person(QStringLiteral("MARTIN"), QStringLiteral("Paul"));
        r.SituationFamiliale = 2;
        // Code 2 is item 3 of the family situation list; 99 is its last item, and a code absent
        // from the list gives « Non précisée ».
        QCOMPARE(LibelleSituationFamiliale(ctx, r), QStringLiteral("Marié(e)"));
        r.SituationFamiliale = 99;
        QCOMPARE(LibelleSituationFamiliale(ctx, r), QStringLiteral("Autre situation"));
        r.SituationFamiliale = 42;
        QCOMPARE(LibelleSituationFamiliale(ctx, r), QStringLiteral("Non précisée"));

        QCOMPARE(LibelleRaisonSortie(ctx, 2), QStringLiteral("Décès"));
        // For the leaving reason, 99 and a code absent from the list both give an empty label.
        QCOMPARE(LibelleRaisonSortie(ctx, 99), QString());
        QCOMPARE(LibelleRaisonSortie(ctx, 42), QString());

        // With no baptism date or baptiser, there is no baptism text.
        QCOMPARE(TexteBapteme(ctx, r), QString());
        r.Date_de_bapteme = QStringLiteral("12/05/1990");
        r.Baptiseur = QStringLiteral("PASTEUR MEYER");
        QCOMPARE(TexteBapteme(ctx, r), QStringLiteral("Baptisé(e) le 12/05/1990 par PASTEUR MEYER"));
        r.Lieu_de_bapteme = QStringLiteral("STRASBOURG");
        r.Date_de_bapteme.clear();
        // Without a date the wording drops « le », and a place adds « à » with the place.
        QCOMPARE(TexteBapteme(ctx, r), QStringLiteral("Baptisé(e) par PASTEUR MEYER à STRASBOURG"));
        ctx.settings.TypeStructure = QStringLiteral("5");
        // Structure type 5 switches the wording to baptism by immersion.
        QVERIFY(TexteBapteme(ctx, r).startsWith(QStringLiteral("Baptisé(e) par immersion par")));
    }
};

QTEST_GUILESS_MAIN(TestMemberRules)
#include "tst_MemberRules.moc"
