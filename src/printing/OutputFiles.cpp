/*
 * Names, writes and opens the files that printing produces. Names come from `NettoyerNomFichier`,
 * and numbered variants from `NomFichierLibre` (a proposal) and `writeNewFile` (the creation
 * itself). PDFs go through `PdfStream`, which opens a QSaveFile on its first page, draws each page
 * with one QPainter on a QPdfWriter and commits only in `finish`. `writePdf` feeds a finished
 * document to a stream, and `EnregistrerPDF` adds the save dialog, the error message and the offer
 * to open. Catalogue messages come from `ctx.catalogue`, with their `<Parametre1>` and
 * `<Parametre2>` markers replaced.
 */
#include "printing/OutputFiles.h"

#include "printing/PrintDocument.h"
#include "platform/Programs.h"
#include "store/AppContext.h"
#include "store/FileChoice.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QUrl>
#include <ctime>

namespace OutputFiles {

namespace {
// Catalogue: a file that could not be written.
constexpr int MsgFileNotWritten = 1510;
} // namespace

QString NettoyerNomFichier(const QString& text) {
    QString out = text;
    // Each character is replaced one for one, so the length does not change: "A/B: 2" becomes
    // "A-B- 2".
    for (QChar& c : out) {
        switch (c.unicode()) {
        case '/':
        case '\\':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|':
            c = QLatin1Char('-');
            break;
        default:
            if (c.unicode() < 32 || c.unicode() == 127) c = QLatin1Char('-');
        }
    }
    if (out.isEmpty()) return QStringLiteral("Sans titre");
    // "." and ".." name folders, not files.
    if (out == QLatin1String(".") || out == QLatin1String("..")) return QString(out.size(), QLatin1Char('-'));
    return out;
}

QString NomFichierLibre(const QString& base, const QString& extension) {
    // There is no upper bound: the loop ends at the first number whose file does not exist.
    for (int n = 0;; ++n) {
        const QString name = base + QLatin1Char('_') + QString::number(n) + extension;
        if (!QFileInfo::exists(name)) return name;
    }
}

QString writeNewFile(const QString& base, const QString& extension, const QByteArray& bytes, QString* error) {
    // Up to 100000 numbers are tried before giving up with "aucun nom libre".
    for (int n = 0; n < 100000; ++n) {
        const QString path = base + QLatin1Char('_') + QString::number(n) + extension;
        if (QFileInfo::exists(path)) continue;
        QFile f(path);
        // NewOnly: created here or not at all, even if another copy took the name meanwhile.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // An open that failed because the file now exists moves on to the next number. Any
            // other failure stops with the file's error.
            if (QFileInfo::exists(path)) continue;
            if (error) *error = f.errorString();
            return QString();
        }
        // The write counts only when every byte was written and the flush succeeded. The reason is
        // read before `close`.
        const bool written = f.write(bytes) == bytes.size() && f.flush();
        const QString reason = f.errorString();
        f.close();
        // The error is checked again after `close`, so a failure on closing also removes the file.
        if (!written || f.error() != QFileDevice::NoError) {
            f.remove();
            if (error) *error = reason;
            return QString();
        }
        return path;
    }
    if (error) *error = QStringLiteral("aucun nom libre");
    return QString();
}

namespace {
double threadSeconds() {
    timespec t{};
    // This is the processor time used by the calling thread, so waiting on a busy machine is not
    // counted.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
} // namespace

struct PdfStream::Device {
    explicit Device(const QString& path) : file(path) {}
    QSaveFile file;
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

PdfStream::PdfStream(const QString& path, const QString& title)
    : m_device(std::make_unique<Device>(path)), m_title(title) {}

PdfStream::~PdfStream() {
    // The painter is ended here when `finish` never ended it. A QSaveFile destroyed without
    // `commit` leaves the target file untouched.
    if (m_device->painter.isActive()) m_device->painter.end();
}

void PdfStream::add(const PrintPage& page) {
    // After a failure, further pages are ignored and `finish` reports it.
    if (m_failed) return;
    const double t0 = threadSeconds();
    Device& d = *m_device;
    // The first page opens the file and sets up the writer at 1440 dots per inch (twips), with
    // that page's layout.
    if (m_pages == 0) {
        if (!d.file.open(QIODevice::WriteOnly)) {
            m_failed = true;
            return;
        }
        d.writer = std::make_unique<QPdfWriter>(&d.file);
        d.writer->setResolution(1440);
        d.writer->setCreator(QStringLiteral("Ovilia"));
        d.writer->setTitle(m_title);
        d.writer->setPageLayout(PrintDocument::layoutOf(page));
        if (!d.painter.begin(d.writer.get())) {
            m_failed = true;
            return;
        }
    } else {
        // Later pages change the layout only when their orientation differs from the previous
        // page's.
        if (page.orientation != d.orientation) d.writer->setPageLayout(PrintDocument::layoutOf(page));
        if (!d.writer->newPage()) {
            m_failed = true;
            return;
        }
    }
    d.orientation = page.orientation;
    PrintDocument::paint(d.painter, page);
    ++m_pages;
    // Only pages that were drawn add to the time, because the failure paths return earlier.
    m_drawing += threadSeconds() - t0;
}

bool PdfStream::finish(QString* error) {
    Device& d = *m_device;
    // `end` is called only when there was no failure and at least one page exists. The writer is
    // released before the commit below.
    const bool drawn = !m_failed && m_pages > 0 && d.painter.end();
    d.writer.reset();
    if (!drawn) {
        if (error) {
            *error = !d.file.isOpen() && m_pages == 0 && m_failed ? d.file.errorString()
                     : m_pages == 0                               ? QStringLiteral("document vide")
                                    : QStringLiteral("le document n'a pas pu être dessiné");
        }
        // Cancelling drops the partial output and leaves any existing file as it was.
        if (d.file.isOpen()) d.file.cancelWriting();
        return false;
    }
    if (!d.file.commit()) {
        if (error) *error = d.file.errorString();
        return false;
    }
    return true;
}

bool writePdf(const PrintDocument& document, const QString& path, const QString& title, QString* error) {
    PdfStream pdf(path, title);
    for (int i = 0; i < document.pageCount(); ++i)
        pdf.add(document.page(i));
    return pdf.finish(error);
}

void openWithSystem(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void showInFileManager(const QString& path) {
    // When the desktop cannot select the file, its folder is opened instead.
    if (!Programs::showInFileManager(path)) openWithSystem(QFileInfo(path).absolutePath());
}

bool askCatalogue(AppContext& ctx, int number, const QString& parameter) {
    const auto m = ctx.catalogue.readMessage(number);
    // A missing message counts as "no".
    if (!m) return false;
    QString text = m->text;
    text.replace(QLatin1String("<Parametre1>"), parameter);
    return ctx.dialogs.question(m->icon, m->title, text, false) == Dialogs::Answer::Yes;
}

void showNotWritten(AppContext& ctx, const QString& path, const QString& reason) {
    showCatalogue(ctx, MsgFileNotWritten, QDir::toNativeSeparators(path), reason);
}

void showCatalogue(AppContext& ctx, int number, const QString& p1, const QString& p2) {
    const auto m = ctx.catalogue.readMessage(number);
    // Without the message, the two parameters are shown on two lines, with the error icon and the
    // program's title.
    QString text = m ? m->text : p1 + QLatin1Char('\n') + p2;
    text.replace(QLatin1String("<Parametre1>"), p1);
    text.replace(QLatin1String("<Parametre2>"), p2);
    ctx.dialogs.message(m ? m->icon : Dialogs::Icon::Error, m ? m->title : ctx.programTitle, text);
}

void EnregistrerPDF(AppContext& ctx, const PrintDocument& document, const QString& title,
                    const OpenDocument& open) {
    // An unfinished or empty document saves nothing and asks nothing.
    if (!document.isComplete() || document.pageCount() == 0) return;
    QDir().mkpath(ctx.outputFolder);
    const QString proposed = ctx.outputFolder + NettoyerNomFichier(title) + QStringLiteral(".pdf");
    QString path = FileChoice::saveFile(ctx, FileChoice::Kind::Export, QStringLiteral("Enregistrer sous..."), proposed,
                                        QStringLiteral("Fichier au format pdf (*.pdf)"));
    if (path.isEmpty()) return;
    // ".pdf" is added only when the chosen name has no suffix at all; any other suffix is kept.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    QString reason;
    if (!writePdf(document, path, title, &reason)) {
        showNotWritten(ctx, path, reason);
        return;
    }
    const QString question = QStringLiteral("Le fichier ") + QDir::toNativeSeparators(path) +
                             QStringLiteral(" vient d'être créé.\r\nFaut-il l'ouvrir ?");
    if (ctx.dialogs.question(Dialogs::Icon::Question, ctx.programTitle, question, false) ==
        Dialogs::Answer::Yes) {
        open(path);
    }
}

} // namespace OutputFiles
