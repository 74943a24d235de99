#pragma once
#include "ui/ListSetup.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QImage>
#include <functional>
#include <vector>

// How one cell looks beyond its column's defaults.
struct ListCellFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool link = false;    // underlined in the link colour, hand pointer, a click opens the row
    double pointSize = 0; // 0: the list's font size
    QColor text;          // invalid: black (or the link colour)
    QColor background;    // invalid: the column's background
    QImage picture;

    bool operator==(const ListCellFormat& o) const {
        return bold == o.bold && italic == o.italic && underline == o.underline && link == o.link &&
               pointSize == o.pointSize && text == o.text && background == o.background &&
               picture.cacheKey() == o.picture.cacheKey();
    }
};

class ListModel;

// The cells of one row being worked out, for a list whose rows are filled when first needed.
class ListRowCells {
public:
    void setText(int column, const QString& text);
    void setFormat(int column, const ListCellFormat& format);

private:
    friend class ListModel;
    ListRowCells(const ListModel& model, int row) : m_model(model), m_row(row) {}
    const ListModel& m_model;
    int m_row;
};

// The cells of a list control: texts, and formats shared between cells (a list of 32,767 rows
// mostly repeats a handful of looks). A long list may be given as a count and a way to fill one
// row: a row's cells are then worked out the first time anything reads them (drawn, printed,
// searched, sorted), so filling costs nothing per cell that nobody looks at.
class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Fills the cells of the source's row `source` (its place when the rows were set).
    using RowFill = std::function<void(int source, ListRowCells& cells)>;

    static inline const QColor LinkColour{1, 71, 107};

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setColumns(std::vector<ListColumnSetup> columns);
    const std::vector<ListColumnSetup>& columns() const { return m_columns; }
    void setListFont(const QFont& font) { m_font = font; }

    // Between beginUpdate and endUpdate changes signal nothing; the views reload once at the end.
    void beginUpdate();
    void endUpdate();

    void clearRows();
    void setRowCount(int rows);
    int addRow(const QStringList& texts);
    // `count` rows filled by `fill` when first needed, in place of every row there was.
    void setRows(int count, RowFill fill);
    void removeRow(int row);

    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    const ListCellFormat& format(int row, int column) const;
    void setFormat(int row, int column, const ListCellFormat& format);

    // Sorts the rows ascending on a column (stable); `numeric` compares the texts as numbers.
    void sortAscending(int column, bool numeric);

    // A row's own height in twips (0: the list's height); it moves with the row when sorted.
    void setRowHeightTwips(int row, int twips);
    int rowHeightTwips(int row) const;
    bool updating() const { return m_updating > 0; }

    QColor backgroundAt(int row, int column) const;
    QFont fontAt(int row, int column) const;

private:
    friend class ListRowCells;
    struct Row {
        std::vector<QString> texts;   // empty until filled
        std::vector<quint16> formats; // index in m_formats; empty: every cell plain
        int heightTwips = 0;
        int source = -1; // the row to fill from `m_fill`; -1 once filled (or never to be)
    };
    void changed(int row, int column);
    bool valid(int row, int column) const;
    // The row with its cells, filled first when it waits for them.
    const Row& filled(int row) const;
    Row& filled(int row) { return const_cast<Row&>(std::as_const(*this).filled(row)); }
    void fillAll() const;
    // The format's place among the looks, added when new (0 when there are too many).
    quint16 formatIndex(const ListCellFormat& format) const;

    std::vector<ListColumnSetup> m_columns;
    mutable std::vector<Row> m_rows; // filled when first read
    RowFill m_fill;
    mutable std::vector<ListCellFormat> m_formats{ListCellFormat{}};
    QFont m_font;
    int m_updating = 0;
};
