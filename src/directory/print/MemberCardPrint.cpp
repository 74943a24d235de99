/*
 * Builds the printable member card as a PrintDocument. The photo goes at the top left when one can
 * be read. The heading and coordinate lines go in a 15cm column beside it, followed by flowing
 * 9-point text and up to four tables (groups, events, follow-up, participation), then a rule and
 * the logged-in user's note. Every table is made in the same order: DebutTableau, AjouterTableau
 * with widths, header and rows, styleTable plus any row tinting, then FinTableau. Cell ranges are
 * given as first row, first column, last row, last column, with row 0 the header, data rows from 1
 * and columns from 1.
 */
#include "directory/print/MemberCardPrint.h"

#include "common/Cp1252.h"
#include "directory/MemberCard.h"
#include "directory/Notes.h"
#include "directory/Photos.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/CoreRecords.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace MemberCardPrint {

namespace {

using Cell = PrintDocument::Cell;

// Ends each line of flowing text; written alone, it adds a blank line between sections.
const QString CrLf = QStringLiteral("\r\n");
const QColor HeaderBack(18, 92, 216);
// Background of follow-up and participation rows whose planned flag is set.
const QColor Planned(255, 232, 183);
// Passed to Photos::ajuster as the size to fit; the result is multiplied by 0.0015 to give
// centimetres, so a width of 2535 prints as 3.8cm.
constexpr int PhotoTwips = 2535;

// A length in centimetres as the engine reads it: "##0.0" with a decimal point.
QString cm(double value) {
    // QString::number ignores the locale, so the decimal separator is always a point: 3.8025 gives
    // "3.8cm".
    return QString::number(value, 'f', 1) + QStringLiteral("cm");
}

// The table's cells left-aligned, the given columns centred, the header row bold, centred,
// white on blue, every cell in the program font at `size` points.
void styleTable(PrintDocument& doc, int rows, int columns, const QList<int>& centred, double size) {
    doc.CelluleTableau(Cell::FontName, doc.programFont());
    doc.CelluleTableau(Cell::FontSize, size);
    // With no data rows, the range 1..rows would be empty, so only the header is styled.
    if (rows > 0) {
        // Every data row is left-aligned first, then the listed columns are overwritten as
        // centred, so this order must be kept.
        doc.CelluleTableau(Cell::Alignment, int(Qt::AlignLeft), 1, 1, rows, columns);
        for (int c : centred)
            doc.CelluleTableau(Cell::Alignment, int(Qt::AlignHCenter), 1, c, rows, c);
    }
    // Row 0 is the header row, across columns 1 to `columns`.
    doc.CelluleTableau(Cell::Bold, true, 0, 1, 0, columns);
    doc.CelluleTableau(Cell::Alignment, int(Qt::AlignHCenter), 0, 1, 0, columns);
    doc.CelluleTableau(Cell::BackColor, HeaderBack, 0, 1, 0, columns);
    doc.CelluleTableau(Cell::TextColor, QColor(Qt::white), 0, 1, 0, columns);
}

// planned[r] belongs to data row r + 1 because row 0 is the header: {false, true} tints only row
// 2.
void plannedRows(PrintDocument& doc, const std::vector<bool>& planned, int columns) {
    for (int r = 0; r < static_cast<int>(planned.size()); ++r) {
        if (planned[r]) doc.CelluleTableau(Cell::BackColor, Planned, r + 1, 1, r + 1, columns);
    }
}

} // namespace

QImage photo(AppContext& ctx, int member) {
    const QString path = Photos::photoPath(ctx, member);
    // Returns a null image when the path is not an existing regular file; a read failure also
    // yields a null image.
    if (!QFileInfo(path).isFile()) return {};
    QImageReader reader(path);
    // Applies the orientation stored in the file, so the picture prints the way it is meant to be
    // seen.
    reader.setAutoTransform(true);
    return reader.read();
}

PrintDocument ImprimerFiche(AppContext& ctx, const MemberCard& card) {
    // The busy state lasts for the whole build; the configured print font is used for the document
    // and for every Police call.
    BusyScope busy(ctx.progress);
    const QString font = ctx.config.printFont;
    const MemberCard::Coordinates coordinates = card.coordinates();
    const MemberCard::Position position = card.position();
    const MemberCard::FollowUp followUp = card.followUp();
    const std::vector<MemberCard::ParticipationRow> participation = card.participation();
    const MaskedMember& p = card.person();
    // Right-trims the address fields, whose stored values may carry trailing spaces.
    auto rt = [](const QString& s) { return Basic::rightTrimmed(s); };

    PrintDocument doc(font);
    doc.PreparerDocument(QStringLiteral("1cm"), true);

    // Left edge of the heading and coordinate frames: 1cm with no photo, 5cm once a photo (at most
    // about 3.8cm wide from 1cm) is drawn.
    QString x = QStringLiteral("1cm");
    const QImage picture = photo(ctx, card.member());
    if (!picture.isNull()) {
        const QSize box = Photos::ajuster(picture.size(), PhotoTwips);
        // A fitted box of 2535 × 1800 becomes "3.8cm" × "2.7cm".
        doc.DessinerImage(picture, QStringLiteral("1cm"), QStringLiteral("1cm"), cm(box.width() * 0.0015),
                          cm(box.height() * 0.0015));
        x = QStringLiteral("5cm");
    }

    doc.AlignementTexte(Qt::AlignLeft);
    doc.Police(font, 14, true);
    doc.CadreTexte(card.heading(), x, QStringLiteral("1cm"), QStringLiteral("15cm"), QStringLiteral("0.7cm"));
    doc.Police(font, 12, false);

    // Each coordinate line is a fixed 0.6cm frame at x, at tops 1.7, 2.3, 2.9 and 3.5cm, under the
    // 0.7cm heading at 1cm.
    auto box = [&](const QString& text, const QString& top) {
        doc.CadreTexte(text, x, top, QStringLiteral("15cm"), QStringLiteral("0.6cm"));
    };
    // Pieces joined by a separator only where text precedes.
    auto joined = [](QString& line, const QString& separator, const QString& piece) {
        if (!line.isEmpty()) line += separator;
        line += piece;
    };
    // Adresse2 follows Adresse1 after " , " only when Adresse1 is not empty; any street part is
    // then followed by " , ", then the postal code and a space, then Adresse3. For example "1 rue
    // X", "", "75001", "Paris" gives "1 rue X , 75001 Paris".
    QString address = rt(p.Adresse1);
    if (!rt(p.Adresse2).isEmpty()) joined(address, QStringLiteral(" , "), rt(p.Adresse2));
    if (!address.isEmpty()) address += QStringLiteral(" , ");
    if (!rt(p.CodePostal).isEmpty()) address += rt(p.CodePostal) + QLatin1Char(' ');
    address += rt(p.Adresse3);
    // The address frame is drawn even when the line is empty; only the e-mail line is skipped when
    // it has no text.
    box(address, QStringLiteral("1.7cm"));

    QString phones;
    // With only a fax number, the line is "Fax : …" with no leading separator, because joined adds
    // " * " only after existing text.
    if (!coordinates.domicile.isEmpty()) phones = QStringLiteral("Tél. dom. : ") + coordinates.domicile;
    if (!coordinates.fax.isEmpty())
        joined(phones, QStringLiteral(" * "), QStringLiteral("Fax : ") + coordinates.fax);
    box(phones, QStringLiteral("2.3cm"));

    QString mobiles;
    if (!coordinates.portable.isEmpty()) mobiles = QStringLiteral("Port. : ") + coordinates.portable;
    if (!coordinates.travail.isEmpty())
        joined(mobiles, QStringLiteral(" * "), QStringLiteral("Prof. : ") + coordinates.travail);
    box(mobiles, QStringLiteral("2.9cm"));

    if (!coordinates.email.isEmpty())
        box(QStringLiteral("E-mail : ") + coordinates.email, QStringLiteral("3.5cm"));

    doc.Police(font, 9, false);
    doc.PositionX(QStringLiteral("1cm"));
    // Flowing text starts at 1cm, 5cm from the top, below the header frames whether or not there
    // is a photo.
    doc.PositionY(QStringLiteral("5cm"));
    if (!coordinates.profession.trimmed().isEmpty()) doc.EcrireTexte(coordinates.profession + CrLf);
    // Always written, so with no birth date and no situation the line is just " - ".
    doc.EcrireTexte(coordinates.naissance.trimmed() + QStringLiteral(" - ") + coordinates.situation + CrLf);
    if (!coordinates.family.empty()) {
        QString family = QStringLiteral("Membres de la famille : ");
        for (const auto& row : coordinates.family)
            family += row.name + QStringLiteral(" - ");
        doc.EcrireTexte(family + CrLf);
    }
    doc.EcrireTexte(CrLf);
    if (!position.bapteme.trimmed().isEmpty()) doc.EcrireTexte(position.bapteme + CrLf);
    for (const QString& membre : position.membre) {
        if (!membre.trimmed().isEmpty()) doc.EcrireTexte(membre + CrLf);
    }
    doc.EcrireTexte(CrLf);

    if (!position.groups.empty()) {
        doc.Police(font, 9, true);
        doc.EcrireTexte(CoreRecords::DesignationGroupes(ctx) + QStringLiteral(" : ") + CrLf);
        doc.Police(font, 9, false);
        std::vector<QStringList> body;
        for (const auto& g : position.groups)
            body.push_back({g.type, g.label, g.category});
        doc.DebutTableau();
        doc.AjouterTableau(QStringLiteral("^4cm|^6cm|^5cm"),
                           QStringLiteral("Type|Libellé|Catégorie de membre"), body);
        const int rows = static_cast<int>(body.size());
        // No column is centred here; the row height of 0.45cm is then applied to the data rows
        // only, not to the header.
        styleTable(doc, rows, 3, {}, 9);
        doc.CelluleTableau(Cell::RowHeight, QStringLiteral("0.45cm"), 1, 1, rows, 3);
        doc.FinTableau();
        doc.EcrireTexte(CrLf);
    }
    doc.EcrireTexte(CrLf);

    // Set after the groups table and before the other three; reset to 0cm just before FinDocument.
    doc.EspacementTableau(QStringLiteral(".1cm"), QStringLiteral(".1cm"));

    if (!position.events.empty()) {
        std::vector<QStringList> body;
        for (const auto& e : position.events)
            body.push_back({e.date, e.type, e.info, e.place});
        doc.DebutTableau();
        doc.AjouterTableau(QStringLiteral("^2cm|^2.4cm|^7.3cm|^7.3cm"),
                           QStringLiteral("Date|Evénement|Infos complémentaires|Lieu"), body);
        // Column 1, the date, is centred.
        styleTable(doc, static_cast<int>(body.size()), 4, {1}, 9);
        doc.FinTableau();
        doc.EcrireTexte(CrLf);
    }

    if (!followUp.rows.empty()) {
        doc.Police(font, 9, true);
        doc.EcrireTexte(QStringLiteral("Fiches de suivi pastoral") + CrLf);
        doc.Police(font, 9, false);
        std::vector<QStringList> body;
        std::vector<bool> planned;
        for (const auto& r : followUp.rows) {
            body.push_back({r.responsible, r.motive, r.date, r.place, r.duration, r.notes});
            planned.push_back(r.planned);
        }
        doc.DebutTableau();
        doc.AjouterTableau(QStringLiteral("^2.5cm|^2.5cm|^2cm|^2.5cm|1cm|8.5cm"),
                           QStringLiteral("Responsable|Motif|Date|Lieu|Durée|Notes"), body);
        // Follow-up rows use 8 points, with Date (column 3) and Durée (column 5) centred; planned
        // rows are then tinted.
        styleTable(doc, static_cast<int>(body.size()), 6, {3, 5}, 8);
        plannedRows(doc, planned, 6);
        doc.FinTableau();
        doc.EcrireTexte(CrLf);
    }

    if (!participation.empty()) {
        doc.Police(font, 9, true);
        doc.EcrireTexte(QStringLiteral("Participation aux groupes") + CrLf);
        doc.Police(font, 9, false);
        std::vector<QStringList> body;
        std::vector<bool> planned;
        for (const auto& r : participation) {
            body.push_back({r.group, r.date, r.leader, r.activities});
            planned.push_back(r.planned);
        }
        doc.DebutTableau();
        doc.AjouterTableau(QStringLiteral("^5.5cm|^2cm|^5.5cm|^6cm"),
                           QStringLiteral("Groupe|Date|Conducteur|Activités"), body);
        // Column 2, the date, is centred.
        styleTable(doc, static_cast<int>(body.size()), 4, {2}, 8);
        plannedRows(doc, planned, 4);
        doc.FinTableau();
        doc.EcrireTexte(CrLf);
    }

    // PositionY is converted at 1440 per inch and 2.54cm per inch: 14400 gives "25.400cm". The
    // rule is drawn there, from 1cm to 20cm, above the notes.
    const QString y = QString::number(doc.PositionY() / 1440.0 * 2.54, 'f', 3) + QStringLiteral("cm");
    doc.DessinerLigne(QStringLiteral("1cm"), y, QStringLiteral("20cm"), y);
    doc.Police(font, 9, true);
    doc.EcrireTexte(QStringLiteral("Notes personnelles de « ") + ctx.user.name.trimmed() +
                    QStringLiteral(" »") + CrLf);
    doc.Police(font, 9, false);
    // The file is opened only for a user number above 0. If it is missing or unreadable, the
    // heading prints with nothing under it; its bytes are passed through Cp1252::decode.
    QFile note(Notes::noteFilePath(ctx, ctx.user.number, card.member()));
    if (ctx.user.number > 0 && note.open(QIODevice::ReadOnly))
        doc.EcrireTexte(Cp1252::decode(note.readAll()));

    doc.EspacementTableau(QStringLiteral("0cm"), QStringLiteral("0cm"));
    doc.FinDocument();
    return doc;
}

} // namespace MemberCardPrint
