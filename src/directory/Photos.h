#pragma once
#include <QSize>
#include <QString>

class AppContext;

// Photos of persons: "Photos/Photo NNN.jpg" in the data folder.
namespace Photos {

// The photo of a person (looked up without case in folders made on Windows).
QString photoPath(AppContext& ctx, int member);

// The box a picture of that size fills inside a square of `size`, proportions kept: a wide
// picture keeps the width, any other the height. An empty picture gives an empty box.
QSize ajuster(const QSize& picture, int size);

// When "Photos" holds no ".jpg", the photos left in the data folder's root for members 1 to the
// member count move into it under the same name.
void deplacerPhotosRacine(AppContext& ctx);

// The photo of a person goes (in "Photos" and in the root, where an old one may wait).
void deletePhoto(AppContext& ctx, int member);

} // namespace Photos
