/*
 * Lets an action go ahead only when the user holds the right, and tells him why otherwise.
 */
#include "store/Rights.h"

#include "store/AppContext.h"

bool requireRight(AppContext& ctx, Right right, int refusalText) {
    if (ctx.user.has(right)) return true;
    ctx.dialogs.message(Dialogs::Icon::Information, ctx.programTitle,
                        ctx.TexteCatalogue(refusalText, ctx.settings.NomDuMaitre.trimmed()));
    return false;
}
