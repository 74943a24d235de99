/*
 * Lists the numbers of users whose per-user files the logged-in user may read, counting from 1 in
 * record order and skipping deleted user records.
 */
#include "store/ReadableUsers.h"

#include "store/AppContext.h"
#include "store/FileTable.h"
#include "store/UserRecord.h"

std::vector<int> readableUsers(AppContext& ctx, Right all) {
    const bool every = ctx.user.has(all);
    const auto users = readAllRecords<UserRecord>(ctx.files, Slot::Users);
    std::vector<int> out;
    // A user's number is his record's position counting from 1, so the result comes out ascending.
    for (int u = 1; u <= static_cast<int>(users.size()); ++u) {
        if (users[u - 1].isDeleted()) continue;
        if (every || u == ctx.user.number) out.push_back(u);
    }
    return out;
}
