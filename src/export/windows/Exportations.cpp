/*
 * A modal window where the user picks a format and one of the five data sets. Each click on a
 * format stores it in the program setting at once and retitles the list. Each selection change
 * recomputes the next free file path and shows it. OK asks for the member options when Members is
 * chosen, writes a new file (never replacing one), offers to open it, and recomputes the path
 * because that name is now taken. `install` registers the menu item that opens the window.
 */
#include "export/windows/Exportations.h"

#include "export/windows/FrmConfigurationExportation.h"
#include "store/AppContext.h"
#include "ui/ListControl.h"
#include "ui/StoreErrors.h"
#include "ui/WindowHost.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int FormatCaption = 415;
constexpr int ListTitle = 414;
constexpr int FileCaption = 42;

} // namespace

Exportations::Exportations(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("Exportations"));
    setWindowTitle(QStringLiteral("Exportations"));
    setModal(true);

    auto* formatFrame = new QGroupBox(ctx.TexteCatalogue(FormatCaption), this);
    formatFrame->setObjectName(QStringLiteral("Frame_FormatExport"));
    auto* formatLayout = new QHBoxLayout(formatFrame);
    m_format[0] = new QRadioButton(QStringLiteral("txt"), formatFrame);
    m_format[1] = new QRadioButton(QStringLiteral("csv"), formatFrame);
    for (int i = 0; i < 2; ++i) {
        m_format[i]->setObjectName(QStringLiteral("Option_FormatExport(%1)").arg(i));
        formatLayout->addWidget(m_format[i]);
        connect(m_format[i], &QRadioButton::clicked, this, [this, i] { formatChosen(i == 1); });
    }

    m_list = new ListControl(this);
    m_list->setObjectName(QStringLiteral("Liste"));
    m_list->setUp(2, QStringLiteral("|Fichiers"), QStringLiteral("LL"), QStringLiteral("3700|4000"),
                  QStringLiteral("WW"));
    m_list->setRowHeightTwips(350);
    // The file names take what the data sets leave: no scrolling sideways.
    m_list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const ExportData::Row& row : ExportData::rows(ctx))
        m_list->addRow({row.shown, row.base});
    // The selection, not the current row: a click moves the current row before it selects, and
    // the file must be named after the row that is exported.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { rowChanged(); });
    connect(m_list, &ListControl::rowActivated, this, [this] { OK(); });

    m_file = new QLabel(this);
    m_file->setObjectName(QStringLiteral("Label_repertoire_exportation"));
    m_file->setAlignment(Qt::AlignCenter);
    m_file->setWordWrap(true);
    m_file->setAutoFillBackground(true);
    QPalette palette = m_file->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 204));
    palette.setColor(QPalette::WindowText, QColor(1, 70, 107));
    m_file->setPalette(palette);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* quit = new QPushButton(QStringLiteral("&Fermer"), this);
    quit->setObjectName(QStringLiteral("Quitter"));
    connect(ok, &QPushButton::clicked, this, &Exportations::OK);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(formatFrame);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_file);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(quit);
    layout->addLayout(buttons);
    // Header plus five rows plus a small margin, so all data sets show without vertical scrolling;
    // the window is fixed at least twice the first column's width.
    const int rowsHeight = m_list->horizontalHeader()->sizeHint().height() + 5 * m_list->rowHeight(0) + 4;
    m_list->setMinimumHeight(rowsHeight);
    setFixedSize(sizeHint().expandedTo(QSize(m_list->columnWidth(0) * 2, 0)));

    // `setChecked` does not emit `clicked`, so `formatChosen` is called directly to title the list
    // for the stored format.
    const bool csv = ExportData::csvFormat(ctx);
    m_format[csv ? 1 : 0]->setChecked(true);
    formatChosen(csv);
    m_list->selectRow(0);
    // Called again so that `m_path` and the label are set before the window is shown.
    rowChanged();
}

void Exportations::formatChosen(bool csv) {
    ExportData::setCsvFormat(m_ctx, csv);
    const QString extension = ExportData::extension(csv);
    m_list->setUp(2,
                  m_ctx.TexteCatalogue(ListTitle, extension.mid(1).toUpper()) + QStringLiteral("|Fichiers"),
                  QStringLiteral("LL"), QStringLiteral("3700|"), QStringLiteral("WW"));
    // The extension is part of the path, so the path changes with the format.
    rowChanged();
}

ExportData::DataSet Exportations::selectedSet() const {
    // With no current row (-1) the first data set is used, and rows beyond the fifth give the
    // fifth, so `at` always gets a valid index.
    const int row = std::max(0, m_list->currentRow());
    return ExportData::rows(m_ctx).at(std::min(row, 4)).set;
}

void Exportations::rowChanged() {
    m_path = ExportData::nextPath(m_ctx, selectedSet());
    m_file->setText(m_ctx.TexteCatalogue(FileCaption, QDir::toNativeSeparators(m_path)));
}

void Exportations::OK() {
    const ExportData::DataSet set = selectedSet();
    QString options = m_ctx.config.exportOptions;
    if (set == ExportData::DataSet::Members) {
        const bool chosen = FrmConfigurationExportation::choose(m_ctx, options, false, this);
        // Stored even when abandoned, because the options window records its own closing in
        // position 22 of the text.
        m_ctx.config.exportOptions = options;
        if (!chosen) return;
    }
    QString error;
    bool written = false;
    guarded(m_ctx, [&] {
        BusyScope busy(m_ctx.progress);
        // The output folder is created if needed; `replace` false makes an existing file a refusal
        // instead of an overwrite.
        QDir().mkpath(m_ctx.outputFolder);
        written = ExportData::writeFile(m_ctx, set, ExportOptions(options), m_path,
                                        ExportData::csvFormat(m_ctx), false, &error);
    });
    if (!written) {
        // An empty error means no message is shown; the path is refreshed either way.
        if (!error.isEmpty()) OutputFiles::showNotWritten(m_ctx, m_path, error);
        rowChanged();
        return;
    }
    ExportData::ProposerOuvertureExport(m_ctx, m_path, m_open, m_show);
    // The written file now exists, so `nextPath` gives the next free name for this row.
    rowChanged();
}

namespace ExportWindows {

void install(AppContext& ctx, WindowHost& host) {
    // Each activation builds a new window on the stack and destroys it when `exec` returns. `ctx`
    // and `host` are captured by reference and must outlive the provider.
    host.provide(QStringLiteral("Mnu_Exportations"), [&ctx, &host] {
        Exportations window(ctx, host.hostWidget());
        window.exec();
    });
}

bool chooseOptions(AppContext& ctx, QString& options, bool forSelection, QWidget* parent) {
    return FrmConfigurationExportation::choose(ctx, options, forSelection, parent);
}

} // namespace ExportWindows
