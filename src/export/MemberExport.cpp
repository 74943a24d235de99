/*
 * Writes the member data set. First comes a header whose columns follow the option positions.
 * Then, for each member number of the index, the raw record is read from the file view, decoded,
 * masked for the user and then for the export, filtered by the options, and written as one line.
 * Header and line test the same options in the same order, and both end every column with a
 * separator, so their columns stay aligned. Labels for civility, family situation and exit reason
 * are looked up once per object in mutable hashes, which lets the const methods fill them.
 */
#include "export/MemberExport.h"

#include "common/Cp1252.h"
#include "directory/MemberFiles.h"
#include "directory/MemberOps.h"
#include "export/ExportFile.h"
#include "store/AppContext.h"
#include "store/Basic.h"

namespace {

constexpr int TitlesOfFirstColumns = 43;
constexpr int BaptismDateTitle = 125;
constexpr int BaptiserTitle = 146;
constexpr int BaptismPlaceTitle = 147;
// The association columns' titles: these numbers raised by twice the structure kind.
constexpr int FirstAssociationTitles = 298;
constexpr int SecondAssociationTitles = 299;

QString yesNo(bool on) {
    return on ? QStringLiteral("O") : QStringLiteral("N");
}

} // namespace

MemberExport::MemberExport(AppContext& ctx, const ExportOptions& options)
    : m_ctx(ctx), m_options(options), m_mask(ctx), m_view(ctx), m_kind(ctx.structureKind()) {}

// Fields are numbered from 1, so `count` 3 gives fields 1, 2 and 3 of the catalogue text.
QStringList MemberExport::fieldsOfKind(int text, int count) const {
    QStringList out;
    const QString all = m_ctx.TexteCatalogue(text);
    for (int i = 1; i <= count; ++i)
        out << ChampTexte(all, i);
    return out;
}

void MemberExport::EcrireEnTeteMembres(ExportFile& file) const {
    const ExportOptions& o = m_options;
    // Written as a piece, so the TABs inside this catalogue text become separators for the leading
    // columns.
    file.piece(m_ctx.TexteCatalogue(TitlesOfFirstColumns));
    file.separator();
    QStringList titles;
    if (o.on(6)) titles << QStringLiteral("Nom de naissance");
    titles << QStringLiteral("Prénom");
    if (o.on(7)) titles << QStringLiteral("Date de naissance") << QStringLiteral("Lieu de naissance");
    if (o.on(8)) titles << QStringLiteral("Etranger") << QStringLiteral("Nationalité");
    if (o.on(9)) titles << QStringLiteral("Profession");
    if (o.on(10)) titles << QStringLiteral("Situation familiale") << QStringLiteral("Chef du foyer");
    if (o.on(11))
        titles << QStringLiteral("Adresse 1") << QStringLiteral("Adresse 2") << QStringLiteral("Code postal")
               << QStringLiteral("Ville");
    if (o.on(12)) titles << QStringLiteral("Tél. domicile");
    if (o.on(13)) titles << QStringLiteral("Fax");
    if (o.on(14)) titles << QStringLiteral("Portable");
    if (o.on(15)) titles << QStringLiteral("Tél. travail");
    if (o.on(16)) titles << QStringLiteral("E-Mail");
    if (o.on(18)) {
        titles << ChampTexte(m_ctx.TexteCatalogue(BaptismDateTitle), m_kind)
               << ChampTexte(m_ctx.TexteCatalogue(BaptiserTitle), m_kind)
               << ChampTexte(m_ctx.TexteCatalogue(BaptismPlaceTitle), m_kind);
    }
    if (o.on(19)) titles << QStringLiteral("Responsable");
    if (o.on(20)) titles << QStringLiteral("Particip. depuis") << QStringLiteral("Particip. jusqu'au");
    // The six titles of each association's columns, each ended like the others.
    for (int a = 0; a < 2; ++a) {
        if (!o.on(20 + a)) continue;
        // Example: with structure kind 1, the first association's titles come from text 300 and
        // the second's from 301.
        const int text = (a == 0 ? FirstAssociationTitles : SecondAssociationTitles) + 2 * m_kind;
        titles << m_ctx.TexteCatalogue(text).split(QLatin1Char('\t'));
    }
    // Every title, the last one too, is followed by a separator, just as each value of a line is
    // followed by one.
    for (const QString& t : titles) {
        file.piece(t);
        file.separator();
    }
    file.endLine();
}

MaskedMember MemberExport::masked(const MemberRecord& rec, int member) const {
    // The user's masking comes first, so the export masking can only hide more.
    MaskedMember m = m_mask.mask(rec, member);
    MasquerPourExport(m);
    return m;
}

void MemberExport::MasquerPourExport(MemberFields& m) const {
    if (!m_options.on(17)) MemberMask::hideConfidential(m);
}

bool MemberExport::selected(const MemberFields& m) const {
    // Example with the defaults ("OOOON..."): heads only, all members, no former members. A person
    // whose `ChefDuFoyer` is not 0 is left out, and so is a surname starting with "*".
    if (Basic::rightTrimmed(m.Nom).isEmpty()) return false;
    const bool chosen =
        m_options.on(2) || (m.Est_Membre[0] && m_options.on(3)) || (m.Est_Membre[1] && m_options.on(4));
    if (!chosen) return false;
    if (m_options.on(1) && m.ChefDuFoyer != 0) return false;
    if (!m_options.on(5) && m.Nom.startsWith(QLatin1Char('*'))) return false;
    return true;
}

QString MemberExport::nameOf(int member) const {
    // Number 0 means nobody. Numbers beyond the file, and free records, also give an empty name.
    if (member <= 0 || member > m_view.count()) return {};
    const char* r = m_view.record(member);
    if (r[0] == 0 && r[1] == 0) return {}; // a free record
    const QString nom = Basic::rightTrimmed(Cp1252::decode(r + MemberOffsets::Nom, 25));
    const QString prenom = Basic::rightTrimmed(Cp1252::decode(r + MemberOffsets::Prenom, 25));
    // Both fixed 25-byte fields are trimmed, and the result is trimmed again, so a missing first
    // name leaves the surname without a trailing space.
    return Basic::rightTrimmed(nom + QLatin1Char(' ') + prenom);
}

QString MemberExport::civility(const QString& code) const {
    auto it = m_civilities.find(code);
    if (it == m_civilities.end()) it = m_civilities.insert(code, CiviliteLongue(m_ctx, code));
    return *it;
}

void MemberExport::EcrireLigneMembre(ExportFile& file, const MemberFields& m) const {
    // Returns before any column, so no empty line is written either.
    if (Basic::rightTrimmed(m.Nom).isEmpty()) return;
    const ExportOptions& o = m_options;
    auto put = [&](const QString& v) { file.valueThenSeparator(v); };
    put(m.Sexe);
    put(m.Civilite);
    put(civility(m.Civilite));
    put(m.Nom);
    if (o.on(6)) put(m.Nom_de_naissance);
    put(m.Prenom);
    if (o.on(7)) {
        put(m.Date_de_naissance);
        put(m.Lieu_de_naissance);
    }
    if (o.on(8)) {
        put(yesNo(m.Etranger));
        put(m.Nationalite);
    }
    if (o.on(9)) put(m.Profession);
    if (o.on(10)) {
        // A cache hit skips the catalogue lookup; each distinct code is resolved once per
        // `MemberExport`.
        const int code = m.situationCode();
        auto it = m_situations.find(code);
        if (it == m_situations.end()) it = m_situations.insert(code, LibelleSituationFamiliale(m_ctx, code));
        put(*it);
        put(nameOf(m.ChefDuFoyer));
    }
    if (o.on(11)) {
        put(m.Adresse1);
        put(m.Adresse2);
        put(m.CodePostal);
        put(m.Adresse3);
    }
    if (o.on(12)) put(m.TelephoneDomicile);
    if (o.on(13)) put(m.Fax);
    if (o.on(14)) put(m.Portable);
    if (o.on(15)) put(m.TelephoneTravail);
    if (o.on(16)) put(m.EMail);
    if (o.on(18)) {
        put(m.Date_de_bapteme);
        put(m.Baptiseur);
        put(m.Lieu_de_bapteme);
    }
    if (o.on(19)) put(nameOf(m.ResponsablePastoral));
    if (o.on(20)) {
        put(m.Particip_Entree);
        put(m.Particip_Sortie);
    }
    for (int a = 0; a < 2; ++a) {
        if (!o.on(20 + a)) continue;
        put(yesNo(m.Est_Membre[a]));
        put(m.dateEntree(a));
        put(m.dateSortie(a));
        const int reason = m.Raison_Sortie[a];
        auto it = m_reasons.find(reason);
        if (it == m_reasons.end()) it = m_reasons.insert(reason, LibelleRaisonSortie(m_ctx, reason));
        put(*it);
        put(yesNo(m.Est_dirigeant[a]));
        put(m.typeDirigeant(a));
    }
    file.endLine();
}

int MemberExport::exportAll(ExportFile& file) const {
    int lines = 0;
    // The index gives the order of the output. Entries outside 1 to the file's count are skipped
    // rather than read.
    const std::vector<qint16> index = MemberFiles(m_ctx).readIndex();
    const int total = static_cast<int>(index.size());
    for (int i = 0; i < total; ++i) {
        // Stops at the first failed write, so a full disk does not cost a pass over the rest of
        // the directory.
        if (!file.ok()) break;
        // Example: for 2000 entries the progress is updated at 0, 512, 1024 and 1536.
        if (i % 512 == 0) {
            m_ctx.progress.set(0, total, i);
            m_ctx.progress.keepResponsive();
        }
        const int n = index[i];
        if (n < 1 || n > m_view.count()) continue;
        const char* bytes = m_view.record(n);
        if (bytes[0] == 0 && bytes[1] == 0) continue; // a free record
        // `fromRawData` wraps the view's bytes without copying; the record is decoded while the
        // view still holds them.
        const MemberRecord rec =
            decodeRecord<MemberRecord>(QByteArray::fromRawData(bytes, MemberRecord::Length));
        const MaskedMember m = masked(rec, n);
        if (!selected(m)) continue;
        EcrireLigneMembre(file, m);
        // Only persons that passed `selected` are counted, and they all have a surname, so the
        // count matches the lines written.
        ++lines;
    }
    return lines;
}
