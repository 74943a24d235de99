#pragma once
#include <QIcon>
#include <QImage>
#include <QString>

// The program's small pictures, drawn rather than shipped: "member", "master", "person",
// "directory", "group", "calendar", "cake", "followup", "church", "backup", "door", "key".
// An unknown name gives an empty picture.
namespace Pictures {
QImage get(const QString& name, int size = 24);

// The program's own icon (the church), for the main window and, through it, every child window
// and box that has none of its own.
QIcon programIcon();
} // namespace Pictures
