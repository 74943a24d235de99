/*
 * Parses a table format text: each "|"-separated part may open with "^" to centre the column, and
 * the rest must be a non-negative distance. Blank text gives no columns; one bad width rejects the
 * whole format.
 */
#include "printing/TableFormat.h"

#include "printing/Distance.h"

#include <QStringList>

namespace TableFormat {

std::optional<std::vector<TableColumnFormat>> parse(const QString& text) {
    std::vector<TableColumnFormat> columns;
    if (text.trimmed().isEmpty()) return columns;
    for (QString spec : text.split(QLatin1Char('|'))) {
        TableColumnFormat column;
        spec = spec.trimmed();
        if (spec.startsWith(QLatin1Char('^'))) {
            column.centred = true;
            spec.remove(0, 1);
        }
        const auto width = Distance::toTwips(spec);
        if (!width || *width < 0) return std::nullopt;
        column.widthTwips = *width;
        columns.push_back(column);
    }
    return columns;
}

} // namespace TableFormat
