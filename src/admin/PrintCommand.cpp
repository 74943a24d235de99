#include "admin/CliCommand.h"
#include "directory/ListOrder.h"
#include "directory/print/DirectoryPrint.h"
#include "printing/Labels.h"
#include "printing/ListPrint.h"
#include "printing/OutputFiles.h"
#include "store/AppContext.h"

#include <QDir>

namespace {

const QCommandLineOption kPdf({QStringLiteral("pdf")}, QStringLiteral("Le fichier PDF à écrire."),
                              QStringLiteral("FICHIER"));

int writeDocument(CliRun& cli, const PrintDocument& doc, const QString& title) {
    const QString path = cli.absolutePath(cli.parser.value(kPdf));
    QString error;
    if (!OutputFiles::writePdf(doc, path, title, &error))
        return cli.failure(QDir::toNativeSeparators(path) + QStringLiteral(" : ") + error);
    cli.out << QDir::toNativeSeparators(path) << '\t' << doc.pageCount() << " pages" << Qt::endl;
    return 0;
}

// The whole directory, member by member, with the print options of the folder.
int printDirectory(CliRun& cli) {
    AppContext& ctx = cli.ctx;
    DirectoryPrint print(ctx, DirectoryPrintOptions(ctx.config.printOptions));
    DirectoryExtract extract;
    extract.categoryCaption = DirectoryExtracts::categoryCaptions(ctx).value(0);
    const QString title = DirectoryExtracts::remplir(print, ctx, extract);
    if (print.rowCount() == 0)
        return cli.failure(QStringLiteral("le répertoire ne compte personne à imprimer"));
    // Thousands of pages: each goes to the file as soon as it is laid out.
    const QString path = cli.absolutePath(cli.parser.value(kPdf));
    OutputFiles::PdfStream pdf(path, title);
    const ListSnapshot& list = print.list();
    const ListPrintPlan plan = ListPrint::plan(list, print.firstColumn(), print.lastColumn());
    ListPrint::document(list, print.firstColumn(), print.lastColumn(), title, ctx.config.printFont, plan,
                        [&pdf](const PrintPage& page) { pdf.add(page); });
    QString error;
    if (!pdf.finish(&error))
        return cli.failure(QDir::toNativeSeparators(path) + QStringLiteral(" : ") + error);
    cli.out << QDir::toNativeSeparators(path) << '\t' << pdf.pageCount() << " pages" << Qt::endl;
    return 0;
}

// One label for every live member with an address, on the stored label sheet.
int printLabels(CliRun& cli) {
    AppContext& ctx = cli.ctx;
    const DirectoryPrint print(ctx, DirectoryPrintOptions(ctx.config.printOptions));
    QStringList texts;
    for (const ListOrder::Person& c : ListOrder::everyone(ctx)) {
        const auto m = print.prepared(c.member);
        if (m && DirectoryPrint::hasAddress(*m)) texts << print.texteEtiquette(c.member);
    }
    if (texts.isEmpty()) return cli.failure(QStringLiteral("aucune personne n'a d'adresse à imprimer"));
    return writeDocument(cli,
                         Labels::ImprimerEtiquettes(LabelFormats::read(ctx), texts, ctx.config.printFont),
                         QStringLiteral("Etiquettes"));
}

} // namespace

// `ovilia-cli --user NAME print directory|labels --pdf FILE`: the whole directory with the print
// options of the folder, or one address label for every live member with an address on the stored
// label sheet, as that user may see them.
CliCommand printCommand() {
    CliCommand c;
    c.name = QStringLiteral("print");
    c.syntax = QStringLiteral("directory|labels");
    c.description = QStringLiteral("Imprime en PDF le répertoire ou les étiquettes d'adresses.");
    c.needsUser = true;
    c.draws = true;
    c.addOptions = [](QCommandLineParser& parser) { parser.addOption(kPdf); };
    c.check = [](const CliRun& cli) -> QString {
        if (cli.arguments.size() != 1 || (cli.arguments.first() != QLatin1String("directory") &&
                                          cli.arguments.first() != QLatin1String("labels")))
            return QStringLiteral("quoi imprimer : directory ou labels");
        if (cli.parser.value(kPdf).isEmpty()) return QStringLiteral("--pdf FICHIER est nécessaire");
        return {};
    };
    c.run = [](CliRun& cli) {
        return cli.arguments.first() == QLatin1String("directory") ? printDirectory(cli) : printLabels(cli);
    };
    return c;
}
