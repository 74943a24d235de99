#pragma once
#include <QString>

class AppContext;

// A recipient handed to the mail: the address and the display name (first name, space, surname)
// Maris Mails shows. An empty address means nobody.
struct MailRecipient {
    QString address;
    QString name;
    bool isEmpty() const { return address.isEmpty(); }
};

// AdresseMembre: the member's own address, else the head of household's with the member's own
// name. Both come from copies masked for the logged-in user; the age that decides whether to ask
// (catalogue text 98, above 17 years) comes from the real birth date, which masking may blank.
MailRecipient AdresseMembre(AppContext& ctx, int member);

// AdresseContact: the same rule for a contact of the personal directory and the contact it is
// linked to (their addresses and names given by the caller); using the linked contact's address is
// always asked.
MailRecipient AdresseContact(AppContext& ctx, const MailRecipient& contact, const MailRecipient& linked);
