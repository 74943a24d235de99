/*
 * Hosts the print preview, one per MDI area, or a window of its own without an area. ouvrir finds
 * or creates it. A document arrives either whole through afficher or page by page through
 * beginPages, addPage and endPages, which ImprimerListe connects to the list printer. The window
 * keeps its own copy in m_document, which PageView reads through a pointer, so each change is
 * followed by updatePreview. Printing and PDF export read that copy, and printing refuses a
 * document that is unfinished or has no page. frame() picks the MDI sub-window, or this widget,
 * for titles, showing and closing.
 */
#include "printing/windows/PrintPreviewMDI.h"

#include "printing/ListPrint.h"
#include "printing/windows/PageView.h"
#include "store/AppContext.h"
#include "ui/Twips.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The catalogue message shown when rendering to the printer fails.
constexpr int MsgPrintFailed = 1511;
// 18000 twips is 12.5 inches, 1200 px at 96 dpi.
constexpr int PreferredWidthTwips = 18000;

// The printer picture of the window: the theme's when there is one.
QIcon printerIcon() {
    // Without a theme icon, a 32 × 32 printer is drawn: the paper in, the body, and the paper out
    // with two lines of text.
    QIcon icon = QIcon::fromTheme(QStringLiteral("document-print"));
    if (!icon.isNull()) return icon;
    QPixmap pix(32, 32);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10));
    p.setBrush(QColor(120, 130, 140));
    p.drawRoundedRect(QRectF(3, 12, 26, 12), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 20, 14, 9));
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.drawLine(QPointF(11, 24), QPointF(21, 24));
    p.drawLine(QPointF(11, 26.5), QPointF(19, 26.5));
    return QIcon(pix);
}

} // namespace

PrintPreviewMDI::PrintPreviewMDI(AppContext& ctx, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_document(ctx.config.printFont), m_printer(QPrinter::HighResolution) {
    setObjectName(QStringLiteral("PrintPreviewMDI"));
    setWindowIcon(printerIcon());
    m_printer.setFullPage(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Printing and the PDF file in sight, not only behind the right click.
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    m_printButton = new QPushButton(QIcon::fromTheme(QStringLiteral("document-print")), QStringLiteral("&Imprimer"), this);
    m_printButton->setObjectName(QStringLiteral("Cmd_Imprimer"));
    m_printButton->setToolTip(QStringLiteral("Imprimer le document (choix de l'imprimante)"));
    m_pdfButton = new QPushButton(QIcon::fromTheme(QStringLiteral("document-save-as")), QStringLiteral("&PDF"), this);
    m_pdfButton->setObjectName(QStringLiteral("Cmd_PDF"));
    m_pdfButton->setToolTip(QStringLiteral("Exporter au format PDF"));
    for (QPushButton* b : {m_printButton, m_pdfButton}) {
        b->setAutoDefault(false);
        // A button takes the focus only by Tab, so a click leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::TabFocus);
        bar->addWidget(b);
    }
    bar->addStretch(1);
    connect(m_printButton, &QPushButton::clicked, this, &PrintPreviewMDI::imprimerAvecDialogue);
    connect(m_pdfButton, &QPushButton::clicked, this, &PrintPreviewMDI::exporterPDF);
    layout->addLayout(bar);
    m_preview = new PageView(this);
    m_preview->setObjectName(QStringLiteral("Apercu"));
    m_preview->setToolTip(QStringLiteral("Clic droit pour exporter au format PDF."));
    m_preview->setDocument(&m_document);
    layout->addWidget(m_preview, 1);

    // Esc closes the window through this button, which is never shown.
    m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
    m_cancel->setObjectName(QStringLiteral("Cmd_Annuler"));
    m_cancel->setVisible(false);
    connect(m_cancel, &QPushButton::clicked, this, &PrintPreviewMDI::closeWindow);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("MenuApercu"));
    QAction* pdf = m_menu->addAction(QStringLiteral("Exporter au format PDF"));
    pdf->setObjectName(QStringLiteral("Mnu_ExporterPDF"));
    connect(pdf, &QAction::triggered, this, &PrintPreviewMDI::exporterPDF);
    m_menu->addSeparator();
    QAction* print = m_menu->addAction(QStringLiteral("Imprimer"));
    print->setObjectName(QStringLiteral("Mnu_Imprimer"));
    // The menu prints on the current printer with no dialog; the success flag is dropped.
    connect(print, &QAction::triggered, this, [this] { imprimer(); });

    // The right click on the pages as on the grey around them.
    m_preview->installEventFilter(this);
    // The view and its viewport each get the filter, so the menu opens on the pages as well as on
    // the frame.
    m_preview->viewport()->installEventFilter(this);

    // The default dialog; setPrinterDialog replaces it.
    m_printerDialog = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
}

PrintPreviewMDI* PrintPreviewMDI::opened(QMdiArea* area) {
    if (!area) return nullptr;
    // The first sub-window holding a preview is returned, so an area keeps a single preview.
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (auto* open = qobject_cast<PrintPreviewMDI*>(sub->widget())) return open;
    }
    return nullptr;
}

PrintPreviewMDI* PrintPreviewMDI::ouvrir(AppContext& ctx, QMdiArea* area) {
    if (area) {
        if (PrintPreviewMDI* open = opened(area)) return open;
        auto* window = new PrintPreviewMDI(ctx);
        QMdiSubWindow* sub = area->addSubWindow(window);
        // Closing the sub-window deletes it with the preview inside, after which opened finds
        // none.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(window->windowIcon());
        // As tall as the main window's inner area, 18000 twips wide or narrower, centred.
        const QSize inner = area->viewport()->size();
        const int width = std::min(Twips::toPixelsX(PreferredWidthTwips, area), inner.width());
        sub->resize(width, inner.height());
        // Centred horizontally, against the top of the area.
        sub->move((inner.width() - width) / 2, 0);
        sub->show();
        return window;
    }
    auto* window = new PrintPreviewMDI(ctx);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Without an area, a window of its own sized to 90 % of the screen's height, or of 1200 × 900
    // when there is no screen.
    const QRect screen = window->screen() ? window->screen()->availableGeometry() : QRect(0, 0, 1200, 900);
    window->resize(std::min(Twips::toPixelsX(PreferredWidthTwips, window), screen.width()),
                   screen.height() * 9 / 10);
    window->show();
    return window;
}

bool PrintPreviewMDI::ImprimerListe(AppContext& ctx, QMdiArea* area, const ListSnapshot& list, int first,
                                    int last, const QString& title) {
    ListPrintTargets targets;
    // The targets capture by reference, so they hold only during the ::ImprimerListe call below.
    targets.preview = [&](const PrintDocument& document, const QString& caption) {
        ouvrir(ctx, area)->afficher(document, caption);
    };
    // Pages come into the preview as they are laid out: the first shows at once.
    QPointer<PrintPreviewMDI> streamed;
    targets.begin = [&](const QString& caption) -> PrintDocument::PageSink {
        streamed = ouvrir(ctx, area);
        streamed->beginPages(caption);
        // This sink captures `streamed` by reference, so it must not be called after ImprimerListe
        // returns.
        return [&streamed](const PrintPage& page) {
            if (streamed) streamed->addPage(page);
        };
    };
    targets.end = [&] {
        if (streamed) streamed->endPages();
    };
    targets.nothing = [&] {
        // A list with nothing to print closes any open preview, whose document does not belong to
        // it.
        if (PrintPreviewMDI* open = opened(area)) open->closeWindow();
    };
    return ::ImprimerListe(ctx, list, first, last, title, targets);
}

QWidget* PrintPreviewMDI::frame() const {
    // Once the preview has been added to an area, its parent is the QMdiSubWindow.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
    return const_cast<PrintPreviewMDI*>(this);
}

void PrintPreviewMDI::afficher(const PrintDocument& document, const QString& caption) {
    // The document is copied, and the copy is finished when the given one is not.
    m_document = document;
    // Printing and PDF act on complete documents only.
    if (!m_document.isComplete()) m_document.FinDocument();
    comeForward(caption);
}

void PrintPreviewMDI::beginPages(const QString& caption) {
    // A fresh empty document replaces the previous one before the first page arrives.
    m_document = PrintDocument(m_ctx.config.printFont);
    m_document.setPackedPages(true);
    m_preview->updatePreview();
    setWindowTitle(caption);
    frame()->setWindowTitle(caption);
    // The 250 ms wait in addPage starts counting from here.
    m_sinceShown.start();
}

void PrintPreviewMDI::addPage(const PrintPage& page) {
    m_document.addFinishedPage(page);
    // The first page at once, then the count of pages now and then; only painting is let through
    // meanwhile, so nothing the user does meets a document half made.
    const bool first = m_document.pageCount() == 1;
    // After the first page, the view refreshes only once 250 ms have passed since the last
    // refresh. A list of 1000 pages laid out in 2 s gets about 8 refreshes.
    if (!first && m_sinceShown.elapsed() < 250) return;
    if (first)
        comeForward(windowTitle());
    else
        m_preview->updatePreview();
    // Painting goes through, but user input waits until the document is finished.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_sinceShown.start();
}

void PrintPreviewMDI::endPages() {
    // Finishing makes the document complete, which lets printing and PDF act on it.
    m_document.FinDocument();
    m_preview->updatePreview();
}

void PrintPreviewMDI::comeForward(const QString& caption) {
    setWindowTitle(caption);
    QWidget* f = frame();
    f->setWindowTitle(caption);
    // Each call resets the zoom to fit the width, so setRealSize has effect only after afficher.
    m_preview->setZoomMode(PageView::FitToWidth);
    m_preview->updatePreview();
    f->show();
    f->raise();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(f)) {
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    } else {
        activateWindow();
    }
    m_preview->setFocus();
}

void PrintPreviewMDI::setRealSize() {
    m_preview->setZoomFactor(1.0);
}

void PrintPreviewMDI::exporterPDF() {
    OutputFiles::EnregistrerPDF(m_ctx, m_document, windowTitle(), m_open);
}

bool PrintPreviewMDI::imprimer() {
    // An unfinished or empty document returns false with no message.
    if (!m_document.isComplete() || m_document.pageCount() == 0) return false;
    m_printer.setFullPage(true);
    m_printer.setDocName(windowTitle());
    if (m_document.render(m_printer)) return true;
    OutputFiles::showCatalogue(m_ctx, MsgPrintFailed,
                               m_printer.printerName().isEmpty() ? m_printer.outputFileName()
                                                                 : m_printer.printerName());
    return false;
}

void PrintPreviewMDI::imprimerAvecDialogue() {
    if (!m_document.isComplete() || m_document.pageCount() == 0) return;
    // Without a dialog function nothing is printed.
    if (m_printerDialog && m_printerDialog(m_printer)) imprimer();
}

void PrintPreviewMDI::closeWindow() {
    // When there is a sub-window, it is closed rather than this widget, so the whole child window
    // goes.
    frame()->close();
}

void PrintPreviewMDI::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape closes through the hidden button, so every close runs the same slot.
        m_cancel->click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        imprimerAvecDialogue();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void PrintPreviewMDI::contextMenuEvent(QContextMenuEvent* event) {
    m_menu->popup(event->globalPos());
}

bool PrintPreviewMDI::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu) {
        m_menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        // The event is consumed, so the watched widget does nothing more with it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
