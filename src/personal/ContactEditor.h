#pragma once
#include "personal/ContactRecord.h"
#include "store/EditSession.h"

#include <QString>
#include <functional>

class ContactFiles;

class AppContext;

// The rules of `FrmGestionRepertoirePerso`: the logged-in user's contacts added, changed and
// deleted, with their households (a head or organisation and at most ten attached contacts
// sharing a person head's address block). The window shows `form` and hands it back.
class ContactEditor {
public:
    // Open-editor flag 9.
    static constexpr int EditorFlag = 9;

    explicit ContactEditor(AppContext& ctx);

    EditSession& session() { return m_session; }
    bool editing() const { return m_session.editing(); }

    // The edited contact; for an organisation `Nom` holds the whole name (50 characters) and
    // `Prenom` is empty until the save splits it.
    ContactRecord form;
    // The head chosen for the edited contact (0: none).
    int head() const { return m_head; }
    // Whether the edited contact has contacts attached to it (its household search is off).
    bool hasAttached() const;

    // Ajouter: the editing state for a new contact. False when another window edits.
    bool startAdd();
    // Modifier on a contact number (1 to count): loads it and edits it.
    bool startModify(int contact);
    void abandon();

    // The contact chosen in the picker as head: the edited contact itself gives no head, a
    // contact that belongs to another head gives that head. A head already holding ten other
    // contacts is refused with a message. When the head is a person, or for a new contact, its
    // address block is copied into the form. Returns whether the head was taken.
    bool chooseHead(int picked);
    void removeHead() { m_head = 0; }

    // Valider. On a failure the message was shown and `failedField` names the control to focus;
    // otherwise the contact number written.
    int validate();
    QString failedField;

    // Supprimer a contact after the question (text 75, No by default). True when deleted.
    bool remove(int contact);

    // The index is sorted (mode 1) when a save or deletion marked it.
    void sortIfNeeded();
    bool indexDirty() const { return m_indexDirty; }

    // The address block: `Adresse1`, `Adresse2`, `CodePostal`, `Adresse3`, `TelephoneDomicile`, `Fax`.
    static void copyAddress(const ContactRecord& from, ContactRecord& to);

private:
    bool householdHasRoom(int head, int contact);
    // Another live contact of the household changed and written (nothing for 0 or `self`).
    void updateOther(ContactFiles& files, int n, int self, const std::function<void(ContactRecord&)>& change);

    AppContext& m_ctx;
    EditSession m_session;
    int m_head = 0;
    int m_formerHead = 0;
    bool m_indexDirty = false;
};
