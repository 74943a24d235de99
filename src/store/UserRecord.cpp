#include "store/UserRecord.h"

// Builds the first user of a new data folder: the given name, and all ten rights granted.
UserRecord UserRecord::master(const QString& name) {
    UserRecord u;
    u.Pseudo = name;
    u.Acces = QStringLiteral("OOOOOOOOOO");
    return u;
}
