/*
 * Copies chosen members of the main directory into the personal directory as new contacts, and
 * words the outcome. transfer first collects an identity for every live contact. It then passes
 * each member through the mask, skips duplicates, optionally asks before each copy and appends
 * through ContactFiles::add, sorting the index once at the end. reportText turns the resulting
 * Report into the message text.
 */
#include "personal/ContactTransfer.h"

#include "common/Cp1252.h"
#include "directory/MemberFiles.h"
#include "directory/MemberMask.h"
#include "directory/MemberOps.h"
#include "personal/ContactFiles.h"
#include "store/AppContext.h"
#include "store/RecordLayout.h"

#include <QSet>

namespace ContactTransfer {

namespace {

// The duplicate test: the code, then the surname in capitals and the first name.
QString identity(const QString& code, const QString& surname, const QString& firstName) {
    // The fields are tab-separated so they cannot run into each other: code "MARTINPAUL", Nom
    // "Martin" and Prenom "Paul" give "MARTINPAUL\tMARTIN\tPAUL".
    return code + QLatin1Char('\t') + Cp1252::upper(surname.trimmed()) + QLatin1Char('\t') +
           Cp1252::upper(firstName.trimmed());
}

} // namespace

Report transfer(AppContext& ctx, const std::vector<int>& members, const Ask& ask) {
    // Without an ask callback, every member is copied without a question.
    bool askEach = static_cast<bool>(ask);
    Report report;
    ContactFiles contacts(ctx);
    QSet<QString> known;
    {
        OpenedSlot opened(ctx.files, Slot::Contacts);
        forEachRecord(ctx.files.readAll(Slot::Contacts), ContactRecord::Length,
                      [&](qint64, const QByteArray& b) {
                          const ContactRecord c = decodeRecord<ContactRecord>(b);
                          if (!c.isDeleted())
                              known.insert(identity(Contacts::CodeContact(c), c.Nom, c.Prenom));
                      });
    }
    MemberFiles memberFiles(ctx);
    const int memberCount = memberFiles.count();
    const MemberMask mask(ctx);
    bool dirty = false;
    for (const int m : members) {
        // Numbers outside the member file and members not in use are skipped and do not appear in
        // the report.
        if (m < 1 || m > memberCount) continue;
        const MemberRecord rec = memberFiles.read(m);
        if (!rec.inUse()) continue;
        const MaskedMember copy = mask.mask(rec, m);
        ContactRecord c;
        // Any sex other than "F" becomes "M", so every copied contact is a person and gets a
        // person's code.
        c.Sexe = copy.Sexe == QLatin1String("F") ? QStringLiteral("F") : QStringLiteral("M");
        c.Civilite = copy.Civilite.left(4);
        c.Nom = copy.Nom.trimmed().left(25);
        c.Prenom = copy.Prenom.trimmed().left(25);
        // A blank surname would read as a deleted contact, so such a member is skipped and left
        // out of the report.
        if (c.Nom.isEmpty()) continue;
        const QString name = NomAffiche(copy, NameOrder::SurnameFirst).trimmed();
        const QString id = identity(Contacts::CodeContact(c), c.Nom, c.Prenom);
        // Duplicates are found before the question, so the user is never asked about them.
        if (known.contains(id)) {
            report.duplicates << name;
            continue;
        }
        if (askEach) {
            const SeriesQuestions::Answer answer = ask(ctx.TexteCatalogue(89, name));
            if (answer == SeriesQuestions::Answer::Cancel) {
                report.cancelled = true;
                // Cancel stops the loop. Members already copied stay, and the sort below still
                // runs.
                break;
            }
            if (answer == SeriesQuestions::Answer::No) {
                report.declined << name;
                continue;
            }
            // Yes to all copies this member and every later one without asking.
            if (answer == SeriesQuestions::Answer::YesToAll) askEach = false;
        }
        c.Date_de_naissance = copy.Date_de_naissance;
        c.Profession = copy.Profession;
        c.Adresse1 = copy.Adresse1;
        c.Adresse2 = copy.Adresse2;
        c.CodePostal = copy.CodePostal;
        c.Adresse3 = copy.Adresse3;
        c.TelephoneDomicile = copy.TelephoneDomicile;
        c.Fax = copy.Fax;
        c.Portable = copy.Portable;
        c.TelephoneTravail = copy.TelephoneTravail;
        c.EMail = copy.EMail;
        c.DateMaj = ctx.todayText;
        contacts.add(c, dirty);
        // The new identity joins the set, so a member listed twice is reported as a duplicate the
        // second time.
        known.insert(id);
        report.added << name;
    }
    // The index is sorted once for the whole batch. Nothing happens when no contact was added,
    // because dirty stays false.
    contacts.sortIndex(dirty, ContactFiles::SortPresent);
    return report;
}

QString reportText(AppContext& ctx, const Report& report) {
    QStringList lines;
    // One copy names the person, and several give a count. Declined and cancelled members are not
    // reported, and an empty report gives an empty text.
    if (report.added.size() == 1)
        lines
            << QStringLiteral("%1 a été copié(e) dans votre répertoire personnel.").arg(report.added.front());
    else if (report.added.size() > 1)
        lines << QStringLiteral("%1 personnes ont été copiées dans votre répertoire personnel.")
                     .arg(report.added.size());
    if (!report.duplicates.isEmpty())
        lines << ctx.TexteCatalogue(88, report.duplicates.join(QStringLiteral(", ")));
    return lines.join(QStringLiteral("\n\n"));
}

} // namespace ContactTransfer
