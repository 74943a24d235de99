#pragma once
#include "printing/LabelFormat.h"
#include "printing/PrintDocument.h"

#include <QString>
#include <QStringList>

// Address labels on a sheet of adhesive labels.
namespace Labels {

// Where label n of a sheet (from 1, row by row) is written: its text box in whole millimetres,
// 4 mm inside the label on every side.
struct Place {
    int column = 1, row = 1;
    int left = 0, top = 0, width = 0, height = 0;
};
Place place(const LabelFormatRecord& format, int n);

// The text of an address label: the civility in full, the surname and the first name; address
// line 1; address line 2 when there is one; the postcode and the town. CR LF between lines.
QString texte(const QString& longCivility, const QString& surname, const QString& firstName,
              const QString& address1, const QString& address2, const QString& postcode, const QString& town);

// ImprimerEtiquettes: one label per text, in order, from the format's first label on; a full
// sheet goes on with a new page from label 1. A text never leaves its label: it is shrunk, and
// cut with a mark when it still does not fit. Pages carry no number (it would land on a label).
PrintDocument ImprimerEtiquettes(const LabelFormatRecord& format, const QStringList& texts,
                                 const QString& programFont);

} // namespace Labels
