#pragma once
#include <QByteArray>

class AppContext;

// The member file of earlier releases: "Membres 5.OVL" becomes "Membre_5.OVL", and the
// confidentiality flags of each record take their present meaning.
namespace MemberUpgrade {

// Runs when "Membre_5.OVL" is missing (or empty) and "Membres 5.OVL" exists. The new file is
// complete before it takes its name; the old one is deleted only then.
void renommerFichierMembres(AppContext& ctx);

// The 15 flags of the old layout in the new meaning.
QByteArray convertirConfidentialite(const QByteArray& oldFlags);

} // namespace MemberUpgrade
