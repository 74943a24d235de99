#pragma once
#include "directory/MemberFileView.h"
#include "directory/MemberMask.h"
#include "directory/print/DirectoryPrintOptions.h"
#include "printing/ListSnapshot.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <vector>

class AppContext;

// The rows of a directory print, made in a print list of five columns (photo, name, contact
// details, dates and commitments, groups) that `ImprimerListe` prints. Every person passes the
// logged-in user's masking, then the print options, before anything of him is written.
class DirectoryPrint {
public:
    static constexpr int Columns = 5;
    static constexpr int PhotoTwips = 1500;
    DirectoryPrint(AppContext& ctx, const DirectoryPrintOptions& options);

    // The print list emptied (titles kept).
    void clear();
    // AjouterLigneMembre: one row for the person; with own contact details his own address even
    // when he has a head of household; tinted: the name on a light green. False for nobody.
    bool AjouterLigneMembre(int member, bool ownContactDetails, bool tinted);
    // AjouterLigneFamille: one row for a head of household and his family; nothing for others.
    bool AjouterLigneFamille(int member);

    const ListSnapshot& list() const { return m_list; }
    int rowCount() const { return m_list.dataRowCount(); }
    // The printed columns, member by member: from the photo (option 1) or the name, to the groups
    // (option 13) or the commitments. Families print columns 2 to 4.
    int firstColumn() const;
    int lastColumn() const;

    // The person as printed: masked for the user, then blanked by the options; none for a
    // number that names nobody.
    std::optional<MaskedMember> prepared(int member) const;
    // The text of his address label: empty for nobody.
    QString texteEtiquette(int member) const;
    // Whether the person as printed has an address to put on a label.
    static bool hasAddress(const MemberFields& m);

private:
    std::optional<MaskedMember> masked(int member) const;
    QString addressLine(const MemberFields& m) const;
    QString telephoneLine(const MemberFields& m) const;
    QString commitments(const MemberFields& m) const;
    QString groupsOf(int member) const;
    QImage photoOf(int member) const;
    void addRow(const QStringList& cells, const QImage& photo, bool tinted);

    AppContext& m_ctx;
    DirectoryPrintOptions m_options;
    MemberMask m_mask;
    MemberFileView m_view;
    ListSnapshot m_list;
    QString m_positionLabels[2];
    struct GroupLine {
        QByteArray marks;
        QString name;
    };
    std::vector<GroupLine> m_groups;
    mutable std::map<QChar, QString> m_roles;
};

// FrmImpressionRepertoire's choice: which letters, which members, member by member or by family.
struct DirectoryExtract {
    enum class Range { Letter, AtoZ, Everything };
    Range range = Range::Everything;
    QChar letter = QLatin1Char('A'); // A to Z, or "*" for the codes that begin with no letter
    bool families = false;
    int category = 0;        // 0 the whole directory; 1 first association; 2 second; 3 either
    QString categoryCaption; // the chosen category option's caption
};

namespace DirectoryExtracts {

// The captions of the four category options: "Tout le répertoire", then "Membres " and the names
// of the associations ("Membres 1905", "Membres 1901" and "Membres 1901 ou 1905" when unnamed).
QStringList categoryCaptions(AppContext& ctx);

// Fills the print with the members of the extract (the print emptied first) and returns the
// document's title: "Extrait du répertoire - " and the letter or the category.
QString remplir(DirectoryPrint& print, AppContext& ctx, const DirectoryExtract& extract);

// The title of a selection print: the caller's title ("Extrait_repertoire" when empty) and
// " [" today "]".
QString titreSelection(AppContext& ctx, const QString& title);

} // namespace DirectoryExtracts
