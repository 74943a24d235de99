/*
 * Turns the bytes of an exported contact list into new member records. parse decodes the bytes
 * (UTF-8, else Windows-1252) and cuts them with Splitter into a header and numbered lines.
 * matchColumns offers each header to the ordered rules to build a Mapping, and buildRows applies
 * it to every line: it normalises names, places, civilities and dates, cuts values to the record
 * widths and sorts the rows on their key. importRows checks the chosen rows against the persons
 * already stored and, unless trial, rewrites the member file, codes, index, membership files and
 * notes in that order, while reportText and refusal give the texts around it.
 */
#include "directory/DirectoryImport.h"

#include "common/Cp1252.h"
#include "common/FileOps.h"
#include "common/StoreError.h"
#include "directory/DirectorySearch.h"
#include "directory/MemberFileView.h"
#include "directory/MemberFiles.h"
#include "directory/MemberOps.h"
#include "directory/MemberRecord.h"
#include "directory/Notes.h"
#include "frame/AccessMarkers.h"
#include "groups/Groups.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/Catalogue.h"
#include "store/Dates.h"
#include "store/FileTable.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <unordered_set>

namespace DirectoryImport {

namespace {

// ---- reading ----

QString decodeText(const QByteArray& bytes, QString* encoding) {
    // A leading byte-order mark settles the encoding, and its three bytes are dropped from the
    // text.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        *encoding = QStringLiteral("UTF-8");
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    }
    // Stateless: nothing is held back for a later call, so after this single decode hasError
    // covers the whole buffer, and any invalid sequence sends the file to the fallback. Plain
    // ASCII decodes without error and is therefore reported as UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        *encoding = QStringLiteral("UTF-8");
        return text;
    }
    *encoding = QStringLiteral("Windows-1252");
    // Any byte sequence decodes under this fallback, so parse never fails on the encoding.
    return Cp1252::decode(bytes);
}

// Splits the text into records of fields. A field that begins with a quote runs to its closing
// quote ("" inside is one quote); line breaks inside it stay in the value.
struct Splitter {
    // Held by reference: the Splitter must not outlive the text it walks, as in parse, where both
    // are locals of one scope.
    const QString& text;
    bool commas;
    // at is the next character to read and line the file line it sits on (1 for the header); both
    // carry over from one next() call to the following one.
    qsizetype at = 0;
    int line = 1;

    // With commas false, TAB and ';' both separate, so "a;b<TAB>c" gives three fields.
    bool isSeparator(QChar c) const {
        return commas ? c == QLatin1Char(',') : (c == QLatin1Char('\t') || c == QLatin1Char(';'));
    }
    bool atEnd() const { return at >= text.size(); }

    // One record; `firstLine` receives the line it starts on.
    QStringList next(int* firstLine) {
        *firstLine = line;
        QStringList fields;
        QString field;
        bool quoted = false;
        // fieldStart is true only at the start of the record or right after a separator; a quote
        // opens a quoted field only then, and anywhere else it is an ordinary character.
        bool fieldStart = true;
        while (at < text.size()) {
            const QChar c = text.at(at++);
            if (quoted) {
                if (c == QLatin1Char('"')) {
                    // A doubled quote inside a quoted field adds one quote and skips the second. A
                    // lone quote closes the field, and whatever follows it up to the separator is
                    // appended unquoted.
                    if (at < text.size() && text.at(at) == QLatin1Char('"')) {
                        field += c;
                        ++at;
                    } else {
                        quoted = false;
                    }
                } else {
                    // Line breaks inside quotes still advance the count, so later records keep
                    // their true file line. CR is dropped, so a CR LF inside a value is stored as
                    // LF alone.
                    if (c == QLatin1Char('\n')) ++line;
                    if (c != QLatin1Char('\r')) field += c;
                }
                continue;
            }
            if (c == QLatin1Char('"') && fieldStart) {
                quoted = true;
                fieldStart = false;
                continue;
            }
            // An unquoted line end closes the record; CR LF is consumed as one break, so it counts
            // as one line and not two.
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                if (c == QLatin1Char('\r') && at < text.size() && text.at(at) == QLatin1Char('\n')) ++at;
                ++line;
                break;
            }
            // The field is pushed even when empty, so "a;;b" gives three fields with an empty
            // middle one, and a trailing separator gives a last empty field.
            if (isSeparator(c)) {
                fields << field;
                field.clear();
                fieldStart = true;
                continue;
            }
            // The plain run up to the next separator, quote or line end, taken in one piece.
            qsizetype end = at;
            // Scanning ahead and appending the run in one piece avoids appending long plain values
            // one character at a time.
            while (end < text.size()) {
                const QChar d = text.at(end);
                if (d == QLatin1Char('\r') || d == QLatin1Char('\n') || isSeparator(d)) break;
                ++end;
            }
            field += c;
            field += QStringView(text).mid(at, end - at);
            at = end;
            fieldStart = false;
        }
        // The last field is pushed whether the loop stopped at a line break or at the end of the
        // text, so an empty line yields one empty field, which parse skips.
        fields << field;
        return fields;
    }
};

// ---- matching ----

struct FieldRule {
    int field;
    QStringList patterns; // flexible-search patterns; "=" in front: the whole header
    QString unless;       // a pattern that keeps the header from this field
};

// The fields in the order a header is offered to them: the most particular first, so that
// "Prénom" is a first name before it is a "nom" and "E-mail address" a mail before an address.
// A header naming both surname and first name ("Nom et prénom") is the combined surname field,
// split at reading, never the first name.
const std::vector<FieldRule>& rules() {
    // Order is significant: bestField returns the first rule with a matching pattern, so a header
    // has been tried against every earlier rule before it reaches Nom's second entry or
    // TelephoneDomicile.
    static const std::vector<FieldRule> table = {
        {Nom, {"nom*prenom", "=full name", "=name"}, {}},
        {NomDeNaissance, {"nom*naiss", "jeune fille", "maiden", "birth name"}, {}},
        {Prenom, {"prenom", "first name", "firstname", "given name", "forename"}, {}},
        {LieuDeNaissance, {"lieu*naiss", "birthplace", "place of birth", "birth place"}, {}},
        {DateDeNaissance, {"date*naiss", "birthday", "birth date", "date of birth", "anniversaire"}, {}},
        {LieuDeBapteme, {"lieu*bapt", "lieu*enro"}, {}},
        {DateDeBapteme, {"date*bapt", "date*enro"}, {}},
        {DateEntree, {"date*entr", "date*arriv"}, {}},
        {DateSortie, {"date*sort", "date*depart"}, {}},
        {TelephoneTravail, {"tel*trav", "tel*bureau", "work phone", "business phone", "office phone"}, {}},
        {Fax, {"fax"}, {}},
        {Portable, {"portable", "mobile", "cell", "gsm"}, {}},
        {EMail, {"*mail*", "mel*", "courriel"}, {}},
        {Adresse2, {"adresse*2*", "address*2", "street*2", "complement"}, {}},
        {CodePostal, {"code post", "adresse*3*", "cp", "zip", "postal", "postcode"}, {}},
        {Ville, {"ville", "commune", "city", "town", "localite"}, {}},
        {Profession, {"profession", "metier", "occupation", "job"}, {}},
        {Sexe, {"sexe", "sex", "gender"}, {}},
        {Civilite, {"civil", "=title", "=titre"}, {}},
        {Nom, {"nom", "last name", "lastname", "surname", "family name"}, {}},
        {Adresse1, {"adresse", "address", "street", "=rue"}, {}},
        {TelephoneDomicile, {"t?l*", "phone"}, QStringLiteral("code post")},
        {Baptiseur, {"baptiseur"}, {}},
        {NotesField, {"note", "comment", "remarque"}, {}},
    };
    return table;
}

// An "=" pattern compares the whole trimmed header in capitals without accents, so "=name" takes
// "Name" but not "Last name". Every other pattern goes to DirectorySearch::RechercheSouple.
bool matches(const QString& header, const QString& pattern) {
    if (pattern.startsWith(QLatin1Char('=')))
        return Cp1252::capitalsWithoutAccents(header.trimmed()).toUpper() ==
               Cp1252::capitalsWithoutAccents(pattern.mid(1)).toUpper();
    return DirectorySearch::RechercheSouple(header, pattern);
}

// The best field of a header, 0 for none.
int bestField(const QString& header) {
    // A rule whose unless pattern matches the header is skipped entirely, so a header matching
    // "code post" never becomes the home phone.
    for (const FieldRule& r : rules()) {
        if (!r.unless.isEmpty() && matches(header, r.unless)) continue;
        for (const QString& p : r.patterns) {
            if (matches(header, p)) return r.field;
        }
    }
    return 0;
}

// ---- rows ----

constexpr int widths[FieldCount + 1] = {0,  1,  4,  25, 25, 25, 40, 40, 9,  35, 20, 20,
                                        20, 40, 20, 10, 30, 30, 10, 30, 18, 10, 10, 0};

bool isDateField(int f) {
    return f == DateDeNaissance || f == DateDeBapteme || f == DateEntree || f == DateSortie;
}

// A date in any usual form: day first ("12/05/1990", "1/5/90", "12.05.1990") or year first
// ("1990-05-12"); a time after the date is ignored.
QString storedDate(const QString& value) {
    // The usual forms without a regular expression: three runs of digits.
    int parts[3] = {0, 0, 0};
    // digits counts the digits of each run, which tells a year from a day (a run of four is a
    // year); parts accumulates each run's value.
    int digits[3] = {0, 0, 0};
    int n = 0;
    bool inDigits = false;
    for (const QChar c : value) {
        if (c.isDigit()) {
            // A fourth run of digits, such as the hours of a time written after the date, leaves n
            // at 4. Neither quick form then applies, and the expression path below handles the
            // value.
            if (!inDigits && n == 3) {
                n = 4;
                break;
            }
            if (!inDigits) ++n;
            inDigits = true;
            parts[n - 1] = parts[n - 1] * 10 + c.digitValue();
            ++digits[n - 1];
        } else {
            inDigits = false;
            if (c == QLatin1Char(':')) break; // a time after the date
        }
    }
    // Year first: "1990-05-12" gives parts 1990, 5, 12 with digit counts 4, 2, 2. An impossible
    // date such as "1990-13-40" is rejected by QDate and yields an empty result, with no further
    // attempt.
    if (n == 3 && digits[0] == 4 && digits[1] <= 2 && digits[2] <= 2) {
        const QDate d(parts[0], parts[1], parts[2]);
        return d.isValid() ? Basic::dateText(d) : QString();
    }
    if (n == 3 && digits[0] <= 2 && digits[1] <= 2 && (digits[2] == 4 || digits[2] == 2)) {
        // A two-digit year below 30 is placed in the 2000s and any other in the 1900s: "1/5/90"
        // gives 1 May 1990, and "3/4/25" gives 3 April 2025.
        const int year = digits[2] == 4 ? parts[2] : (parts[2] < 30 ? 2000 : 1900) + parts[2];
        const QDate d(year, parts[1], parts[0]);
        return d.isValid() ? Basic::dateText(d) : QString();
    }
    // Other forms: a trailing time introduced by a space or a T is removed, then a year-first date
    // with a one- or two-digit month and day is tried, and the rest is left to Dates::stored.
    QString t = value.trimmed();
    static const QRegularExpression time(QStringLiteral("[ T]\\d{1,2}:\\d{2}(:\\d{2})?.*$"));
    t.remove(time);
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})$"));
    const QRegularExpressionMatch m = yearFirst.match(t);
    if (m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        return d.isValid() ? Basic::dateText(d) : QString();
    }
    // An empty result tells buildRows that the date could not be read.
    return Dates::stored(t);
}

QString upper(const QString& s) {
    return Cp1252::upper(s);
}

// The sex a civility tells, empty when it tells none.
QString sexOfCivility(const QString& civility) {
    // The civility is compared exactly after trimming and dropping one final dot, so "M." and
    // "MME." are recognised. buildRows always passes it in capitals, with "MONSIEUR" already
    // turned into "M.".
    QString c = civility.trimmed();
    if (c.endsWith(QLatin1Char('.'))) c.chop(1);
    static const QStringList men{"M", "MR", "MONS", "MSR"};
    static const QStringList women{"MME", "MLLE", "MRS", "MS", "MISS", "MELL", "MLE"};
    if (men.contains(c)) return QStringLiteral("M");
    if (women.contains(c)) return QStringLiteral("F");
    return {};
}

// The words of the report.
QString fieldWord(int f) {
    // Indexed by field number with entry 0 unused, so the order must follow the Field enumeration.
    // The words are lower case because they are used inside remarks.
    static const char* const names[FieldCount + 1] = {"",
                                                      "sexe",
                                                      "civilité",
                                                      "nom",
                                                      "prénom",
                                                      "nom de naissance",
                                                      "adresse (l1)",
                                                      "adresse (l2)",
                                                      "code postal",
                                                      "ville",
                                                      "téléphone",
                                                      "fax",
                                                      "portable",
                                                      "e-mail",
                                                      "téléphone professionnel",
                                                      "date de naissance",
                                                      "lieu de naissance",
                                                      "profession",
                                                      "date de baptême",
                                                      "lieu de baptême",
                                                      "baptiseur",
                                                      "date d'entrée",
                                                      "date de sortie",
                                                      "notes"};
    return QString::fromUtf8(names[f]);
}

// ---- import ----

QString duplicateKey(const QString& surname, const QString& firstName) {
    // The surname is compared in capitals and the first name as written, so "Dupont Jean" and
    // "DUPONT Jean" collide but "DUPONT JEAN" and "DUPONT Jean" do not. Right-trimming makes the
    // fixed 25-character names read from the member file compare equal to imported ones.
    return upper(Basic::rightTrimmed(surname)) + QLatin1Char('\t') + Basic::rightTrimmed(firstName);
}

MemberRecord recordOf(const Row& row, const QString& today) {
    const auto& v = row.values;
    MemberRecord r = MemberRecord::blank();
    // A blank sex is stored as a single space; otherwise only its first character is kept.
    r.Sexe = v[Sexe].isEmpty() ? QStringLiteral(" ") : v[Sexe].left(1);
    r.Civilite = v[Civilite];
    r.Nom = v[Nom];
    r.Prenom = v[Prenom];
    r.Nom_de_naissance = v[NomDeNaissance];
    r.Adresse1 = v[Adresse1];
    r.Adresse2 = v[Adresse2];
    r.CodePostal = v[CodePostal];
    r.Adresse3 = v[Ville];
    r.TelephoneDomicile = v[TelephoneDomicile];
    r.Fax = v[Fax];
    r.Portable = v[Portable];
    r.EMail = v[EMail];
    r.TelephoneTravail = v[TelephoneTravail];
    r.Date_de_naissance = v[DateDeNaissance];
    r.Lieu_de_naissance = v[LieuDeNaissance];
    r.Profession = v[Profession];
    r.Date_de_bapteme = v[DateDeBapteme];
    r.Lieu_de_bapteme = v[LieuDeBapteme];
    r.Baptiseur = v[Baptiseur];
    // A blank date leaves the pair blank as it is (the record gets the same spaces).
    if (!v[DateEntree].isEmpty()) r.setDateEntree(0, v[DateEntree]);
    if (!v[DateSortie].isEmpty()) r.setDateSortie(0, v[DateSortie]);
    // Membership follows the dates. An entry date without an exit date makes a current member. An
    // exit date sets the exit reason to 6, whether or not an entry date is given, and no dates
    // leave both unset.
    r.Est_Membre[0] = !v[DateEntree].isEmpty() && v[DateSortie].isEmpty();
    r.Raison_Sortie[0] = (!v[DateSortie].isEmpty() && !r.Est_Membre[0]) ? 6 : 0;
    r.DateMaj = today;
    // The former member's mark before the code and the duplicate check, which both read the surname.
    AppliquerMarqueAncien(r);
    return r;
}

} // namespace

Table parse(const QByteArray& bytes) {
    Table t;
    const QString text = decodeText(bytes, &t.encoding);
    // Only the first line decides the separator: commas are used only when it holds a comma and
    // neither TAB nor ';', so a ';' file whose values contain commas still splits on ';'.
    qsizetype headerEnd = text.indexOf(QLatin1Char('\n'));
    const QString headerLine = text.left(headerEnd < 0 ? text.size() : headerEnd);
    const bool commas = !headerLine.contains(QLatin1Char('\t')) && !headerLine.contains(QLatin1Char(';')) &&
                        headerLine.contains(QLatin1Char(','));
    Splitter split{text, commas};
    // Empty input gives a Table with only its encoding set.
    if (split.atEnd()) return t;
    int line = 0;
    for (const QString& h : split.next(&line)) {
        // The first blank header ends the header list, and at most MaxColumns headers are kept;
        // matchColumns can only propose columns that have a header.
        if (h.trimmed().isEmpty() || t.headers.size() == MaxColumns) break;
        t.headers << h.trimmed();
    }
    while (!split.atEnd()) {
        QStringList fields = split.next(&line);
        // A record made of one blank field is skipped, but its line was still counted, so the
        // numbers kept for later lines stay true to the file.
        if (fields.size() == 1 && fields.first().trimmed().isEmpty()) continue; // a blank line
        t.lines.push_back(std::move(fields));
        t.lineNumbers.push_back(line);
    }
    return t;
}

bool readFile(const QString& path, Table& table, QString* error) {
    QFile f(path);
    // On failure the table is left untouched, and error, when given, receives Qt's message.
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    table = parse(f.readAll());
    return true;
}

Mapping matchColumns(const QStringList& headers) {
    Mapping m{};
    for (int i = 0; i < headers.size(); ++i) {
        const int f = bestField(headers[i]);
        // A field keeps the first column that names it. A later column naming the same field gets
        // no field at all and is not offered to its next-best one. Columns are stored 1-based, so
        // 0 can mean none.
        if (f && m[f] == 0) m[f] = i + 1;
    }
    return m;
}

int fieldWidth(int field) {
    // Fields out of range, including 0, give 0, the same as the unlimited notes.
    return field >= 1 && field <= FieldCount ? widths[field] : 0;
}

QString fieldName(AppContext& ctx, int field) {
    switch (field) {
    case DateDeBapteme:
        // The three baptism fields take their titles from catalogue texts that ChampTexte adapts
        // to the structure kind.
        return ChampTexte(ctx.TexteCatalogue(125), ctx.structureKind());
    case LieuDeBapteme:
        return ChampTexte(ctx.TexteCatalogue(147), ctx.structureKind());
    case Baptiseur:
        return ChampTexte(ctx.TexteCatalogue(178), ctx.structureKind());
    default:
        break;
    }
    // For the fields from home phone to profession, a non-empty catalogue title wins; an empty one
    // falls through to fieldWord.
    if (field >= TelephoneDomicile && field <= Profession) {
        const QString title = ChampTexte(ctx.TexteCatalogue(100), field);
        if (!title.isEmpty()) return title;
    }
    static const char* const shown[] = {"",
                                        "Sexe",
                                        "Civilité",
                                        "Nom (et prénom)",
                                        "Prénom",
                                        "Nom de naissance",
                                        "Adresse (l1)",
                                        "Adresse (l2)",
                                        "Code postal (et ville)",
                                        "Ville"};
    // shown is indexed by field number, so only Sexe to Ville may read it.
    if (field >= Sexe && field <= Ville) return QString::fromUtf8(shown[field]);
    if (field == DateEntree) return QStringLiteral("Date entrée");
    if (field == DateSortie) return QStringLiteral("Date sortie");
    if (field == NotesField) return QStringLiteral("Notes");
    return fieldWord(field);
}

std::vector<Row> buildRows(const Table& table, const Mapping& mapping) {
    std::vector<Row> rows;
    rows.reserve(table.lines.size());
    for (size_t li = 0; li < table.lines.size(); ++li) {
        const QStringList& fields = table.lines[li];
        Row row;
        row.line = table.lineNumbers[li];
        // V returns the trimmed value of the column mapped to f, or an empty string when the field
        // is unmapped or the line is shorter than that column.
        const auto V = [&](int f) {
            const int c = mapping[f];
            return c > 0 && c <= fields.size() ? fields[c - 1].trimmed() : QString();
        };
        auto& v = row.values;
        // Only the first letter counts: "Femme" gives F, "Homme" or "H" gives M, and anything else
        // leaves the sex empty.
        const QString sex = upper(V(Sexe).left(1));
        if (sex == QLatin1String("M") || sex == QLatin1String("F")) v[Sexe] = sex;
        if (sex == QLatin1String("H")) v[Sexe] = QStringLiteral("M"); // homme
        // Full French civilities become their short forms; any other civility is kept in capitals
        // and cut to four characters, so "Docteur" becomes "DOCT".
        QString civ = upper(V(Civilite));
        if (civ == QLatin1String("MONSIEUR"))
            civ = QStringLiteral("M.");
        else if (civ == QLatin1String("MADAME"))
            civ = QStringLiteral("MME");
        else if (civ == QLatin1String("MADEMOISELLE"))
            civ = QStringLiteral("MLLE");
        else
            civ = civ.left(4);
        v[Civilite] = civ;
        // A civility that tells no sex leaves it unknown (never "F" by default).
        if (v[Sexe].isEmpty() || mapping[Sexe] == 0) {
            // Example: with a sex column giving "F", the civility is ignored. With no sex column,
            // "MME" gives F and an unknown civility clears the sex. With a sex column left empty
            // on this line, only a telling civility fills it.
            const QString s = sexOfCivility(civ);
            if (!s.isEmpty() || mapping[Sexe] == 0) v[Sexe] = s;
        }
        const QString name = V(Nom);
        if (mapping[Prenom] == 0) {
            // Without a first-name column, the name is split at the first space found from
            // position 3 on, so "LE GOFF Yann" gives "LE GOFF" and "Yann". A space at position 3,
            // as in "ABC Jean", or no space at all keeps the whole text as the surname.
            const qsizetype space = name.indexOf(QLatin1Char(' '), 3);
            if (space > 3) {
                v[Nom] = upper(name.left(space).trimmed());
                v[Prenom] = name.mid(space + 1).trimmed();
            } else {
                v[Nom] = upper(name);
            }
        } else {
            v[Nom] = upper(name);
            v[Prenom] = V(Prenom);
        }
        // The birth name defaults to the surname just computed when its column is missing or
        // empty.
        v[NomDeNaissance] =
            mapping[NomDeNaissance] == 0 || V(NomDeNaissance).isEmpty() ? v[Nom] : upper(V(NomDeNaissance));
        v[Adresse1] = V(Adresse1);
        v[Adresse2] = V(Adresse2);
        const QString place = V(CodePostal);
        if (mapping[Ville] == 0) {
            const qsizetype space = place.indexOf(QLatin1Char(' '));
            // Only a part with a digit is a postcode: "LE MANS" stays a town.
            static const QRegularExpression digit(QStringLiteral("\\d"));
            // The postcode is split off only when the first space lies at positions 1 to 9 and the
            // part before it holds a digit, so "75001 PARIS" gives "75001" and "PARIS".
            if (space > 0 && space < 10 && place.left(space).contains(digit)) {
                v[CodePostal] = upper(place.left(space));
                v[Ville] = upper(place.mid(space + 1).trimmed());
            } else {
                v[Ville] = upper(place);
            }
        } else {
            v[CodePostal] = upper(place);
            v[Ville] = upper(V(Ville));
        }
        // The fields from home phone to notes are taken as they stand, trimmed; dates and some
        // places are reworked in the pass below.
        for (int f = TelephoneDomicile; f <= NotesField; ++f)
            v[f] = V(f);
        // This pass runs once every value is set, so the width cut applies to the normalised
        // values, including the names made upper case.
        for (int f = 1; f <= FieldCount; ++f) {
            // An unreadable date is emptied and noted in the remarks, which later makes the row a
            // partial import rather than a refusal.
            if (isDateField(f) && !v[f].isEmpty()) {
                const QString d = storedDate(v[f]);
                if (d.isEmpty())
                    row.remarks
                        << QStringLiteral("%1 illisible « %2 », laissée vide").arg(fieldWord(f), v[f]);
                v[f] = d;
            }
            if (f == LieuDeNaissance || f == LieuDeBapteme || f == Baptiseur) v[f] = upper(v[f]);
            // Values longer than their record width are cut, and the cut is noted; a width of 0
            // (index 0 and the notes) means no limit. With a width of 25, a 30-character surname
            // keeps its first 25 characters.
            if (widths[f] > 0 && v[f].size() > widths[f]) {
                row.remarks << QStringLiteral("%1 coupé à %2 caractères").arg(fieldWord(f)).arg(widths[f]);
                v[f] = v[f].left(widths[f]);
            }
        }
        // The key joins the first six characters of the surname and four of the first name, each
        // passed through Basic::fitted to that width.
        row.sortKey = Basic::fitted(v[Nom].left(6), 6) + Basic::fitted(v[Prenom].left(4), 4);
        rows.push_back(std::move(row));
    }
    // On the keys' bytes, encoded once, and through positions: a row is large to move. The rows
    // then go to their places along the cycles of the order, without a second vector.
    std::vector<QByteArray> keys;
    keys.reserve(rows.size());
    for (const Row& row : rows)
        keys.push_back(Cp1252::encode(row.sortKey));
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // stable_sort keeps rows with equal keys in their file order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    // order[i] names the row that belongs at position i. Each cycle is walked once, moving rows
    // into place and marking positions done. With order 2,0,1, old row 2 goes to 0, old row 1 goes
    // to 2, and the saved old row 0 goes to 1.
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == i) continue;
        Row first = std::move(rows[i]);
        size_t j = i;
        for (size_t k = order[j]; k != i; k = order[j]) {
            rows[j] = std::move(rows[k]);
            order[j] = j;
            j = k;
        }
        order[j] = j;
        rows[j] = std::move(first);
    }
    return rows;
}

QString reportText(AppContext& ctx, const Report& report, bool whole) {
    // The count imported always comes first, and each further part is separated from it by a blank
    // line.
    QStringList parts{ctx.TexteCatalogue(77, QString::number(report.imported))};
    if (!report.duplicates.empty()) {
        // The names on lines of their own: the text's parameter would lose a leading line break.
        QStringList lines{ctx.TexteCatalogue(76, QString())};
        int length = 0;
        for (const auto& d : report.duplicates) {
            // The budget counts each name plus two characters. With 30-character names the length
            // reaches 256 after eight names, so a ninth is replaced by "...".
            if (!whole && length > 255) {
                lines << QStringLiteral("...");
                break;
            }
            lines << d.reason;
            length += static_cast<int>(d.reason.size()) + 2;
        }
        parts << lines.join(QLatin1Char('\n'));
        // The advice follows the duplicates only when message 35 can be read from the catalogue.
        if (const auto advice = ctx.catalogue.readMessage(35)) parts << advice->text;
    }
    // Each list adds a heading with its count, then one line per item that gives its file line
    // number.
    const auto detail = [&parts](const QString& heading, const std::vector<Report::Line>& list) {
        if (list.empty()) return;
        QStringList lines{heading.arg(list.size())};
        for (const auto& l : list)
            lines << QStringLiteral("Ligne %1 : %2").arg(l.line).arg(l.reason);
        parts << lines.join(QLatin1Char('\n'));
    };
    if (whole) {
        detail(QStringLiteral("%1 ligne(s) refusée(s) :"), report.refused);
        detail(QStringLiteral("%1 ligne(s) importée(s) en partie :"), report.partial);
    } else if (!report.refused.empty() || !report.partial.empty()) {
        parts << QStringLiteral("%1 ligne(s) refusée(s) et %2 importée(s) en partie : le détail, ligne par "
                                "ligne, est affiché sous les correspondances, d'où vous pouvez l'enregistrer.")
                     .arg(report.refused.size())
                     .arg(report.partial.size());
    }
    return parts.join(QStringLiteral("\n\n"));
}

QString refusal(AppContext& ctx) {
    // The checks run in this order, and the first that fails gives the reason.
    if (!ctx.user.loggedIn()) return QStringLiteral("aucun utilisateur n'est connecté");
    if (!ctx.user.has(Right::ManageMembers))
        return QStringLiteral("l'import est réservé aux utilisateurs qui ont le droit de gérer les membres");
    if (ctx.editInProgress()) return QStringLiteral("une modification est en cours dans une autre fenêtre");
    // Two or more users counted at work in the data folder prevent the import.
    if (AccessMarkers::usersAtWork(ctx.dataFolder()) >= 2)
        return QStringLiteral("d'autres utilisateurs travaillent dans le dossier « %1 »")
            .arg(ctx.dataFolder());
    return {};
}

Report importRows(AppContext& ctx, const std::vector<Row>& rows, const std::vector<int>& chosenIn, bool trial,
                  Progress* shown) {
    // shown, when given, replaces the context's progress for the whole run.
    Progress& progress = shown ? *shown : ctx.progress;
    Report report;
    // An empty choice stands for every row, in row order.
    std::vector<int> chosen = chosenIn;
    if (chosen.empty()) {
        chosen.resize(rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            chosen[i] = static_cast<int>(i);
    }
    BusyScope busy(progress);
    const qsizetype total = static_cast<qsizetype>(chosen.size());
    // Every person already there, read once: each row is then one look-up, whatever the size.
    std::unordered_set<QString> known;
    QByteArray members;
    int count = 0;
    {
        // The view lives only in this block, so it is released before the member file is closed
        // and replaced below.
        const MemberFileView view(ctx);
        count = view.count();
        known.reserve(size_t(count) + chosen.size());
        for (int n = 1; n <= count; ++n) {
            const char* rec = view.record(n);
            // Records whose two Actif bytes are both zero are skipped, so their names never count
            // as duplicates.
            if (rec[MemberOffsets::Actif] == 0 && rec[MemberOffsets::Actif + 1] == 0) continue;
            known.insert(duplicateKey(Cp1252::decode(rec + MemberOffsets::Nom, 25),
                                      Cp1252::decode(rec + MemberOffsets::Prenom, 25)));
        }
        if (!trial) {
            members.reserve(qsizetype(count + total) * MemberRecord::Length);
            // The whole existing member file is copied as one block, so the new records can be
            // appended and written in a single replacement; a trial skips the copy.
            members.append(view.record(1), qsizetype(count) * MemberRecord::Length);
        }
    }
    // before keeps the number of persons already stored, which the code and index checks below
    // compare with.
    const int before = count;
    QByteArray newCodes;
    if (!trial) newCodes.reserve(total * MemberCodeRecord::Length);
    report.importedRows.reserve(size_t(total));
    std::vector<std::pair<int, QString>> notes;
    for (qsizetype i = 0; i < total; ++i) {
        const Row& row = rows[chosen[i]];
        // Progress is refreshed at i = 0, 256, 512 and so on, which keeps the window responsive
        // without an update on every row.
        if ((i & 255) == 0) {
            progress.set(0, double(total), double(i));
            progress.keepResponsive();
        }
        // The checks run in order: empty surname, then duplicate, then capacity. A row refused by
        // one check is never counted by the next.
        if (row.values[Nom].trimmed().isEmpty()) {
            report.refused.push_back({row.line, QStringLiteral("nom vide")});
            continue;
        }
        const MemberRecord rec = recordOf(row, ctx.todayText);
        const QString key = duplicateKey(rec.Nom, rec.Prenom);
        // known also holds the rows accepted earlier in this loop, so the second of two identical
        // lines is reported as a duplicate.
        if (known.count(key)) {
            report.duplicates.push_back({row.line, NomAffiche(rec, NameOrder::SurnameFirst)});
            continue;
        }
        // count includes persons already stored and those accepted so far, so once the folder is
        // full every later non-duplicate row is refused.
        if (count >= FileTable::Max16BitRecords) {
            report.refused.push_back(
                {row.line, QStringLiteral("le dossier contient déjà %1 personnes, le maximum")
                               .arg(Basic::thousands(FileTable::Max16BitRecords))});
            continue;
        }
        // From here on the row counts as imported whether or not this is a trial, so a trial's
        // report matches a real run.
        known.insert(key);
        ++count;
        report.imported++;
        report.importedRows.push_back(chosen[i]);
        if (!row.remarks.isEmpty())
            report.partial.push_back({row.line, row.remarks.join(QStringLiteral(" ; "))});
        if (trial) continue;
        members += encodeRecord(rec);
        newCodes += Cp1252::encode(CodeMembre(rec));
        // Notes are keyed by the new person's number, which is count after the increment: the
        // person's position in the member file.
        if (!row.values[NotesField].trimmed().isEmpty()) notes.emplace_back(count, row.values[NotesField]);
    }
    progress.reset();
    // A trial, or an import with nothing accepted, writes nothing.
    if (trial || report.imported == 0) return report;

    // Records first, then codes and index: a start after a failure in between rebuilds the two
    // from the records.
    FileTable& files = ctx.files;
    // The three files are closed before their contents are replaced on disk.
    for (int slot : {Slot::Members, Slot::MemberCodes, Slot::MemberIndex})
        files.close(slot);
    FileOps::replaceWholeFileOrThrow(ctx.dataPath(FileTable::info(Slot::Members).stem), members);
    MemberFiles memberFiles(ctx);
    QByteArray codes = memberFiles.readCodes();
    std::vector<qint16> index = memberFiles.readIndex();
    bool dirty = true;
    // Codes and index are extended only when they match the old person count (10 bytes of code and
    // one index entry a person). Otherwise the codes are rebuilt from the whole member file.
    if (codes.size() != qsizetype(before) * 10 || static_cast<int>(index.size()) != before) {
        memberFiles.ReconstruireCodes();
    } else {
        codes += newCodes;
        // The index holds one little-endian 16-bit record number per person. Old entries are kept
        // and each new person gets its own 1-based number, so before = 3 and count = 5 give the
        // old three followed by 4 and 5, which TrierIndexMembres then sorts.
        QByteArray indexBytes(qsizetype(count) * 2, '\0');
        for (int i = 0; i < count; ++i)
            qToLittleEndian<qint16>(static_cast<qint16>(i < before ? index[i] : i + 1),
                                    indexBytes.data() + 2 * i);
        FileOps::replaceWholeFileOrThrow(ctx.dataPath(FileTable::info(Slot::MemberCodes).stem), codes);
        FileOps::replaceWholeFileOrThrow(ctx.dataPath(FileTable::info(Slot::MemberIndex).stem), indexBytes);
        memberFiles.TrierIndexMembres(dirty, MemberFiles::SortPresent);
    }
    // Every membership file covers the new persons too (as none of the groups).
    {
        // The member file stays open while each group's membership file is opened and closed
        // again.
        OpenedSlot opened(files, Slot::Members);
        const int groups = Groups::count(ctx);
        for (int g = 1; g <= groups; ++g) {
            if (!Groups::hasMembershipFile(ctx, g)) continue;
            files.OuvrirAppartenance(g, Slot::Membership);
            files.close(Slot::Membership);
        }
    }
    // Notes are written last, under the logged-in user. A failure throws after the member files
    // are already written, and any notes saved before it remain.
    for (const auto& [member, text] : notes) {
        QString error;
        if (!Notes::saveNote(Notes::noteFilePath(ctx, ctx.user.number, member), text, &error))
            throw StoreError(error);
    }
    return report;
}

} // namespace DirectoryImport
