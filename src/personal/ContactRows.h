#pragma once
#include "personal/ContactRecord.h"

#include <QString>
#include <functional>
#include <vector>

class AppContext;
class ContactFiles;

// The texts the personal directory's windows show and print for a contact.
namespace ContactRows {

// `Adresse1`, `Adresse2` when not blank, then the postcode and the town; a line break only after
// a text that is not empty.
QString addressLines(const ContactRecord& c);

// One row of `Voir_RepertoirePerso`.
struct ViewRow {
    int number = 0;
    QString key; // the sort key (column 2)
    int category = 0;
    QString sexe;
    QString name;     // surname first
    QString address;  // or "(Voir " + the head's name + ")" for a member of a person's household
    QString home;     // "Tél. : …" and "Fax : …"; empty in a person's household
    QString personal; // "Port. : …", "Trav. : …", "Mail : …"
};
// The head is read through `headOf` (a deleted or missing head reads as a deleted record).
ViewRow viewRow(int number, const ContactRecord& c, const QString& code,
                const std::function<ContactRecord(int)>& headOf);

// The three columns of "Imprimer la sélection": name, address and home telephones, personal
// numbers and mail; always the contact's own address.
struct PrintRow {
    QString name, details, phones;
};
PrintRow printRow(const ContactRecord& c);

// The text of an address label: the civility in full (or none), the surname and the first name,
// then the address lines.
QString labelText(AppContext& ctx, const ContactRecord& c);

// The card: "Né(e) le … (N ans)" for a person, "Création le …" for an organisation, or empty; and
// the three address lines.
QString birthLine(const ContactRecord& c, const QString& today);
QString cardAddress(const ContactRecord& c);

// The card's family list: the head then its other attached contacts, or the contact's own
// attached contacts; each name without the surname it shares with the card's contact, with the
// age when known.
struct FamilyRow {
    int number = 0;
    QString sexe;
    QString name;
};
std::vector<FamilyRow> family(ContactFiles& files, int contact, const QString& today);

// The picker: the contacts of tab 1 to 26 ("A" to "Z") or 27 ("*": codes not blank that do not
// begin with a capital A-Z), in index order.
constexpr int StarTab = 27;
struct PickerRow {
    int number = 0;
    QString sexe;
    QString name;
};
std::vector<PickerRow> pickerRows(ContactFiles& files, int tab);

} // namespace ContactRows
