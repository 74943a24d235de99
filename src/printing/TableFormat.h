#pragma once
#include <QString>
#include <optional>
#include <vector>

// The table format text: columns separated by "|", each an optional "^" (centred) followed by
// its width as a distance text, for example "^4cm|^6cm|^5cm".
struct TableColumnFormat {
    bool centred = false;
    double widthTwips = 0;
};

namespace TableFormat {
// nullopt when a column's width is not a distance text.
std::optional<std::vector<TableColumnFormat>> parse(const QString& text);
} // namespace TableFormat
