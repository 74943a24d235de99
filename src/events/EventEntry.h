#pragma once
#include <QString>
#include <vector>

class AppContext;

// A row of the member editor's event list: what the entry dialog `SaisieEvenements` fills and
// the member editor writes to the event file when the person is saved.
struct EventRow {
    int number = 0;  // event number; 0 for an event not yet in the file
    QString cleDate; // CleDate of the date, the list's sort key
    QString date;    // "dd/mm/yyyy"
    QString type;    // capitals, at most 20 characters
    QString place;   // at most 40 characters
    QString info;    // at most 40 characters
};

namespace Events {

// The `Valider` of the entry dialog: the date must be a date (message 200) and the type not
// empty (message 135); then the selected row (or, with `selected` below 0, a new row with event
// number 0, appended and selected) receives the entry. Returns the refusing message, 0 when the
// row was written.
int applyEntry(std::vector<EventRow>& rows, int& selected, const QString& typedDate, const QString& type,
               const QString& place, const QString& info);

// The typing rules of the entry fields: a type in capitals kept to 20 characters, a place in
// capitals kept to 40, an information kept to 40.
QString typedType(const QString& text);
QString typedPlace(const QString& text);
QString typedInfo(const QString& text);

// `Cmd_DansEglise`: the church's trimmed name as a place; empty when the church file is empty.
QString churchPlace(AppContext& ctx);

} // namespace Events
