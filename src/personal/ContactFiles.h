#pragma once
#include "personal/ContactRecord.h"

#include <QByteArray>
#include <QString>
#include <vector>

class AppContext;

// The logged-in user's personal directory on its four slots: contacts (22), their codes (23),
// the index in code order (24) and the ten categories (25). Each operation opens the files it
// needs and closes them again.
class ContactFiles {
public:
    explicit ContactFiles(AppContext& ctx) : m_ctx(ctx) {}

    // A head holds at most this many attached contacts.
    static constexpr int HouseholdSlots = 10;

    int count();
    // A contact as the windows may use it: a category outside 0..9 reads as 0, household
    // numbers outside 1..count as 0 (damaged or foreign files never lead outside the file).
    ContactRecord read(int contact);
    // Every record (deleted ones too), read as `read` does, contact n at n - 1.
    std::vector<ContactRecord> readAll();
    // Writes the record and its code.
    void write(int contact, const ContactRecord& rec, bool& indexDirty);
    // The number a new contact takes: the first contact in index order whose `Nom` is blank,
    // else count + 1.
    int freeNumber();
    // Writes a new contact at `freeNumber`, appending it to the index when the file grew.
    int add(const ContactRecord& rec, bool& indexDirty);

    std::vector<qint16> readIndex();
    QByteArray readCodes();
    // The codes computed from the contact file.
    QByteArray computedCodes();

    // Mode 1 sorts the present index, mode 2 rebuilds it from record order (the member index's
    // sort, on the contact files). Nothing while `indexDirty` is clear; clears it.
    enum Mode { SortPresent = 1, FromRecords = 2 };
    void sortIndex(bool& indexDirty, int mode);
    void rebuildCodes();
    // At login: the files exist, codes rebuilt when their count differs from the contacts',
    // the index rebuilt when its length does; the default categories when fewer than ten.
    void checkAtLogin();

    // The ten categories, record 1 ("none") first; written with their defaults when the file
    // holds fewer than ten.
    std::vector<ContactCategoryRecord> categories();
    void writeCategories(const std::vector<ContactCategoryRecord>& categories);

private:
    void writeWhole(int slot, const QByteArray& bytes);
    void writeCode(int contact, const ContactRecord& rec);

    AppContext& m_ctx;
};

namespace Contacts {

// The sort code of a contact: a person's first 6 characters of the padded surname and 4 of
// the padded first name, an organisation's first 10 of `Nom`, in upper case; 10 spaces for a
// deleted contact.
QString CodeContact(const ContactRecord& c);
// The view's sort key: the code, ending "ZZ" when it does not begin with a capital A-Z.
QString sortKey(const QString& code);

// The name in lists, cards and captions: surname first for a person ("MARTIN Paul"), the whole
// name for an organisation.
QString NomListe(const ContactRecord& c);

// The name of an organisation, `Nom` and `Prenom` as one 50-character text split into the two
// fields, and back.
void setOrganisationName(ContactRecord& c, const QString& name);
QString organisationName(const ContactRecord& c);

// Colours stored 0x00BBGGRR.
quint32 storedColour(int red, int green, int blue);

} // namespace Contacts
