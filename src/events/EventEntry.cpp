/*
 * Applies the entry rules shared by the event editors. applyEntry checks an entry and writes it
 * into a row of the member editor's list, the typed functions cut fields to length and put some in
 * capitals, and churchPlace reads the church's name as a place.
 */
#include "events/EventEntry.h"

#include "common/Cp1252.h"
#include "events/Events.h"
#include "store/AppContext.h"
#include "store/ChurchRecord.h"
#include "store/Dates.h"

namespace Events {

int applyEntry(std::vector<EventRow>& rows, int& selected, const QString& typedDate, const QString& type,
               const QString& place, const QString& info) {
    // The date is checked before the type, so when both are wrong, message 200 is the one
    // returned.
    if (!Dates::DateValide(typedDate)) return 200;
    if (type.trimmed().isEmpty()) return 135;
    // Any out-of-range selection, not only one below 0, appends a new row with event number 0.
    if (selected < 0 || selected >= static_cast<int>(rows.size())) {
        rows.push_back(EventRow{});
        selected = static_cast<int>(rows.size()) - 1;
    }
    EventRow& row = rows[selected];
    row.date = Dates::stored(typedDate);
    // The sort key is recomputed from the stored date, so the row stays in date order.
    row.cleDate = Dates::CleDate(row.date);
    row.type = typedType(type).trimmed();
    row.place = typedPlace(place).trimmed();
    row.info = typedInfo(info).trimmed();
    return 0;
}

QString typedType(const QString& text) {
    return Cp1252::upper(text.left(20));
}

QString typedPlace(const QString& text) {
    return Cp1252::upper(text.left(40));
}

QString typedInfo(const QString& text) {
    return text.left(40);
}

QString churchPlace(AppContext& ctx) {
    FileTable& files = ctx.files;
    files.OuvrirFichier(Slot::Church);
    // Only record 1 is read, and only when the file has records. The file is closed before
    // returning.
    const bool any = files.count(Slot::Church) > 0;
    const ChurchRecord church = any ? files.read<ChurchRecord>(Slot::Church, 1) : ChurchRecord{};
    files.close(Slot::Church);
    return any ? typedPlace(church.Nom.trimmed()) : QString();
}

} // namespace Events
