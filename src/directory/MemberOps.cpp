/*
 * Derives the values shown for a person from the fields of a record. These are the 10-byte search
 * code, the former-member test and its `*` mark, the display name, and labels looked up by
 * position in catalogue texts. The code is built two ways. `CodeMembre` works on decoded fields,
 * and `codeMembreBytes` works on raw record bytes through a byte table.
 * `MemberFiles::checkAtStartup` compares the stored codes with the raw-byte version and rebuilds
 * them on any difference.
 */
#include "directory/MemberOps.h"

#include "common/Cp1252.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/Catalogue.h"
#include "store/Dates.h"

#include <algorithm>
#include <array>

namespace {

bool blank(const QString& s) {
    // As `trimmed().isEmpty()`, without a copy: scans ask it of every person.
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.isSpace(); });
}

// Upper case of each Windows-1252 byte, keeping the byte count.
const std::array<char, 256>& upperBytes() {
    // The table is built once, on first use. Only the first character of each upper-cased byte is
    // kept, so every byte maps to exactly one byte and the code keeps its 10 bytes.
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const QChar c = Cp1252::decodeChar(static_cast<unsigned char>(b));
            t[b] = Cp1252::encodeChar(Cp1252::upper(QString(c)).at(0));
        }
        return t;
    }();
    return table;
}

} // namespace

QByteArray codeMembreBytes(const char* rec) {
    using namespace MemberOffsets;
    // When both bytes of `Actif` are zero, the code is 10 spaces, the same blank code `CodeMembre`
    // gives a record not in use.
    if (rec[Actif] == 0 && rec[Actif + 1] == 0) return QByteArray(10, ' ');
    const auto& up = upperBytes();
    QByteArray code(10, ' ');
    for (int i = 0; i < 6; ++i)
        code[i] = up[static_cast<unsigned char>(rec[Nom + i])];
    for (int i = 0; i < 4; ++i)
        code[6 + i] = up[static_cast<unsigned char>(rec[Prenom + i])];
    return code;
}

QString CodeMembre(const MemberFields& m) {
    if (!m.inUse()) return QString(10, QLatin1Char(' '));
    // The first 6 characters of the 25-character surname and 4 of the first name, space padded.
    return Cp1252::upper(Basic::fitted(m.Nom.left(6), 6) + Basic::fitted(m.Prenom.left(4), 4));
}

bool EstAncien(const MemberFields& m) {
    // Being a member under either entry of the pair rules out being a former member.
    if (m.Est_Membre[0] || m.Est_Membre[1]) return false;
    if (!blank(m.Particip_Sortie)) return true;
    // Without exit participation, a person is former only if there is no entry participation and
    // at least one exit date.
    return blank(m.Particip_Entree) && (!m.dateSortie(0).isEmpty() || !m.dateSortie(1).isEmpty());
}

void AppliquerMarqueAncien(MemberFields& m) {
    const bool marked = m.Nom.startsWith(QLatin1Char('*'));
    // The mark depends on the other fields, not on the name, so calling this again changes
    // nothing. Adding the mark cuts the name back to 25 characters, dropping its last one when it
    // was full.
    if (EstAncien(m) && !marked)
        m.Nom = (QLatin1Char('*') + m.Nom).left(25);
    else if (!EstAncien(m) && marked)
        m.Nom = m.Nom.mid(1);
}

int AgeEnAnnees(const QString& date, const QString& today) {
    // A date the age cannot be computed from gives 0.
    return Dates::age(date, today).value_or(0);
}

QString NomAffiche(const MemberFields& m, NameOrder order) {
    const QString& first = order == NameOrder::SurnameFirst ? m.Nom : m.Prenom;
    const QString& second = order == NameOrder::SurnameFirst ? m.Prenom : m.Nom;
    // The outer trim drops the space when the second part is blank, so "Marchand " with an empty
    // first name gives "Marchand".
    return Basic::rightTrimmed(Basic::rightTrimmed(first) + QLatin1Char(' ') + second);
}

QString CiviliteLongue(AppContext& ctx, const QString& civility) {
    const QString value = Basic::rightTrimmed(civility);
    const QString longForms = ctx.TexteCatalogue(347);
    // "MR" and "M." go straight to long form 1, and "REV" to long form 10, before the short-form
    // search.
    if (value == QLatin1String("MR") || value == QLatin1String("M.")) return ChampTexte(longForms, 1);
    if (value == QLatin1String("REV")) return ChampTexte(longForms, 10);
    const QString shortForms = ctx.TexteCatalogue(96);
    for (int i = 1; i <= 100; ++i) {
        // The long form sits at the same position as the matching short form. With no match, the
        // civility is returned untrimmed.
        if (ChampTexte(shortForms, i) == value) return ChampTexte(longForms, i);
    }
    return civility;
}

QString LibelleSituationFamiliale(AppContext& ctx, int code) {
    const QString list = ctx.TexteCatalogue(53);
    QString label;
    QString labelOfZero;
    for (int i = 1; i <= 100; ++i) {
        const QString field = ChampTexte(list, i);
        // The list ends at its first empty field.
        if (field.isEmpty()) break;
        const int fieldCode = static_cast<int>(Basic::val(field.left(2)));
        // Each field holds its code in the first two characters and its label from index 5 on: "02
        // - X" gives code 2 and label "X". The first match wins. When there is no match, the label
        // of code 0 is used.
        if (fieldCode == code && label.isEmpty()) label = field.mid(5);
        if (fieldCode == 0 && labelOfZero.isEmpty()) labelOfZero = field.mid(5);
    }
    return label.isEmpty() ? labelOfZero : label;
}

QString LibelleSituationFamiliale(AppContext& ctx, const MemberFields& m) {
    return LibelleSituationFamiliale(ctx, m.situationCode());
}

QString LibelleRaisonSortie(AppContext& ctx, int reason) {
    // Reason 99 has no label.
    if (reason == 99) return QString();
    const QString list = ctx.TexteCatalogue(147 + ctx.structureKind());
    // The key is two digits, so reason 3 is looked for as "03".
    const QString key = Basic::zeroPadded(reason, 2);
    for (int i = 1; i <= 20; ++i) {
        const QString field = ChampTexte(list, i);
        if (field.isEmpty()) break;
        if (field.left(2) == key) return field.mid(5);
    }
    return QString();
}

QString TexteBapteme(AppContext& ctx, const MemberFields& m) {
    // When date, place and baptiser are all blank, there is no text at all.
    if (blank(m.Date_de_bapteme) && blank(m.Lieu_de_bapteme) && blank(m.Baptiseur)) return QString();
    QString text = ChampTexte(ctx.TexteCatalogue(132), ctx.structureKind());
    // The parts follow in a fixed order of date, baptiser and place, each added only when it is
    // not blank.
    if (!blank(m.Date_de_bapteme)) text += QStringLiteral(" le ") + Basic::rightTrimmed(m.Date_de_bapteme);
    if (!blank(m.Baptiseur)) text += QStringLiteral(" par ") + Basic::rightTrimmed(m.Baptiseur);
    if (!blank(m.Lieu_de_bapteme)) text += QStringLiteral(" à ") + Basic::rightTrimmed(m.Lieu_de_bapteme);
    return text;
}

QString nomPhoto(int member) {
    return QStringLiteral("Photo ") + Basic::format000(member) + QStringLiteral(".jpg");
}

QString nomNote(int user, int member) {
    // The member number is padded to five digits, so member 42 gives "_00042".
    return QStringLiteral("Notes") + Basic::format000(user) + QLatin1Char('_') +
           Basic::zeroPadded(member, 5) + QStringLiteral(".txt");
}
