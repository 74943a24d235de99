/*
 * Builds the program-wide context and derives its folder paths from systemRoot and dataParent,
 * both set with a trailing slash. LoggedUser holds who is at work; become and leave are the two
 * ways it changes as a whole.
 */
#include "store/AppContext.h"

#include "platform/Paths.h"
#include "store/Basic.h"

AppContext::AppContext(Dialogs& d, Progress& p, const Clock& c, const QString& programFolder,
                       const QString& root)
    : dialogs(d), progress(p), clock(c), systemRoot(Paths::withSlash(root)), dataParent(systemRoot),
      catalogue(programFolder, d), files(*this) {
    todayText = c.now().date().toString(QStringLiteral("dd/MM/yyyy"));
}

QString AppContext::versionText() const {
    return QStringLiteral("Version %1.%2.%3")
        .arg(OVILIA_VERSION_MAJOR)
        .arg(OVILIA_VERSION_MINOR)
        .arg(OVILIA_VERSION_PATCH);
}

QString AppContext::computerFolder() const {
    return Paths::withSlash(Paths::resolvePath(systemRoot, QStringLiteral("Velmar_Data")));
}

QString AppContext::dataFolder() const {
    return Paths::withSlash(Paths::resolvePath(dataParent, QStringLiteral("Velmar_Data/Ovilia.OVL")));
}

QString AppContext::dataPath(const QString& name) const {
    return Paths::resolvePath(dataFolder(), name);
}

void AppContext::setEditorFlag(int n, bool on) {
    // n counts from 1 and out-of-range values are ignored: setEditorFlag(3, true) turns
    // "NNNNNNNNNN" into "NNONNNNNNN".
    if (n < 1 || n > openEditorFlags.size()) return;
    openEditorFlags[n - 1] = on ? QLatin1Char('O') : QLatin1Char('N');
}

void AppContext::runHooks(int key) {
    // Every hook under the key runs, in the order they were added; a key with none does nothing.
    const auto range = hooks.equal_range(key);
    for (auto it = range.first; it != range.second; ++it)
        it->second(*this);
}

void LoggedUser::become(int userNumber, const UserRecord& record) {
    number = userNumber;
    name = record.Pseudo.trimmed();
    rights = Basic::fitted(record.Acces, 10, QLatin1Char('N'));
    restrictedGroup = record.GroupeRestreint;
    associatedMember = record.MembreAssocie;
}

void LoggedUser::leave(const QString& anonymousName) {
    *this = LoggedUser{};
    name = anonymousName;
}
