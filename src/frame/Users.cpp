/*
 * Reads and writes the user records of the Users slot. Each function opens the slot only for its
 * own operation through UserFile, and record n sits at offset (n - 1) × UserRecord::Length. Names
 * are compared in a normalised form. save refuses a blank or duplicate name before writing, and a
 * new user reuses the first deleted record before the file grows.
 */
#include "frame/Users.h"

#include "common/Cp1252.h"
#include "common/FileOps.h"
#include "store/AppContext.h"
#include "store/Basic.h"

namespace {

// Open for one operation, closed again whatever happens.
struct UserFile {
    explicit UserFile(AppContext& c) : ctx(c) { ctx.files.OuvrirFichier(Slot::Users); }
    ~UserFile() { ctx.files.close(Slot::Users); }
    int count() const { return static_cast<int>(ctx.files.count(Slot::Users)); }
    AppContext& ctx;
};

// Cut or padded to 20 characters, right-trimmed and uppercased, so "dupont" and "DUPONT  " compare
// equal.
QString comparable(const QString& name) {
    return Cp1252::upper(Basic::rightTrimmed(Basic::fitted(name, 20)));
}

} // namespace

namespace Users {

QList<Entry> listed(AppContext& ctx) {
    UserFile file(ctx);
    const QByteArray all = ctx.files.readAll(Slot::Users);
    QList<Entry> out;
    // Record numbers start at 1. Deleted records are skipped, so the numbers in the list can have
    // gaps.
    for (int n = 1; n <= file.count(); ++n) {
        Entry e{n,
                decodeRecord<UserRecord>(all.mid(qsizetype(n - 1) * UserRecord::Length, UserRecord::Length))};
        if (!e.record.isDeleted()) out << e;
    }
    return out;
}

UserRecord read(AppContext& ctx, int number) {
    UserFile file(ctx);
    return ctx.files.read<UserRecord>(Slot::Users, number);
}

NameCheck checkName(AppContext& ctx, const QString& name, int number) {
    const QString wanted = comparable(name);
    if (wanted.trimmed().isEmpty()) return NameCheck::Blank;
    for (const Entry& e : listed(ctx)) {
        // The record being saved is skipped by its number, so a user keeping their own name is no
        // clash. Number 0 matches no record.
        if (e.number != number && comparable(e.record.Pseudo) == wanted) return NameCheck::Taken;
    }
    return NameCheck::Ok;
}

int numberForNewUser(AppContext& ctx) {
    UserFile file(ctx);
    const QByteArray all = ctx.files.readAll(Slot::Users);
    for (int n = 1; n <= file.count(); ++n) {
        if (decodeRecord<UserRecord>(all.mid(qsizetype(n - 1) * UserRecord::Length, UserRecord::Length))
                .isDeleted())
            return n;
    }
    // No deleted record was found, so the new user goes after the last one.
    return file.count() + 1;
}

int save(AppContext& ctx, int number, const UserRecord& record, NameCheck* why) {
    const NameCheck check = checkName(ctx, record.Pseudo, number);
    if (why) *why = check;
    if (check != NameCheck::Ok) return 0;
    // The name is checked before a number is chosen, so a refused new user takes no record.
    if (number <= 0) number = numberForNewUser(ctx);
    UserRecord out = record;
    out.Pseudo = Basic::rightTrimmed(Basic::fitted(record.Pseudo, 20));
    out.MotDePasse = Cp1252::upper(record.MotDePasse);
    UserFile file(ctx);
    ctx.files.write(Slot::Users, number, out);
    return number;
}

NameCheck rename(AppContext& ctx, int number, const QString& name) {
    UserRecord record = read(ctx, number);
    record.Pseudo = name;
    NameCheck why = NameCheck::Ok;
    save(ctx, number, record, &why);
    return why;
}

void remove(AppContext& ctx, int number) {
    if (number <= 1) return; // user 1 holds right 1 and cannot go
    UserRecord record = read(ctx, number);
    record.Pseudo = QString();
    {
        UserFile file(ctx);
        ctx.files.write(Slot::Users, number, record);
    }
    // Besides blanking the record, deletes the user's own follow-up, report and group planning
    // files.
    for (int slot : {Slot::FollowUp, Slot::Reports, Slot::GroupPlannings}) {
        FileOps::SupprimerFichier(ctx.dataPath(ctx.files.fileName(slot, number)));
    }
}

QString taskFolderName(int number) {
    return Basic::zeroPadded(number, 2) + QStringLiteral("-TachesMsg");
}

} // namespace Users
