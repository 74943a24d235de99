#pragma once
#include "printing/ListSnapshot.h"
#include "printing/OutputFiles.h"
#include "printing/PrintDocument.h"

#include <QElapsedTimer>
#include <QPrinter>
#include <QWidget>
#include <functional>

class AppContext;
class QMdiArea;
class QMenu;
class QAction;
class QPushButton;
class PageView;

// The shared print preview: a child window of the main window showing the last complete
// document, from which it is printed or saved as PDF. Opened on first use, then reused.
class PrintPreviewMDI : public QWidget {
    Q_OBJECT
public:
    explicit PrintPreviewMDI(AppContext& ctx, QWidget* parent = nullptr);

    // The preview of this main window, opened when missing as a child window of `area` (a window
    // of its own when `area` is null).
    static PrintPreviewMDI* ouvrir(AppContext& ctx, QMdiArea* area);
    // The preview of this main window when it is open.
    static PrintPreviewMDI* opened(QMdiArea* area);

    // Prints columns first..last of a list into the preview of `area` (Ctrl+K of every list).
    // A list without rows says so and closes the preview, whose document is not its answer.
    static bool ImprimerListe(AppContext& ctx, QMdiArea* area, const ListSnapshot& list, int first, int last,
                              const QString& title);

    // Shows a complete document under this caption and brings the window to the front.
    void afficher(const PrintDocument& document, const QString& caption);
    // Labels are shown at their real size; other documents fit the window's width.
    void setRealSize();

    const PrintDocument& document() const { return m_document; }
    PageView* preview() const { return m_preview; }

    // A document given page by page as it is laid out: the preview shows the first page as soon
    // as it comes, the others as they follow; printing and PDF wait for `endPages`.
    void beginPages(const QString& caption);
    void addPage(const PrintPage& page);
    void endPages();
    QMenu* contextMenu() const { return m_menu; }
    // The printer "Imprimer" prints on.
    QPrinter& printer() { return m_printer; }

    // "Exporter au format PDF": EnregistrerPDF with the caption as title.
    void exporterPDF();
    // "Imprimer": the whole document on the current printer. False when it could not print.
    bool imprimer();
    // Enter: the printer dialog, then the whole document when confirmed.
    void imprimerAvecDialogue();

    // Seams for tests: the printer dialog (true when confirmed) and the system's "open".
    void setPrinterDialog(std::function<bool(QPrinter&)> dialog) { m_printerDialog = std::move(dialog); }
    void setOpenDocument(OutputFiles::OpenDocument open) { m_open = std::move(open); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeWindow();
    void comeForward(const QString& caption);
    QWidget* frame() const; // the child window around this one, or this window

    AppContext& m_ctx;
    PrintDocument m_document;
    QPrinter m_printer;
    PageView* m_preview = nullptr;
    QElapsedTimer m_sinceShown;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_printButton = nullptr;
    QPushButton* m_pdfButton = nullptr;
    QMenu* m_menu = nullptr;
    std::function<bool(QPrinter&)> m_printerDialog;
    OutputFiles::OpenDocument m_open = OutputFiles::openWithSystem;
};
