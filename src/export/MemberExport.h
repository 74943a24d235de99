#pragma once
#include "directory/MemberFileView.h"
#include "directory/MemberMask.h"
#include "export/ExportOptions.h"

#include <QHash>
#include <QString>
#include <QStringList>

class AppContext;
class ExportFile;

// The member data set of the exports, by the member export options: its header, the masking of
// each person, which persons the full export takes, and their lines. The directory window exports
// its selection with the same operations.
class MemberExport {
public:
    MemberExport(AppContext& ctx, const ExportOptions& options);

    // EcrireEnTeteMembres: the header line.
    void EcrireEnTeteMembres(ExportFile& file) const;

    // The person as exported: the logged-in user's masking, then `MasquerPourExport`.
    MaskedMember masked(const MemberRecord& rec, int member) const;
    // MasquerPourExport: without option 17 the person's confidentiality flags apply again, as for
    // a user without the right to see confidential data.
    void MasquerPourExport(MemberFields& m) const;

    // Whether the whole-directory export takes this (masked) person: by association, heads of
    // household only, former members; never a person without a surname.
    bool selected(const MemberFields& m) const;

    // EcrireLigneMembre: one line; nothing for a person whose surname is empty.
    void EcrireLigneMembre(ExportFile& file, const MemberFields& m) const;

    // The whole directory in the order of the member index. Returns how many lines were written.
    int exportAll(ExportFile& file) const;

private:
    QString nameOf(int member) const; // surname and first name, empty for nobody
    QString civility(const QString& code) const;
    QStringList fieldsOfKind(int text, int count) const;

    AppContext& m_ctx;
    ExportOptions m_options;
    MemberMask m_mask;
    MemberFileView m_view;
    int m_kind;
    mutable QHash<QString, QString> m_civilities;
    mutable QHash<int, QString> m_situations;
    mutable QHash<int, QString> m_reasons;
};
