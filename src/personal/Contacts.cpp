/*
 * Reads a user's personal directory straight from its files. Each reader loads a whole file
 * through readWhole, which returns an empty array when the file cannot be opened, so a missing
 * file reads as no contacts or as blank categories. inIndexOrder walks the index two bytes at a
 * time and cuts fixed-length contact records out of the contact file, while categoryNames cuts
 * fixed-length category records. NomContact builds the displayed name from one record.
 */
#include "personal/Contacts.h"

#include "store/AppContext.h"
#include "store/RecordLayout.h"

#include <QFile>

namespace Contacts {

namespace {

// The whole file of that slot for that user, read only; it is never created here.
QByteArray readWhole(AppContext& ctx, int slot, int user) {
    QFile f(ctx.dataPath(ctx.files.fileName(slot, user)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

std::vector<Entry> inIndexOrder(AppContext& ctx, int user) {
    const QByteArray contacts = readWhole(ctx, Slot::Contacts, user);
    const QByteArray index = readWhole(ctx, Slot::ContactIndex, user);
    // Integer division, so a partial record at the end of the file is not counted and never
    // decoded.
    const int count = static_cast<int>(contacts.size() / ContactRecord::Length);
    std::vector<Entry> out;
    // Indexed by contact number, hence count + 1, with slot 0 unused.
    std::vector<bool> seen(count + 1, false);
    // Stops before an odd trailing byte, which cannot hold a whole number.
    for (qsizetype i = 0; i + 1 < index.size(); i += 2) {
        const int n = RecordBytes::int16(index, i);
        // A damaged index may name a contact twice: it is written once.
        if (n < 1 || n > count || seen[n]) continue;
        seen[n] = true;
        Entry e{n, decodeRecord<ContactRecord>(
                       contacts.mid(qsizetype(n - 1) * ContactRecord::Length, ContactRecord::Length))};
        // A deleted record's number is still marked seen, so a later copy of that number in the
        // index is skipped too.
        if (!e.record.isDeleted()) out.push_back(std::move(e));
    }
    return out;
}

std::vector<QString> categoryNames(AppContext& ctx, int user) {
    const QByteArray all = readWhole(ctx, Slot::ContactCategories, user);
    std::vector<QString> out(ContactCategoryRecord::Count);
    for (int i = 0; i < ContactCategoryRecord::Count; ++i) {
        const QByteArray bytes =
            all.mid(qsizetype(i) * ContactCategoryRecord::Length, ContactCategoryRecord::Length);
        // A record cut short at the end of the file is left blank rather than decoded.
        if (bytes.size() == ContactCategoryRecord::Length)
            out[i] = decodeRecord<ContactCategoryRecord>(bytes).Libelle.trimmed();
    }
    return out;
}

QString NomContact(const ContactRecord& c) {
    if (!c.isPerson()) {
        // Pads without truncating, so a short Nom puts Prenom at column 26: "ACME" and "SA" give
        // "ACME", 21 spaces, "SA"; a blank Prenom leaves trailing spaces for the loop below to
        // chop.
        QString name = c.Nom.leftJustified(25, QLatin1Char(' ')) + c.Prenom;
        while (name.endsWith(QLatin1Char(' ')))
            name.chop(1);
        return name;
    }
    QString name = c.Prenom.trimmed() + QLatin1Char(' ') + c.Nom.trimmed();
    // A blank first name leaves a leading space: "" and "DUPONT" give " DUPONT" and then "DUPONT".
    while (name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    return name;
}

} // namespace Contacts
