#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

// The common set-up of every list: the number of columns, titles separated by "|", one alignment
// letter per column ("L", "R", "C", "I" hidden), widths in twips separated by "|" (empty: the
// column keeps its width) and one background letter per column ("P", "M", "L", else white).
struct ListColumnSetup {
    QString title;
    QChar alignment = QLatin1Char('L');
    int widthTwips = -1; // -1: unchanged
    QColor background = Qt::white;

    bool hidden() const { return alignment == QLatin1Char('I'); }
    Qt::Alignment textAlignment() const;
};

namespace ListSetup {
std::vector<ListColumnSetup> parse(int columns, const QString& titles, const QString& alignments,
                                   const QString& widthsTwips, const QString& backgrounds);
QColor backgroundOf(QChar letter);
// "T1", "T2" … for column 0, 1 …
QString columnKey(int column);
} // namespace ListSetup
