/*
 * Lays out address labels on a sheet and builds their print document. `place` turns a label's
 * number on the sheet into a row, a column and a text box in whole millimetres. `texte` assembles
 * the lines of one address. `ImprimerEtiquettes` walks the texts in order, asks `place` for each
 * box and moves to a new page once the previous label filled the sheet. A stored format that
 * `LabelFormats::usable` rejects is replaced by the defaults before anything is drawn.
 */
#include "printing/Labels.h"

#include "store/Basic.h"

namespace Labels {

namespace {

QString mm(qint64 value) {
    return QString::number(value) + QStringLiteral("mm");
}

} // namespace

Place place(const LabelFormatRecord& f, int n) {
    Place p;
    // At least one label per row, so the modulo and the division below never divide by zero. With
    // 3 per row, label 5 gives column 4 % 3 + 1 = 2 and row 4 / 3 + 1 = 2.
    const int across = std::max(1, f.perRow());
    p.column = (n - 1) % across + 1;
    p.row = (n - 1) / across + 1;
    // Left margin, the 4 mm inset, then one label plus gap per column before it, rounded half to
    // even. With a margin of 7, width 64 and gap 2.5, column 2 gives 7 + 4 + 66.5 = 77.5, which
    // rounds to 78.
    p.left = static_cast<int>(
        Basic::roundHalfEven(f.leftMargin() + 4 + (p.column - 1) * (f.width() + f.horizontalGap())));
    p.top = static_cast<int>(
        Basic::roundHalfEven(f.topMargin() + 4 + (p.row - 1) * (f.height() + f.verticalGap())));
    // The inset is taken off both sides: a 64 mm label gives a 56 mm box.
    p.width = static_cast<int>(Basic::roundHalfEven(f.width() - 8));
    p.height = static_cast<int>(Basic::roundHalfEven(f.height() - 8));
    return p;
}

QString texte(const QString& longCivility, const QString& surname, const QString& firstName,
              const QString& address1, const QString& address2, const QString& postcode,
              const QString& town) {
    const QString civility = Basic::rightTrimmed(longCivility);
    // The space follows the civility only when there is one, so the line never starts with a
    // space.
    QString first = civility.isEmpty() ? QString() : civility + QLatin1Char(' ');
    first += Basic::rightTrimmed(surname) + QLatin1Char(' ') + Basic::rightTrimmed(firstName);
    QStringList lines{Basic::rightTrimmed(first), Basic::rightTrimmed(address1)};
    if (!Basic::rightTrimmed(address2).isEmpty()) lines << Basic::rightTrimmed(address2);
    const QString code = Basic::rightTrimmed(postcode);
    lines << Basic::rightTrimmed((code.isEmpty() ? QString() : code + QLatin1Char(' ')) +
                                 Basic::rightTrimmed(town));
    return lines.join(QStringLiteral("\r\n"));
}

PrintDocument ImprimerEtiquettes(const LabelFormatRecord& stored, const QStringList& texts,
                                 const QString& programFont) {
    // A format that cannot work is never drawn: its sheet would divide by nothing or leave the page.
    const LabelFormatRecord format = LabelFormats::usable(stored) ? stored : LabelFormats::defaults();
    PrintDocument doc(programFont);
    doc.PreparerDocument(QStringLiteral("1cm"), true);
    doc.setPageNumbers(false);
    doc.EspacementParagraphe(QStringLiteral("0.1cm"));
    doc.Police(programFont, format.fontSize());
    // Counting starts at the format's first label, so a partly used sheet is filled from there.
    int n = format.firstLabel();
    bool sheetFull = false;
    for (const QString& text : texts) {
        // A new sheet only for a label that needs it: a full last sheet leaves no blank page.
        if (sheetFull) doc.NouvellePage();
        const Place p = place(format, n);
        doc.CadreTexteAjuste(text, mm(p.left), mm(p.top), mm(p.width), mm(p.height));
        // With 24 labels per page and a first label of 23, labels 23 and 24 fill page 1 and the
        // third text goes on label 1 of a new page.
        sheetFull = ++n > format.perPage();
        if (sheetFull) n = 1;
    }
    doc.EspacementParagraphe(QStringLiteral("0cm"));
    doc.FinDocument();
    return doc;
}

} // namespace Labels
