#pragma once
#include <QString>
#include <functional>

// What the event windows show of the person an event concerns. The events core does not read
// the member file itself: the directory hands in a lookup (see directory/EventPeople.h).
struct EventPerson {
    bool exists = false;  // a person in use under that number
    bool visible = false; // the logged-in user may see that person (restricted group)
    QString name;         // display name, surname first, masked for the user
    QString spouse;       // the spouse's display name, surname first; empty when none
    QString sex;
    int age = 0;
};

using PersonLookup = std::function<EventPerson(int member)>;
