#pragma once
#include <QString>

class AppContext;

// "Classement.txt" in the data folder: whether lists of persons follow French order ("O", also
// when the file is missing) or the member codes' byte order ("N"). A file of its own, which older
// copies ignore, so the member files and "Config.OVL" keep their bytes. Read where a list is
// made, so a change shows in the next list of every window and every copy.
namespace SortOption {

QString fileName();
bool frenchOrder(const AppContext& ctx);
bool setFrenchOrder(const AppContext& ctx, bool on, QString* error = nullptr);

} // namespace SortOption
