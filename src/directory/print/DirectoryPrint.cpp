/*
 * Builds the rows of a directory print into a five-column ListSnapshot. Each person is read from
 * the member file view and masked for the user (masked), then has fields blanked by the numbered
 * print options (prepared), then is formatted into cells and styled by addRow. When option 13 is
 * on, the constructor reads every group's membership bytes once, so groupsOf only indexes into
 * them; role labels are cached on first use. DirectoryExtracts::remplir walks ListOrder::everyone,
 * filters by letter range and category, and adds member or family rows while reporting progress.
 */
#include "directory/print/DirectoryPrint.h"

#include "common/Cp1252.h"
#include "common/Progress.h"
#include "directory/AdminLists.h"
#include "directory/ListOrder.h"
#include "directory/MemberCard.h"
#include "directory/MemberFiles.h"
#include "directory/MemberOps.h"
#include "directory/Photos.h"
#include "groups/Groups.h"
#include "printing/Labels.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/Catalogue.h"
#include "store/ChurchRecord.h"
#include "store/CoreRecords.h"
#include "store/Dates.h"
#include "store/SortOption.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QColor Tint(241, 247, 241);
// Catalogue text numbers whose texts become the captions of the two association positions in the
// constructor.
constexpr int FirstAssociationLabel = 129;
constexpr int SecondAssociationLabel = 130;

QString rt(const QString& s) {
    return Basic::rightTrimmed(s);
}
bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

// Non-empty parts joined with " * ".
QString starred(const QStringList& parts) {
    QStringList kept;
    for (const QString& p : parts) {
        if (!p.isEmpty()) kept << p;
    }
    return kept.join(QStringLiteral(" * "));
}

// A blank value yields an empty string, which starred and cell then drop.
QString labelled(const QString& label, const QString& value) {
    return blank(value) ? QString() : label + rt(value);
}

// Lines joined by CR LF, empty ones left out: a cell never ends with a line break.
QString cell(const QStringList& lines) {
    QStringList kept;
    for (const QString& l : lines) {
        if (!l.isEmpty()) kept << l;
    }
    return kept.join(CrLf);
}

} // namespace

DirectoryPrint::DirectoryPrint(AppContext& ctx, const DirectoryPrintOptions& options)
    : m_ctx(ctx), m_options(options), m_mask(ctx), m_view(ctx) {
    // Column widths in twips, one per column of Columns.
    m_list.widthsTwips = {1200, 1500, 3500, 3500, 2500};
    m_list.hidden.assign(Columns, false);
    m_list.fontName = ctx.config.printFont;
    clear();
    const int kind = ctx.structureKind();
    m_positionLabels[0] = ChampTexte(ctx.TexteCatalogue(FirstAssociationLabel), kind);
    m_positionLabels[1] = ChampTexte(ctx.TexteCatalogue(SecondAssociationLabel), kind);
    if (m_options.on(13)) {
        // Every membership read once: a row asks for its person's mark in each group.
        const std::vector<GroupRecord> groups = Groups::readAll(ctx);
        for (int g = 1; g <= static_cast<int>(groups.size()); ++g) {
            GroupLine line;
            // A deleted group, or one without a membership file, keeps empty marks. groupsOf then
            // skips it for every member, because no member number is within an empty array.
            if (!groups[g - 1].isDeleted() && Groups::hasMembershipFile(ctx, g)) {
                QFile f(Groups::membershipPath(ctx, g));
                // If the file fails to open, marks stay empty and the group prints for no one.
                if (f.open(QIODevice::ReadOnly)) line.marks = f.readAll();
                line.name = rt(groups[g - 1].Libelle);
            }
            m_groups.push_back(line);
        }
    }
}

void DirectoryPrint::clear() {
    m_list.texts.clear();
    m_list.styles.clear();
    // Member and family rows always print under these titles.
    m_list.texts.push_back({QString(), QStringLiteral("Nom et prénom"), QStringLiteral("Coordonnées"),
                            QStringLiteral("Engagements"), QString()});
    m_list.styles.emplace_back(Columns);
}

int DirectoryPrint::firstColumn() const {
    return m_options.on(1) ? 1 : 2;
}
int DirectoryPrint::lastColumn() const {
    return m_options.on(13) ? 5 : 4;
}

std::optional<MaskedMember> DirectoryPrint::masked(int member) const {
    // A number outside the view gives no person rather than reading past the records.
    if (member <= 0 || member > m_view.count()) return std::nullopt;
    const char* bytes = m_view.record(member);
    // Both leading bytes at zero mark a record not in use.
    if (bytes[0] == 0 && bytes[1] == 0) return std::nullopt; // a free record
    return m_mask.mask(decodeRecord<MemberRecord>(QByteArray(bytes, MemberRecord::Length)), member);
}

std::optional<MaskedMember> DirectoryPrint::prepared(int member) const {
    std::optional<MaskedMember> m = masked(member);
    if (!m) return m;
    // Options 2 to 7 each keep one kind of contact detail; when an option is off, its fields are
    // blanked before any text is built.
    if (!m_options.on(2)) {
        m->Adresse1.clear();
        m->Adresse2.clear();
        m->CodePostal.clear();
        m->Adresse3.clear();
    }
    if (!m_options.on(3)) m->TelephoneDomicile.clear();
    if (!m_options.on(4)) m->Fax.clear();
    if (!m_options.on(5)) m->Portable.clear();
    if (!m_options.on(6)) m->TelephoneTravail.clear();
    if (!m_options.on(7)) m->EMail.clear();
    // Option 8 off hides the confidential fields on top of the user's own masking.
    if (!m_options.on(8)) MemberMask::hideConfidential(*m);
    return m;
}

QString DirectoryPrint::addressLine(const MemberFields& m) const {
    // No " , " before a missing town and no space for a missing postcode.
    return AdminLists::addressLine(m.Adresse1, m.Adresse2, m.CodePostal, m.Adresse3);
}

QString DirectoryPrint::telephoneLine(const MemberFields& m) const {
    return starred({labelled(QStringLiteral("Tél. dom. : "), m.TelephoneDomicile),
                    labelled(QStringLiteral("Fax : "), m.Fax)});
}

QString DirectoryPrint::commitments(const MemberFields& m) const {
    QStringList lines;
    if (m_options.on(9) && !blank(m.Date_de_naissance)) {
        QString born = QStringLiteral("Né(e) le ") + rt(m.Date_de_naissance);
        // A date after today is a wrong entry: printed as stored, without an age.
        if (const std::optional<int> age = Dates::age(m.Date_de_naissance, m_ctx.todayText))
            born += QStringLiteral(" (") + QString::number(*age) + QStringLiteral(" ans)");
        lines << born;
    }
    if (m_options.on(10) && !blank(m.Date_de_bapteme)) lines << TexteBapteme(m_ctx, m);
    // Option 11 governs the contact and participation lines and, through on(11 + a) below, the
    // first association line too. Option 12 governs the second association line.
    if (m_options.on(11)) {
        if (!blank(m.Text_date_contact))
            lines << QStringLiteral("Premier contact en ") + CardTexts::shortMonthYear(m.Text_date_contact);
        if (!blank(m.Particip_Entree) && blank(m.Particip_Sortie))
            lines << QStringLiteral("Participant depuis ") + CardTexts::shortMonthYear(m.Particip_Entree);
    }
    for (int a = 0; a < 2; ++a) {
        if (!m_options.on(11 + a)) continue;
        const QString since = m.dateEntree(a);
        // A position prints when he is a member or has an entry date, and has no exit date. An
        // entry date adds " depuis le " and that date after the caption.
        if ((m.Est_Membre[a] || !since.isEmpty()) && m.dateSortie(a).isEmpty()) {
            lines << m_positionLabels[a] +
                         (since.isEmpty() ? QString() : QStringLiteral(" depuis le ") + since);
        }
    }
    return cell(lines);
}

QString DirectoryPrint::groupsOf(int member) const {
    QStringList lines;
    for (const GroupLine& g : m_groups) {
        // The marks hold one byte per member at index member-1, so a member past their end is not
        // in that group.
        if (member > g.marks.size()) continue;
        const char mark = g.marks.at(member - 1);
        if (mark == ' ' || mark == '\0') continue;
        // 'O' prints the group name alone. Any other byte is a role code decoded as a CP1252
        // character and labelled once through LibelleCategorie, then kept in m_roles.
        if (mark == 'O') {
            lines << g.name;
            continue;
        }
        const QChar code = Cp1252::decodeChar(static_cast<unsigned char>(mark));
        auto it = m_roles.find(code);
        if (it == m_roles.end()) it = m_roles.emplace(code, CoreRecords::LibelleCategorie(m_ctx, code)).first;
        lines << it->second + QStringLiteral(" : ") + g.name;
    }
    return cell(lines);
}

QImage DirectoryPrint::photoOf(int member) const {
    const QString path = Photos::photoPath(m_ctx, member);
    if (!QFileInfo::exists(path)) return {};
    // Read at the printed size only: a whole directory of full-size photos would not fit in memory.
    QImageReader reader(path);
    // The photo is fitted into a square of 1500/15 = 100 pixels. An unreadable image gives an
    // empty size and then no photo.
    const QSize size = Photos::ajuster(reader.size(), PhotoTwips / 15);
    if (size.isEmpty()) return {};
    reader.setScaledSize(size);
    return reader.read();
}

void DirectoryPrint::addRow(const QStringList& cells, const QImage& photo, bool tinted) {
    m_list.texts.push_back(std::vector<QString>(cells.begin(), cells.end()));
    std::vector<ListCellStyle> styles(Columns);
    // The name column is bold, and tinted rows give it a light green background; the photo sits
    // centred in column 0.
    styles[1].bold = true;
    if (tinted) styles[1].background = Tint;
    if (!photo.isNull()) {
        styles[0].picture = photo;
        styles[0].pictureAlignment = Qt::AlignHCenter;
    }
    m_list.styles.push_back(std::move(styles));
}

bool DirectoryPrint::AjouterLigneMembre(int member, bool ownContactDetails, bool tinted) {
    const std::optional<MaskedMember> m = prepared(member);
    if (!m) return false;
    QStringList contact;
    // A person without a head of household, or asked to show his own details, prints his own
    // address and phones. Otherwise he prints "(voir ...)" with the head's name, or nothing if the
    // head is masked out.
    if (m->ChefDuFoyer == 0 || ownContactDetails) {
        contact << addressLine(*m) << telephoneLine(*m);
    } else {
        const std::optional<MaskedMember> head = masked(m->ChefDuFoyer);
        if (head)
            contact << QStringLiteral("(voir ") + NomAffiche(*head, NameOrder::SurnameFirst) +
                           QLatin1Char(')');
    }
    // Mobile, work phone and e-mail are always the person's own, even when his address points to
    // the head.
    contact << starred({labelled(QStringLiteral("Port. : "), m->Portable),
                        labelled(QStringLiteral("Prof. : "), m->TelephoneTravail)});
    contact << labelled(QStringLiteral("E-mail : "), m->EMail);
    const QStringList cells{QString(), NomAffiche(*m, NameOrder::SurnameFirst), cell(contact),
                            commitments(*m), m_options.on(13) ? groupsOf(member) : QString()};
    // The photo file is read only when option 1 prints the photo column.
    addRow(cells, m_options.on(1) ? photoOf(member) : QImage(), tinted);
    return true;
}

bool DirectoryPrint::AjouterLigneFamille(int member) {
    const std::optional<MaskedMember> head = prepared(member);
    // Only a head of household (ChefDuFoyer 0) gets a family row, so remplir can pass every
    // person.
    if (!head || head->ChefDuFoyer != 0) return false;
    const QString surname = rt(head->Nom);
    // A relative of the same surname goes by his first name.
    auto relativeName = [&](const MemberFields& r) {
        // A relative whose trimmed surname equals the head's prints his first name only. Any other
        // relative prints surname and first name.
        return rt(r.Nom) == surname ? rt(r.Prenom) : rt(rt(r.Nom) + QLatin1Char(' ') + rt(r.Prenom));
    };
    QString name = NomAffiche(*head, NameOrder::SurnameFirst);
    QStringList links;
    bool spouseNamed = false;
    for (const qint16 n : head->MembresDuFoyer) {
        // Empty slots and the head himself are skipped.
        if (n <= 0 || n == member) continue;
        const std::optional<MaskedMember> r = prepared(n);
        if (!r) continue;
        // Only the first relative at household position 1 whose head is this member is joined to
        // the title with " & ". That relative is still listed among the others below.
        if (!spouseNamed && r->PositionFoyer == 1 && r->ChefDuFoyer == member) {
            name += QStringLiteral(" & ") + relativeName(*r);
            spouseNamed = true;
        }
        const QString details = starred({labelled(QStringLiteral("Port. : "), r->Portable),
                                         labelled(QStringLiteral("Prof. : "), r->TelephoneTravail),
                                         labelled(QStringLiteral("E-mail : "), r->EMail)});
        // A relative without contact details is named alone, without a dangling " - ".
        links << (details.isEmpty() ? relativeName(*r) : relativeName(*r) + QStringLiteral(" - ") + details);
    }
    const QStringList cells{QString(), name, cell({addressLine(*head), telephoneLine(*head)}), cell(links),
                            QString()};
    // Family rows never carry a photo or a tint.
    addRow(cells, QImage(), false);
    return true;
}

bool DirectoryPrint::hasAddress(const MemberFields& m) {
    return !blank(m.Adresse1) || !blank(m.Adresse2) || !blank(m.CodePostal) || !blank(m.Adresse3);
}

QString DirectoryPrint::texteEtiquette(int member) const {
    const std::optional<MaskedMember> m = prepared(member);
    if (!m) return {};
    return Labels::texte(CiviliteLongue(m_ctx, m->Civilite), m->Nom, m->Prenom, m->Adresse1, m->Adresse2,
                         m->CodePostal, m->Adresse3);
}

namespace DirectoryExtracts {

QStringList categoryCaptions(AppContext& ctx) {
    QString names[2];
    // The names of the first two church records become the captions of associations 1 and 2.
    const auto churches = readAllRecords<ChurchRecord>(ctx.files, Slot::Church);
    for (int i = 0; i < 2 && i < static_cast<int>(churches.size()); ++i)
        names[i] = rt(churches[i].Nom);
    // Where a name is missing, the form's own caption stays.
    const bool both = !names[0].isEmpty() && !names[1].isEmpty();
    return {QStringLiteral("Tout le répertoire"),
            QStringLiteral("Membres ") + (names[0].isEmpty() ? QStringLiteral("1905") : names[0]),
            QStringLiteral("Membres ") + (names[1].isEmpty() ? QStringLiteral("1901") : names[1]),
            both ? QStringLiteral("Membres ") + names[0] + QStringLiteral(" ou ") + names[1]
                 : QStringLiteral("Membres 1901 ou 1905")};
}

QString remplir(DirectoryPrint& print, AppContext& ctx, const DirectoryExtract& e) {
    BusyScope busy(ctx.progress);
    print.clear();
    const bool french = SortOption::frenchOrder(ctx);
    const std::vector<ListOrder::Person> members = ListOrder::everyone(ctx);
    const int total = static_cast<int>(members.size());
    for (int i = 0; i < total; ++i) {
        // Progress is updated, and the interface kept responsive, once every 256 persons.
        if (i % 256 == 0) {
            ctx.progress.set(0, total, i);
            ctx.progress.keepResponsive();
        }
        const QChar letter = members[i].letter;
        switch (e.range) {
        case DirectoryExtract::Range::Letter:
            if (letter != e.letter) {
                // In the index's code order, past the letter nothing more can come.
                if (!french && e.letter != ListOrder::NoLetter && letter != ListOrder::NoLetter && letter > e.letter)
                    i = total;
                continue;
            }
            break;
        case DirectoryExtract::Range::AtoZ:
            // AtoZ leaves out persons whose code begins with no letter.
            if (letter == ListOrder::NoLetter) continue;
            break;
        case DirectoryExtract::Range::Everything:
            break;
        }
        const int n = members[i].member;
        if (e.families) {
            // The category is ignored for families. AjouterLigneFamille itself drops anyone who is
            // not a head of household.
            print.AjouterLigneFamille(n);
            continue;
        }
        if (e.category != 0) {
            const std::optional<MaskedMember> m = print.prepared(n);
            if (!m) continue;
            // Category 1 needs the first association, 2 the second, 3 either; the flags are those
            // left after masking and options.
            const bool in = (e.category == 1 && m->Est_Membre[0]) || (e.category == 2 && m->Est_Membre[1]) ||
                            (e.category == 3 && (m->Est_Membre[0] || m->Est_Membre[1]));
            if (!in) continue;
        }
        // When a category is chosen, each person prints his own address, since his head of
        // household may not be in the extract.
        print.AjouterLigneMembre(n, e.category != 0, false);
    }
    ctx.progress.reset();
    QString title = e.categoryCaption;
    // A letter extract is titled by its letter, any other by the category caption.
    if (e.range == DirectoryExtract::Range::Letter) title = QString(e.letter);
    return QStringLiteral("Extrait du répertoire - ") + title;
}

QString titreSelection(AppContext& ctx, const QString& title) {
    const QString base = title.isEmpty() ? QStringLiteral("Extrait_repertoire") : title;
    return base + QStringLiteral(" [") + ctx.todayText + QLatin1Char(']');
}

} // namespace DirectoryExtracts
