#pragma once

class AppContext;

// The ten rights of a user, in the order of the user record's `Acces` text ("O" grants).
enum class Right {
    ManageUsers = 1,   // users and the church details
    ManageMembers = 2, // members, their import, events
    ManageGroups = 3,  // groups and their membership
    SeeAddresses = 4,  // rights 4 to 7 are applied by the masking of members
    SeeTelephones = 5,
    SeeConfidential = 6,
    SeeMails = 7,
    ReadAllSheets = 8,  // every user's follow-up sheets and visit plannings
    ReadAllReports = 9, // every user's group reports
    SeeEvents = 10,     // the events attached to members
};

// Where an action starts: true when the logged-in user holds `right`; otherwise shows the refusal
// (catalogue text 344, or 345 from the main menus, with the master's name) and answers false.
bool requireRight(AppContext& ctx, Right right, int refusalText = 344);
