#include "printing/PrintPage.h"

#include <QStringList>

QFont PrintFont::qfont(double dpi) const {
    QFont f(family);
    // The painter is scaled from twips to device pixels, so the size is given for 1440 dpi.
    f.setPointSizeF(pointSize * 1440.0 / dpi);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Unhinted glyphs keep the same proportions at every resolution: what was measured for the
    // layout is what each device draws.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QStringList PrintPage::texts() const {
    QStringList out;
    for (const PageItem& item : items) {
        if (item.kind == PageItem::Kind::Text) out << item.text;
    }
    return out;
}
