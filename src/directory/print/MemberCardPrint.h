#pragma once
#include "printing/PrintDocument.h"

#include <QImage>

class AppContext;
class MemberCard;

// The member card printed on A4: the person's coordinates beside the photo, the position in the
// church, groups, events, follow-up and participation tables, then the logged-in user's notes.
namespace MemberCardPrint {

// The photo as the card shows it: the person's picture, empty when there is none or it cannot
// be read.
QImage photo(AppContext& ctx, int member);

// The complete document of a loaded card (every tab is worked out again from the files).
PrintDocument ImprimerFiche(AppContext& ctx, const MemberCard& card);

} // namespace MemberCardPrint
