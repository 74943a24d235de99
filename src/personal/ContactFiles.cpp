/*
 * Reads and writes the personal directory's four files: the contact records, one ten-character
 * code per contact at the same record number, an index listing contact numbers in code order, and
 * the categories. A save goes through write or add, which update the record and its code together
 * and set the caller's indexDirty flag. The index is reordered only later, when the caller passes
 * that flag to sortIndex. checkAtLogin repairs a code file or an index whose length no longer
 * matches the contact count, and writes default categories when fewer than ten are stored.
 * Whole-file rewrites go through writeWhole.
 */
#include "personal/ContactFiles.h"

#include "common/Cp1252.h"
#include "common/FileOps.h"
#include "common/Progress.h"
#include "directory/IndexSort.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/Catalogue.h"

#include <QFile>
#include <QtEndian>

namespace {

// Holds the slot open through OpenedSlot while work runs and returns work's result, so a count and
// a read taken in the same lambda come from one opening of the file.
template <class F> auto withSlot(FileTable& files, int slot, F work) {
    OpenedSlot opened(files, slot);
    return work();
}

} // namespace

namespace Contacts {

QString CodeContact(const ContactRecord& c) {
    // Deleted contacts get a blank code, and freeNumber and pickerRows both test for that blank
    // code.
    if (c.isDeleted()) return QString(10, QLatin1Char(' '));
    // An organisation keeps only the first ten characters of Nom, so a long name that runs on into
    // Prenom never reaches its code.
    if (!c.isPerson()) return Cp1252::upper(Basic::fitted(c.Nom, 10));
    // Worked example: Nom "Li" and Prenom "Paul" give the padded "Li    " plus "Paul", so the code
    // is "LI    PAUL".
    return Cp1252::upper(Basic::fitted(c.Nom, 25).left(6) + Basic::fitted(c.Prenom, 25).left(4));
}

QString sortKey(const QString& code) {
    const QString padded = Basic::fitted(code, 10);
    const QChar first = padded.at(0);
    // A code not starting with A-Z keeps 8 characters and ends in "ZZ": "3M FRANCE " becomes "3M
    // FRANCZZ", and a deleted contact's blank code becomes eight spaces followed by "ZZ".
    if (first >= QLatin1Char('A') && first <= QLatin1Char('Z')) return padded;
    return padded.left(8) + QStringLiteral("ZZ");
}

QString NomListe(const ContactRecord& c) {
    if (!c.isPerson()) return organisationName(c);
    // The parts are trimmed and joined, then trimmed again so that an empty first name leaves no
    // trailing space.
    QString name = c.Nom.trimmed() + QLatin1Char(' ') + c.Prenom.trimmed();
    return name.trimmed();
}

void setOrganisationName(ContactRecord& c, const QString& name) {
    // The name is cut or padded to 50 characters: "ASSOCIATION DES AMIS DU QUARTIER" puts
    // "ASSOCIATION DES AMIS DU Q" in Nom and "UARTIER" in Prenom.
    const QString whole = Basic::fitted(name, 50);
    c.Nom = Basic::rightTrimmed(whole.left(25));
    c.Prenom = Basic::rightTrimmed(whole.mid(25));
}

QString organisationName(const ContactRecord& c) {
    // Nom is padded back to 25 characters before Prenom is appended, so a space dropped by the
    // right trim at the split point returns, and the name rejoins exactly as it was split.
    return Basic::rightTrimmed(Basic::fitted(c.Nom, 25) + c.Prenom);
}

quint32 storedColour(int red, int green, int blue) {
    // Red goes in the low byte: (255, 0, 0) gives 0x0000FF, and white gives 0xFFFFFF.
    return quint32(red & 0xFF) | (quint32(green & 0xFF) << 8) | (quint32(blue & 0xFF) << 16);
}

} // namespace Contacts

int ContactFiles::count() {
    return static_cast<int>(
        withSlot(m_ctx.files, Slot::Contacts, [&] { return m_ctx.files.count(Slot::Contacts); }));
}

namespace {
// What is stored outside its range reads as nothing.
void keepInRange(ContactRecord& c, int contact, int total) {
    if (c.Categorie < 0 || c.Categorie >= ContactCategoryRecord::Count) c.Categorie = 0;
    // A contact's own number is cleared as well, so a contact never shows as its own head or
    // member.
    auto inRange = [total, contact](qint16 n) { return n >= 1 && n <= total && n != contact; };
    if (!inRange(c.ChefDuFoyer)) c.ChefDuFoyer = 0;
    for (qint16& m : c.MembresDuFoyer)
        if (!inRange(m)) m = 0;
}
} // namespace

ContactRecord ContactFiles::read(int contact) {
    int total = 0;
    ContactRecord c = withSlot(m_ctx.files, Slot::Contacts, [&] {
        // The total is taken in the same opening as the read and gives keepInRange its upper
        // bound.
        total = static_cast<int>(m_ctx.files.count(Slot::Contacts));
        return m_ctx.files.read<ContactRecord>(Slot::Contacts, contact);
    });
    keepInRange(c, contact, total);
    return c;
}

std::vector<ContactRecord> ContactFiles::readAll() {
    std::vector<ContactRecord> out = decodeRecords<ContactRecord>(
        withSlot(m_ctx.files, Slot::Contacts, [&] { return m_ctx.files.readAll(Slot::Contacts); }));
    for (size_t i = 0; i < out.size(); ++i)
        keepInRange(out[i], static_cast<int>(i) + 1, static_cast<int>(out.size()));
    return out;
}

void ContactFiles::writeCode(int contact, const ContactRecord& rec) {
    OpenedSlot opened(m_ctx.files, Slot::ContactCodes);
    m_ctx.files.writeRecord(Slot::ContactCodes, contact, Cp1252::encode(Contacts::CodeContact(rec)));
}

void ContactFiles::write(int contact, const ContactRecord& rec, bool& indexDirty) {
    withSlot(m_ctx.files, Slot::Contacts, [&] {
        m_ctx.files.write(Slot::Contacts, contact, rec);
        return 0;
    });
    // The index is not touched here. It keeps its old order until sortIndex runs with the flag
    // this sets.
    writeCode(contact, rec);
    indexDirty = true;
}

int ContactFiles::freeNumber() {
    const int total = count();
    const QByteArray codes = readCodes();
    for (const qint16 n : readIndex()) {
        if (n < 1 || n > total) continue;
        // Contact n's code starts at byte (n - 1) * 10, so contact 3's code is bytes 20 to 29.
        const qsizetype at = qsizetype(n - 1) * 10;
        // Blank codes sort first once the index is sorted; an index not sorted yet since a
        // deletion is walked to its end all the same.
        if (at + 10 <= codes.size() && codes.mid(at, 10) != QByteArray(10, ' ')) continue;
        // A blank or missing code only makes n a candidate. The record itself must also read as
        // deleted before n is reused.
        if (read(n).isDeleted()) return n;
    }
    // When the index has no deleted contact, the new contact goes after the last record.
    return total + 1;
}

int ContactFiles::add(const ContactRecord& rec, bool& indexDirty) {
    const int n = freeNumber();
    // This is taken before the write, because writing record n = count + 1 grows the file, and
    // count would then equal n.
    const bool appended = n > count();
    write(n, rec, indexDirty);
    if (appended) {
        withSlot(m_ctx.files, Slot::ContactIndex, [&] {
            QByteArray number(2, '\0');
            qToLittleEndian<qint16>(static_cast<qint16>(n), number.data());
            // The index gets record n holding n itself, which keeps its length equal to the
            // contact count. The new entry stays at the end until the next sort.
            m_ctx.files.writeRecord(Slot::ContactIndex, n, number);
            return 0;
        });
    }
    return n;
}

std::vector<qint16> ContactFiles::readIndex() {
    const QByteArray all =
        withSlot(m_ctx.files, Slot::ContactIndex, [&] { return m_ctx.files.readAll(Slot::ContactIndex); });
    // Each entry is two little-endian bytes, and an odd last byte is dropped.
    std::vector<qint16> out(all.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = qFromLittleEndian<qint16>(all.constData() + 2 * i);
    return out;
}

QByteArray ContactFiles::readCodes() {
    return withSlot(m_ctx.files, Slot::ContactCodes, [&] { return m_ctx.files.readAll(Slot::ContactCodes); });
}

QByteArray ContactFiles::computedCodes() {
    QByteArray codes;
    for (const ContactRecord& c : readAll())
        codes += Cp1252::encode(Contacts::CodeContact(c));
    return codes;
}

void ContactFiles::sortIndex(bool& indexDirty, int mode) {
    // Nothing happens unless a write marked the index. The flag is cleared only after the new
    // index has been written.
    if (!indexDirty) return;
    BusyScope busy(m_ctx.progress);
    const int total = count();
    const QByteArray codes = readCodes();
    // SortPresent passes the current index for reordering. Any other mode passes an empty index
    // with the last flag set, over all total contacts.
    writeWhole(Slot::ContactIndex,
               IndexSort::sorted(codes, mode == SortPresent ? readIndex() : std::vector<qint16>{}, total,
                                 mode != SortPresent));
    indexDirty = false;
}

void ContactFiles::rebuildCodes() {
    BusyScope busy(m_ctx.progress);
    writeWhole(Slot::ContactCodes, computedCodes());
    // The flag is forced on so the index is always rebuilt over the fresh codes.
    bool dirty = true;
    sortIndex(dirty, FromRecords);
}

void ContactFiles::checkAtLogin() {
    const int total = count();
    // A code file whose length differs from the contact count is rebuilt, and that also rebuilds
    // the index. The index length is checked on its own only when the codes already match.
    if (readCodes().size() / 10 != total) {
        rebuildCodes();
    } else if (static_cast<int>(readIndex().size()) != total) {
        bool dirty = true;
        sortIndex(dirty, FromRecords);
    }
    // This is called for its side effect: when fewer than ten categories are stored, the defaults
    // are written.
    categories();
}

std::vector<ContactCategoryRecord> ContactFiles::categories() {
    // Read without opening the slot, which would create an empty file: the defaults are written
    // whole, so an interrupted first login leaves no file rather than an empty one.
    QFile file(m_ctx.dataPath(m_ctx.files.fileName(Slot::ContactCategories)));
    const QByteArray all = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    // Only whole records are counted; a partial trailing record is ignored.
    const int stored = static_cast<int>(all.size() / ContactCategoryRecord::Length);
    std::vector<ContactCategoryRecord> out;
    // Ten or more stored records are decoded. Any beyond the tenth are ignored, and nothing is
    // written.
    if (stored >= ContactCategoryRecord::Count) {
        for (int i = 0; i < ContactCategoryRecord::Count; ++i)
            out.push_back(decodeRecord<ContactCategoryRecord>(
                all.mid(qsizetype(i) * ContactCategoryRecord::Length, ContactCategoryRecord::Length)));
        return out;
    }
    // The fourth default name comes from catalogue text 131 filled with the structure kind; the
    // other names are fixed.
    const QString kindName = ChampTexte(m_ctx.TexteCatalogue(131), m_ctx.structureKind());
    const QString names[ContactCategoryRecord::Count] = {QString(), QStringLiteral("Famille"),
                                                         QStringLiteral("Ami(e)"), kindName,
                                                         QStringLiteral("Professionnel")};
    for (int i = 0; i < ContactCategoryRecord::Count; ++i) {
        ContactCategoryRecord c;
        c.Libelle = names[i];
        c.CouleurEcriture = 0;
        // The default colours are black text on a white background.
        c.CouleurFond = static_cast<qint32>(Contacts::storedColour(255, 255, 255));
        out.push_back(c);
    }
    writeCategories(out);
    return out;
}

void ContactFiles::writeCategories(const std::vector<ContactCategoryRecord>& categories) {
    QByteArray bytes;
    for (int i = 0; i < ContactCategoryRecord::Count; ++i) {
        ContactCategoryRecord c =
            i < static_cast<int>(categories.size()) ? categories[i] : ContactCategoryRecord{};
        if (i == 0) { // "no category" is never edited
            c.Libelle.clear();
            c.CouleurEcriture = 0;
            c.CouleurFond = static_cast<qint32>(Contacts::storedColour(255, 255, 255));
        }
        c.raw.clear(); // reserved bytes written as spaces
        bytes += encodeRecord(c);
    }
    writeWhole(Slot::ContactCategories, bytes);
}

void ContactFiles::writeWhole(int slot, const QByteArray& bytes) {
    // The slot is closed first, so the whole-file replacement does not run while the slot still
    // has the file open.
    m_ctx.files.close(slot);
    FileOps::replaceWholeFileOrThrow(m_ctx.dataPath(m_ctx.files.fileName(slot)), bytes);
}
