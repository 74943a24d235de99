/*
 * Builds a sample print document that exercises the print engine, and registers a command that
 * writes it as a PDF. sample() fills a PrintDocument through one fixed sequence of calls: header
 * and fonts, running text, a framed card of lines, text boxes and a picture, and a table spread
 * over pages whose cells are styled one range at a time. It then finishes the document and appends
 * a landscape list that ListPrint plans and renders from a ListSnapshot. The pictures are drawn in
 * memory by chapelPicture() and dotPicture(), so no file is read. printSampleCommand() wires the
 * --pdf option, a check that it is given, and a run step that writes the file and reports the page
 * count.
 */
#include "admin/CliCommand.h"
#include "printing/ListPrint.h"
#include "printing/OutputFiles.h"
#include "printing/PrintDocument.h"
#include "store/AppContext.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace {

// A picture made here, so the sample needs no file: a sky, a hill and a small chapel.
QImage chapelPicture() {
    // RGB32 has no alpha channel, but the sky gradient below covers every pixel before any shape
    // is drawn.
    QImage image(240, 180, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A vertical gradient over the full 180-pixel height, running from the darker blue at the top
    // to near white at the bottom.
    QLinearGradient sky(0, 0, 0, 180);
    sky.setColorAt(0, QColor(120, 170, 230));
    sky.setColorAt(1, QColor(230, 240, 250));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 150, 70));
    // The ellipse spans x from -60 to 300 and y from 120 to 280, well past the 240 by 180 image,
    // so only its upper arc shows as a hill along the bottom.
    p.drawEllipse(QRectF(-60, 120, 360, 160));
    p.setBrush(QColor(245, 235, 215));
    p.drawRect(QRectF(95, 80, 60, 55));
    p.setBrush(QColor(170, 60, 50));
    // The roof spans x from 88 to 162, seven pixels past each side of the 95-to-155 wall. Its peak
    // at (125, 50) is where the cross begins.
    p.drawPolygon(QPolygonF({QPointF(88, 82), QPointF(125, 50), QPointF(162, 82)}));
    p.setBrush(QColor(90, 60, 40));
    p.drawRect(QRectF(117, 105, 16, 30));
    // A pen is set only here, so the shapes above have no outline and only the two cross strokes
    // use it.
    p.setPen(QPen(QColor(60, 60, 60), 3));
    p.drawLine(QPointF(125, 50), QPointF(125, 28));
    p.drawLine(QPointF(116, 36), QPointF(134, 36));
    return image;
}

QImage dotPicture(const QColor& colour) {
    // ARGB32 filled with transparency, so only the disc is opaque when the dot is laid over a
    // coloured cell.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    // A 12-pixel disc inside the 16-pixel image, leaving a 2-pixel margin on every side.
    p.drawEllipse(QRectF(2, 2, 12, 12));
    return image;
}

// The formulas below index these lists with modulo arithmetic, so they wrap on the sizes 12, 12
// and 8.
const char* const FirstNames[] = {"Élodie",   "François", "Noémie", "Jérôme", "Anaïs",  "Loïc",
                                  "Béatrice", "Cédric",   "Zoé",    "Gaël",   "Hélène", "Maël"};
const char* const LastNames[] = {"Dupré",  "Lefèvre", "Müller",  "Garçon", "Bénard",  "Chaussée",
                                 "Œillet", "Faÿ",     "Lambert", "Brûlé",  "Mercier", "Éluard"};
const char* const Towns[] = {"Besançon",      "Mâcon",  "Nîmes",   "Orléans",
                             "Saint-Étienne", "Épinal", "Châlons", "Pontoise"};

// The sample: portrait pages (text, boxes, picture, lines, a table across pages with a row taller
// than a page), then a list printed in landscape.
PrintDocument sample(const QString& font) {
    using Cell = PrintDocument::Cell;
    PrintDocument doc(font);
    doc.PreparerDocument(QStringLiteral("2cm"), true);
    doc.PoliceEnTete(font, 9, false, true);
    doc.EnTete(QStringLiteral("Ovilia|Exemple d'impression|Page %d"));

    doc.Police(font, 18, true);
    doc.EcrireTexte(QStringLiteral("Exemple de document\r\n"));
    doc.PoliceDeBase();
    doc.EcrireTexte(
        QStringLiteral("Ce document montre ce que dessine le moteur d'impression : texte suivi, "
                       "cadres, image, lignes, tableaux sur plusieurs pages, en-tête et numéros de "
                       "page. Accents : à â ç é è ê ë î ï ô ù û ü ÿ œ æ « guillemets » — 12,50 €.\r\n"));
    // The third, fourth and fifth arguments of Police turn on bold, italic and underline in turn.
    // This gives three styled runs, and the base font then finishes the same line.
    doc.Police(font, 10, true);
    doc.EcrireTexte(QStringLiteral("Texte en gras, "));
    doc.Police(font, 10, false, true);
    doc.EcrireTexte(QStringLiteral("en italique, "));
    doc.Police(font, 10, false, false, true);
    doc.EcrireTexte(QStringLiteral("souligné"));
    doc.PoliceDeBase();
    doc.EcrireTexte(QStringLiteral(", puis la suite du texte sur la même ligne.\r\n"));
    doc.AlignementTexte(Qt::AlignRight);
    doc.EcrireTexte(QStringLiteral("Texte aligné à droite\r\n"));
    doc.AlignementTexte(Qt::AlignLeft);

    // A card-like block: a framed box of text beside a picture, placed on the page.
    doc.DessinerLigne(QStringLiteral("1cm"), QStringLiteral("5cm"), QStringLiteral("12cm"),
                      QStringLiteral("5cm"));
    // With the call above, these four lines trace a rectangle from (1cm, 5cm) to (12cm, 9cm). The
    // text boxes sit 0.2cm inside it, and the picture sits to its right.
    doc.DessinerLigne(QStringLiteral("12cm"), QStringLiteral("5cm"), QStringLiteral("12cm"),
                      QStringLiteral("9cm"));
    doc.DessinerLigne(QStringLiteral("12cm"), QStringLiteral("9cm"), QStringLiteral("1cm"),
                      QStringLiteral("9cm"));
    doc.DessinerLigne(QStringLiteral("1cm"), QStringLiteral("9cm"), QStringLiteral("1cm"),
                      QStringLiteral("5cm"));
    doc.Police(font, 11, true);
    // A 0.6cm-high title box at 5.2cm. It ends at 5.8cm, just above the body box that starts at
    // 6cm.
    doc.CadreTexte(QStringLiteral("Famille Lefèvre-Dupré"), QStringLiteral("1.2cm"), QStringLiteral("5.2cm"),
                   QStringLiteral("10.6cm"), QStringLiteral(".6cm"));
    doc.PoliceDeBase();
    // The body box runs from 6cm to 6 + 2.8 = 8.8cm, which keeps it inside the frame's bottom edge
    // at 9cm.
    doc.CadreTexte(
        QStringLiteral("12, rue de l'Église\r\n25000 Besançon\r\nUn cadre de texte garde son "
                       "texte à l'intérieur : les lignes trop longues passent à la ligne, et ce qui "
                       "dépasse du cadre n'est pas écrit."),
        QStringLiteral("1.2cm"), QStringLiteral("6cm"), QStringLiteral("10.6cm"), QStringLiteral("2.8cm"));
    // The picture covers 13cm to 20cm across and 5cm to 9cm down, the same vertical band as the
    // framed card.
    doc.DessinerImage(chapelPicture(), QStringLiteral("13cm"), QStringLiteral("5cm"), QStringLiteral("7cm"),
                      QStringLiteral("4cm"));
    // The writing position moves to 9.5cm, just below the 9cm bottom edge of the card and the
    // picture.
    doc.PositionX(QStringLiteral("1cm"));
    doc.PositionY(QStringLiteral("9.5cm"));
    doc.EcrireTexte(
        QStringLiteral("Un tableau de 90 personnes suit ; son en-tête revient sur chaque page.\r\n"));

    // A table across pages, with per-cell properties and a row taller than a page.
    std::vector<QStringList> body;
    for (int i = 0; i < 90; ++i) {
        // For example, i = 7 takes LastNames[7] in capitals and FirstNames[35 % 12 = 11], giving
        // "GARÇON Maël".
        const QString name = QString::fromUtf8(LastNames[i % 12]).toUpper() + QLatin1Char(' ') +
                             QString::fromUtf8(FirstNames[(i * 5) % 12]);
        // For i = 7 the phone is "03 17 27 37 47". Every third person (i % 3 == 0) gets a two-line
        // quality cell, which makes that row taller.
        body.push_back({QString::number(i + 1), name, QString::fromUtf8(Towns[i % 8]),
                        QStringLiteral("0%1 %2 %3 %4 %5")
                            .arg((i % 5) + 1)
                            .arg(10 + i % 80)
                            .arg(20 + i % 70)
                            .arg(30 + i % 60)
                            .arg(40 + i % 50),
                        i % 3 == 0 ? QStringLiteral("Membre\r\nConseil") : QStringLiteral("Contact")});
    }
    QStringList longNote;
    for (int i = 1; i <= 70; ++i)
        longNote << QStringLiteral("Ligne %1 d'une note plus haute qu'une page").arg(i);
    // The note row is inserted at index 40, after persons 1 to 40, so body holds 91 rows. Its 70
    // CRLF-separated lines make it taller than a page.
    body.insert(body.begin() + 40,
                QStringList{QStringLiteral("41 bis"), QStringLiteral("NOTE Très longue"),
                            QStringLiteral("Mâcon"), QString(), longNote.join(QStringLiteral("\r\n"))});
    doc.DebutTableau();
    doc.EspacementTableau(QStringLiteral("0.1cm"), QStringLiteral("0.1cm"));
    // Five column widths, totalling 1.2 + 5.5 + 3.5 + 4 + 4.8 = 19cm, match the five header titles
    // and the five values in each body row.
    doc.AjouterTableau(QStringLiteral("^1.2cm|5.5cm|3.5cm|^4cm|4.8cm"),
                       QStringLiteral("N°|Nom et prénom|Ville|Téléphone|Qualité"), body);
    // Row 0 receives the header styling below (bold, blue background, white text), so the ranges
    // from 1 to body.size() cover all 91 body rows. Here only column 1 is affected.
    doc.CelluleTableau(Cell::Alignment, int(Qt::AlignRight), 1, 1, int(body.size()), 1);
    doc.CelluleTableau(Cell::FontSize, 9.0, 1, 1, int(body.size()), 5);
    doc.CelluleTableau(Cell::Bold, true, 0, 1, 0, 5);
    doc.CelluleTableau(Cell::BackColor, QColor(18, 92, 216), 0, 1, 0, 5);
    doc.CelluleTableau(Cell::TextColor, QColor(Qt::white), 0, 1, 0, 5);
    doc.CelluleTableau(Cell::RowHeight, QStringLiteral("0.45cm"), 1, 1, int(body.size()), 5);
    // For example, r = 28 gets the yellow background and a green dot (28 % 8 is 4), while r = 8
    // gets a red dot. Because the note row is r = 41, rows after it are one higher than the person
    // number they show.
    for (int r = 1; r <= int(body.size()); ++r) {
        if (r % 7 == 0) doc.CelluleTableau(Cell::BackColor, QColor(240, 240, 140), r, 1, r, 5);
        if (r % 4 == 0) {
            doc.CelluleTableau(Cell::Picture, dotPicture(r % 8 ? QColor(40, 140, 60) : QColor(200, 60, 40)),
                               r, 5);
            doc.CelluleTableau(Cell::PictureAlignment, int(Qt::AlignRight), r, 5);
        }
        if (r % 10 == 0) doc.CelluleTableau(Cell::Italic, true, r, 2);
        if (r % 9 == 0) doc.CelluleTableau(Cell::TextColor, QColor(170, 30, 30), r, 3);
    }
    doc.FinTableau();
    // The spacing goes back to 0cm once the table is finished, before the closing text is written.
    doc.EspacementTableau(QStringLiteral("0cm"), QStringLiteral("0cm"));
    doc.EcrireTexte(QStringLiteral("\r\nFin du tableau."));
    doc.NouvellePage();
    doc.Police(font, 14, true);
    doc.EcrireTexte(QStringLiteral("Nouvelle page\r\n"));
    doc.PoliceDeBase();
    doc.EcrireTexte(QStringLiteral("La page suivante imprime une liste large : elle passe en paysage."));
    // The portrait part is finished before the list's pages are appended to the same document.
    doc.FinDocument();

    // A wide list: its columns add up to more than 10500 twips, so it prints in landscape.
    ListSnapshot list;
    // 2400 + 5000 + 2000 + 2600 + 1800 = 13800 twips, above the 10500 that the comment above gives
    // for switching to landscape.
    list.widthsTwips = {2400, 5000, 2000, 2600, 1800};
    list.hidden.assign(5, false);
    list.fontName = font;
    list.secondGridMode = true;
    // Row 0 holds the column titles, and the loop below adds 30 data rows after it.
    list.texts.push_back({QStringLiteral("Nom"), QStringLiteral("Adresse"), QStringLiteral("Naissance"),
                          QStringLiteral("Groupe"), QStringLiteral("Baptême")});
    for (int i = 0; i < 30; ++i) {
        list.texts.push_back(
            {QString::fromUtf8(LastNames[i % 12]) + QLatin1Char(' ') + QString::fromUtf8(FirstNames[i % 12]),
             QStringLiteral("%1, place de la Libération\r\n%2")
                 .arg(i + 1)
                 .arg(QString::fromUtf8(Towns[i % 8])),
             QStringLiteral("%1/0%2/19%3").arg(10 + i % 18).arg(1 + i % 9).arg(50 + i),
             i % 2 ? QStringLiteral("Chorale") : QStringLiteral("Étude biblique"),
             i % 3 ? QStringLiteral("Oui") : QStringLiteral("Non")});
    }
    // One style row for each text row (31 rows of 5). The loop starts at 1, so the title row keeps
    // default styles.
    list.styles.assign(list.texts.size(), std::vector<ListCellStyle>(5));
    for (size_t r = 1; r < list.styles.size(); ++r) {
        list.styles[r][2].textAlignment = Qt::AlignHCenter;
        // Every fifth row is shaded and every sixth has its first column in bold, so row 30 gets
        // both.
        if (r % 5 == 0) {
            for (auto& s : list.styles[r])
                s.background = QColor(240, 240, 140);
        }
        if (r % 6 == 0) list.styles[r][0].bold = true;
        // Rows whose number is a multiple of 3 get the red dot and all others the green one, for
        // example row 3 red and row 4 green.
        list.styles[r][4].picture = dotPicture(r % 3 ? QColor(40, 140, 60) : QColor(200, 60, 40));
        list.styles[r][4].pictureAlignment = Qt::AlignHCenter;
    }
    // The plan and the rendered document are given the same column range, 1 to 5, and the same
    // plan.
    const ListPrintPlan plan = ListPrint::plan(list, 1, 5);
    doc.appendPages(
        ListPrint::document(list, 1, 5, QStringLiteral("Liste des membres [13/12/2026]"), font, plan));
    return doc;
}

} // namespace

const QCommandLineOption kPdf({QStringLiteral("pdf")}, QStringLiteral("Le fichier PDF à écrire."),
                              QStringLiteral("FICHIER"));

// `ovilia-cli print-sample --pdf FILE`: a document that uses every operation of the print engine,
// written as PDF, so that what the engine draws can be looked at without a printer.
CliCommand printSampleCommand() {
    CliCommand c;
    c.name = QStringLiteral("print-sample");
    c.description = QStringLiteral("Écrit en PDF un document d'exemple du moteur d'impression.");
    c.draws = true;
    c.addOptions = [](QCommandLineParser& parser) { parser.addOption(kPdf); };
    // Returning an empty string accepts the command line. Any other text is the reason it is
    // refused, here a missing or empty --pdf value.
    c.check = [](const CliRun& cli) {
        return cli.parser.value(kPdf).isEmpty() ? QStringLiteral("--pdf FICHIER est nécessaire") : QString();
    };
    c.run = [](CliRun& cli) {
        // The sample uses the print font from the configuration.
        const PrintDocument doc = sample(cli.ctx.config.printFont);
        QString error;
        const QString path = cli.absolutePath(cli.parser.value(kPdf));
        // On failure, the reported message is the native-form path, " : ", and the writer's error
        // text.
        if (!OutputFiles::writePdf(doc, path, QStringLiteral("Exemple d'impression"), &error)) {
            return cli.failure(QDir::toNativeSeparators(path) + QStringLiteral(" : ") + error);
        }
        // On success, prints the path, a tab and the number of pages written.
        cli.out << QDir::toNativeSeparators(path) << '\t' << doc.pageCount() << " pages" << Qt::endl;
        return 0;
    };
    return c;
}
