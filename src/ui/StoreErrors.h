#pragma once
#include "common/StoreError.h"

#include <utility>

class AppContext;

// Where a user action started, a store error is shown in an error box with its French text.
void showStoreError(AppContext& ctx, const StoreError& error);

// Runs a store action for the user: true when it went through; on a store error, the error was
// shown and nothing more happens.
template <class Action> bool guarded(AppContext& ctx, Action&& action) {
    try {
        std::forward<Action>(action)();
        return true;
    } catch (const StoreError& e) {
        showStoreError(ctx, e);
        return false;
    }
}
