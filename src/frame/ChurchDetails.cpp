/*
 * Loads, checks and saves what the church details window edits: the two church records, several
 * settings fields, the member categories, user 1's name and the group types of the structure kind.
 * load copies the data into Details, check must give None before save runs, and save writes each
 * file inside its own OpenedSlot. It then copies the written settings into the context and updates
 * the logged-in user's name. The group-type file is chosen by the settings' kind, which KindScope
 * changes only for the length of a scope.
 */
#include "frame/ChurchDetails.h"

#include "common/Cp1252.h"
#include "frame/Users.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/Catalogue.h"
#include "store/CoreRecords.h"
#include "store/FileTable.h"
#include "store/GroupTypeRecord.h"
#include "store/SettingsRecord.h"

namespace ChurchDetails {

namespace {

bool isLetter(QChar c) {
    // Only ASCII lower case is accepted. Callers lower-case their text first, so capitals pass,
    // but accented letters fail.
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString firstCapital(const QString& s) {
    // Only the first character is raised through Cp1252, so "france" gives "France" and the rest
    // keeps its case.
    return s.isEmpty() ? s : Cp1252::upper(s.left(1)) + s.mid(1);
}

// The settings record's kind set for the length of a scope (the group-type file is named after it).
class KindScope {
public:
    // The previous kind is saved here and put back by the destructor, even when the scope is left
    // by an exception.
    KindScope(AppContext& ctx, int kind) : m_ctx(ctx), m_previous(ctx.settings.TypeStructure) {
        ctx.settings.TypeStructure = QString::number(kind);
    }
    ~KindScope() { m_ctx.settings.TypeStructure = m_previous; }

private:
    AppContext& m_ctx;
    QString m_previous;
};

// Both check and save use this name when the master's field is blank, so the name that is checked
// is the one that gets written.
const QString Master = QStringLiteral("MAÎTRE");

} // namespace

bool AdresseMailValide(const QString& text) {
    const QString address = text.toLower().trimmed();
    if (address.count(QLatin1Char('@')) != 1) return false;
    const QString local = address.section(QLatin1Char('@'), 0, 0);
    const QString domain = address.section(QLatin1Char('@'), 1);
    if (local.isEmpty()) return false;
    for (const QChar c : local) {
        if (!isLetter(c) && !isDigit(c) && c != QLatin1Char('_') && c != QLatin1Char('.') &&
            c != QLatin1Char('-'))
            return false;
    }
    const QStringList labels = domain.split(QLatin1Char('.'));
    // "x@localhost" fails: the domain has a single label.
    if (labels.size() < 2) return false;
    // The last label: letters only, as long as the domain names of today make them.
    const QString& last = labels.last();
    if (last.size() < 2 || last.size() > 63) return false;
    for (const QChar c : last) {
        if (!isLetter(c)) return false;
    }
    for (qsizetype i = 0; i + 1 < labels.size(); ++i) {
        if (labels[i].size() < 2) return false;
        for (const QChar c : labels[i]) {
            if (!isLetter(c) && !isDigit(c) && c != QLatin1Char('-')) return false;
        }
    }
    return true;
}

bool mayAddGroupType(int typeCount) {
    // With MaxGroupTypes at 80, a folder with 79 types may add one more; one with 80 may not.
    return typeCount < MaxGroupTypes;
}

void groupTypesOfKind(AppContext& ctx, int kind, QString& designation, QStringList& types) {
    const KindScope scope(ctx, kind);
    // The kind is set before the defaults are created, so the file made when it is missing is the
    // one for `kind`. The old kind comes back when the function returns.
    CoreRecords::createDefaultGroupTypes(ctx);
    const auto records = readAllRecords<GroupTypeRecord>(ctx.files, Slot::GroupTypes);
    // Record 1 holds the designation and records 2 onward hold the types, so types[0] is type 1.
    // An empty file gives an empty designation and no types.
    designation = records.empty() ? QString() : records.front().LibelleTypeGroupe.trimmed();
    types.clear();
    for (size_t i = 1; i < records.size(); ++i)
        types << records[i].LibelleTypeGroupe.trimmed();
}

QString mainCaption(AppContext& ctx) {
    OpenedSlot o(ctx.files, Slot::Church);
    return ctx.files.read<ChurchRecord>(Slot::Church, 1).Nom.trimmed() + QStringLiteral(" - ") + ctx.programTitle;
}

Details load(AppContext& ctx) {
    Details d;
    {
        OpenedSlot o(ctx.files, Slot::Church);
        // Church records 1 and 2 go to bodies[0] and bodies[1]. Right trimming keeps any leading
        // spaces.
        for (int i = 0; i < 2; ++i) {
            ChurchRecord r = ctx.files.read<ChurchRecord>(Slot::Church, i + 1);
            for (QString* f : {&r.Nom, &r.Adresse1, &r.Adresse2, &r.CodePostal, &r.Adresse3, &r.Telephone,
                               &r.Fax, &r.EMail, &r.Site})
                *f = Basic::rightTrimmed(*f);
            d.bodies[i] = r;
        }
    }
    d.master = ctx.settings.NomDuMaitre.trimmed();
    d.kind = ctx.structureKind();
    d.maxRecipients = ctx.settings.Nombre_maxi_destinataires;
    d.viaMailer = ctx.settings.EnvoiParMARISMails;
    d.separator = ctx.settings.SeparateurAdresseMail;
    d.nationality = ctx.settings.NationalitePays.trimmed();
    {
        OpenedSlot o(ctx.files, Slot::MemberCategories);
        for (int j = 0; j < MemberCategoryRecord::Count; ++j) {
            d.categories[j] = ctx.files.read<MemberCategoryRecord>(Slot::MemberCategories, j + 1);
            d.categories[j].LibelleCategorie = d.categories[j].LibelleCategorie.trimmed();
        }
    }
    groupTypesOfKind(ctx, d.kind, d.designation, d.types);
    return d;
}

Problem check(AppContext& ctx, const Details& d) {
    // 0 passes, 1 to 9 are refused, and so are negative values; 10 and above pass.
    if (d.maxRecipients != 0 && d.maxRecipients < 10) return Problem::MaxRecipients;
    if (!AdresseMailValide(d.bodies[0].EMail)) return Problem::ChurchMail;
    const QString master = d.master.trimmed().isEmpty() ? Master : d.master;
    // The master's name is checked as user 1's, so user 1 keeping their own name is not a clash.
    if (Users::checkName(ctx, master, 1) != Users::NameCheck::Ok) return Problem::MasterNameTaken;
    return Problem::None;
}

void save(AppContext& ctx, Details& d) {
    // `d` is changed too, so the caller sees the name that was written.
    if (d.master.trimmed().isEmpty()) d.master = Master;
    {
        OpenedSlot o(ctx.files, Slot::Church);
        for (int i = 0; i < 2; ++i) {
            ChurchRecord& r = d.bodies[i];
            // Body 1 takes catalogue text 121 and body 2 takes 122, each shaped for the kind by
            // ChampTexte and put in capitals.
            if (r.Nom.trimmed().isEmpty())
                r.Nom = Cp1252::upper(ChampTexte(ctx.TexteCatalogue(121 + i), d.kind));
            // The postcode names output files later on: no character a file name cannot hold.
            for (const QChar c : QStringLiteral("/\\:*?\"<>|"))
                r.CodePostal.replace(c, QLatin1Char('-'));
            ctx.files.write(Slot::Church, i + 1, r);
        }
    }
    {
        OpenedSlot o(ctx.files, Slot::Settings);
        SettingsRecord s = ctx.files.read<SettingsRecord>(Slot::Settings, 1);
        s.TypeStructure = QString::number(d.kind);
        s.NomDuMaitre = d.master;
        // Sending through the mailer stores 0 as the recipient limit, whatever was typed.
        s.Nombre_maxi_destinataires = d.viaMailer ? 0 : d.maxRecipients;
        s.EnvoiParMARISMails = d.viaMailer;
        // Only the first character of the separator is stored.
        s.SeparateurAdresseMail = d.separator.left(1);
        s.NationalitePays = firstCapital(d.nationality.trimmed());
        ctx.files.write(Slot::Settings, 1, s);
        // The fields just written are copied into the context's settings so that the running
        // program agrees with the file; the two fields that are not text follow below.
        for (QString SettingsRecord::*f :
             {&SettingsRecord::TypeStructure, &SettingsRecord::NomDuMaitre,
              &SettingsRecord::SeparateurAdresseMail, &SettingsRecord::NationalitePays})
            ctx.settings.*f = s.*f;
        ctx.settings.Nombre_maxi_destinataires = s.Nombre_maxi_destinataires;
        ctx.settings.EnvoiParMARISMails = s.EnvoiParMARISMails;
    }
    // This runs after the new kind is in the settings, so a group-type file missing for that kind
    // exists before the types are written into it.
    CoreRecords::createDefaultGroupTypes(ctx);
    {
        OpenedSlot o(ctx.files, Slot::MemberCategories);
        for (int j = 0; j < MemberCategoryRecord::Count; ++j)
            ctx.files.write(Slot::MemberCategories, j + 1, d.categories[j]);
    }
    // The in-memory name changes only when the rename passes and user 1 is the one logged in.
    if (Users::rename(ctx, 1, d.master) == Users::NameCheck::Ok && ctx.user.number == 1)
        ctx.user.name = d.master.trimmed();
    {
        OpenedSlot o(ctx.files, Slot::GroupTypes);
        GroupTypeRecord designation;
        designation.LibelleTypeGroupe = d.designation.trimmed().isEmpty()
                                            ? QStringLiteral("Engagements")
                                            : firstCapital(d.designation.trimmed());
        ctx.files.write(Slot::GroupTypes, 1, designation);
        // Type r goes to record r + 1. `name` is a reference, so a blank type 3 becomes catalogue
        // text 17 with "3" in `d.types` as well.
        for (int r = 1; r <= d.types.size(); ++r) {
            QString& name = d.types[r - 1];
            if (name.trimmed().isEmpty()) name = ctx.TexteCatalogue(17, QString::number(r));
            GroupTypeRecord t;
            t.LibelleTypeGroupe = firstCapital(name.trimmed());
            ctx.files.write(Slot::GroupTypes, r + 1, t);
        }
    }
}

} // namespace ChurchDetails
