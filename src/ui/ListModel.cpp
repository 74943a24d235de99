/*
 * Keeps a Qt table model's cells as per-row text vectors plus small indices into one shared list
 * of looks, where entry 0 is the plain look. Rows given by setRows hold only a source number until
 * filled() first reads them and runs the stored fill, which writes through a ListRowCells. Every
 * read path (text, format, data, sorting) goes through filled(). Changes emit per-cell or per-row
 * signals unless a beginUpdate/endUpdate bracket is open, in which case one model reset covers
 * them all.
 */
#include "ui/ListModel.h"

#include <algorithm>
#include <utility>

// Writes straight into the row's storage and emits no change signal; a column outside the column
// list is ignored.
void ListRowCells::setText(int column, const QString& text) {
    if (column < 0 || column >= static_cast<int>(m_model.m_columns.size())) return;
    m_model.m_rows[static_cast<size_t>(m_row)].texts[static_cast<size_t>(column)] = text;
}

void ListRowCells::setFormat(int column, const ListCellFormat& format) {
    if (column < 0 || column >= static_cast<int>(m_model.m_columns.size())) return;
    auto& r = m_model.m_rows[static_cast<size_t>(m_row)];
    // A row with no format indices counts as all plain; the vector is made full-width with 0s only
    // when a first cell gets a look.
    if (r.formats.empty()) r.formats.assign(m_model.m_columns.size(), 0);
    r.formats[static_cast<size_t>(column)] = m_model.formatIndex(format);
}

// Runs from const reads such as text() and data(), which is why m_rows is mutable.
const ListModel::Row& ListModel::filled(int row) const {
    Row& r = m_rows[static_cast<size_t>(row)];
    if (r.source >= 0) {
        // The row is marked filled before the fill runs, so a read of this same row from inside
        // the fill does not start it again.
        const int source = std::exchange(r.source, -1);
        // The texts are sized to the current columns first, so ListRowCells::setText has a slot
        // for every column.
        r.texts.resize(m_columns.size());
        if (m_fill) {
            ListRowCells cells(*this, row);
            m_fill(source, cells);
        }
    }
    return r;
}

void ListModel::fillAll() const {
    for (size_t i = 0; i < m_rows.size(); ++i)
        filled(static_cast<int>(i));
}

quint16 ListModel::formatIndex(const ListCellFormat& format) const {
    // A linear search by equality lets a repeated look reuse its slot: the first non-plain look
    // gets 1, every equal one after it also gets 1, and a look equal to the default gets 0.
    const auto it = std::find(m_formats.begin(), m_formats.end(), format);
    if (it != m_formats.end()) return static_cast<quint16>(it - m_formats.begin());
    // Past 65535 looks, a new look falls back to index 0, the plain one.
    if (m_formats.size() >= 65535) return 0; // more looks than any list shows
    m_formats.push_back(format);
    return static_cast<quint16>(m_formats.size() - 1);
}

int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

bool ListModel::valid(int row, int column) const {
    return row >= 0 && column >= 0 && row < static_cast<int>(m_rows.size()) &&
           column < static_cast<int>(m_columns.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    const int r = index.row(), c = index.column();
    if (!valid(r, c)) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(r, c);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_columns[static_cast<size_t>(c)].textAlignment());
    case Qt::BackgroundRole:
        return backgroundAt(r, c);
    case Qt::ForegroundRole: {
        const ListCellFormat& f = format(r, c);
        if (f.text.isValid()) return f.text;
        // Without its own colour, a link cell uses LinkColour and any other cell black.
        return f.link ? LinkColour : QColor(Qt::black);
    }
    case Qt::FontRole: {
        const ListCellFormat& f = format(r, c);
        // A cell on the plain look returns no font, leaving the view's own font; any look equal to
        // the default maps here.
        if (&f == &m_formats.front()) return {};
        return fontAt(r, c);
    }
    case Qt::DecorationRole: {
        const ListCellFormat& f = format(r, c);
        if (f.picture.isNull()) return {};
        return f.picture;
    }
    default:
        return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(m_columns.size()))
        return {};
    if (role == Qt::DisplayRole) return m_columns[static_cast<size_t>(section)].title;
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(m_columns[static_cast<size_t>(section)].textAlignment());
    }
    return {};
}

void ListModel::setColumns(std::vector<ListColumnSetup> columns) {
    beginResetModel();
    m_columns = std::move(columns);
    for (Row& row : m_rows) {
        // Rows still waiting for their fill are skipped; filled() sizes them to whatever columns
        // are in force then.
        if (row.source >= 0) continue;
        row.texts.resize(m_columns.size());
        // Existing format indices are padded with 0 (plain) for new columns; an empty vector stays
        // empty and still means all plain.
        if (!row.formats.empty()) row.formats.resize(m_columns.size(), 0);
    }
    endResetModel();
}

void ListModel::beginUpdate() {
    // Brackets nest by count, and only the outermost pair resets the model: begin, begin, end, end
    // gives one reset, at the last end.
    if (m_updating++ == 0) beginResetModel();
}

void ListModel::endUpdate() {
    // An end without a matching begin is ignored instead of driving the count below zero.
    if (m_updating > 0 && --m_updating == 0) endResetModel();
}

void ListModel::clearRows() {
    beginUpdate();
    m_rows.clear();
    // Only the plain look is kept at index 0, which format() returns through front(); the rows
    // that indexed the other looks are gone with them.
    m_formats.resize(1);
    m_fill = nullptr;
    endUpdate();
}

void ListModel::setRows(int count, RowFill fill) {
    beginUpdate();
    m_rows.clear();
    m_formats.resize(1);
    m_fill = std::move(fill);
    // A negative count gives no rows. Each row remembers its own place as the source passed to the
    // fill, and that source moves with the row when sorted.
    m_rows.resize(static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].source = static_cast<int>(i);
    endUpdate();
}

void ListModel::setRowCount(int rows) {
    beginUpdate();
    m_rows.resize(static_cast<size_t>(std::max(rows, 0)));
    for (Row& row : m_rows)
        row.texts.resize(m_columns.size());
    endUpdate();
}

int ListModel::addRow(const QStringList& texts) {
    const int row = static_cast<int>(m_rows.size());
    // Inside an update bracket the insert signals are left out, because the closing reset covers
    // them.
    if (!m_updating) beginInsertRows({}, row, row);
    Row r;
    r.texts.resize(m_columns.size());
    // Texts beyond the column count are dropped, and missing ones stay empty.
    for (size_t c = 0; c < r.texts.size() && c < static_cast<size_t>(texts.size()); ++c)
        r.texts[c] = texts[c];
    m_rows.push_back(std::move(r));
    if (!m_updating) endInsertRows();
    return row;
}

void ListModel::removeRow(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    if (!m_updating) beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    if (!m_updating) endRemoveRows();
}

QString ListModel::text(int row, int column) const {
    if (!valid(row, column)) return {};
    return filled(row).texts[static_cast<size_t>(column)];
}

void ListModel::setText(int row, int column, const QString& text) {
    if (!valid(row, column)) return;
    // Filling first means a later read never runs the fill over this text.
    filled(row).texts[static_cast<size_t>(column)] = text;
    changed(row, column);
}

const ListCellFormat& ListModel::format(int row, int column) const {
    if (!valid(row, column)) return m_formats.front();
    const Row& r = filled(row);
    if (r.formats.empty()) return m_formats.front();
    return m_formats[r.formats[static_cast<size_t>(column)]];
}

void ListModel::setFormat(int row, int column, const ListCellFormat& format) {
    if (!valid(row, column)) return;
    ListRowCells cells(*this, row);
    // The row is filled before its look is set, so its fill cannot later replace the look.
    filled(row);
    cells.setFormat(column, format);
    changed(row, column);
}

void ListModel::changed(int row, int column) {
    if (m_updating) return;
    const QModelIndex i = index(row, column);
    Q_EMIT dataChanged(i, i);
}

QColor ListModel::backgroundAt(int row, int column) const {
    const ListCellFormat& f = format(row, column);
    if (f.background.isValid()) return f.background;
    // A cell without its own background takes its column's; white is left only for a column
    // outside the list.
    if (column >= 0 && column < static_cast<int>(m_columns.size()))
        return m_columns[static_cast<size_t>(column)].background;
    return Qt::white;
}

QFont ListModel::fontAt(int row, int column) const {
    const ListCellFormat& f = format(row, column);
    QFont font = m_font;
    if (f.pointSize > 0) font.setPointSizeF(f.pointSize);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    // A link cell is always underlined, whatever its own underline flag.
    font.setUnderline(f.underline || f.link);
    return font;
}

void ListModel::setRowHeightTwips(int row, int twips) {
    if (row >= 0 && row < static_cast<int>(m_rows.size()))
        m_rows[static_cast<size_t>(row)].heightTwips = twips;
}

int ListModel::rowHeightTwips(int row) const {
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(row)].heightTwips
                                                             : 0;
}

void ListModel::sortAscending(int column, bool numeric) {
    if (column < 0 || column >= static_cast<int>(m_columns.size())) return;
    const size_t c = static_cast<size_t>(column);
    // Every row is filled first, because unfilled rows have no texts to compare; the bracket then
    // turns the reorder into one reset.
    fillAll();
    beginUpdate();
    if (numeric) {
        std::stable_sort(m_rows.begin(), m_rows.end(), [c](const Row& a, const Row& b) {
            // Texts that do not read as numbers compare as 0: " 10", "abc", "2" sort as "abc",
            // "2", " 10".
            return a.texts[c].trimmed().toDouble() < b.texts[c].trimmed().toDouble();
        });
    } else {
        // This compares by character codes, so "10" sorts before "9" and capitals before lower
        // case.
        std::stable_sort(m_rows.begin(), m_rows.end(),
                         [c](const Row& a, const Row& b) { return a.texts[c] < b.texts[c]; });
    }
    endUpdate();
}
