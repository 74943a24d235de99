#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

class AppContext;

// A realistic parish generated from a seed, for trying the program and for the benchmarks:
// households with their head, spouse and children linked both ways, former members, freed
// records, photos and the first user's notes, births spread over a century, and the standard
// groups of the church's kind with members in several categories.
class DemoParish {
public:
    struct Options {
        int records = 600; // records of the member file, freed ones included (at most 32767)
        quint64 seed = 1;
    };
    struct Summary {
        int persons = 0;
        int households = 0;
        int former = 0;
        int freed = 0;
        int photos = 0;
        int notes = 0;
        int groups = 0;
        int memberships = 0; // places in groups, over all groups
    };

    enum class Result { Made, Refused, Failed };
    // Fills the initialised data folder of `ctx`. Refuses a folder that already holds members
    // (the reason in `error`). The same seed on the same day gives the same parish.
    static Result generate(AppContext& ctx, const Options& options, Summary* summary, QString* error);

    // The placeholder portraits given to some persons (JPEG bytes).
    static QList<QByteArray> portraits();
};
