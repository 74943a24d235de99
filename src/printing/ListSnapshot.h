#pragma once
#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

// An on-screen list as the print engine reads it: what each cell shows and how. The list
// control hands one over for printing; the print engine never touches a widget.
struct ListCellStyle {
    double fontSize = 8.0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor text = Qt::black;
    QColor background = Qt::white;
    QImage picture;
    // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight; anything else keeps the table's default.
    Qt::Alignment textAlignment = Qt::AlignLeft;
    Qt::Alignment pictureAlignment = Qt::AlignLeft;
};

struct ListSnapshot {
    // Columns are numbered from 1: column c is index c - 1 of every vector below.
    std::vector<int> widthsTwips;
    std::vector<bool> hidden;
    // Row 0 holds the column titles, rows 1 to N the data; a text may hold line breaks (CR LF).
    std::vector<std::vector<QString>> texts;
    std::vector<std::vector<ListCellStyle>> styles;
    QColor defaultBackground = Qt::white;
    QString fontName; // the list's plain font
    bool secondGridMode = false;

    int columnCount() const { return static_cast<int>(widthsTwips.size()); }
    int dataRowCount() const { return texts.empty() ? 0 : static_cast<int>(texts.size()) - 1; }
};
