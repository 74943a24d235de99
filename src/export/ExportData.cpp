/*
 * Writes the data sets (directory, groups, follow-up sheets, events and the personal directory) as
 * text or CSV files. rows names each set and its base file name, nextPath finds a free file name
 * for a set, and write sends each set to its writer. Each writer puts a catalogue header line
 * first and then one line per record, stops once the file reports an error, and returns the number
 * of lines written. writeWith owns the file: it replaces an old file only once the new one is
 * whole, removes what a failed new file left, and always resets progress. The CSV or text choice
 * is kept in the second character of ctx.optionsText.
 */
#include "export/ExportData.h"

#include "common/Cp1252.h"
#include "directory/MemberFileView.h"
#include "directory/MemberFiles.h"
#include "directory/MemberMask.h"
#include "directory/MemberOps.h"
#include "events/Events.h"
#include "export/ExportFile.h"
#include "export/MemberExport.h"
#include "groups/Groups.h"
#include "pastoral/FollowUpRecord.h"
#include "pastoral/Pastoral.h"
#include "personal/Contacts.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/CoreRecords.h"
#include "store/RecordNotes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <functional>
#include <map>
#include <unordered_map>

namespace ExportData {

namespace {

// Catalogue text numbers passed to TexteCatalogue: the four section headers, then the two
// questions used in ProposerOuvertureExport.
constexpr int GroupsHeader = 38;
constexpr int SheetsHeader = 39;
constexpr int EventsHeader = 40;
constexpr int ContactsHeader = 41;
constexpr int AskOpenCsv = 420;
constexpr int AskShowText = 433;

// The masked persons of the member file, each decoded once and only when asked for.
class People {
public:
    // Each writer makes its own People, so the cache lives only for one export.
    explicit People(AppContext& ctx) : m_ctx(ctx), m_mask(ctx), m_view(ctx) {}

    const MaskedMember* get(int member) {
        // Out-of-range numbers, including zero, give null.
        if (member <= 0 || member > m_view.count()) return nullptr;
        const auto found = m_cache.find(member);
        // Returns the address of the cached entry. Inserting into an unordered_map never moves its
        // elements, so the pointer stays valid as long as this People exists.
        if (found != m_cache.end()) return &found->second;
        const char* bytes = m_view.record(member);
        // A free record is not cached, so it is checked again on each call.
        if (bytes[0] == 0 && bytes[1] == 0) return nullptr; // a free record
        const auto rec = decodeRecord<MemberRecord>(QByteArray(bytes, MemberRecord::Length));
        return &m_cache.emplace(member, m_mask.mask(rec, member)).first->second;
    }
    // The person is visible under the user's restricted group.
    bool visible(int member) {
        const MaskedMember* m = get(member);
        if (!m) return false;
        // The restricted-group filter is given a copy, so the cached person itself is never passed
        // to it.
        MemberFields scratch = *m;
        return m_mask.filtrerGroupeRestreint(scratch, member);
    }
    QString name(int member) {
        const MaskedMember* m = get(member);
        // A missing or free person gives an empty name.
        return m ? NomAffiche(*m, NameOrder::SurnameFirst) : QString();
    }
    QString civility(const QString& code) {
        auto it = m_civilities.find(code);
        // Each civility code's long label is looked up once, then reused.
        if (it == m_civilities.end()) it = m_civilities.emplace(code, CiviliteLongue(m_ctx, code)).first;
        return it->second;
    }
    int count() const { return m_view.count(); }

private:
    AppContext& m_ctx;
    MemberMask m_mask;
    MemberFileView m_view;
    std::unordered_map<int, MaskedMember> m_cache;
    std::map<QString, QString> m_civilities;
};

void header(AppContext& ctx, ExportFile& file, int text) {
    file.piece(ctx.TexteCatalogue(text));
    file.endLine();
}

// For each live group that has a membership file, reads that file's bytes; byte n − 1 is the mark
// of member n. Members are taken in the order of the directory index. A blank or zero mark means
// the member is not in the group, and any other mark is decoded as a role code. For example,
// member 5 with mark 'R' at offset 4 gives one line with the role label for 'R'. Group type and
// role labels are cached per code.
int writeGroups(AppContext& ctx, ExportFile& file) {
    header(ctx, file, GroupsHeader);
    People people(ctx);
    const std::vector<qint16> index = MemberFiles(ctx).readIndex();
    const std::vector<GroupRecord> groups = Groups::readAll(ctx);
    std::map<QChar, QString> types, roles;
    int lines = 0;
    // Stops at the first write error, leaving the remaining groups unwritten.
    for (int g = 1; g <= static_cast<int>(groups.size()) && file.ok(); ++g) {
        const GroupRecord& group = groups[g - 1];
        if (group.isDeleted() || !Groups::hasMembershipFile(ctx, g)) continue;
        QFile f(Groups::membershipPath(ctx, g));
        // A membership file that cannot be opened gives empty marks, so that group writes no line.
        const QByteArray marks = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        const QChar type = group.typeCode();
        if (!types.count(type)) types[type] = CoreRecords::NomTypeGroupe(ctx, type);
        for (const qint16 n : index) {
            // Members numbered past the end of the marks have no mark and are skipped.
            if (n < 1 || n > marks.size()) continue;
            const char mark = marks.at(n - 1);
            if (mark == ' ' || mark == '\0') continue;
            const MaskedMember* m = people.get(n);
            if (!m) continue;
            const QChar code = Cp1252::decodeChar(static_cast<unsigned char>(mark));
            if (!roles.count(code)) roles[code] = CoreRecords::LibelleCategorie(ctx, code);
            file.line({types[type], group.Libelle, roles[code], m->Civilite, people.civility(m->Civilite),
                       m->Nom, m->Prenom, m->Date_de_naissance, m->Adresse1, m->Adresse2, m->CodePostal,
                       m->Adresse3, m->TelephoneDomicile, m->Fax, m->Portable, m->TelephoneTravail,
                       m->EMail});
            ++lines;
        }
        // Progress moves once per group: g out of the total number of groups, deleted ones
        // included.
        ctx.progress.set(0, static_cast<double>(groups.size()), g);
        ctx.progress.keepResponsive();
    }
    return lines;
}

int writeSheets(AppContext& ctx, ExportFile& file) {
    header(ctx, file, SheetsHeader);
    People people(ctx);
    // Covers every user whose sheets the current user may read. One's own sheets are written
    // whatever the person's visibility, and another user's sheets only when their person is
    // visible.
    const std::vector<int> users = Pastoral::readableUsers(ctx);
    std::map<QString, QString> motives, places;
    int lines = 0;
    for (const int user : users) {
        const auto sheets = readAllRecordsOfUser<FollowUpRecord>(ctx, Slot::FollowUpOf, user);
        const bool own = user == ctx.user.number;
        for (const FollowUpRecord& s : sheets) {
            // Returns at once on a write error, with the lines written so far.
            if (!file.ok()) return lines;
            // A deleted sheet (no person, or nobody in charge) is never written, even one's own.
            if (!s.isLive()) continue;
            if (!own && !people.visible(s.Membre)) continue;
            if (!motives.count(s.Type_Visite))
                motives[s.Type_Visite] = Pastoral::LibelleMotif(ctx, s.Type_Visite);
            if (!places.count(s.Lieu_Visite))
                places[s.Lieu_Visite] = Pastoral::LibelleLieu(ctx, s.Lieu_Visite);
            // Only the first three note lines are written; value() gives an empty string when
            // there are fewer.
            const QStringList text = RecordNotes::lines(s.Texte);
            file.line({people.name(s.Membre), people.name(s.Responsable), motives[s.Type_Visite],
                       s.Date_Visite, places[s.Lieu_Visite], Pastoral::duration(s.Duree_visite),
                       text.value(0), text.value(1), text.value(2)});
            ++lines;
        }
    }
    return lines;
}

int writeEvents(AppContext& ctx, ExportFile& file) {
    header(ctx, file, EventsHeader);
    // Without the right to see events, only the header is written and the count is 0.
    if (!ctx.user.has(Right::SeeEvents)) return 0;
    People people(ctx);
    int lines = 0;
    for (const EventRecord& e : Events::readAll(ctx)) {
        if (!file.ok()) break;
        // visible returns true only when get finds the person, so m below is never null.
        if (!e.isLive() || !people.visible(e.Membre)) continue;
        const MaskedMember* m = people.get(e.Membre);
        file.line({e.DateEvenement, e.TypeEvenement, e.Info, e.Lieu, m->Civilite,
                   people.civility(m->Civilite), m->Nom, m->Prenom, m->Adresse1, m->Adresse2, m->CodePostal,
                   m->Adresse3});
        ++lines;
    }
    return lines;
}

int writeContacts(AppContext& ctx, ExportFile& file) {
    header(ctx, file, ContactsHeader);
    // Category names are indexed by the category number stored in each contact.
    const std::vector<QString> categories = Contacts::categoryNames(ctx, ctx.user.number);
    std::map<QString, QString> civilities;
    int lines = 0;
    for (const Contacts::Entry& e : Contacts::inIndexOrder(ctx, ctx.user.number)) {
        if (!file.ok()) break;
        const ContactRecord& c = e.record;
        if (!civilities.count(c.Civilite)) civilities[c.Civilite] = CiviliteLongue(ctx, c.Civilite);
        // A blank or single-space Sexe marks a contact that is not a person. Its name then comes
        // from NomContact, and its first name is left empty.
        const bool person = c.Sexe != QLatin1String(" ") && !c.Sexe.isEmpty();
        // A category number outside the list gives an empty category.
        const QString category = c.Categorie >= 0 && c.Categorie < static_cast<int>(categories.size())
                                     ? categories[c.Categorie]
                                     : QString();
        file.line({c.Civilite, civilities[c.Civilite], person ? c.Nom : Contacts::NomContact(c),
                   person ? c.Prenom : QString(), c.Adresse1, c.Adresse2, c.CodePostal, c.Adresse3,
                   c.Date_de_naissance, c.Profession, c.TelephoneDomicile, c.Fax, c.Portable,
                   c.TelephoneTravail, c.EMail, category});
        ++lines;
    }
    return lines;
}

} // namespace

// The personal directory's base name ends with a space and the user's number, for example
// "Repertoire_perso 7" for user 7.
std::vector<Row> rows(AppContext& ctx) {
    return {{DataSet::Members, QStringLiteral("Répertoire"), QStringLiteral("Repertoire")},
            {DataSet::Groups, QStringLiteral("Groupes"), QStringLiteral("Groupes")},
            {DataSet::Sheets, QStringLiteral("Fiches de suivi pastoral"),
             QStringLiteral("Fiches_suivi_pastoral")},
            {DataSet::Events, QStringLiteral("Evénements et objectifs"), QStringLiteral("Evenements")},
            {DataSet::Contacts, QStringLiteral("Répertoire personnel"),
             QStringLiteral("Repertoire_perso ") + QString::number(ctx.user.number)}};
}

bool csvFormat(const AppContext& ctx) {
    // An options text shorter than two characters gives an empty mid(), which means text format.
    return ctx.optionsText.mid(1, 1) == QLatin1String("C");
}

void setCsvFormat(AppContext& ctx, bool csv) {
    // Padding to ten characters guarantees that index 1 exists. An empty options text becomes a
    // space, then 'C' or 'T', then eight spaces.
    QString o = ctx.optionsText.leftJustified(10, QLatin1Char(' '));
    o[1] = csv ? QLatin1Char('C') : QLatin1Char('T');
    ctx.optionsText = o;
}

QString extension(bool csv) {
    return csv ? QStringLiteral(".csv") : QStringLiteral(".txt");
}

// Asks OutputFiles for a free name built from the output folder, the set's base name and the
// extension of the current format. A set missing from rows gives an empty path.
QString nextPath(AppContext& ctx, DataSet set) {
    for (const Row& row : rows(ctx)) {
        if (row.set == set)
            return OutputFiles::NomFichierLibre(ctx.outputFolder + row.base, extension(csvFormat(ctx)));
    }
    return {};
}

int write(AppContext& ctx, DataSet set, const ExportOptions& options, ExportFile& file) {
    switch (set) {
    // The directory's header and lines come from MemberExport, not from header().
    case DataSet::Members: {
        const MemberExport members(ctx, options);
        members.EcrireEnTeteMembres(file);
        return members.exportAll(file);
    }
    case DataSet::Groups:
        return writeGroups(ctx, file);
    case DataSet::Sheets:
        return writeSheets(ctx, file);
    case DataSet::Events:
        return writeEvents(ctx, file);
    case DataSet::Contacts:
        return writeContacts(ctx, file);
    }
    // Reached only for a value outside the listed sets.
    return 0;
}

namespace {

// The progress bar hidden again once a file is written, failed or not: the question that follows
// must not stand beside a bar stuck at its last value.
struct ProgressDone {
    // Its destructor resets progress on every return from writeWith and also when an exception
    // passes through.
    Progress& progress;
    ~ProgressDone() { progress.reset(); }
};

// A file written by `write`: a new file only, or one replaced once the new one is whole; what a
// failed write left is removed.
bool writeWith(AppContext& ctx, const QString& path, bool csv, bool replace, QString* error, int* lines,
               const std::function<int(ExportFile&)>& write) {
    const ProgressDone done{ctx.progress};
    // Records the reason when the caller asked for one, and always yields false.
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    int count = 0;
    if (replace) {
        // The old file stays until the new one is whole.
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return fail(f.errorString());
        ExportFile file(f, csv);
        count = write(file);
        if (!file.ok()) {
            f.cancelWriting();
            return fail(file.error());
        }
        if (!f.commit()) return fail(f.errorString());
    } else {
        // NewOnly: a name taken meanwhile by another copy is never written over.
        QFile f(path);
        // NewOnly makes open fail when the path already exists.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return fail(f.errorString());
        ExportFile file(f, csv);
        bool ok = false;
        QString why;
        // An exception from the writer closes and removes the partial file before being passed on.
        try {
            count = write(file);
            ok = file.ok() && f.flush();
            // The reason comes from ExportFile when it failed, and otherwise from the file device.
            why = file.ok() ? f.errorString() : file.error();
        } catch (...) {
            f.close();
            f.remove();
            throw;
        }
        f.close();
        // close can also set an error, so the device error is checked after closing as well.
        if (!ok || f.error() != QFileDevice::NoError) {
            f.remove();
            // Falls back to the device's message when no reason was recorded.
            return fail(why.isEmpty() ? f.errorString() : why);
        }
    }
    // The line count is reported only when the write succeeded.
    if (lines) *lines = count;
    return true;
}

} // namespace

bool writeFile(AppContext& ctx, DataSet set, const ExportOptions& options, const QString& path, bool csv,
               bool replace, QString* error, int* lines) {
    return writeWith(ctx, path, csv, replace, error, lines,
                     [&](ExportFile& file) { return write(ctx, set, options, file); });
}

// Writes the given members in the order given. Numbers out of range, unused records and masked
// members with a blank surname are skipped. A number listed twice is written twice.
bool writeMembers(AppContext& ctx, const ExportOptions& options, const std::vector<int>& members,
                  const QString& path, bool csv, bool replace, QString* error, int* lines) {
    return writeWith(ctx, path, csv, replace, error, lines, [&](ExportFile& file) {
        const MemberExport exporter(ctx, options);
        exporter.EcrireEnTeteMembres(file);
        MemberFiles files(ctx);
        const int count = files.count();
        int written = 0;
        for (const int n : members) {
            if (n < 1 || n > count) continue;
            const MemberRecord rec = files.read(n);
            if (!rec.inUse()) continue;
            const MaskedMember m = exporter.masked(rec, n);
            if (Basic::rightTrimmed(m.Nom).isEmpty()) continue;
            exporter.EcrireLigneMembre(file, m);
            ++written;
        }
        return written;
    });
}

// Asks whether to open the written file; the question's wording depends on the format. On Yes, a
// CSV file goes to `open` and a text file to `show`. Any other answer does nothing.
void ProposerOuvertureExport(AppContext& ctx, const QString& path, const OutputFiles::OpenDocument& open,
                             const OutputFiles::OpenDocument& show) {
    const bool csv = csvFormat(ctx);
    const QString question =
        ctx.TexteCatalogue(csv ? AskOpenCsv : AskShowText, QDir::toNativeSeparators(path));
    if (ctx.dialogs.question(Dialogs::Icon::Question, ctx.programTitle, question, false) !=
        Dialogs::Answer::Yes)
        return;
    if (csv)
        open(path);
    else
        show(path);
}

} // namespace ExportData
