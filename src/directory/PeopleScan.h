#pragma once
#include "directory/MemberMask.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class AppContext;

// The persons of the member file as the long lists of persons show them (latest visits, latest
// participations, the event list), masked for the logged-in user: only the few fields these
// lists need are decoded, through the same masking as the full copy (`MemberMask`). Names and
// sex are never masked; they are decoded from the bytes only for the persons a list shows.
class PeopleScan {
public:
    explicit PeopleScan(AppContext& ctx);
    AppContext& ctx;
    MemberMask mask;

    static constexpr int NoAge = -32768;
    struct Person {
        bool inUse = false;
        bool visible = false; // the user may see that person under his restricted group
        bool former = false;  // `EstAncien` on the masked fields
        qint16 manager = 0;   // `ResponsablePastoral`, masked
        qint16 age = NoAge;   // from the masked birth date; NoAge without one
    };

    int count() const { return static_cast<int>(m_people.size()); }
    // n from 1 to count().
    const Person& person(int n) const { return m_people[n - 1]; }
    // The display name (surname first) and the sex of person n, decoded on each call.
    void nameAndSex(int n, QString& name, QString& sex) const;
    QString name(int n) const;
    // The order of the display names without decoding them: `nameKey` orders by the first eight
    // characters (equal keys say nothing), `nameLess` compares whole names, as their texts would.
    quint64 nameKey(int n) const;
    bool nameLess(int a, int b) const;

private:
    QByteArray m_names; // `Sexe`, `Nom` and `Prenom` of each person, as stored, one after another
    std::vector<Person> m_people;
    mutable MemberRecord m_shown; // decoded into, not built anew for each person shown
};

// One person read from the member file and masked for the logged-in user, for the editors that
// show a person or two at a time (the sheet and report editors).
struct OnePerson {
    bool exists = false;  // a person in use under that number
    bool visible = false; // the user may see that person under his restricted group
    MemberRecord stored;  // as read, unmasked
    std::optional<MaskedMember> shown;
};
// Each call reads the person; the mask is set up once.
std::function<OnePerson(int member)> onePerson(AppContext& ctx);
