#pragma once
#include <QString>

// "Classement.txt" in the data folder: whether lists of persons follow French order ("O", also
// when the file is missing) or the member codes' byte order ("N"). A file of its own, which older
// copies ignore, so the member files and "Config.OVL" keep their bytes.
namespace SortOption {

QString fileName();
// French order unless the file says "N" on its first line.
bool readFrenchOrder(const QString& path);
bool writeFrenchOrder(const QString& path, bool on, QString* error = nullptr);

} // namespace SortOption
