/*
 * Reads the motive and place lists from catalogue texts chosen by the structure kind, maps a
 * one-character code to its label, and turns typed durations and start times into the forms the
 * records store. Reading and writing the user's own sheets and listing readable users pass
 * straight to the store, with the follow-up slot and the right to read all sheets.
 */
#include "pastoral/Pastoral.h"

#include "store/AppContext.h"
#include "store/Catalogue.h"
#include "store/FileTable.h"
#include "store/ReadableUsers.h"
#include "store/UserRecord.h"

#include <QRegularExpression>

namespace Pastoral {

namespace {

// The text read is the base plus the structure kind: kind 2 gives text 201 for motives and 159 for
// places.
constexpr int MotivesBase = 199; // + structure kind
constexpr int PlacesBase = 157;  // + structure kind
constexpr int MaxItems = 26;

QStringList items(AppContext& ctx, int base) {
    const QString text = ctx.catalogue.TexteCatalogue(base + ctx.structureKind());
    QStringList out;
    // Fields are numbered from 1; the first empty one ends the list, so items after a gap are
    // never offered.
    for (int i = 1; i <= MaxItems; ++i) {
        const QString field = ChampTexte(text, i);
        if (field.isEmpty()) break;
        out << field;
    }
    return out;
}

} // namespace

QString labelOf(const QStringList& list, const QString& code) {
    if (code.isEmpty()) return {};
    for (const QString& item : list) {
        // A prefix match: code "A" picks the first item starting with A, and mid(4) skips the code
        // and its separator, "A - Home" giving "Home".
        if (item.startsWith(code)) return item.mid(4);
    }
    return {};
}

QStringList RemplirMotifs(AppContext& ctx) {
    return items(ctx, MotivesBase);
}
QStringList RemplirLieux(AppContext& ctx) {
    return items(ctx, PlacesBase);
}
QString LibelleMotif(AppContext& ctx, const QString& code) {
    return labelOf(RemplirMotifs(ctx), code);
}
QString LibelleLieu(AppContext& ctx, const QString& code) {
    return labelOf(RemplirLieux(ctx), code);
}

QString duration(int minutes) {
    return minutes == 0 ? QString() : QString::number(minutes);
}

std::vector<int> readableUsers(AppContext& ctx) {
    return ::readableUsers(ctx, Right::ReadAllSheets);
}

std::vector<FollowUpRecord> ownSheets(AppContext& ctx) {
    return readAllRecords<FollowUpRecord>(ctx.files, Slot::FollowUp);
}

int saveOwnSheet(AppContext& ctx, int number, const FollowUpRecord& sheet) {
    return saveOrAppend(ctx.files, Slot::FollowUp, number, sheet);
}

QString typedDuration(const QString& typed) {
    QString out;
    for (const QChar c : typed) {
        // Non-digits are dropped and digits past the third ignored: "1h30" keeps "130".
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && out.size() < 3) out += c;
    }
    return out;
}

std::optional<QString> storedTime(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) return QString();
    // One or two hour digits, then either a separator with optional minutes or exactly two more
    // digits; "905" backtracks to hour 9 and minutes 05.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})(?:[:hH.](\\d{1,2})?|(\\d{2}))?$"));
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch()) return std::nullopt;
    const int hours = m.captured(1).toInt();
    // At most one minute group matches; for "14" both are empty, toInt gives 0, and the result is
    // "14:00".
    const QString minutesText = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
    const int minutes = minutesText.toInt();
    // Ranges are checked after parsing, so "24:00" and "9:75" are refused.
    if (hours > 23 || minutes > 59) return std::nullopt;
    return QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
}


} // namespace Pastoral
