#pragma once
#include "personal/ContactRecord.h"

#include <QString>
#include <vector>

class AppContext;

// Reading a user's personal directory. Readers never create its files: a user who never logged in
// simply has no contacts.
namespace Contacts {

struct Entry {
    int number = 0; // the contact number
    ContactRecord record;
};

// The user's live contacts (a blank `Nom` is a deleted one) in the order of the contact index;
// numbers of the index outside the contact file are passed over. A missing file reads as empty.
std::vector<Entry> inIndexOrder(AppContext& ctx, int user);

// The user's category names, record 1 (no category) first; missing records read as blank.
std::vector<QString> categoryNames(AppContext& ctx, int user);

// The contact name: for a person the trimmed first name, a space and the trimmed surname; for an
// organisation `Nom` and `Prenom` together, right-trimmed.
QString NomContact(const ContactRecord& c);

} // namespace Contacts
