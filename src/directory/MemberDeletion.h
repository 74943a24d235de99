#pragma once

class AppContext;

// Deleting a person clears every trace of him or her from the data folder: the household links
// on both sides, pastoral-manager links, the record and its code, every user's notes, the photo,
// the users' associated member, the group memberships, and in every user's files the follow-up
// sheets, visit plannings, group reports and group plannings; the person's events are marked
// deleted. Progress goes through ctx.progress. The index is left dirty (`indexModifie` set).
namespace MemberDeletion {

void SupprimerMembre(AppContext& ctx, int member, bool& indexModifie);

} // namespace MemberDeletion
