#pragma once
#include "store/SexAgeIcon.h"

#include <QImage>
#include <array>

class ListControl;

// The sex-and-age pictures of the lists of persons, drawn at the given pixel size.
QImage imageSexeAge(SexAgeIcon icon, int size);

// Puts a person's picture into a list cell. A list window keeps one, so that every row shares
// the same four pictures (and the list one look per picture).
class IconeSexeAge {
public:
    // The pictures' size: 16 pixels at 96 dots per inch, within the lowest list row (300 twips).
    static constexpr int PictureTwips = 240;

    // Row -1: the last row. The column becomes 800 twips wide, the cell text is emptied, and the
    // picture follows the sex and the age (none for an unknown sex).
    void operator()(ListControl* list, const QString& sex, int column, int age, int row);
    // The picture of that sex and age at the list's size (null for an unknown sex), for the
    // lists that fill their rows when first needed; the column is theirs to size (800 twips).
    const QImage& picture(const ListControl* list, const QString& sex, int age);

private:
    int m_size = 0;
    std::array<QImage, 5> m_pictures;
};
