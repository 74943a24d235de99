#pragma once
#include "store/Rights.h"

#include <vector>

class AppContext;

// The users whose per-user files (sheets, plannings, reports) the logged-in user reads: every
// user when he has `all`, else only himself; a deleted user's files (not his successor's) never
// are.
std::vector<int> readableUsers(AppContext& ctx, Right all);
