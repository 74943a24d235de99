#pragma once
#include <QColor>

// A colour of the category file (0x00BBGGRR) as the screen takes it.
inline QColor categoryColour(qint32 stored) {
    return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
}
