#include "store/SortOption.h"

#include "common/TextFile.h"

#include <QStringList>

namespace SortOption {

QString fileName() {
    return QStringLiteral("Classement.txt");
}

bool readFrenchOrder(const QString& path) {
    QStringList lines;
    if (!TextFile::readLines(path, lines) || lines.isEmpty()) return true;
    return lines.first().trimmed() != QLatin1String("N");
}

bool writeFrenchOrder(const QString& path, bool on, QString* error) {
    return TextFile::writeLines(path, {on ? QStringLiteral("O") : QStringLiteral("N")}, error);
}

} // namespace SortOption
