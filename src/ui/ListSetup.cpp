/*
 * Turns the list set-up strings into column descriptions and maps alignment and background letters
 * to Qt values. parse builds one entry per column, and each entry keeps its struct defaults
 * wherever its string runs short.
 */
#include "ui/ListSetup.h"

Qt::Alignment ListColumnSetup::textAlignment() const {
    switch (alignment.toUpper().unicode()) {
    case 'R': return Qt::AlignRight | Qt::AlignVCenter;
    case 'C': return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

namespace ListSetup {

QColor backgroundOf(QChar letter) {
    switch (letter.toUpper().unicode()) {
    case 'P': return QColor(247, 242, 181);
    case 'M': return QColor(255, 255, 235);
    case 'L': return QColor(218, 227, 232);
    default: return Qt::white;
    }
}

QString columnKey(int column) { return QStringLiteral("T") + QString::number(column + 1); }

std::vector<ListColumnSetup> parse(int columns, const QString& titles, const QString& alignments,
                                   const QString& widthsTwips, const QString& backgrounds) {
    std::vector<ListColumnSetup> out(static_cast<size_t>(std::max(columns, 0)));
    const QStringList titleList = titles.split(QLatin1Char('|'));
    const QStringList widthList = widthsTwips.split(QLatin1Char('|'));
    // A negative count makes an empty vector, and the loop does not run.
    for (int c = 0; c < columns; ++c) {
        ListColumnSetup& col = out[static_cast<size_t>(c)];
        if (c < titleList.size()) col.title = titleList[c];
        if (c < alignments.size()) col.alignment = alignments[c].toUpper();
        if (c < widthList.size()) {
            bool ok = false;
            const int w = widthList[c].trimmed().toInt(&ok);
            // A width that is not a whole number, or is negative, keeps -1: "1200||x" gives 1200,
            // -1, -1.
            if (ok && w >= 0) col.widthTwips = w;
        }
        col.background = backgroundOf(c < backgrounds.size() ? backgrounds[c] : QLatin1Char(' '));
    }
    return out;
}

} // namespace ListSetup
