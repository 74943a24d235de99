/*
 * Builds a demo parish in an empty data folder. A Generator drives a private seeded Random to fill
 * a vector of MemberRecords household by household (with occasional freed slots), links household
 * heads, spouses and children by record number, and gives some people pastoral carers. generate()
 * refuses a folder that already has members, writes all records as one file, rebuilds the codes,
 * then uses a second Random to add photos, a notes pack for user 1 and group memberships through
 * demoGroups(). Record index i always becomes member number i + 1, and every cross-reference
 * relies on it. The same seed and day give the same parish.
 */
#include "admin/demo/DemoParish.h"

#include "common/Cp1252.h"
#include "common/FileOps.h"
#include "common/StoreError.h"
#include "directory/MemberFiles.h"
#include "directory/MemberOps.h"
#include "directory/MemberRecord.h"
#include "directory/Notes.h"
#include "groups/Groups.h"
#include "platform/Paths.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/Dates.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace {

// Our own generator, so that a seed gives the same parish with any standard library.
class Random {
public:
    // The state is the seed mixed with a constant, so seed 0 still starts from a non-zero state.
    explicit Random(quint64 seed) : m_state(seed ^ 0x9E3779B97F4A7C15ull) {}
    // Each call advances the state by a fixed step and scrambles it with shifts and
    // multiplications. The output depends only on the seed and the call count.
    quint64 next() {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Returns 0 for n <= 0 and otherwise next() modulo n, in the range 0 to n - 1.
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<quint64>(n)); }
    // Both bounds are included. For example, between(1, 3) is 1 + below(3), which gives 1, 2 or 3.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // True for percent values out of 100. chance(0) is never true and chance(100) always is.
    bool chance(int percent) { return below(100) < percent; }
    // Picks by below(size), so every element is equally likely apart from the small modulo bias.
    template <class T> const T& pick(const std::vector<T>& v) { return v[below(static_cast<int>(v.size()))]; }

private:
    quint64 m_state;
};

const std::vector<QString> kSurnames = {
    "MARTIN",   "BERNARD",   "DUBOIS",   "THOMAS",       "ROBERT",    "RICHARD",        "PETIT",
    "DURAND",   "LEROY",     "MOREAU",   "SIMON",        "LAURENT",   "LEFÈVRE",        "MICHEL",
    "GARCIA",   "DAVID",     "BERTRAND", "ROUX",         "VINCENT",   "FOURNIER",       "MOREL",
    "GIRARD",   "ANDRÉ",     "LEFEBVRE", "MERCIER",      "DUPONT",    "LAMBERT",        "BONNET",
    "FRANÇOIS", "MARTINEZ",  "LEGRAND",  "GARNIER",      "FAURE",     "ROUSSEAU",       "BLANC",
    "GUÉRIN",   "MULLER",    "HENRY",    "ROUSSEL",      "NICOLAS",   "PERRIN",         "MORIN",
    "MATHIEU",  "CLÉMENT",   "GAUTHIER", "DUMONT",       "LOPEZ",     "FONTAINE",       "CHEVALIER",
    "ROBIN",    "MASSON",    "SANCHEZ",  "GÉRARD",       "NGUYEN",    "BOYER",          "DENIS",
    "LEMAIRE",  "DUVAL",     "JOLY",     "GAUTIER",      "ROGER",     "ROCHE",          "ROY",
    "NOËL",     "MEYER",     "LUCAS",    "MEUNIER",      "JEAN",      "PÉREZ",          "MARCHAND",
    "DUFOUR",   "BLANCHARD", "MARIE",    "BARBIER",      "BRUN",      "DUMAS",          "BRUNET",
    "SCHMITT",  "LEROUX",    "COLIN",    "FERNANDEZ",    "PIERRE",    "RENARD",         "ARNAUD",
    "ROLLAND",  "CARON",     "AUBERT",   "GIRAUD",       "LECLERC",   "VIDAL",          "BOURGEOIS",
    "RENAUD",   "LEMOINE",   "PICARD",   "GAILLARD",     "PHILIPPE",  "LECLERCQ",       "LACROIX",
    "FABRE",    "DUPUIS",    "OLIVIER",  "RODRIGUEZ",    "DA SILVA",  "HUBERT",         "LOUIS",
    "CHARLES",  "GUILLOT",   "RIVIÈRE",  "LE GALL",      "GUILLAUME", "ADAM",           "RÉMY",
    "MOULIN",   "GONZALEZ",  "AUBRY",    "KLEIN",        "WEBER",     "SCHNEIDER",      "HOFFMANN",
    "KOCH",     "BAUER",     "WAGNER",   "ÉTIENNE",      "ÉMERY",     "ÉVRARD",         "ŒHLER",
    "BŒUF",     "CHÂTELAIN", "CÔTÉ",     "BENOÎT",       "O'NEILL",   "DE LA FONTAINE", "N'DIAYE",
    "RAKOTO",   "TRAORÉ",    "KOUASSI",  "ANDRIAMANANA", "HAAS",      "ZIMMERMANN",     "ZELLER"};

const std::vector<QString> kMen = {
    "Jean",    "Pierre",  "Michel",    "André",       "Philippe", "Louis",    "Nicolas", "François",
    "Jacques", "Daniel",  "Bernard",   "Christophe",  "Frédéric", "Stéphane", "Éric",    "Laurent",
    "Olivier", "Thierry", "Sébastien", "Julien",      "Luc",      "Matthieu", "Benoît",  "Jérôme",
    "Noël",    "Gaël",    "Hervé",     "Rémi",        "Théo",     "Hugo",     "Lucas",   "Léo",
    "Gabriel", "Raphaël", "Arthur",    "Louis-Marie", "Timothée", "Noé",      "Élie",    "Samuel",
    "Joël",    "Loïc",    "Maël",      "Aurélien",    "Clément",  "Étienne",  "Gérard",  "René",
    "Émile",   "Joseph"};

const std::vector<QString> kWomen = {
    "Marie",     "Anne",      "Françoise", "Monique", "Catherine", "Nathalie",  "Isabelle", "Sylvie",
    "Christine", "Hélène",    "Cécile",    "Agnès",   "Élisabeth", "Véronique", "Brigitte", "Sophie",
    "Claire",    "Céline",    "Valérie",   "Aurélie", "Émilie",    "Léa",       "Chloé",    "Zoé",
    "Anaïs",     "Maëlle",    "Gaëlle",    "Noémie",  "Inès",      "Clémence",  "Éloïse",   "Héloïse",
    "Mélanie",   "Pénélope",  "Bérénice",  "Jeanne",  "Louise",    "Alice",     "Lucie",    "Camille",
    "Thérèse",   "Geneviève", "Madeleine", "Odile",   "Raphaëlle", "Maïa",      "Salomé",   "Joséphine",
    "Marthe",    "Ruth"};

struct Town {
    QString name;
    QString postcode;
};
// kTowns[0] also serves as the church's town, used for places of baptism and for group meeting
// places.
const std::vector<Town> kTowns = {{"STRASBOURG", "67000"},
                                  {"STRASBOURG", "67100"},
                                  {"STRASBOURG", "67200"},
                                  {"SCHILTIGHEIM", "67300"},
                                  {"BISCHHEIM", "67800"},
                                  {"HŒNHEIM", "67800"},
                                  {"ILLKIRCH-GRAFFENSTADEN", "67400"},
                                  {"LINGOLSHEIM", "67380"},
                                  {"OSTWALD", "67540"},
                                  {"OBERNAI", "67210"},
                                  {"SÉLESTAT", "67600"},
                                  {"HAGUENAU", "67500"},
                                  {"MOLSHEIM", "67120"},
                                  {"BRUMATH", "67170"},
                                  {"GEISPOLSHEIM", "67118"},
                                  {"KEHL", "D-77694"}};

const std::vector<QString> kStreets = {"rue des Tilleuls",
                                       "rue de l'Église",
                                       "avenue de la Forêt-Noire",
                                       "rue du Général-Leclerc",
                                       "place du Marché",
                                       "rue des Écoles",
                                       "chemin des Vignes",
                                       "rue de la Première-Armée",
                                       "allée des Châtaigniers",
                                       "rue Saint-Thomas",
                                       "boulevard de la Victoire",
                                       "rue des Jardins",
                                       "impasse des Lilas",
                                       "rue du Moulin",
                                       "quai des Bateliers",
                                       "route de Bischwiller",
                                       "rue de la Paix",
                                       "rue des Bœufs",
                                       "rue Pasteur",
                                       "rue de l'Hôpital"};

const std::vector<QString> kBuildings = {"Bâtiment B", "Résidence Les Tilleuls", "Appartement 12",
                                         "2e étage",   "Chez Mme Weber",         "Les Hauts de l'Ill"};

const std::vector<QString> kProfessions = {
    "Enseignante",        "Enseignant",       "Infirmière",     "Médecin",       "Ingénieur",
    "Comptable",          "Menuisier",        "Boulangère",     "Agricultrice",  "Agent de la SNCF",
    "Assistante sociale", "Aide-soignante",   "Pharmacien",     "Électricien",   "Secrétaire",
    "Commerçant",         "Artisan ébéniste", "Chef de projet", "Juriste",       "Architecte",
    "Kinésithérapeute",   "Libraire",         "Musicienne",     "Fonctionnaire", "Cuisinier",
    "Chauffeur routier",  "Vendeuse",         "Informaticien"};

const std::vector<QString> kNationalities = {"ALLEMANDE",  "SUISSE",       "MALGACHE",   "CAMEROUNAISE",
                                             "AMÉRICAINE", "NÉERLANDAISE", "CONGOLAISE", "CORÉENNE"};

const std::vector<QString> kPastors = {"PASTEUR MEYER",  "PASTEUR KLEIN", "PASTEURE HAAS",
                                       "PASTEUR BŒGNER", "PASTEURE ROTH", "PASTEUR ÉBERHARDT",
                                       "ABBÉ LÉGER"};

const std::vector<QString> kNotes = {
    "Visite à domicile : très bon accueil, souhaite recevoir la feuille paroissiale.",
    "A proposé son aide pour la fête paroissiale (stand de pâtisseries).",
    "Don de 50 € pour l'œuvre d'entraide.",
    "Hospitalisé(e) au printemps ; prendre des nouvelles.",
    "Intéressé(e) par le groupe biblique du jeudi soir.",
    "Déménagement prévu l'an prochain, garder le contact.",
    "Préparation au mariage : deux rencontres prévues.",
    "Chante volontiers ; à inviter à la chorale.",
    "Deuil récent dans la famille. Rappeler dans un mois.",
    "Garde les clés de la salle paroissiale."};

// Invalid dates become an empty string instead of a formatted date.
QString dateText(const QDate& d) {
    return d.isValid() ? Basic::dateText(d) : QString();
}

// The address part of an e-mail: letters and digits of the name without accents.
QString mailPart(const QString& name) {
    // Worked example: "Lefèvre" becomes "lefèvre", then decomposition splits è into e plus an
    // accent, which the loop drops, giving "lefevre". "DA SILVA" gives "da-silva", "O'NEILL" gives
    // "oneill" and "BŒUF" gives "boeuf".
    QString s = name.toLower();
    s.replace(QStringLiteral("œ"), QStringLiteral("oe"));
    s.replace(QStringLiteral("æ"), QStringLiteral("ae"));
    s = s.normalized(QString::NormalizationForm_D);
    QString out;
    for (const QChar c : s) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c.isDigit())
            out += c;
        else if (c == QLatin1Char(' ') || c == QLatin1Char('-'))
            out += QLatin1Char('-');
    }
    return out;
}

// Fictitious numbers in the ranges kept for fiction.
QString phone(Random& rnd, const char* prefix) {
    // The prefix followed by two zero-padded pairs, for example prefix "06 39 98" with draws 7 and
    // 42 gives "06 39 98 07 42".
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(prefix))
        .arg(rnd.below(100), 2, 10, QLatin1Char('0'))
        .arg(rnd.below(100), 2, 10, QLatin1Char('0'));
}

class Generator {
public:
    // m_today comes from the clock, while ages are measured against ctx.todayText via AgeEnAnnees.
    Generator(AppContext& ctx, const DemoParish::Options& o) : m_ctx(ctx), m_rnd(o.seed), m_total(o.records) {
        m_today = ctx.clock.now().date();
    }

    // Index i holds member number i + 1. Heads, household members and carers are all stored as
    // these numbers.
    std::vector<MemberRecord> records;
    DemoParish::Summary summary;

    void run() {
        records.reserve(m_total);
        // Each turn either adds one freed slot (2%) or a household capped at the remaining count,
        // so the loop ends with exactly m_total records.
        while (static_cast<int>(records.size()) < m_total) {
            const int left = m_total - static_cast<int>(records.size());
            if (m_rnd.chance(2)) {
                freedRecord();
                continue;
            }
            household(left);
        }
        // A few people follow the pastoral care of others.
        std::vector<int> carers;
        // Up to six carers, taken in record order: records in use, in the first association, aged
        // 30 or more.
        for (int i = 0; i < static_cast<int>(records.size()) && carers.size() < 6; ++i) {
            const MemberRecord& r = records[i];
            if (r.inUse() && r.Est_Membre[0] && AgeEnAnnees(r.Date_de_naissance, m_ctx.todayText) >= 30)
                carers.push_back(i + 1);
        }
        for (int i = 0; i < static_cast<int>(records.size()); ++i) {
            MemberRecord& r = records[i];
            // Each record in use has a 20% chance of a carer drawn from the list. A draw that
            // lands on the person themselves is skipped, not redrawn.
            if (r.inUse() && !carers.empty() && m_rnd.chance(20)) {
                const int c = m_rnd.pick(carers);
                if (c != i + 1) r.ResponsablePastoral = static_cast<qint16>(c);
            }
        }
    }

private:
    // For example, an age of 40 gives today minus 40 years minus 0 to 364 days, so the person is
    // 40 years old.
    QDate birthAged(int lo, int hi) {
        const int age = m_rnd.between(lo, hi);
        return m_today.addYears(-age).addDays(-m_rnd.below(365));
    }
    // A day minDays to maxDays after `from`, always in the past: one that would fall on today or
    // later is drawn again between `from` and yesterday, so no dates pile up on the day the demo
    // is made.
    QDate after(const QDate& from, int minDays, int maxDays) {
        const QDate last = m_today.addDays(-1);
        const QDate d = from.addDays(m_rnd.between(minDays, maxDays));
        if (d <= last) return d;
        if (from >= last) return last;
        // For example, if from is ten days before yesterday and the first draw lands past
        // yesterday, the day is redrawn 1 to 10 days after from, which lands between from + 1 and
        // yesterday.
        return from.addDays(m_rnd.between(1, static_cast<int>(from.daysTo(last))));
    }

    // A slot with Actif 0 and only the fields set here. It takes a member number but belongs to no
    // household.
    void freedRecord() {
        MemberRecord r;
        r.Actif = 0;
        r.Sexe = QStringLiteral("M");
        r.Confidentialite = QStringLiteral("NNNNNNNNNNNNNNN");
        r.DateMaj = dateText(m_today.addDays(-m_rnd.below(900)));
        records.push_back(r);
        ++summary.freed;
    }

    MemberRecord adult(const QString& nom, const QString& sexe, const QDate& birth) {
        MemberRecord r = MemberRecord::blank();
        r.Nom = nom;
        r.Sexe = sexe;
        r.Prenom = sexe == QLatin1String("M") ? m_rnd.pick(kMen) : m_rnd.pick(kWomen);
        r.Date_de_naissance = dateText(birth);
        // Age decides civility and profession below: 66 or more is retired, 24 or less a student,
        // and otherwise 85% get a listed profession.
        const int age = AgeEnAnnees(r.Date_de_naissance, m_ctx.todayText);
        r.Civilite = sexe == QLatin1String("M") ? QStringLiteral("M.") : QStringLiteral("MME");
        // This 2% draw replaces the gendered civility set just above.
        if (m_rnd.chance(2)) r.Civilite = QStringLiteral("DR");
        if (m_rnd.chance(70)) r.Lieu_de_naissance = m_rnd.pick(kTowns).name;
        if (age >= 66)
            r.Profession =
                sexe == QLatin1String("M") ? QStringLiteral("Retraité") : QStringLiteral("Retraitée");
        else if (age <= 24)
            r.Profession =
                sexe == QLatin1String("M") ? QStringLiteral("Étudiant") : QStringLiteral("Étudiante");
        else if (m_rnd.chance(85))
            r.Profession = m_rnd.pick(kProfessions);
        if (m_rnd.chance(80)) r.Portable = phone(m_rnd, "06 39 98");
        if (m_rnd.chance(20)) r.TelephoneTravail = phone(m_rnd, "03 53 73");
        if (m_rnd.chance(70)) {
            // Reserved test domains; a long name shortens the part before the at sign, never the domain.
            const QString domain = m_rnd.chance(50) ? QStringLiteral("@example.org") : QStringLiteral("@example.net");
            // A 12-character domain leaves 40 - 12 = 28 characters for the name part, so the
            // address never exceeds 40 characters.
            r.EMail = (mailPart(r.Prenom) + QLatin1Char('.') + mailPart(nom)).left(40 - domain.size()) + domain;
        }
        if (m_rnd.chance(3)) {
            r.Etranger = true;
            r.Nationalite = m_rnd.pick(kNationalities);
        }
        churchLife(r, birth, true);
        return r;
    }

    MemberRecord child(const QString& nom, const QDate& birth) {
        MemberRecord r = MemberRecord::blank();
        r.Nom = nom;
        r.Sexe = m_rnd.chance(50) ? QStringLiteral("M") : QStringLiteral("F");
        r.Prenom = r.Sexe == QLatin1String("M") ? m_rnd.pick(kMen) : m_rnd.pick(kWomen);
        r.Date_de_naissance = dateText(birth);
        const int age = AgeEnAnnees(r.Date_de_naissance, m_ctx.todayText);
        // Only children aged 18 or more get a civility.
        if (age >= 18)
            r.Civilite = r.Sexe == QLatin1String("M") ? QStringLiteral("M.") : QStringLiteral("MLLE");
        if (m_rnd.chance(80)) r.Lieu_de_naissance = m_rnd.pick(kTowns).name;
        if (age >= 6 && age < 18)
            r.Profession = QStringLiteral("Élève");
        else if (age >= 18)
            r.Profession =
                r.Sexe == QLatin1String("M") ? QStringLiteral("Étudiant") : QStringLiteral("Étudiante");
        if (age >= 14 && m_rnd.chance(60)) r.Portable = phone(m_rnd, "06 39 98");
        // Children from 16 get situation 1. Heads and spouses instead get the household's
        // situation in household().
        if (age >= 16) r.SituationFamiliale = 1;
        churchLife(r, birth, age >= 18);
        return r;
    }

    void churchLife(MemberRecord& r, const QDate& birth, bool adultAge) {
        if (m_rnd.chance(75)) {
            const bool infant = m_rnd.chance(70);
            // 70% of baptisms fall 30 to 400 days after birth and the rest 14 to 40 years after.
            // after() keeps either date before today.
            const QDate d = infant ? after(birth, 30, 400) : after(birth, 14 * 365, 40 * 365);
            r.Date_de_bapteme = dateText(d);
            r.Baptiseur = m_rnd.pick(kPastors);
            r.Lieu_de_bapteme = m_rnd.chance(50) ? kTowns[0].name : m_rnd.pick(kTowns).name;
            r.Bapteme_dans_eglise = m_rnd.chance(45);
        }
        // Adults arrive 18 to 50 years after birth and children within their first year, always
        // before today.
        const QDate arrival = after(birth, adultAge ? 18 * 365 : 0, adultAge ? 50 * 365 : 365);
        if (m_rnd.chance(60)) r.Text_date_contact = dateText(arrival);
        if (m_rnd.chance(85)) r.Particip_Entree = dateText(arrival);
        if (adultAge) {
            // Membership of the first association is drawn at 55% and of the second at 25%. Each
            // has its entry date 0 to 3000 days after arrival, and a 6% chance of an office named
            // for the person's sex.
            for (int a = 0; a < 2; ++a) {
                if (!m_rnd.chance(a == 0 ? 55 : 25)) continue;
                r.Est_Membre[a] = true;
                r.setDateEntree(a, dateText(after(arrival, 0, 3000)));
                if (m_rnd.chance(6)) {
                    r.Est_dirigeant[a] = true;
                    const bool woman = r.Sexe == QLatin1String("F");
                    const std::vector<QString> offices =
                        woman ? std::vector<QString>{"Présidente", "Trésorière", "Secrétaire", "Conseillère",
                                                     "Vice-présidente"}
                              : std::vector<QString>{"Président", "Trésorier", "Secrétaire", "Conseiller",
                                                     "Vice-président"};
                    r.setTypeDirigeant(a, m_rnd.pick(offices));
                }
            }
        }
        if (m_rnd.chance(10)) {
            // Up to three things the person keeps confidential.
            for (int k = m_rnd.between(1, 3); k > 0; --k)
                r.Confidentialite[m_rnd.between(0, 9)] = QLatin1Char('O');
        }
        r.DateMaj = dateText(m_today.addDays(-m_rnd.below(1100)));
    }

    // Left church life: no association any more, dates of leaving, the "*" mark.
    void makeFormer(MemberRecord& r) {
        // Leaving comes after the birth and every entry, and before today.
        QDate began = Dates::fromStored(r.Date_de_naissance);
        for (const QString& d : {r.dateEntree(0), r.dateEntree(1), r.Particip_Entree, r.Text_date_contact})
            if (const QDate entered = Dates::fromStored(d); entered.isValid() && entered > began) began = entered;
        const QDate left = after(began, 60, 6000);
        // Entered the very day before: the entries move one day earlier, so each still comes first.
        if (left <= began)
            for (int a = 0; a < 2; ++a)
                if (const QDate e = Dates::fromStored(r.dateEntree(a)); e.isValid() && e >= left)
                    r.setDateEntree(a, dateText(left.addDays(-1)));
        for (int a = 0; a < 2; ++a) {
            if (!r.Est_Membre[a]) continue;
            r.Est_Membre[a] = false;
            r.Est_dirigeant[a] = false;
            r.setTypeDirigeant(a, QString());
            r.setDateSortie(a, dateText(left));
            // 10% get reason 99 and the rest a reason from 1 to 6.
            r.Raison_Sortie[a] = static_cast<qint16>(m_rnd.chance(10) ? 99 : m_rnd.between(1, 6));
        }
        // A missing or too-late participation start is redrawn 1 to 20 years before leaving, but
        // never before birth.
        if (r.Particip_Entree.isEmpty() || Dates::fromStored(r.Particip_Entree) >= left)
            r.Particip_Entree = dateText(std::max(left.addYears(-m_rnd.between(1, 20)),
                                                  Dates::fromStored(r.Date_de_naissance)));
        r.Particip_Sortie = dateText(left);
        AppliquerMarqueAncien(r);
        ++summary.former;
    }

    // The kind draw from 0 to 99 chooses the household: below 38 a couple with children, 38 to 59
    // a couple without, 60 to 67 one parent with children, 68 to 92 a person alone, and 93 to 99
    // an older person alone with situation 7. Positions are 0 for the head, 1 for the spouse and 2
    // for each child.
    void household(int left) {
        const int kind = m_rnd.below(100);
        const QString nom = m_rnd.pick(kSurnames);
        std::vector<MemberRecord> people;
        std::vector<qint16> positions;
        int situation = 1;
        if (kind < 38 || (kind >= 60 && kind < 68)) {
            // Parents (or one parent) with children.
            const bool couple = kind < 38;
            const bool fatherHeads = couple ? m_rnd.chance(90) : m_rnd.chance(25);
            const QDate headBirth = birthAged(28, 62);
            people.push_back(adult(nom, fatherHeads ? "M" : "F", headBirth));
            positions.push_back(0);
            if (couple) {
                MemberRecord spouse =
                    adult(nom, fatherHeads ? "F" : "M", headBirth.addDays(m_rnd.between(-2500, 2500)));
                spouse.Nom_de_naissance = m_rnd.pick(kSurnames);
                people.push_back(spouse);
                positions.push_back(1);
                situation = m_rnd.chance(85) ? 2 : m_rnd.between(3, 4);
            } else {
                situation = m_rnd.chance(60) ? 6 : 5;
            }
            // 10% of families have 4 to 7 children and the rest 1 to 3. The cap of 8 is above both
            // ranges.
            const int children = std::min(m_rnd.chance(10) ? m_rnd.between(4, 7) : m_rnd.between(1, 3), 8);
            QDate birth = headBirth.addYears(m_rnd.between(22, 30));
            // The first child is born 22 to 30 years after the head, and each next one 400 to 1500
            // days later. Children whose birth would fall after today are not created.
            for (int c = 0; c < children && birth <= m_today; ++c) {
                people.push_back(child(nom, birth));
                positions.push_back(2);
                birth = birth.addDays(m_rnd.between(400, 1500));
            }
        } else if (kind < 60) {
            const QDate headBirth = birthAged(22, 92);
            people.push_back(adult(nom, "M", headBirth));
            MemberRecord spouse = adult(nom, "F", headBirth.addDays(m_rnd.between(-2500, 2500)));
            spouse.Nom_de_naissance = m_rnd.pick(kSurnames);
            people.push_back(spouse);
            positions = {0, 1};
            situation = m_rnd.chance(85) ? 2 : m_rnd.between(3, 4);
        } else if (kind < 93) {
            const bool man = m_rnd.chance(45);
            people.push_back(adult(nom, man ? "M" : "F", birthAged(18, 96)));
            positions.push_back(0);
            situation = m_rnd.pick(std::vector<int>{1, 1, 1, 6, 5, 0});
        } else {
            const bool man = m_rnd.chance(30);
            MemberRecord r = adult(nom, man ? "M" : "F", birthAged(65, 101));
            if (!man) r.Nom_de_naissance = m_rnd.pick(kSurnames);
            people.push_back(r);
            positions.push_back(0);
            situation = 7;
        }
        // When the household is larger than the records left, it is cut from the end. The head at
        // index 0 stays and the total is met exactly.
        if (static_cast<int>(people.size()) > left) {
            people.resize(left);
            positions.resize(left);
        }

        // The household's address and home line, shared by all.
        const Town& town = m_rnd.pick(kTowns);
        const QString street = QString::number(m_rnd.between(1, 180)) +
                               (m_rnd.chance(8) ? QStringLiteral(" bis ") : QStringLiteral(" ")) +
                               m_rnd.pick(kStreets);
        const QString building = m_rnd.chance(15) ? m_rnd.pick(kBuildings) : QString();
        const QString home = m_rnd.chance(55) ? phone(m_rnd, "01 99 00") : QString();
        const QString fax = m_rnd.chance(3) ? phone(m_rnd, "01 99 00") : QString();
        // In 8% of households every person, including any children, becomes a former member.
        const bool former = m_rnd.chance(8);

        // The head's member number is the next index plus one, because the people are appended in
        // order right after this.
        const int head = static_cast<int>(records.size()) + 1;
        for (size_t i = 0; i < people.size(); ++i) {
            MemberRecord& r = people[i];
            r.Adresse1 = street;
            r.Adresse2 = building;
            r.CodePostal = town.postcode;
            r.Adresse3 = town.name;
            r.TelephoneDomicile = home;
            r.Fax = fax;
            // Only the head and spouse get the household's situation, while children keep what
            // child() gave them.
            if (positions[i] <= 1) r.SituationFamiliale = static_cast<qint8>(situation);
            if (i > 0) {
                r.ChefDuFoyer = static_cast<qint16>(head);
                r.PositionFoyer = positions[i];
                // The head lists the others in order. For example, head 120 with three others gets
                // 121, 122 and 123 in slots 0 to 2.
                people[0].MembresDuFoyer[i - 1] = static_cast<qint16>(head + static_cast<int>(i));
            }
            // makeFormer() runs after the address and links are set, and leaves the household
            // links unchanged.
            if (former) makeFormer(r);
        }
        for (MemberRecord& r : people)
            records.push_back(std::move(r));
        summary.persons += static_cast<int>(people.size());
        ++summary.households;
    }

    AppContext& m_ctx;
    Random m_rnd;
    int m_total;
    QDate m_today;
};

const std::vector<QString> kMeetingTimes = {
    "Chaque premier mardi du mois, 20 h",   "Le jeudi à 20 h 15, hors vacances scolaires",
    "Le dimanche à 10 h, pendant le culte", "Un samedi sur deux, 14 h",
    "Le mercredi de 17 h à 18 h 30",        "Le troisième vendredi du mois, 19 h 30"};

// The standard groups of the church's kind (made when the folder has none), each given members:
// a leader, a few in the other categories, most of them ordinary members.
void demoGroups(AppContext& ctx, const std::vector<MemberRecord>& records, Random& rnd,
                DemoParish::Summary& summary) {
    if (Groups::count(ctx) == 0) Groups::CreerGroupesStandard(ctx);
    std::vector<int> present; // persons in church life today
    for (int n = 1; n <= static_cast<int>(records.size()); ++n) {
        const MemberRecord& r = records[n - 1];
        if (r.inUse() && !r.Nom.startsWith(QLatin1Char('*'))) present.push_back(n);
    }
    QList<QChar> codes; // the categories with a label, the ordinary one first
    for (const QString& item : Groups::RemplirCategories(ctx, false, false))
        codes << item.at(0);
    // Without present members or category codes there is nothing to assign, and no group is saved.
    if (present.empty() || codes.isEmpty()) return;

    const std::vector<GroupRecord> groups = Groups::readAll(ctx);
    for (int g = 1; g <= static_cast<int>(groups.size()); ++g) {
        GroupRecord group = groups[g - 1];
        if (group.isDeleted()) continue;
        // The size is capped at the number of present people, so the loop of distinct draws below
        // can always finish.
        const int size = std::min(static_cast<int>(present.size()), rnd.between(4, 35));
        QList<QPair<int, QChar>> members;
        QList<int> taken;
        while (members.size() < size) {
            const int member = rnd.pick(present);
            // A person already in the group is redrawn instead of added twice.
            if (taken.contains(member)) continue;
            taken << member;
            QChar code = codes.first();
            if (members.isEmpty() && codes.size() > 1)
                code = codes[1]; // the group's leader
            else if (codes.size() > 2 && rnd.chance(15))
                code = codes[rnd.between(2, static_cast<int>(codes.size()) - 1)];
            members << qMakePair(member, code);
        }
        // 60% of groups meet at the parish hall in the church's town, at a street number from 1 to
        // 40.
        if (rnd.chance(60)) {
            group.Nom = QStringLiteral("SALLE PAROISSIALE");
            group.Adresse1 = kStreets[rnd.below(static_cast<int>(kStreets.size()))];
            group.Adresse1 = QString::number(rnd.between(1, 40)) + QLatin1Char(' ') + group.Adresse1;
            group.CodePostal = kTowns[0].postcode;
            group.Adresse3 = kTowns[0].name;
        }
        group.Date_Reunion = rnd.pick(kMeetingTimes);
        Groups::save(ctx, g, group, &members);
        ++summary.groups;
        summary.memberships += static_cast<int>(members.size());
    }
}

} // namespace

DemoParish::Result DemoParish::generate(AppContext& ctx, const Options& options, Summary* summary,
                                        QString* error) {
    // Records are numbered with 16 bits, which limits the member count to Max16BitRecords.
    if (options.records < 1 || options.records > FileTable::Max16BitRecords) {
        if (error) *error = QStringLiteral("Le nombre de fiches doit être compris entre 1 et 32 767.");
        return Result::Failed;
    }
    MemberFiles members(ctx);
    // Any existing member record refuses generation, so existing data is never overwritten.
    if (members.count() > 0) {
        if (error)
            *error = QStringLiteral("Le dossier de données contient déjà des membres : la paroisse de "
                                    "démonstration n'y est pas créée.");
        return Result::Refused;
    }
    BusyScope busy(ctx.progress);
    Generator gen(ctx, options);
    gen.run();

    QByteArray bytes;
    // Every encoded record is MemberRecord::Length bytes, so reserving records × Length avoids
    // growing the buffer.
    bytes.reserve(qsizetype(gen.records.size()) * MemberRecord::Length);
    for (const MemberRecord& r : gen.records)
        bytes += encodeRecord(r);
    // The member slot is closed before the file under it is replaced in one piece.
    ctx.files.close(Slot::Members);
    if (!FileOps::replaceWholeFile(ctx.dataPath(QStringLiteral("Membre_5.OVL")), bytes, error))
        return Result::Failed;
    try {
        // Codes are rebuilt from the file just written. A StoreError here is reported as a
        // failure.
        members.ReconstruireCodes();
    } catch (const StoreError& e) {
        if (error) *error = e.message();
        return Result::Failed;
    }

    // Photos for some, notes of user 1 on some (packed, as nobody is logged in).
    Random rnd(options.seed * 31 + 7);
    const QList<QByteArray> pictures = portraits();
    const QString photos = Paths::withSlash(ctx.dataPath(QStringLiteral("Photos")));
    QDir().mkpath(photos);
    std::vector<Notes::PackEntry> notes;
    for (int n = 1; n <= static_cast<int>(gen.records.size()); ++n) {
        if (!gen.records[n - 1].inUse()) continue;
        // About 4% of people in use get a photo, up to 400. A portrait is chosen from those loaded
        // and written under the member's photo name.
        if (gen.summary.photos < 400 && !pictures.isEmpty() && rnd.chance(4)) {
            if (!FileOps::replaceWholeFile(photos + nomPhoto(n), pictures[rnd.below(pictures.size())], error))
                return Result::Failed;
            ++gen.summary.photos;
        }
        // About 3% of people in use get a note, up to 200. The note is one line from kNotes, and
        // 30% add a dated visit line, in CP1252 with CRLF line ends.
        if (notes.size() < 200 && rnd.chance(3)) {
            QByteArray text = Cp1252::encode(kNotes[rnd.below(static_cast<int>(kNotes.size()))]) + "\r\n";
            if (rnd.chance(30))
                text += Cp1252::encode(QStringLiteral("Dernière visite le ") +
                                       Basic::dateText(ctx.clock.now().date().addDays(-rnd.below(700))) +
                                       QLatin1Char('.')) +
                        "\r\n";
            notes.emplace_back(nomNote(1, n), text);
        }
    }
    const QString pack = Notes::packFilePath(ctx, 1);
    // The pack is written only when notes were drawn and no pack exists yet. Otherwise
    // summary.notes stays at its initial value.
    if (!notes.empty() && !FileOps::FichierExiste(pack)) {
        if (!FileOps::replaceWholeFile(pack, Notes::writePack(notes), error)) return Result::Failed;
        gen.summary.notes = static_cast<int>(notes.size());
    }
    try {
        // demoGroups() continues drawing from the same generator, so group contents depend on the
        // draws made for photos and notes.
        demoGroups(ctx, gen.records, rnd, gen.summary);
    } catch (const StoreError& e) {
        if (error) *error = e.message();
        return Result::Failed;
    }
    // The summary is filled only on success, and every failure path leaves it untouched.
    if (summary) *summary = gen.summary;
    return Result::Made;
}

QList<QByteArray> DemoParish::portraits() {
    // The pictures are a resource of this static library: registered by hand before their use.
    Q_INIT_RESOURCE(DemoPhotos);
    QList<QByteArray> out;
    // Up to six portraits are loaded. Any that cannot be opened are skipped, and an empty list
    // means no photos are written.
    for (int i = 0; i < 6; ++i) {
        QFile f(QStringLiteral(":/demo/portrait%1.jpg").arg(i));
        if (f.open(QIODevice::ReadOnly)) out << f.readAll();
    }
    return out;
}
