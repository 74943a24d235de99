#pragma once
#include "printing/ListSnapshot.h"
#include "ui/ListModel.h"

#include <QTableView>

// The list of every list window: the common set-up (titles, hidden columns, widths in twips,
// column backgrounds), rows at the list row height, per-cell looks and pictures, link cells,
// sorting on a hidden key, the initial-letter search and, where asked, multi-selection. It keeps
// every cell as shown, so that it can hand itself to the print engine (Ctrl+K).
// Rows and columns are numbered from 0; column c has the key "T" + (c + 1).
class ListControl : public QTableView {
    Q_OBJECT
public:
    explicit ListControl(QWidget* parent = nullptr);

    // The common set-up; an empty width leaves that column as it is.
    void setUp(int columns, const QString& titles, const QString& alignments, const QString& widthsTwips,
               const QString& backgrounds);
    void setTitlesVisible(bool visible);

    // The height of every row (the main window's list row height), and of one row on its own.
    void setRowHeightTwips(int twips);
    int rowHeightTwips() const { return m_rowHeightTwips; }
    void setRowHeightOf(int row, int twips);

    int rowCount() const { return m_model->rowCount(); }
    int columnCount() const { return m_model->columnCount(); }
    int columnOfKey(const QString& key) const; // -1 when unknown

    // Filling: between beginUpdate and endUpdate nothing is redrawn (use it for long lists).
    void beginUpdate() { m_model->beginUpdate(); }
    void endUpdate();
    void clearRows();
    int addRow(const QStringList& texts = {});
    // In place of every row: `count` rows whose cells `fill` works out when first needed (for long
    // lists; see ListModel). Own row heights are set between beginUpdate and endUpdate.
    void setRows(int count, ListModel::RowFill fill);
    void removeRow(int row) { m_model->removeRow(row); }

    QString text(int row, int column) const { return m_model->text(row, column); }
    void setText(int row, int column, const QString& text) { m_model->setText(row, column, text); }
    ListCellFormat format(int row, int column) const { return m_model->format(row, column); }
    void setFormat(int row, int column, const ListCellFormat& format) {
        m_model->setFormat(row, column, format);
    }
    // Shortcuts for the usual looks.
    void setBold(int row, int column, bool bold = true);
    void setLink(int row, int column, bool link = true);
    void setPicture(int row, int column, const QImage& picture);
    void setCellColours(int row, int column, const QColor& text, const QColor& background);

    // The width the columns have together, shared again by what their texts need (their longest
    // line, read from the first rows): a column of short texts gives its spare room to one whose
    // texts would be cut, so nothing is cut while the list has room; when the room is short,
    // every column keeps at least an equal share or its need. Call it after filling and after
    // the columns were sized.
    void shareWidthByContent(const QList<int>& columns);

    // Ascending on a column, usually a hidden key; `numeric` for record numbers.
    void sortAscending(int column, bool numeric = false);

    // The initial-letter search on a column (-1: off).
    void setSearchColumn(int column) { m_searchColumn = column; }
    // The hidden column that holds each row's record number (a member, group, event or user).
    void setRecordColumn(int column) { m_recordColumn = column; }
    // The record number of a row; 0 for no row, a row without a number or no record column.
    int recordNumber(int row) const {
        if (row < 0 || row >= rowCount() || m_recordColumn < 0) return 0;
        return text(row, m_recordColumn).trimmed().toInt();
    }
    // The next row after `from` whose text in the search column begins with `c` (any case), going
    // round to the first row; -1 when none.
    int nextRowStartingWith(QChar c, int from) const;

    // Columns share the list's width by what their texts need, after each fill and resize: a
    // column of `whole` (dates, times) always gets its widest text; the others their need when
    // it fits, else what is left in proportion to it, never less than their title. Columns that
    // hold no text (pictures) keep their width. Long lists are measured on their first
    // `sampleRows` rows, so that a fill never reads them all for this.
    void setWidthsByContent(const QList<int>& whole, int sampleRows = 2000);
    void fitColumnsToContent();
    bool widthsByContent() const { return m_byContent; }

    void setMultiSelection(bool on);
    void setHoverOutline(bool on);
    // A hand pointer over the rows whose text in that column is not empty (-1: only over links).
    void setPointerColumn(int column) { m_pointerColumn = column; }

    int currentRow() const;
    void selectRow(int row);
    QList<int> selectedRowNumbers() const;

    ListSnapshot snapshot() const;
    // What Ctrl+K prints: columns first..last (from 1; 0 for the last column) and the title
    // (empty: the caption of the list's window).
    void setPrintRange(int first, int last) {
        m_printFirst = first;
        m_printLast = last;
    }
    void setPrintTitle(const QString& title) { m_printTitle = title; }
    int printFirst() const { return m_printFirst; }
    int printLast() const { return m_printLast > 0 ? m_printLast : columnCount(); }
    QString printTitle() const;
    ListModel* listModel() const { return m_model; }

Q_SIGNALS:
    // A double click on a row, Enter on it, or a click on one of its link cells.
    void rowActivated(int row);
    // The same with the column: the link cell clicked or the cell double-clicked (-1 for Enter),
    // for the lists whose links lead to different windows.
    void rowActivatedAt(int row, int column);
    void cellClicked(int row, int column);
    // Ctrl+K. A window that connects it prints the list itself; otherwise the list goes to the
    // print host (the main window) with its print range and title.
    void printRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void applyRowHeight();
    // Mouse clicks anywhere in the program are dropped for that long.
    static void swallowClicksFor(int milliseconds);

    ListModel* m_model;
    int m_rowHeightTwips = 300;
    int m_printFirst = 1;
    int m_printLast = 0;
    QString m_printTitle;
    int m_searchColumn = -1;
    int m_recordColumn = -1;
    int m_pointerColumn = -1;
    bool m_hoverOutline = false;
    int m_hoverRow = -1;
    bool m_byContent = false;
    bool m_fitting = false;
    QList<int> m_wholeColumns;
    int m_sampleRows = 0;
};
