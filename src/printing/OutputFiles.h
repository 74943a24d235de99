#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class AppContext;
class PrintDocument;
struct PrintPage;

// The files printing writes for the user: PDF copies of documents and ".csv" copies of lists,
// in the output folder.
namespace OutputFiles {

// A title made fit for a file name: "/", "\", ":", "*", "?", """, "<", ">", "|" and control
// characters become "-"; the result is never empty, "." or "..".
QString NettoyerNomFichier(const QString& text);

// base & "_" & n & extension for n = 0, 1, 2 ...: the first that does not exist.
QString NomFichierLibre(const QString& base, const QString& extension);

// Creates base & "_" & n & extension with the first n whose file does not exist yet, and
// writes `bytes` to it. The file is created only when absent, so two writers never share a
// name; a write that fails leaves no file behind. Returns the path, empty on failure.
QString writeNewFile(const QString& base, const QString& extension, const QByteArray& bytes,
                     QString* error = nullptr);

// Writes the document as PDF. The file is replaced only once the whole PDF is written; an
// existing file that cannot be replaced stays as it was. False with a reason on failure.
bool writePdf(const PrintDocument& document, const QString& path, const QString& title,
              QString* error = nullptr);

// A PDF file written page by page, as a document finishes its pages (`PrintDocument::setPageSink`),
// so that a document of thousands of pages never holds them all in memory. Like `writePdf`, the
// file is replaced only once the whole PDF is written.
class PdfStream {
public:
    PdfStream(const QString& path, const QString& title);
    ~PdfStream();
    PdfStream(const PdfStream&) = delete;
    PdfStream& operator=(const PdfStream&) = delete;

    void add(const PrintPage& page);
    // Ends the file. False with a reason when nothing could be drawn or written.
    bool finish(QString* error = nullptr);
    int pageCount() const { return m_pages; }
    // The processor time spent drawing and writing pages, in seconds (a busy machine stretches
    // the clock's time, not this).
    double drawingSeconds() const { return m_drawing; }

private:
    struct Device;
    std::unique_ptr<Device> m_device;
    QString m_title;
    int m_pages = 0;
    bool m_failed = false;
    double m_drawing = 0;
};

// The system's "open" on a file (its associated program).
using OpenDocument = std::function<void(const QString& path)>;
void openWithSystem(const QString& path);
// The file selected in the desktop's file manager where the desktop offers that; its folder
// opened otherwise.
void showInFileManager(const QString& path);

// Saves the document as PDF: the save dialog in the output folder, the file written, then the
// offer to open it. A file that could not be written is reported.
void EnregistrerPDF(AppContext& ctx, const PrintDocument& document, const QString& title,
                    const OpenDocument& open = openWithSystem);

// Catalogue message `number` as a question, `<Parametre1>` replaced by `parameter`.
bool askCatalogue(AppContext& ctx, int number, const QString& parameter);
// Catalogue message `number` shown with its parameters replaced.
void showCatalogue(AppContext& ctx, int number, const QString& p1, const QString& p2 = {});
// The file at `path` could not be written (catalogue message 1510), and why.
void showNotWritten(AppContext& ctx, const QString& path, const QString& reason);

} // namespace OutputFiles
