/*
 * Shows an error box titled with the program title and the store error's message.
 */
#include "ui/StoreErrors.h"

#include "store/AppContext.h"

void showStoreError(AppContext& ctx, const StoreError& error) {
    ctx.dialogs.message(Dialogs::Icon::Error, ctx.programTitle, error.message());
}
