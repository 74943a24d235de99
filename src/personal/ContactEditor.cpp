/*
 * Edits contact records in ContactFiles through a session, with form as the working copy. startAdd
 * or startModify begins the session, chooseHead may set a household head, and validate writes the
 * record or abandon drops it. A contact either has a head (ChefDuFoyer) or heads others listed in
 * MembresDuFoyer, where 0 marks a free slot. validate and remove keep both sides of that link in
 * step and spread the address across the household. Every write can set m_indexDirty, and
 * sortIfNeeded later re-sorts the index from it.
 */
#include "personal/ContactEditor.h"

#include "personal/ContactFiles.h"
#include "personal/Contacts.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/Catalogue.h"
#include "store/Dates.h"

#include <algorithm>

ContactEditor::ContactEditor(AppContext& ctx) : m_ctx(ctx), m_session(ctx, EditorFlag) {}

bool ContactEditor::hasAttached() const {
    return std::any_of(form.MembresDuFoyer.begin(), form.MembresDuFoyer.end(),
                       [](qint16 n) { return n > 0; });
}

// A session number of 0 marks a new contact, so validate adds a record instead of overwriting one.
bool ContactEditor::startAdd() {
    if (!m_session.mayAct()) return false;
    form = ContactRecord{};
    form.Sexe = QStringLiteral("M");
    m_head = 0;
    m_formerHead = 0;
    m_session.begin(0);
    return true;
}

bool ContactEditor::startModify(int contact) {
    ContactFiles files(m_ctx);
    if (contact < 1 || contact > files.count()) return false;
    const ContactRecord c = files.read(contact);
    if (c.isDeleted()) return false;
    if (!m_session.mayAct()) return false;
    form = c;
    // An organisation is edited with its name in Nom and no first name; validate puts the name
    // back through setOrganisationName.
    if (!c.isPerson()) {
        form.Nom = Contacts::organisationName(c);
        form.Prenom.clear();
    }
    m_head = c.ChefDuFoyer;
    // The former head is kept so that validate can remove the contact from that household if the
    // head changes.
    m_formerHead = c.ChefDuFoyer;
    m_session.begin(contact);
    return true;
}

void ContactEditor::abandon() {
    if (m_session.editing()) m_session.end();
    m_session.clearRequest();
    form = ContactRecord{};
    m_head = 0;
    m_formerHead = 0;
}

void ContactEditor::copyAddress(const ContactRecord& from, ContactRecord& to) {
    to.Adresse1 = from.Adresse1;
    to.Adresse2 = from.Adresse2;
    to.CodePostal = from.CodePostal;
    to.Adresse3 = from.Adresse3;
    to.TelephoneDomicile = from.TelephoneDomicile;
    to.Fax = from.Fax;
}

// True when the contact is already listed or a 0 slot is free. Only a household with every slot
// taken by other contacts is refused, and the user is warned.
bool ContactEditor::householdHasRoom(int head, int contact) {
    const ContactRecord h = ContactFiles(m_ctx).read(head);
    const auto& list = h.MembresDuFoyer;
    if (contact > 0 && std::find(list.begin(), list.end(), contact) != list.end()) return true;
    if (std::find(list.begin(), list.end(), 0) != list.end()) return true;
    m_ctx.dialogs.message(
        Dialogs::Icon::Warning, m_ctx.programTitle,
        QStringLiteral("« %1 » compte déjà %2 contacts rattachés : on ne peut pas y en rattacher un de plus.")
            .arg(Contacts::NomListe(h))
            .arg(ContactFiles::HouseholdSlots));
    return false;
}

// A contact that heads others cannot be attached. Example with the edited contact 12: picking 12
// gives no head; picking 30 whose head is 8 gives head 8; picking 30 whose head is 12 gives no
// head.
bool ContactEditor::chooseHead(int picked) {
    if (!m_session.editing() || hasAttached()) return false;
    ContactFiles files(m_ctx);
    const int self = m_session.number();
    if (picked <= 0 || picked > files.count()) return false;
    int head = picked == self ? 0 : picked;
    if (head > 0) {
        const ContactRecord chosen = files.read(head);
        if (chosen.isDeleted()) return false;
        if (chosen.ChefDuFoyer > 0) head = chosen.ChefDuFoyer == self ? 0 : chosen.ChefDuFoyer;
    }
    if (head > 0 && !householdHasRoom(head, self)) return false;
    m_head = head;
    if (head > 0) {
        const ContactRecord h = files.read(head);
        // The head's address is copied when the head is a person, or always when the contact is
        // new.
        if (h.isPerson() || m_session.adding()) copyAddress(h, form);
    }
    return true;
}

// Returns the contact's number, or 0 with failedField naming the field to focus when the name,
// birth date or household is refused.
int ContactEditor::validate() {
    failedField.clear();
    if (!m_session.editing()) return 0;
    if (form.Nom.trimmed().isEmpty()) {
        m_ctx.AfficherMessage(7);
        failedField = QStringLiteral("Nom");
        return 0;
    }
    QString birth = form.Date_de_naissance.trimmed();
    if (!birth.isEmpty()) {
        // Dates::stored gives an empty string for a date it cannot accept; that is reported as
        // message 200.
        birth = Dates::stored(birth);
        if (birth.isEmpty()) {
            m_ctx.AfficherMessage(200);
            failedField = QStringLiteral("Date_de_naissance");
            return 0;
        }
    }
    const int self = m_session.number();
    // A full household refuses the contact before anything is written.
    if (m_head > 0 && !householdHasRoom(m_head, self)) {
        failedField = QStringLiteral("InterroMembre");
        return 0;
    }

    ContactRecord rec = form;
    rec.raw.clear();
    if (rec.isPerson()) {
        while (rec.Nom.startsWith(QLatin1Char(' ')))
            rec.Nom.remove(0, 1);
    } else {
        rec.Sexe = QStringLiteral(" ");
        Contacts::setOrganisationName(rec, form.Nom);
    }
    rec.Civilite = rec.Civilite.trimmed().left(4).toUpper();
    // An empty civility takes the first of text 96 for a man, the second for a woman; an
    // organisation has none.
    if (rec.Civilite.isEmpty() && rec.isPerson())
        rec.Civilite = ChampTexte(m_ctx.TexteCatalogue(96), rec.Sexe == QLatin1String("M") ? 1 : 2).trimmed().left(4);
    rec.Date_de_naissance = birth;
    rec.DateMaj = m_ctx.todayText;
    // A category outside 0 to Count-1 falls back to 0.
    if (rec.Categorie < 0 || rec.Categorie >= ContactCategoryRecord::Count) rec.Categorie = 0;
    rec.ChefDuFoyer = static_cast<qint16>(m_head);
    if (m_head > 0) rec.MembresDuFoyer.fill(0); // a contact with a head heads nobody

    ContactFiles files(m_ctx);
    // A new contact gets its number from add, and that number is then used for the household
    // links.
    const int number = self > 0 ? self : files.add(rec, m_indexDirty);
    if (self > 0) files.write(number, rec, m_indexDirty);

    auto update = [&](int n, const std::function<void(ContactRecord&)>& change) {
        updateOther(files, n, number, change);
    };
    // With no head, a person passes its address to every listed member; updateOther skips the 0
    // slots.
    if (m_head < 1) {
        if (rec.isPerson())
            for (const qint16 m : rec.MembresDuFoyer)
                update(m, [&](ContactRecord& c) { copyAddress(rec, c); });
    } else {
        const bool personHead = files.read(m_head).isPerson();
        // The contact's number goes into the first free slot only if it is not already listed;
        // householdHasRoom has just checked there is room.
        update(m_head, [&](ContactRecord& h) {
            if (personHead) copyAddress(rec, h);
            auto& list = h.MembresDuFoyer;
            if (std::find(list.begin(), list.end(), number) == list.end()) {
                auto free = std::find(list.begin(), list.end(), 0);
                if (free != list.end()) *free = static_cast<qint16>(number);
            }
        });
        if (personHead) {
            // The head is read again after the update, so its list includes the new number;
            // updateOther skips the contact itself.
            const ContactRecord h = files.read(m_head);
            for (const qint16 m : h.MembresDuFoyer)
                update(m, [&](ContactRecord& c) { copyAddress(rec, c); });
        }
    }
    // When the head changed, the contact's number is zeroed in the former head's list.
    if (m_formerHead > 0 && m_formerHead != m_head) {
        update(m_formerHead, [&](ContactRecord& h) {
            for (qint16& m : h.MembresDuFoyer)
                if (m == number) m = 0;
        });
    }
    m_session.end();
    form = ContactRecord{};
    m_head = 0;
    m_formerHead = 0;
    return number;
}

bool ContactEditor::remove(int contact) {
    ContactFiles files(m_ctx);
    if (contact < 1 || contact > files.count()) return false;
    ContactRecord c = files.read(contact);
    if (c.isDeleted()) return false;
    // Nothing changes unless the user answers Yes.
    if (m_ctx.dialogs.question(Dialogs::Icon::Question, m_ctx.programTitle,
                               m_ctx.TexteCatalogue(75, Contacts::NomListe(c)), true) != Dialogs::Answer::Yes)
        return false;
    auto update = [&](int n, const std::function<void(ContactRecord&)>& change) {
        updateOther(files, n, contact, change);
    };
    // A head frees each member that still points to it; an attached contact is removed from its
    // head's list.
    if (c.ChefDuFoyer <= 0) {
        for (const qint16 m : c.MembresDuFoyer)
            update(m, [&](ContactRecord& o) {
                if (o.ChefDuFoyer == contact) o.ChefDuFoyer = 0;
            });
    } else {
        update(c.ChefDuFoyer, [&](ContactRecord& h) {
            for (qint16& m : h.MembresDuFoyer)
                if (m == contact) m = 0;
        });
    }
    // The record keeps its number and is overwritten with a blank record dated today.
    ContactRecord blank;
    blank.Sexe = QStringLiteral("M");
    blank.DateMaj = m_ctx.todayText;
    files.write(contact, blank, m_indexDirty);
    return true;
}

void ContactEditor::updateOther(ContactFiles& files, int n, int self,
                                const std::function<void(ContactRecord&)>& change) {
    // Non-positive numbers, the contact itself and deleted records are skipped, so empty slots and
    // self-references cost nothing.
    if (n <= 0 || n == self) return;
    ContactRecord other = files.read(n);
    if (other.isDeleted()) return;
    change(other);
    files.write(n, other, m_indexDirty);
}

void ContactEditor::sortIfNeeded() {
    ContactFiles(m_ctx).sortIndex(m_indexDirty, ContactFiles::SortPresent);
}
