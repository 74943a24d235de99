#pragma once
#include "directory/MemberRecord.h"

#include <QByteArray>

class AppContext;
class MemberMask;

// A copy of a person made to be shown, printed, exported or mailed, with what the logged-in
// user may not see blanked. It has no layout: it can never be written to the member file.
class MaskedMember : public MemberFields {
public:
    int number() const { return m_number; }

private:
    friend class MemberMask;
    MaskedMember(const MemberFields& fields, int number) : MemberFields(fields), m_number(number) {}
    int m_number = 0;
};

// The masking of the logged-in user, set up once for a scan: the user's rights and, for a
// user restricted to a group, that group's membership. The rules say which groups of fields a
// user may not see of a person; the full copy and the light scan blank those same groups.
class MemberMask {
public:
    explicit MemberMask(AppContext& ctx);

    // Groups of fields that may be hidden.
    enum Hidden : unsigned {
        Address = 1u << 0,
        HomePhone = 1u << 1,
        Fax = 1u << 2,
        Mobile = 1u << 3,
        WorkPhone = 1u << 4,
        Email = 1u << 5,
        Birth = 1u << 6, // date and place
        Profession = 1u << 7,
        Situation = 1u << 8,
        ChurchPosition = 1u << 9, // everything of the person's position in the church
    };
    // What the user may not see of that person: rights 4 to 7, the person's confidentiality flags
    // (read from `Confidentialite` only without right 6), the restricted group.
    unsigned hidden(const MemberFields& person, int member) const;
    // The fields of those groups blanked.
    static void blank(MemberFields& m, unsigned hidden);
    // Whether `hidden` needs the person's `Confidentialite` (the user lacks right 6).
    bool readsConfidentiality() const { return !m_seesConfidential; }

    // MasquerPourUtilisateur: rights 4 to 7, the person's confidentiality flags, the restricted group.
    MaskedMember mask(const MemberRecord& rec, int member) const;

    // The person's confidentiality flags applied as for a user without right 6: what prints and
    // exports leave out when they are not to carry confidential data, whoever asks.
    static void hideConfidential(MemberFields& copy);

    // FiltrerGroupeRestreint: false, with the person's details blanked, when the user is
    // restricted to a group the person does not belong to. Always true for member 0.
    bool filtrerGroupeRestreint(MemberFields& copy, int member) const;
    // Whether the user may see that person under his restricted group (nothing blanked).
    bool maySee(int member) const;

private:
    static unsigned confidentialHidden(const MemberFields& m);
    unsigned m_fromRights = 0; // what rights 4, 5 and 7 hide from everybody
    bool m_seesConfidential = false;
    int m_group = 0;
    QByteArray m_membership; // one character per member number, from number 1
};

// One-off forms, for a single person.
MaskedMember MasquerPourUtilisateur(AppContext& ctx, const MemberRecord& rec, int member);
bool FiltrerGroupeRestreint(AppContext& ctx, MemberFields& copy, int member);
