/*
 * Keeps the persons' sort choice in a one-line text file in the data folder; only a first line
 * "N", spaces trimmed, turns French order off.
 */
#include "store/SortOption.h"

#include "common/TextFile.h"
#include "store/AppContext.h"

#include <QStringList>

namespace SortOption {

QString fileName() {
    return QStringLiteral("Classement.txt");
}

bool frenchOrder(const AppContext& ctx) {
    QStringList lines;
    // A file that is missing, unreadable or empty reads as French order.
    if (!TextFile::readLines(ctx.dataPath(fileName()), lines) || lines.isEmpty()) return true;
    return lines.first().trimmed() != QLatin1String("N");
}

bool setFrenchOrder(const AppContext& ctx, bool on, QString* error) {
    return TextFile::writeLines(ctx.dataPath(fileName()), {on ? QStringLiteral("O") : QStringLiteral("N")}, error);
}

} // namespace SortOption
