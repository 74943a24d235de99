/*
 * Imports persons from a chosen file. The file is read into a table, its column headers are
 * matched to the program's fields, and the mapped rows are listed so the user can pick which ones
 * importRows writes. The left list shows each field's source column. A double click places a combo
 * box over that cell, and choosing an entry changes m_mapping, which takes effect at the next list
 * update. Each row in the persons list keeps, in a hidden column, the index of its Row in m_rows,
 * so a selection maps back to m_rows however the list is ordered. The pane under the mapping shows
 * either the rows' remarks or the import report, and can be saved as text.
 */
#include "directory/windows/Frm_Import_Tiers.h"

#include "common/TextFile.h"
#include "frame/AccessMarkers.h"
#include "platform/Paths.h"
#include "store/AppContext.h"
#include "store/Catalogue.h"
#include "store/FileChoice.h"
#include "store/Rights.h"
#include "ui/ListControl.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

using namespace DirectoryImport;

namespace {

// Entry 0 of the combo, and the text of every unmapped field. A mapping of 0 means the field is
// not defined.
const QString Undefined = QStringLiteral("< Non défini : double-cliquez ici >");
constexpr int KeyColumn = 23;      // hidden: the sort key
constexpr int PositionColumn = 24; // hidden: the row's place in m_rows

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

Frm_Import_Tiers::Frm_Import_Tiers(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("Frm_Import_Tiers"));
    setWindowTitle(QStringLiteral("Importer un fichier de membres"));

    m_fields = new ListControl(this);
    m_fields->setObjectName(QStringLiteral("TList_champs"));
    // The columns are the field name, the source column header, and the hidden mapping number,
    // which is also the record column.
    m_fields->setUp(3, ctx.programTitle + QStringLiteral("|Champs importés|"), QStringLiteral("LLI"),
                    QStringLiteral("1500|2600|0"), QStringLiteral("WWW"));
    m_fields->setRecordColumn(2);
    // A child of the viewport, so the cell rectangles from visualRect can be used directly as its
    // geometry.
    m_combo = new QComboBox(m_fields->viewport());
    m_combo->setObjectName(QStringLiteral("Combo1"));
    m_combo->hide();
    // Rows are as tall as the combo, so the combo covers a cell without overlapping its
    // neighbours.
    m_fields->setRowHeightTwips(Twips::fromPixelsY(m_combo->sizeHint().height(), this));

    m_report = new QPlainTextEdit(this);
    m_report->setObjectName(QStringLiteral("Txt_Rapport"));
    m_report->setReadOnly(true);
    m_report->setPlaceholderText(
        QStringLiteral("Les lignes du fichier qui ne peuvent pas être reprises telles "
                       "quelles s'affichent ici, puis le rapport de l'import."));
    m_saveReport = button(this, "Cmd_EnregistrerRapport", QStringLiteral("Enregistrer le rapport..."));
    m_saveReport->setEnabled(false);

    m_list = new ListControl(this);
    m_list->setObjectName(QStringLiteral("TList1"));
    QStringList titles;
    QStringList widths;
    for (int f = 1; f <= FieldCount; ++f) {
        // Fields are numbered from 1. Titles and widths come from the catalogue texts read here.
        // From TelephoneDomicile on, and wherever the width text is empty, 1500 twips is used.
        titles << (f <= Profession ? ChampTexte(ctx.TexteCatalogue(100), f) : fieldName(ctx, f));
        const QString w = ChampTexte(ctx.TexteCatalogue(110), f);
        widths << (f >= TelephoneDomicile || w.isEmpty() ? QStringLiteral("1500") : w);
    }
    titles << QString() << QString();
    widths << QStringLiteral("0") << QStringLiteral("0");
    m_list->setUp(FieldCount + 2, titles.join(QLatin1Char('|')),
                  QString(FieldCount, QLatin1Char('L')) + QStringLiteral("II"), widths.join(QLatin1Char('|')),
                  QString(FieldCount + 2, QLatin1Char('W')));
    // A column is never narrower than its title.
    for (int c = 0; c < FieldCount; ++c) {
        const int needed = m_list->horizontalHeader()->fontMetrics().horizontalAdvance(titles[c]) +
                           Twips::toPixelsX(300, this);
        m_list->setColumnWidth(c, std::max(m_list->columnWidth(c), needed));
    }
    // recordNumber then returns the index into m_rows, whatever order the rows are shown in.
    m_list->setRecordColumn(PositionColumn);
    m_list->setMultiSelection(true);
    m_list->setRowHeightTwips(ctx.listRowHeight);

    m_choose = button(this, "Cmd_ChoixFichierImport", QStringLiteral("Choisir le fichier d'import"));
    m_selectAll = button(this, "Cmd_ToutSelectionner", QStringLiteral("Tout &sélectionner"));
    m_selectNone = button(this, "Cmd_ToutEnlever", QStringLiteral("Tout &désélectionner"));
    m_import = button(this, "Cmd_Importer", QStringLiteral("Importer"));
    auto* close = button(this, "Cmd_Fermer", QStringLiteral("Fermer"));
    m_update = button(this, "Cmd_MAJ_Liste", QStringLiteral("Mettre à jour la liste des membres à importer"));
    m_update->setDefault(true);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress.setBar(m_bar);
    m_progress.reset();

    auto* left = new QWidget(this);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->addWidget(m_fields, 3);
    leftColumn->addWidget(m_report, 1);
    leftColumn->addWidget(m_saveReport, 0, Qt::AlignLeft);
    auto* right = new QWidget(this);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(m_update);
    rightColumn->addWidget(m_list, 1);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 2);
    split->setChildrenCollapsible(false);

    auto* foot = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(m_choose), static_cast<QWidget*>(m_selectAll),
                       static_cast<QWidget*>(m_selectNone), static_cast<QWidget*>(m_import)})
        foot->addWidget(w);
    foot->addWidget(m_bar, 1);
    foot->addWidget(close);
    auto* column = new QVBoxLayout(this);
    column->addWidget(split, 1);
    column->addLayout(foot);

    int nameWidth = 0;
    for (int f = 1; f <= FieldCount; ++f) {
        // Row f - 1 holds field f, and every field starts as undefined with mapping 0.
        m_fields->addRow({fieldName(ctx, f), Undefined, QStringLiteral("0")});
        nameWidth = std::max(nameWidth, m_fields->fontMetrics().horizontalAdvance(fieldName(ctx, f)));
    }
    // Every field name and the "not defined" text whole, beside the list of persons.
    const int padding = Twips::toPixelsX(200, this);
    m_fields->setColumnWidth(0, nameWidth + padding);
    m_fields->setColumnWidth(1, m_fields->fontMetrics().horizontalAdvance(Undefined) + padding);
    // The left side is never narrower than both visible columns plus the scroll bar and the frame,
    // so the names and the mapping text are never cut.
    left->setMinimumWidth(m_fields->columnWidth(0) + m_fields->columnWidth(1) +
                          m_fields->verticalScrollBar()->sizeHint().width() + 2 * m_fields->frameWidth());

    connect(m_choose, &QPushButton::clicked, this, &Frm_Import_Tiers::choisirFichier);
    connect(m_update, &QPushButton::clicked, this, &Frm_Import_Tiers::mettreAJourListe);
    connect(m_selectAll, &QPushButton::clicked, this, [this] {
        hideCombo();
        m_list->selectAll();
    });
    connect(m_selectNone, &QPushButton::clicked, this, [this] {
        hideCombo();
        m_list->clearSelection();
    });
    connect(m_import, &QPushButton::clicked, this, &Frm_Import_Tiers::importer);
    connect(m_saveReport, &QPushButton::clicked, this, &Frm_Import_Tiers::enregistrerRapport);
    connect(close, &QPushButton::clicked, this, [this] {
        if (parentWidget())
            parentWidget()->close(); // the child window's frame
        else
            QWidget::close();
    });
    connect(m_fields, &ListControl::rowActivated, this, &Frm_Import_Tiers::editerCorrespondance);
    connect(m_fields, &ListControl::cellClicked, this, [this](int row, int) {
        // A click on the row being edited keeps the combo open; a click anywhere else closes it.
        if (row != m_editedRow) hideCombo();
    });
    connect(m_list, &ListControl::cellClicked, this, [this] { hideCombo(); });
    connect(m_fields->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { hideCombo(); });
    connect(m_combo, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (m_editedRow < 0) return;
        // Combo index 0 stands for undefined, and index i stands for header i - 1. For example,
        // index 2 maps field row + 1 to headers[1]. The persons list keeps its old rows until it
        // is updated.
        m_mapping[m_editedRow + 1] = index;
        showMapping();
    });

    // With no file yet, nothing can be selected, imported or updated.
    setSelectionEnabled(false);
    m_update->setEnabled(false);
    setMinimumSize(Twips::toPixelsX(10500, this), Twips::toPixelsY(5800, this));
}

void Frm_Import_Tiers::activation() {
    // Runs only once, and only while the list is still empty.
    if (m_activated || m_list->rowCount() > 0) return;
    m_activated = true;
    choisirFichier();
    if (!m_path.isEmpty()) m_ctx.AfficherMessage(33);
}

void Frm_Import_Tiers::choisirFichier() {
    hideCombo();
    const QString proposed = m_ctx.TexteCatalogue(423);
    const QString chosen =
        FileChoice::openFile(m_ctx, FileChoice::Kind::Import, QStringLiteral("Choisissez le fichier à importer"),
                             Paths::documentsFolder(), m_ctx.TexteCatalogue(422));
    // A cancelled dialog, the proposed pattern, or a file that is not there keep the file chosen before.
    if (chosen.isEmpty() || chosen == proposed || !QFileInfo(chosen).isFile()) return;
    setFile(chosen);
}

// When the read fails, the previous file, table and rows stay as they were.
void Frm_Import_Tiers::setFile(const QString& path) {
    DirectoryImport::Table table;
    QString error;
    if (!readFile(path, table, &error)) {
        m_ctx.dialogs.message(Dialogs::Icon::Error, m_ctx.programTitle, path + QStringLiteral(" : ") + error);
        return;
    }
    m_path = path;
    m_table = std::move(table);
    m_list->clearRows();
    m_rows.clear();
    m_combo->clear();
    m_combo->addItem(Undefined);
    m_combo->addItems(m_table.headers);
    // The mapping is guessed again from the new headers, so earlier manual choices are lost.
    m_mapping = matchColumns(m_table.headers);
    showMapping();
    m_update->setEnabled(true);
    // mettreAJourListe reads the file once more before building the rows.
    mettreAJourListe();
}

void Frm_Import_Tiers::showMapping() {
    for (int f = 1; f <= FieldCount; ++f) {
        const int c = m_mapping[f];
        m_fields->setText(f - 1, 1,
                          c > 0 && c <= m_table.headers.size() ? m_table.headers[c - 1] : Undefined);
        m_fields->setText(f - 1, 2, QString::number(c));
    }
}

void Frm_Import_Tiers::editerCorrespondance(int row) {
    // Before any file, the combo has no entries, so there is nothing to edit.
    if (m_combo->count() == 0 || row < 0 || row >= FieldCount) return;
    m_editedRow = row;
    const QRect cell = m_fields->visualRect(m_fields->model()->index(row, 1));
    m_combo->setGeometry(cell);
    m_combo->setCurrentIndex(m_mapping[row + 1]);
    m_combo->show();
    m_combo->setFocus();
    // Import stays disabled until mettreAJourListe rebuilds the rows with the edited mapping, so
    // what is imported always matches what the list shows.
    setSelectionEnabled(false);
}

void Frm_Import_Tiers::hideCombo() {
    m_combo->hide();
    m_editedRow = -1;
}

void Frm_Import_Tiers::setSelectionEnabled(bool on) {
    m_selectAll->setEnabled(on);
    m_selectNone->setEnabled(on);
    m_import->setEnabled(on);
}

// The file is read again on every update, so changes saved to it since it was chosen are picked
// up. A failed read keeps the rows already listed.
void Frm_Import_Tiers::mettreAJourListe() {
    hideCombo();
    if (m_path.isEmpty()) return;
    BusyScope busy(m_progress);
    DirectoryImport::Table table;
    QString error;
    if (!readFile(m_path, table, &error)) {
        m_ctx.dialogs.message(Dialogs::Icon::Error, m_ctx.programTitle,
                              m_path + QStringLiteral(" : ") + error);
        return;
    }
    m_table = std::move(table);
    // Row values are indexed by field number from 1, matching the loop below.
    m_rows = buildRows(m_table, m_mapping);
    m_list->beginUpdate();
    m_list->clearRows();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const Row& r = m_rows[i];
        QStringList texts;
        for (int f = 1; f <= FieldCount; ++f)
            texts << r.values[f];
        // The last two cells fill the hidden sort key and position columns; i is the index that
        // recordNumber returns.
        texts << r.sortKey << QString::number(i);
        m_list->addRow(texts);
    }
    m_list->endUpdate();
    // After a rebuild the pane shows the rows' remarks, not an earlier import report.
    showReport(nullptr);
    setSelectionEnabled(true);
}

void Frm_Import_Tiers::showReport(const Report* report) {
    if (report) {
        // A real report can always be saved.
        m_report->setPlainText(reportText(m_ctx, *report, true));
        m_saveReport->setEnabled(true);
        return;
    }
    QStringList lines;
    for (const Row& r : m_rows) {
        // Rows without a Nom value are flagged here, ahead of the import that will skip them.
        if (r.values[Nom].isEmpty())
            lines << QStringLiteral("Ligne %1 : sans nom, elle ne sera pas importée").arg(r.line);
        if (!r.remarks.isEmpty())
            lines << QStringLiteral("Ligne %1 : %2").arg(r.line).arg(r.remarks.join(QStringLiteral(" ; ")));
    }
    m_report->setPlainText(lines.join(QLatin1Char('\n')));
    // Saving is enabled only when there is at least one line to save.
    m_saveReport->setEnabled(!lines.isEmpty());
}

void Frm_Import_Tiers::importer() {
    hideCombo();
    // The checks run in order: an edit in progress elsewhere, two or more users at work in the
    // data folder, the ManageMembers right, then an empty selection. Each shows a message and
    // stops.
    if (m_ctx.editInProgress()) {
        m_ctx.AfficherMessage(6);
        return;
    }
    if (AccessMarkers::usersAtWork(m_ctx.dataFolder()) >= 2) {
        m_ctx.AfficherMessage(133);
        return;
    }
    if (!requireRight(m_ctx, Right::ManageMembers)) return;
    QList<int> selected = m_list->selectedRowNumbers();
    if (selected.isEmpty()) {
        m_ctx.AfficherMessage(34);
        return;
    }
    // Rows are sorted so the chosen records follow the order of the list on view.
    std::sort(selected.begin(), selected.end());
    std::vector<int> chosen;
    for (int row : selected)
        chosen.push_back(m_list->recordNumber(row));
    Report report;
    // When guarded reports a failure, the selection and the report pane are left as they were.
    if (!guarded(m_ctx, [&] { report = importRows(m_ctx, m_rows, chosen, false, &m_progress); })) return;
    // Imported rows are deselected; they stay in the list, so a second import finds them as duplicates.
    std::vector<bool> imported(m_rows.size(), false);
    // importedRows holds indexes into m_rows, the same indexes that recordNumber returns.
    for (int i : report.importedRows)
        imported[i] = true;
    for (int row : selected) {
        if (imported[m_list->recordNumber(row)])
            m_list->selectionModel()->select(m_list->model()->index(row, 0),
                                             QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
    showReport(&report);
    // onImported is called only when at least one person was written.
    if (report.imported > 0 && onImported) onImported();
    // One box; the whole report stays under the correspondences, where it can be saved.
    m_ctx.dialogs.message(report.refused.empty() ? Dialogs::Icon::Information : Dialogs::Icon::Warning,
                          m_ctx.programTitle, reportText(m_ctx, report, false));
}

void Frm_Import_Tiers::enregistrerRapport() {
    hideCombo();
    // The proposed name sits beside the import file and carries today's text, with slashes turned
    // into dashes so it can be used in a file name.
    const QString proposed = QFileInfo(m_path).absolutePath() + QStringLiteral("/Rapport d'import ") +
                             QString(m_ctx.todayText).replace(QLatin1Char('/'), QLatin1Char('-')) +
                             QStringLiteral(".txt");
    QString path = FileChoice::saveFile(m_ctx, FileChoice::Kind::Import, QStringLiteral("Enregistrer le rapport"),
                                        proposed, QStringLiteral("Fichier texte (*.txt)"));
    if (path.isEmpty()) return;
    // A name typed without an extension gets .txt.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".txt");
    QString error;
    // The pane's text is written one line per LF.
    if (!TextFile::writeLines(path, m_report->toPlainText().split(QLatin1Char('\n')), &error))
        m_ctx.dialogs.message(Dialogs::Icon::Error, m_ctx.programTitle,
                              QStringLiteral("Le rapport n'a pas pu être enregistré dans « %1 » : %2")
                                  .arg(QDir::toNativeSeparators(path), error));
}

void Frm_Import_Tiers::keyPressEvent(QKeyEvent* event) {
    // Escape closes the combo and then the frame around this widget. With no parent, nothing more
    // happens.
    if (event->key() == Qt::Key_Escape) {
        hideCombo();
        if (parentWidget()) parentWidget()->close();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return or Enter always rebuilds the list, so a mapping just chosen in the combo takes
        // effect at once.
        m_update->click();
        return;
    }
    QWidget::keyPressEvent(event);
}
