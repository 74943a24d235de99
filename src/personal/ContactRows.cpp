/*
 * Turns contact records into the texts the personal directory shows and prints: list rows, print
 * columns, address labels, card lines, the card's family list and the picker's letter tabs. Blank
 * parts are dropped by lines, which joins whatever remains with CRLF. family and pickerRows read
 * through ContactFiles, so household numbers and categories arrive already range-checked by its
 * read. viewRow gets a contact's head only through the caller's headOf.
 */
#include "personal/ContactRows.h"

#include "common/Cp1252.h"
#include "directory/MemberOps.h"
#include "personal/ContactFiles.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/Dates.h"

namespace ContactRows {

namespace {

// The parts that are not blank, one a line.
QString lines(const QStringList& parts) {
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty()) kept << p;
    return kept.join(QStringLiteral("\r\n"));
}

QString labelled(const QString& label, const QString& value) {
    return value.trimmed().isEmpty() ? QString() : label + value.trimmed();
}

QString townLine(const ContactRecord& c) {
    // Postcode "75001" and town "PARIS" give "75001 PARIS". When either is missing, the outer trim
    // leaves the other on its own.
    return (c.CodePostal.trimmed() + QLatin1Char(' ') + c.Adresse3.trimmed()).trimmed();
}

// A relative's name on the card: the surname left out when it is the card contact's.
QString relativeName(const ContactRecord& c, const QString& ownSurname) {
    // Contact "MARTIN Paul" shown on MARTIN's card appears as "Paul". With a blank first name the
    // full list name is kept, so the line is never empty.
    if (c.isPerson() && c.Nom.trimmed() == ownSurname.trimmed() && !c.Prenom.trimmed().isEmpty())
        return c.Prenom.trimmed();
    return Contacts::NomListe(c);
}

} // namespace

QString addressLines(const ContactRecord& c) {
    return lines({Basic::rightTrimmed(c.Adresse1), Basic::rightTrimmed(c.Adresse2), townLine(c)});
}

ViewRow viewRow(int number, const ContactRecord& c, const QString& code,
                const std::function<ContactRecord(int)>& headOf) {
    ViewRow r;
    r.number = number;
    r.key = Contacts::sortKey(code);
    r.category = c.Categorie;
    r.sexe = c.Sexe;
    r.name = Contacts::NomListe(c);
    // The head is fetched only when one is set. Otherwise a default record is used, which reads as
    // deleted because its Nom is empty.
    const ContactRecord head = c.ChefDuFoyer > 0 ? headOf(c.ChefDuFoyer) : ContactRecord{};
    // Only a live person head replaces the address with "(Voir …)" and leaves home empty. An
    // organisation head or a deleted head keeps the contact's own address and home numbers.
    if (c.ChefDuFoyer > 0 && !head.isDeleted() && head.isPerson()) {
        r.address = QStringLiteral("(Voir ") + relativeName(head, c.Nom) + QLatin1Char(')');
    } else {
        r.address = addressLines(c);
        r.home = lines({labelled(QStringLiteral("Tél. : "), c.TelephoneDomicile),
                        labelled(QStringLiteral("Fax : "), c.Fax)});
    }
    // The personal numbers and mail are always the contact's own, whatever the household.
    r.personal = lines({labelled(QStringLiteral("Port. : "), c.Portable),
                        labelled(QStringLiteral("Trav. : "), c.TelephoneTravail),
                        labelled(QStringLiteral("Mail : "), c.EMail)});
    return r;
}

PrintRow printRow(const ContactRecord& c) {
    PrintRow p;
    p.name = Contacts::NomListe(c);
    // An inner lines call returns an empty text when both its fields are blank, so the outer call
    // drops it instead of leaving a blank line.
    p.details = lines({addressLines(c), lines({labelled(QStringLiteral("Tél. dom. : "), c.TelephoneDomicile),
                                               labelled(QStringLiteral("Fax : "), c.Fax)})});
    p.phones = lines({lines({labelled(QStringLiteral("Mobile : "), c.Portable),
                             labelled(QStringLiteral("Tél. travail : "), c.TelephoneTravail)}),
                      labelled(QStringLiteral("E-mail : "), c.EMail)});
    return p;
}

QString labelText(AppContext& ctx, const ContactRecord& c) {
    QString first;
    if (c.isPerson()) {
        const QString civility =
            c.Civilite.trimmed().isEmpty() ? QString() : CiviliteLongue(ctx, c.Civilite.trimmed());
        first =
            (civility + QLatin1Char(' ') + c.Nom.trimmed() + QLatin1Char(' ') + c.Prenom.trimmed()).trimmed();
    } else {
        first = Contacts::organisationName(c);
    }
    return lines({first, Basic::rightTrimmed(c.Adresse1), Basic::rightTrimmed(c.Adresse2), townLine(c)});
}

QString birthLine(const ContactRecord& c, const QString& today) {
    const QString birth = c.Date_de_naissance.trimmed();
    if (birth.isEmpty()) return QString();
    // An organisation's date is its creation: it has no age.
    if (!c.isPerson()) return QStringLiteral("Création le ") + birth;
    QString line = QStringLiteral("Né(e) le ") + birth;
    // The age is added only when Dates::age yields a value for this birth date and today.
    if (const auto age = Dates::age(birth, today)) line += QStringLiteral(" (%1 ans)").arg(*age);
    return line;
}

QString cardAddress(const ContactRecord& c) {
    // This always gives three lines, blank ones included, unlike addressLines.
    return c.Adresse1.trimmed() + QStringLiteral("\r\n") + c.Adresse2.trimmed() + QStringLiteral("\r\n") +
           c.CodePostal.trimmed() + QLatin1Char(' ') + c.Adresse3.trimmed();
}

std::vector<FamilyRow> family(ContactFiles& files, int contact, const QString& today) {
    std::vector<FamilyRow> out;
    const ContactRecord own = files.read(contact);
    auto add = [&](int n) {
        // Zero, the card's own contact and deleted records are skipped, so the card never lists
        // itself.
        if (n <= 0 || n == contact) return;
        const ContactRecord c = files.read(n);
        if (c.isDeleted()) return;
        QString name = relativeName(c, own.Nom);
        if (const auto age = c.isPerson() ? Dates::age(c.Date_de_naissance.trimmed(), today) : std::nullopt)
            name += QStringLiteral(" (%1 ans)").arg(*age);
        out.push_back({n, c.Sexe, name});
    };
    // A contact with a head lists the head and then the head's members, skipping itself. A head
    // lists its own members. Names drop the card contact's surname, not the head's.
    if (own.ChefDuFoyer > 0) {
        add(own.ChefDuFoyer);
        for (const qint16 m : files.read(own.ChefDuFoyer).MembresDuFoyer)
            add(m);
    } else {
        for (const qint16 m : own.MembresDuFoyer)
            add(m);
    }
    return out;
}

std::vector<PickerRow> pickerRows(ContactFiles& files, int tab) {
    std::vector<PickerRow> out;
    const QByteArray codes = files.readCodes();
    const int total = files.count();
    // Tabs 1 to 26 give the letters A to Z. Any other tab, StarTab included, gives the star list.
    const char letter = tab >= 1 && tab <= 26 ? char('A' + tab - 1) : 0;
    for (const qint16 n : files.readIndex()) {
        if (n < 1 || n > total) continue;
        const qsizetype at = qsizetype(n - 1) * 10;
        if (at + 10 > codes.size()) continue;
        const char first = codes.at(at);
        const bool capital = first >= 'A' && first <= 'Z';
        if (letter) {
            // The index is walked in code order, so the first capital past the tab's letter ends
            // the walk. Codes that do not start with a capital are skipped without stopping it.
            if (capital && first > letter) break;
            if (first != letter) continue;
        } else if (capital || codes.mid(at, 10) == QByteArray(10, ' ')) {
            continue;
        }
        const ContactRecord c = files.read(n);
        // The record is read as well, so a deleted contact whose code is not blank is left out.
        if (c.isDeleted()) continue;
        out.push_back({n, c.Sexe, Contacts::NomListe(c)});
    }
    return out;
}

} // namespace ContactRows
