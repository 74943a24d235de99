#include "directory/MemberMask.h"

#include "groups/Groups.h"
#include "store/AppContext.h"

#include <QFile>

namespace {

void blankAddress(MemberFields& m) {
    m.Adresse1.clear();
    m.Adresse2.clear();
    m.CodePostal.clear();
    m.Adresse3.clear();
}

// Everything of the person's position in the church, baptism included.
void blankChurchPosition(MemberFields& m) {
    m.Bapteme_dans_eglise = false;
    m.Text_date_contact.clear();
    m.Date_de_bapteme.clear();
    m.Lieu_de_bapteme.clear();
    m.Baptiseur.clear();
    m.Particip_Entree.clear();
    m.Particip_Sortie.clear();
    m.Est_Membre = {false, false};
    m.Est_dirigeant = {false, false};
    m.Date_Entree.clear();
    m.Date_Sortie.clear();
    m.Raison_Sortie = {0, 0};
    m.ResponsablePastoral = 0;
}

} // namespace

MemberMask::MemberMask(AppContext& ctx) : m_rights(ctx.user.rights), m_group(ctx.user.restrictedGroup) {
    if (m_group > 0) {
        // Read once for the whole scan; a missing file means nobody belongs to the group.
        QFile f(Groups::membershipPath(ctx, m_group));
        if (f.open(QIODevice::ReadOnly)) m_membership = f.readAll();
    }
}

bool MemberMask::maySee(int member) const {
    if (member == 0 || m_group <= 0) return true;
    const char c = member <= m_membership.size() ? m_membership.at(member - 1) : ' ';
    return c != ' ' && c != '\0';
}

bool MemberMask::filtrerGroupeRestreint(MemberFields& m, int member) const {
    if (maySee(member)) return true;
    blankAddress(m);
    m.TelephoneDomicile.clear();
    m.Portable.clear();
    m.TelephoneTravail.clear();
    m.Fax.clear();
    m.EMail.clear();
    m.Profession.clear();
    m.Date_de_naissance.clear();
    m.Lieu_de_naissance.clear();
    blankChurchPosition(m);
    m.SituationFamiliale = 0;
    return false;
}

void MemberMask::hideConfidential(MemberFields& m) {
    if (m.confidential(1)) {
        m.Date_de_naissance.clear();
        m.Lieu_de_naissance.clear();
    }
    if (m.confidential(2)) blankAddress(m);
    if (m.confidential(3)) m.TelephoneDomicile.clear();
    if (m.confidential(4)) m.Fax.clear();
    if (m.confidential(5)) m.Portable.clear();
    if (m.confidential(6)) m.TelephoneTravail.clear();
    if (m.confidential(7)) m.EMail.clear();
    if (m.confidential(8)) m.Profession.clear();
    if (m.confidential(9)) m.SituationFamiliale = 0;
    if (m.confidential(10)) blankChurchPosition(m);
}

MaskedMember MemberMask::mask(const MemberRecord& rec, int member) const {
    MaskedMember m(rec, member);
    auto right = [&](int n) { return m_rights.mid(n - 1, 1) == QLatin1String("O"); };
    if (!right(4)) blankAddress(m);
    if (!right(5)) {
        m.TelephoneDomicile.clear();
        m.Portable.clear();
        m.TelephoneTravail.clear();
        m.Fax.clear();
    }
    if (!right(6)) hideConfidential(m);
    if (!right(7)) m.EMail.clear();
    filtrerGroupeRestreint(m, member);
    return m;
}

MaskedMember MasquerPourUtilisateur(AppContext& ctx, const MemberRecord& rec, int member) {
    return MemberMask(ctx).mask(rec, member);
}

bool FiltrerGroupeRestreint(AppContext& ctx, MemberFields& copy, int member) {
    return MemberMask(ctx).filtrerGroupeRestreint(copy, member);
}
