/*
 * A QTableView over a ListModel that sets up columns from text specifications in twips, keeps row
 * heights in twips and converts them to pixels, and fits column widths to the viewport. Filling
 * between beginUpdate and endUpdate defers every row height and width computation to endUpdate.
 * Keyboard and mouse handlers add an initial-letter search, link cells, a hover outline and
 * activation signals. snapshot copies every cell's text and look for printing, and Ctrl+K prints
 * either through a connected printRequested handler or through the window when that window is a
 * ListPrintHost.
 */
#include "ui/ListControl.h"

#include "ui/ListPrintHost.h"

#include <QMdiSubWindow>
#include <QMetaMethod>

#include "ui/Twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <numeric>

// The model is parented to the list, so it lives exactly as long as the list.
ListControl::ListControl(QWidget* parent) : QTableView(parent), m_model(new ListModel(this)) {
    setModel(m_model);
    setFrameShape(QFrame::NoFrame);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setShowGrid(true);
    // No focus frame: the selected row shows where one is, and a list refilled while it has the
    // focus would frame a cell of its first row for nothing.
    setStyleSheet(QStringLiteral(
        "QTableView { gridline-color: rgb(192, 192, 192); background: white; outline: 0; }"));
    setMouseTracking(true);
    setSortingEnabled(false);
    setIconSize(QSize(24, 24));
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(4);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The list text is drawn in a non-bold font, and the model is given the same font.
    QFont plain = font();
    plain.setBold(false);
    setFont(plain);
    m_model->setListFont(plain);
    applyRowHeight();
}

void ListControl::setUp(int columns, const QString& titles, const QString& alignments,
                        const QString& widthsTwips, const QString& backgrounds) {
    auto setup = ListSetup::parse(columns, titles, alignments, widthsTwips, backgrounds);
    // An empty width keeps the column's current width.
    std::vector<int> keep(setup.size(), -1);
    for (size_t c = 0; c < setup.size(); ++c) {
        // Only columns the model already has can keep a width; a new column with an empty width
        // keeps the view's default width, because its widthTwips stays negative and setColumnWidth
        // is skipped below.
        if (setup[c].widthTwips < 0 && static_cast<int>(c) < m_model->columnCount()) {
            // The stored twips are preferred; otherwise the current pixel width is converted to
            // twips.
            keep[c] = m_model->columns()[c].widthTwips >= 0
                          ? m_model->columns()[c].widthTwips
                          : Twips::fromPixelsX(columnWidth(static_cast<int>(c)), this);
            setup[c].widthTwips = keep[c];
        }
    }
    // The model gets its columns before they are hidden or sized, so that the view has those
    // columns.
    m_model->setColumns(setup);
    for (size_t c = 0; c < setup.size(); ++c) {
        const int col = static_cast<int>(c);
        setColumnHidden(col, setup[c].hidden());
        if (setup[c].widthTwips >= 0) setColumnWidth(col, Twips::toPixelsX(setup[c].widthTwips, this));
    }
    applyRowHeight();
}

void ListControl::setTitlesVisible(bool visible) {
    horizontalHeader()->setVisible(visible);
}

void ListControl::setRowHeightTwips(int twips) {
    m_rowHeightTwips = twips;
    applyRowHeight();
}

void ListControl::setRowHeightOf(int row, int twips) {
    m_model->setRowHeightTwips(row, twips);
    // While filling, the heights are set all at once at the end.
    if (!m_model->updating()) setRowHeight(row, Twips::toPixelsY(twips, this));
}

void ListControl::applyRowHeight() {
    // Rows with no height of their own (0 or less) keep this default size.
    const int px = Twips::toPixelsY(m_rowHeightTwips, this);
    QHeaderView* rows = verticalHeader();
    // Row by row, the header and the view would work out every row's position again after each
    // change: with their updates and signals held, thousands of own heights cost one layout.
    {
        const QSignalBlocker hold(rows);
        const bool updates = rows->updatesEnabled();
        rows->setUpdatesEnabled(false);
        rows->setDefaultSectionSize(px);
        for (int row = 0; row < rowCount(); ++row) {
            const int twips = m_model->rowHeightTwips(row);
            if (twips > 0) rows->resizeSection(row, Twips::toPixelsY(twips, this));
        }
        rows->setUpdatesEnabled(updates);
    }
    updateGeometries();
    viewport()->update();
    // The icon is shrunk to fit the row with 2 pixels on each side, but never below 8: a 20-pixel
    // row turns a 24-pixel icon into 16. It is never enlarged again for taller rows.
    const int picture = std::max(8, px - 4);
    if (iconSize().height() > picture) setIconSize(QSize(picture, picture));
}

int ListControl::columnOfKey(const QString& key) const {
    for (int c = 0; c < columnCount(); ++c) {
        // Matches the key case-insensitively, so "t3" finds column 2.
        if (ListSetup::columnKey(c).compare(key, Qt::CaseInsensitive) == 0) return c;
    }
    return -1;
}

void ListControl::endUpdate() {
    // The model leaves its updating state first, because applyRowHeight's heights and
    // fitColumnsToContent both need it off.
    m_model->endUpdate();
    applyRowHeight();
    fitColumnsToContent();
}

void ListControl::setWidthsByContent(const QList<int>& whole, int sampleRows) {
    m_byContent = true;
    m_wholeColumns = whole;
    m_sampleRows = sampleRows;
    // The fitted widths fill the viewport exactly, so the last section must not stretch as well.
    horizontalHeader()->setStretchLastSection(false);
    fitColumnsToContent();
}

void ListControl::fitColumnsToContent() {
    // Does nothing while the model is filling or a fit is already running. A viewport of zero
    // width (not yet laid out) leaves the widths unchanged.
    if (!m_byContent || m_fitting || m_model->updating()) return;
    const int room = viewport()->width();
    if (room <= 0) return;
    m_fitting = true;
    const QFontMetrics titles = horizontalHeader()->fontMetrics();
    const int margin = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 12;
    // Only the first m_sampleRows rows are measured, so very long lists stay quick.
    const int rows = std::min(rowCount(), m_sampleRows);
    struct Column {
        int index = 0;
        int title = 0; // what its title needs
        int need = 0;  // what its widest text needs
        bool whole = false;
    };
    std::vector<Column> shared;
    int fixed = 0, wholeWidth = 0;
    for (int c = 0; c < columnCount(); ++c) {
        if (isColumnHidden(c)) continue;
        Column col{c, 0, 0, m_wholeColumns.contains(c)};
        const QString title = m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (!title.isEmpty())
            col.title = std::max(titles.horizontalAdvance(title) + margin, horizontalHeader()->sectionSizeHint(c));
        int widest = 0;
        for (int r = 0; r < rows; ++r) {
            const QString t = text(r, c);
            if (t.isEmpty()) continue;
            // Each cell is measured in its own font, and every line of a multi-line text counts
            // separately.
            const QFontMetrics fm(m_model->fontAt(r, c)); // bold, bigger: as drawn
            for (QStringView line : QStringView(t).split(QLatin1Char('\n')))
                widest = std::max(widest, fm.horizontalAdvance(line.trimmed().toString()));
        }
        // A column with neither text nor title keeps its width and is taken off the room.
        if (widest == 0 && col.title == 0) {
            fixed += columnWidth(c); // a picture, or nothing at all
            continue;
        }
        // need is never below title, so a column's base width min(need, title) is its title width.
        col.need = std::max(col.title, widest > 0 ? widest + margin : 0);
        if (col.whole) wholeWidth += col.need;
        shared.push_back(col);
    }
    // What is left goes first to the columns that need least: each gets its need while that is
    // below an even share of what remains, and the others share the rest evenly (never below
    // their title).
    int left = room - fixed - wholeWidth;
    std::vector<size_t> order;
    for (size_t i = 0; i < shared.size(); ++i) {
        if (shared[i].whole) continue;
        order.push_back(i);
        left -= std::min(shared[i].need, shared[i].title);
    }
    // Columns are ordered by how far their need goes beyond their title, smallest first.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return shared[a].need - std::min(shared[a].need, shared[a].title) <
               shared[b].need - std::min(shared[b].need, shared[b].title);
    });
    std::vector<int> width(shared.size());
    for (size_t i = 0; i < shared.size(); ++i)
        width[i] = shared[i].whole ? shared[i].need : std::min(shared[i].need, shared[i].title);
    // When whole columns and titles exceed the room, left is 0, the columns keep their base
    // widths, and the total may be wider than the list.
    left = std::max(0, left);
    for (size_t k = 0; k < order.size(); ++k) {
        const size_t i = order[k];
        const int wanted = shared[i].need - width[i];
        const int even = left / static_cast<int>(order.size() - k);
        const int given = std::min(wanted, even);
        width[i] += given;
        left -= given;
    }
    // Room over when every need is met goes to them in proportion.
    int needs = 0;
    for (const size_t i : order)
        needs += shared[i].need;
    if (left > 0 && needs > 0) {
        const int over = left;
        for (const size_t i : order) {
            // Integer division drops the fraction: 100 over needs of 60 and 40 gives 60 and 40,
            // but 10 over three equal needs gives 3 each and leaves 1.
            const int more = over * shared[i].need / needs;
            width[i] += more;
            left -= more;
        }
    }
    // What rounding left over goes to the widest shared column, so that the columns fill the list.
    int used = fixed;
    size_t widest = shared.size();
    for (size_t i = 0; i < shared.size(); ++i) {
        used += width[i];
        // The rounding leftover goes to the widest column that is not whole; nothing is taken away
        // when the columns already use more than the room.
        if (!shared[i].whole && (widest == shared.size() || width[i] > width[widest])) widest = i;
    }
    if (widest < shared.size() && used < room) width[widest] += room - used;
    for (size_t i = 0; i < shared.size(); ++i)
        setColumnWidth(shared[i].index, width[i]);
    m_fitting = false;
}

bool ListControl::viewportEvent(QEvent* event) {
    const bool done = QTableView::viewportEvent(event);
    // The list or its scroll bar changed the room the columns share.
    if (event->type() == QEvent::Resize && m_byContent) QTimer::singleShot(0, this, [this] { fitColumnsToContent(); });
    return done;
}

void ListControl::clearRows() {
    // The hover row is forgotten, since its row no longer exists.
    m_hoverRow = -1;
    m_model->clearRows();
    applyRowHeight();
}

void ListControl::setRows(int count, ListModel::RowFill fill) {
    m_hoverRow = -1;
    m_model->setRows(count, std::move(fill));
    // While filling, endUpdate does both steps once.
    if (!m_model->updating()) {
        applyRowHeight();
        fitColumnsToContent();
    }
}

int ListControl::addRow(const QStringList& texts) {
    return m_model->addRow(texts);
}

void ListControl::setBold(int row, int column, bool bold) {
    // Reads the whole format and writes it back, so only the bold flag changes.
    ListCellFormat f = format(row, column);
    f.bold = bold;
    setFormat(row, column, f);
}

void ListControl::setLink(int row, int column, bool link) {
    ListCellFormat f = format(row, column);
    f.link = link;
    setFormat(row, column, f);
}

void ListControl::setPicture(int row, int column, const QImage& picture) {
    ListCellFormat f = format(row, column);
    f.picture = picture;
    setFormat(row, column, f);
}

void ListControl::setCellColours(int row, int column, const QColor& text, const QColor& background) {
    ListCellFormat f = format(row, column);
    f.text = text;
    f.background = background;
    setFormat(row, column, f);
}

void ListControl::sortAscending(int column, bool numeric) {
    m_model->sortAscending(column, numeric);
    // After the rows move, the header's section sizes are set again from the model's row heights.
    applyRowHeight();
}

int ListControl::nextRowStartingWith(QChar c, int from) const {
    const int rows = rowCount();
    if (m_searchColumn < 0 || rows == 0) return -1;
    const QString prefix(c);
    // With 5 rows and from = 3 the rows tried are 4, 0, 1, 2, 3; from = -1 tries 0 to 4.
    for (int i = 1; i <= rows; ++i) {
        const int row = ((from < 0 ? -1 : from) + i) % rows;
        if (text(row, m_searchColumn).startsWith(prefix, Qt::CaseInsensitive)) return row;
    }
    return -1;
}

void ListControl::setMultiSelection(bool on) {
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void ListControl::setHoverOutline(bool on) {
    m_hoverOutline = on;
    viewport()->update();
}

int ListControl::currentRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    // With several rows selected, the current row counts if it is selected; otherwise the first
    // selected row is used.
    if (!rows.isEmpty())
        return currentIndex().isValid() && selectionModel()->isRowSelected(currentIndex().row(), {})
                   ? currentIndex().row()
                   : rows.first().row();
    return -1;
}

void ListControl::selectRow(int row) {
    if (row < 0 || row >= rowCount()) {
        clearSelection();
        return;
    }
    int column = 0;
    // The current index goes on the first shown column, or on the last column when every column is
    // hidden.
    while (column < columnCount() - 1 && isColumnHidden(column))
        ++column;
    const QModelIndex i = m_model->index(row, column);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
}

QList<int> ListControl::selectedRowNumbers() const {
    QList<int> out;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        out << i.row();
    // selectedRows comes in selection order, so the numbers are sorted ascending.
    std::sort(out.begin(), out.end());
    return out;
}

void ListControl::shareWidthByContent(const QList<int>& columns) {
    constexpr int SampledRows = 500; // enough to know a column; a long list stays quick
    // Only plain and bold metrics are used here, unlike fitColumnsToContent, which uses each
    // cell's font.
    const QFontMetrics plain(font());
    QFont boldFont = font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    const int padding = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8;
    QList<int> shown;
    QList<int> need;
    QList<int> title; // what the column's title needs to be read whole
    int room = 0;
    for (const int c : columns) {
        if (c < 0 || c >= columnCount() || isColumnHidden(c)) continue;
        title << std::max({horizontalHeader()->fontMetrics().horizontalAdvance(
                               model()->headerData(c, Qt::Horizontal).toString()) +
                               padding,
                           horizontalHeader()->sectionSizeHint(c), horizontalHeader()->minimumSectionSize()});
        // Starting from the title's width keeps every need at least as wide as its title.
        int widest = title.last();
        for (int r = 0; r < std::min(rowCount(), SampledRows); ++r) {
            const ListCellFormat f = format(r, c);
            const QFontMetrics& fm = f.bold ? bold : plain;
            const int picture = f.picture.isNull() ? 0 : f.picture.width() + 4;
            for (const QString& line : text(r, c).split(QLatin1Char('\n')))
                widest = std::max(widest, fm.horizontalAdvance(line.trimmed()) + padding + picture);
        }
        shown << c;
        need << std::max(widest, horizontalHeader()->minimumSectionSize()); // narrower is not kept
        // The columns share only the width they have now, so the other columns keep theirs.
        room += columnWidth(c);
    }
    if (shown.isEmpty()) return;
    // Columns needing least are served first; what one does not take goes to the others.
    QList<int> order(shown.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&need](int a, int b) { return need[a] < need[b]; });
    QList<int> width(shown.size(), 0);
    int left = room;
    // Every title whole first, when the room allows it; then the rows' needs beyond them.
    const int titles = std::accumulate(title.begin(), title.end(), 0);
    // Titles are given first only when all of them fit: titles of 40 and 60 in a room of 90 do
    // not, so every width starts at 0 and only the even shares follow.
    if (titles <= room) {
        width = title;
        left -= titles;
    }
    for (int k = 0; k < order.size(); ++k) {
        const int i = order[k];
        const int share = left / static_cast<int>(order.size() - k);
        const int more = std::max(0, std::min(need[i] - width[i], share));
        width[i] += more;
        left -= more;
    }
    // Room over: shared in proportion to the needs, the last column taking the remainder.
    int total = 0;
    for (const int n : need)
        total += n;
    const int spare = left;
    for (int i = 0; i < shown.size() && spare > 0 && total > 0; ++i) {
        // The product is computed in 64 bits so that a large spare times a large need cannot
        // overflow int.
        const int extra = static_cast<int>(static_cast<qint64>(spare) * need[i] / total);
        width[i] += extra;
        left -= extra;
    }
    // The last shown column takes whatever the truncated shares left over, so the widths add up to
    // the original room.
    width[shown.size() - 1] += left;
    for (int i = 0; i < shown.size(); ++i)
        setColumnWidth(shown[i], width[i]);
}

void ListControl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_K && (event->modifiers() & Qt::ControlModifier)) {
        // A connected printRequested handler takes priority; otherwise the window prints the list
        // if it is a ListPrintHost. Ctrl+K is consumed either way.
        if (isSignalConnected(QMetaMethod::fromSignal(&ListControl::printRequested))) {
            Q_EMIT printRequested();
        } else if (auto* host = dynamic_cast<ListPrintHost*>(window())) {
            host->printList(*this);
        }
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        // Return or Enter emits rowActivatedAt with column -1 before rowActivated.
        Q_EMIT rowActivatedAt(currentRow(), -1);
        Q_EMIT rowActivated(currentRow());
        return;
    }
    const QString typed = event->text();
    // Any single printable, non-space character without Ctrl or Alt is consumed, even when no row
    // matches, so it never reaches QTableView's own keyboard search. The search starts after the
    // current row, so pressing a letter again cycles through the matching rows.
    if (m_searchColumn >= 0 && typed.size() == 1 && typed[0].isPrint() && !typed[0].isSpace() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const int row = nextRowStartingWith(typed[0], currentRow());
        if (row >= 0) selectRow(row);
        return;
    }
    QTableView::keyPressEvent(event);
}

void ListControl::mouseMoveEvent(QMouseEvent* event) {
    const QModelIndex i = indexAt(event->position().toPoint());
    const bool link = i.isValid() && format(i.row(), i.column()).link;
    const bool keyed = i.isValid() && m_pointerColumn >= 0 && !text(i.row(), m_pointerColumn).isEmpty();
    // The hand cursor appears over link cells, or over any row with text in the pointer column.
    viewport()->setCursor(link || keyed ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The viewport is repainted only when the hovered row changes.
    if (m_hoverOutline && i.row() != m_hoverRow) {
        m_hoverRow = i.isValid() ? i.row() : -1;
        viewport()->update();
    }
    QTableView::mouseMoveEvent(event);
}

void ListControl::leaveEvent(QEvent* event) {
    if (m_hoverRow >= 0) {
        m_hoverRow = -1;
        viewport()->update();
    }
    QTableView::leaveEvent(event);
}

void ListControl::mouseReleaseEvent(QMouseEvent* event) {
    // The base class runs first, so the selection already shows the clicked row when the signals
    // go out.
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex i = indexAt(event->position().toPoint());
    if (!i.isValid()) return;
    Q_EMIT cellClicked(i.row(), i.column());
    // A click on a cell that is not a link only emits cellClicked.
    if (!format(i.row(), i.column()).link) return;
    Q_EMIT rowActivatedAt(i.row(), i.column());
    Q_EMIT rowActivated(i.row());
    // A link closes a picker at the first click of what is often a double click: the second
    // click must not reach the window underneath (and clear or change its selection there).
    if (!isVisible()) swallowClicksFor(QApplication::doubleClickInterval());
}

void ListControl::swallowClicksFor(int milliseconds) {
    struct Swallow : QObject {
        bool eventFilter(QObject*, QEvent* e) override {
            // Returning true consumes every mouse press, release and double click in the whole
            // application.
            return e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
                   e->type() == QEvent::MouseButtonDblClick;
        }
    };
    auto* swallow = new Swallow;
    qApp->installEventFilter(swallow);
    // The filter is the timer's context and is deleted when the timer fires; a deleted object's
    // filter is removed from the application.
    QTimer::singleShot(milliseconds, swallow, [swallow] { swallow->deleteLater(); });
}

void ListControl::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex i = indexAt(event->position().toPoint());
    // A left double click emits the cell's column, unlike Enter, which sends -1.
    if (i.isValid() && event->button() == Qt::LeftButton) {
        Q_EMIT rowActivatedAt(i.row(), i.column());
        Q_EMIT rowActivated(i.row());
    }
}

void ListControl::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (!m_hoverOutline || m_hoverRow < 0) return;
    QRect r;
    // The outline covers the union of the hovered row's shown cells and is drawn over the painted
    // table, inset by 1 pixel so the 2-pixel pen stays inside.
    for (int c = 0; c < columnCount(); ++c) {
        if (!isColumnHidden(c)) r |= visualRect(m_model->index(m_hoverRow, c));
    }
    if (r.isEmpty()) return;
    QPainter p(viewport());
    p.setPen(QPen(ListModel::LinkColour, 2));
    p.drawRect(r.adjusted(1, 1, -1, -1));
}

ListSnapshot ListControl::snapshot() const {
    ListSnapshot s;
    const int columns = columnCount();
    const int rows = rowCount();
    s.fontName = font().family();
    s.defaultBackground = Qt::white;
    s.widthsTwips.resize(static_cast<size_t>(columns));
    s.hidden.resize(static_cast<size_t>(columns));
    // Row 0 holds the titles, and list row r is snapshot row r + 1.
    s.texts.assign(static_cast<size_t>(rows) + 1, std::vector<QString>(static_cast<size_t>(columns)));
    s.styles.assign(static_cast<size_t>(rows) + 1, std::vector<ListCellStyle>(static_cast<size_t>(columns)));
    // pointSizeF is not above 0 for a font sized in pixels, so 8 points is used instead.
    const double listPoints = font().pointSizeF() > 0 ? font().pointSizeF() : 8.0;
    const QColor titleBackground = palette().color(QPalette::Button);
    for (int c = 0; c < columns; ++c) {
        const auto& col = m_model->columns()[static_cast<size_t>(c)];
        const size_t cc = static_cast<size_t>(c);
        s.hidden[cc] = isColumnHidden(c);
        s.widthsTwips[cc] =
            s.hidden[cc] ? std::max(col.widthTwips, 0) : Twips::fromPixelsX(columnWidth(c), this);
        const Qt::Alignment h = col.textAlignment() & Qt::AlignHorizontal_Mask;
        ListCellStyle& title = s.styles[0][cc];
        s.texts[0][cc] = col.title;
        title.fontSize = listPoints;
        title.background = titleBackground;
        title.textAlignment = h;
        for (int r = 0; r < rows; ++r) {
            const ListCellFormat& f = m_model->format(r, c);
            ListCellStyle& st = s.styles[static_cast<size_t>(r) + 1][cc];
            s.texts[static_cast<size_t>(r) + 1][cc] = m_model->text(r, c);
            st.fontSize = f.pointSize > 0 ? f.pointSize : listPoints;
            st.bold = f.bold;
            st.italic = f.italic;
            st.underline = f.underline || f.link;
            // An explicit text colour wins; otherwise a link is drawn in the link colour and any
            // other text in black. Links are also underlined.
            st.text = f.text.isValid() ? f.text : (f.link ? ListModel::LinkColour : QColor(Qt::black));
            st.background = m_model->backgroundAt(r, c);
            st.picture = f.picture;
            st.textAlignment = h;
            st.pictureAlignment = h;
        }
    }
    return s;
}

QString ListControl::printTitle() const {
    // An explicit title wins; otherwise the title of the nearest ancestor that is an MDI child or
    // a top-level window is used.
    if (!m_printTitle.isEmpty()) return m_printTitle;
    // The caption of the child window the list stands in.
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<const QMdiSubWindow*>(w) || w->isWindow()) return w->windowTitle();
    }
    return QString();
}
