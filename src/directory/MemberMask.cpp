/*
 * Works out what the logged-in user may not see of a person and blanks those fields on a copy. The
 * constructor reads the user's rights string and, for a user restricted to a group, that group's
 * membership file once. `hidden` then joins three sources as bits: rights, the person's
 * confidentiality flags and group membership. `blank` clears the fields of each bit. Since the
 * file is read in the constructor, one object should serve a whole scan, while the free functions
 * build a new one per person.
 */
#include "directory/MemberMask.h"

#include "groups/Groups.h"
#include "store/AppContext.h"

#include <QFile>

namespace {

// What the restricted group hides of a person outside it: everything but the name, the sex and
// the household.
constexpr unsigned OutsideGroup = MemberMask::Address | MemberMask::HomePhone | MemberMask::Fax |
                                  MemberMask::Mobile | MemberMask::WorkPhone | MemberMask::Email |
                                  MemberMask::Birth | MemberMask::Profession | MemberMask::Situation |
                                  MemberMask::ChurchPosition;

} // namespace

MemberMask::MemberMask(AppContext& ctx) : m_group(ctx.user.restrictedGroup) {
    const QString& rights = ctx.user.rights;
    // Right n is the nth character of the string, counted from 1. Only "O" grants it, so a string
    // too short to reach n denies that right.
    auto right = [&](int n) { return rights.mid(n - 1, 1) == QLatin1String("O"); };
    if (!right(4)) m_fromRights |= Address;
    if (!right(5)) m_fromRights |= HomePhone | Mobile | WorkPhone | Fax;
    if (!right(7)) m_fromRights |= Email;
    m_seesConfidential = right(6);
    if (m_group > 0) {
        // Read once for the whole scan; a missing file means nobody belongs to the group.
        QFile f(Groups::membershipPath(ctx, m_group));
        // Any other failure to open leaves the membership empty, and every numbered person then
        // falls outside the group.
        if (f.open(QIODevice::ReadOnly)) m_membership = f.readAll();
    }
}

bool MemberMask::maySee(int member) const {
    if (member == 0 || m_group <= 0) return true;
    // A number past the end of the file reads as a space, so the person is treated as outside the
    // group.
    const char c = member <= m_membership.size() ? m_membership.at(member - 1) : ' ';
    return c != ' ' && c != '\0';
}

unsigned MemberMask::confidentialHidden(const MemberFields& m) {
    const QString& flags = m.Confidentialite;
    // A quick check before the ten lookups below: without any "O" no flag can be set.
    if (!flags.contains(QLatin1Char('O'))) return 0; // the usual case: nothing is confidential
    unsigned h = 0;
    // Flag positions 1 to 10 map to the field groups in this fixed order.
    if (m.confidential(1)) h |= Birth;
    if (m.confidential(2)) h |= Address;
    if (m.confidential(3)) h |= HomePhone;
    if (m.confidential(4)) h |= Fax;
    if (m.confidential(5)) h |= Mobile;
    if (m.confidential(6)) h |= WorkPhone;
    if (m.confidential(7)) h |= Email;
    if (m.confidential(8)) h |= Profession;
    if (m.confidential(9)) h |= Situation;
    if (m.confidential(10)) h |= ChurchPosition;
    return h;
}

unsigned MemberMask::hidden(const MemberFields& person, int member) const {
    unsigned h = m_fromRights;
    if (!m_seesConfidential) h |= confidentialHidden(person);
    // Rights and confidentiality apply to everyone. Being outside the group adds every group but
    // name, sex and household.
    if (!maySee(member)) h |= OutsideGroup;
    return h;
}

// Only the fields of the set bits are cleared. Name, sex and household have no bit, so they are
// never blanked here.
void MemberMask::blank(MemberFields& m, unsigned hidden) {
    if (hidden & Address) {
        m.Adresse1.clear();
        m.Adresse2.clear();
        m.CodePostal.clear();
        m.Adresse3.clear();
    }
    if (hidden & HomePhone) m.TelephoneDomicile.clear();
    if (hidden & Fax) m.Fax.clear();
    if (hidden & Mobile) m.Portable.clear();
    if (hidden & WorkPhone) m.TelephoneTravail.clear();
    if (hidden & Email) m.EMail.clear();
    if (hidden & Birth) {
        m.Date_de_naissance.clear();
        m.Lieu_de_naissance.clear();
    }
    if (hidden & Profession) m.Profession.clear();
    if (hidden & Situation) m.SituationFamiliale = 0;
    if (hidden & ChurchPosition) {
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
        // Both entries of each pair are reset, along with the pastoral manager link.
        m.Raison_Sortie = {0, 0};
        m.ResponsablePastoral = 0;
    }
}

bool MemberMask::filtrerGroupeRestreint(MemberFields& m, int member) const {
    if (maySee(member)) return true;
    // The copy is blanked even though false is returned, so a caller that ignores the result still
    // holds no hidden data.
    blank(m, OutsideGroup);
    return false;
}

void MemberMask::hideConfidential(MemberFields& m) {
    blank(m, confidentialHidden(m));
}

MaskedMember MemberMask::mask(const MemberRecord& rec, int member) const {
    MaskedMember m(rec, member);
    blank(m, hidden(rec, member));
    return m;
}

MaskedMember MasquerPourUtilisateur(AppContext& ctx, const MemberRecord& rec, int member) {
    return MemberMask(ctx).mask(rec, member);
}

bool FiltrerGroupeRestreint(AppContext& ctx, MemberFields& copy, int member) {
    return MemberMask(ctx).filtrerGroupeRestreint(copy, member);
}
