/*
 * Shows a table whose first columns stay in place, by laying a second table and header over the
 * left part of the main one. Both tables share the model, selection model and delegate, while
 * scroll position, row heights and column widths are copied between them by signals. The overlay
 * lets mouse events through, so the main table handles presses, hovering and drags for both.
 * Scrolling and resizing end in ReportVisualRange, which announces the rows on screen when they
 * change. Sorting starts at the main header's indicator, which also decides whether rows may be
 * dragged. Set the frozen column count and hide columns before choosing the resizable ones, since
 * that choice is split by both.
 */
#include "FrozenTabView.h"

#include "CMainWindow.h"
#include "FrozenHeaderView.h"
#include "TableViewDelegate.h"

#include <QApplication>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStandardItemModel>

FrozenTabView::FrozenTabView(QAbstractItemModel* model, Market::EMarketType marketType, QWidget* parent)
    : COwerTableView(parent)
{
    // Comes first: it creates the selection model that the frozen table shares later, and gives
    // the new header a model to take over.
    setModel(model);
    m_header = new FrozenHeaderView(Qt::Horizontal);
    setHorizontalHeader(m_header);
    verticalHeader()->hide();

    setDefaultDropAction(Qt::IgnoreAction);
    setDragDropOverwriteMode(false);
    setDragEnabled(true);
    setAcceptDrops(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The row under a drag goes to the delegate instead, see dragMoveEvent.
    setDropIndicatorShown(false);

    // A child of this widget, not of the viewport: scrolling a viewport would move its child
    // widgets along with the content.
    m_frozenView = new QTableView(this);
    m_frozenHeader = new FrozenHeaderView(Qt::Horizontal, this);

    m_delegate = new TableViewDelegate(this);
    m_delegate->SetMarketType(marketType, model);
    setShowGrid(false);
    m_frozenView->setShowGrid(false);
    setItemDelegate(m_delegate);
    m_frozenView->setItemDelegate(m_delegate);
    m_header->setSectionResizeMode(QHeaderView::Fixed);

    InitFrozenView();
    // Presses and moves over the frozen columns land on the main table beneath, so row and column
    // lookups there need one coordinate system. The frozen header stays reachable, so its sections
    // can be resized.
    m_frozenView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_header->installEventFilter(this);
    m_frozenHeader->installEventFilter(this);

    // Widths first flow from the main header to the frozen parts; SetFrozenColumnCount turns this
    // direction round.
    connect(m_header, &QHeaderView::sectionResized, this, &FrozenTabView::updateSectionWidth);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, &FrozenTabView::updateSectionHeight);
    // Both tables scroll as one. A scroll bar whose range lags behind (rows just added)
    // clamps the value it is given; that clamp must not travel back, and the lagging
    // table catches up once its range follows.
    QScrollBar* bar = verticalScrollBar();
    QScrollBar* frozenBar = m_frozenView->verticalScrollBar();
    connect(frozenBar, &QAbstractSlider::valueChanged, this, [this, bar](int value) {
        if (!m_syncingScroll)
            bar->setValue(value);
    });
    connect(bar, &QAbstractSlider::valueChanged, this, &FrozenTabView::SyncFrozenScroll);
    connect(frozenBar, &QAbstractSlider::rangeChanged, this, &FrozenTabView::SyncFrozenScroll);
    connect(this, &QAbstractItemView::pressed, this, &FrozenTabView::onMousePress);
    m_mouseOverRow = -1;
    // Connected after SyncFrozenScroll, so the frozen rows are already in place when a range is
    // reported.
    connect(bar, &QAbstractSlider::valueChanged, this, &FrozenTabView::OnVSliderChanged);
    connect(bar, &QAbstractSlider::sliderPressed, this, [this] { m_sliderPressed = true; });
    connect(bar, &QAbstractSlider::sliderReleased, this, [this] {
        // The flag must fall first, because ReportVisualRange does nothing while it is set. A long
        // drag of the slider thus gives one report, at its end.
        m_sliderPressed = false;
        ReportVisualRange();
    });
    connect(m_header, &QHeaderView::sortIndicatorChanged, this, &FrozenTabView::OnSortIndicatorChanged);
    if (model) {
        // A new list is reported afresh, even over the range the last one had.
        connect(model, &QAbstractItemModel::modelReset, this, [this] { m_reportedStart = m_reportedEnd = -1; });
    }

    UpdateFrozenTableGeometry();
}

FrozenTabView::~FrozenTabView()
{
    // It shares this view's selection model and delegate: it goes first.
    delete m_frozenView;
}

void FrozenTabView::InitFrozenView()
{
    m_frozenView->setModel(model());
    // Needs the model set above: a view refuses a selection model that belongs to another model.
    // Sharing it makes a selected row show in both tables.
    m_frozenView->setSelectionModel(selectionModel());
    // The keyboard stays with the main table, whose keyPressEvent steps the rows.
    m_frozenView->setFocusPolicy(Qt::NoFocus);
    m_frozenView->horizontalHeader()->hide();
    m_frozenView->verticalHeader()->hide();
    m_frozenView->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    m_frozenView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozenView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Its viewport must be exactly the covered part of this viewport.
    m_frozenView->setFrameShape(QFrame::NoFrame);
    m_frozenView->show();
    // Puts the frozen table above the viewport. This works because both have the same parent.
    viewport()->stackUnder(m_frozenView);

    m_frozenHeader->setModel(model());
    m_frozenHeader->setSectionResizeMode(QHeaderView::Fixed);
    m_frozenHeader->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozenHeader->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozenHeader->show();

    // Scroll values are copied from one bar to the other, so both tables must count in the same
    // unit, here pixels and not items.
    SetHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    SetVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

// Accepts 0 up to one less than the number of columns, so at least one column is left to scroll;
// other values change nothing. With 0 the overlay is hidden.
void FrozenTabView::SetFrozenColumnCount(int n)
{
    const int columns = model() ? model()->columnCount(rootIndex()) : 0;
    if (n < 0 || n >= columns)
        return;
    m_frozenColumnCount = n;
    if (n > 0) {
        for (int column = 0; column < columns; ++column) {
            // With 16 columns and n = 6, columns 0 to 5 show in the overlay unless the main table
            // hides them, and 6 to 15 are hidden there.
            const bool hidden = column >= n || isColumnHidden(column);
            m_frozenView->setColumnHidden(column, hidden);
            m_frozenHeader->setSectionHidden(column, hidden);
        }
    }
    // From here the frozen header leads. If the old connection stayed, a width passed on to the
    // main table would come straight back to the frozen header. A new width for a frozen column
    // must therefore be set on the frozen header.
    disconnect(m_header, &QHeaderView::sectionResized, this, &FrozenTabView::updateSectionWidth);
    connect(m_frozenHeader, &QHeaderView::sectionResized, this, &FrozenTabView::OnFrozenSectionResized,
            Qt::UniqueConnection);
    UpdateFrozenTableGeometry();
}

int FrozenTabView::FrozenColumnCount() const
{
    return m_frozenColumnCount;
}

// Use this instead of Qt's setColumnHidden, which changes the main table alone. The geometry is
// refreshed because the overlay's width leaves out hidden columns.
void FrozenTabView::SetColumnHidden(int column, bool hide)
{
    setColumnHidden(column, hide);
    if (column < m_frozenColumnCount) {
        m_frozenView->setColumnHidden(column, hide);
        // The frozen header must drop the section with its column, or the captions of the
        // frozen block shift against its cells.
        m_frozenHeader->setSectionHidden(column, hide);
    }
    UpdateFrozenTableGeometry();
}

// Gives each column to the header that shows it. With 6 frozen columns out of 16, the list {5, 6,
// 20} sends 5 to the frozen header and 6 to the main one, and drops 20. Call it again after the
// frozen count or the hidden columns change.
void FrozenTabView::SetResizableColumns(const QVector<int>& columns)
{
    const int count = model() ? model()->columnCount(rootIndex()) : 0;
    QSet<int> frozen;
    QSet<int> scrolling;
    for (const int column : columns) {
        if (column < 0 || column >= count || isColumnHidden(column))
            continue;
        (column < m_frozenColumnCount ? frozen : scrolling).insert(column);
    }
    m_frozenHeader->SetResizableSections(frozen);
    m_header->SetResizableSections(scrolling);
}

void FrozenTabView::SetSortableColumns(const QSet<int>& columns)
{
    m_header->SetSortableSections(columns);
}

void FrozenTabView::SetSortEnabled(bool enabled)
{
    // Not QTableView's sorting: that sorts the rows by the indicator's column (column 0,
    // the key text) the moment it is switched on, and after the page's own sort handler.
    m_sortEnabled = enabled;
    // Hides just Qt's own arrow. The indicator's section and order still change on clicks, and
    // FrozenHeaderView draws its icons from them.
    m_header->setSortIndicatorShown(false);
}

bool FrozenTabView::IsSortEnabled() const
{
    return m_sortEnabled;
}

void FrozenTabView::SetRowDragEnabled(bool enabled)
{
    m_rowDragEnabled = enabled;
    // This call switches dragging and dropping on or off by itself, so the narrower setDragEnabled
    // below has to follow it.
    setDragDropMode(enabled ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
    // Rows keep their places only in the list's own order.
    setDragEnabled(enabled && m_header->sortIndicatorSection() == 0);
}

void FrozenTabView::SetHeaderObjectName(const QString& name)
{
    // Both headers share one name, so a style sheet rule by object name reaches both.
    m_header->setObjectName(name);
    m_frozenHeader->setObjectName(name);
}

void FrozenTabView::SetFrozenViewObjectName(const QString& name)
{
    m_frozenView->setObjectName(name);
}

void FrozenTabView::SetHorizontalScrollMode(QAbstractItemView::ScrollMode mode)
{
    setHorizontalScrollMode(mode);
    m_frozenView->setHorizontalScrollMode(mode);
}

void FrozenTabView::SetVerticalScrollMode(QAbstractItemView::ScrollMode mode)
{
    setVerticalScrollMode(mode);
    m_frozenView->setVerticalScrollMode(mode);
}

// Gives the rows on screen with one row of margin above, and an end one past the bottom row. With
// 100 rows and rows 10 to 29 in view the result is 9 and 30; a list of 5 rows that does not fill
// the view gives 0 and 5. An empty list gives -1 for both.
void FrozenTabView::GetVisualRange(int& start, int& end) const
{
    start = end = -1;
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    const int top = verticalHeader()->logicalIndexAt(0);
    const int bottom = verticalHeader()->logicalIndexAt(viewport()->height());
    if (top == -1 || rows == 0)
        return;
    start = top > 0 ? top - 1 : top;
    // The row under the bottom edge is on screen too; below the last row there is none.
    end = bottom == -1 ? rows : qMin(bottom + 1, rows);
}

void FrozenTabView::ReportVisualRange()
{
    if (m_sliderPressed)
        return;
    int start = -1;
    int end = -1;
    GetVisualRange(start, end);
    if (start == -1 || end == -1) {
        // Forgetting the last range lets the next filled list be reported even if its range is the
        // same.
        m_reportedStart = m_reportedEnd = -1;
        return;
    }
    if (start == m_reportedStart && end == m_reportedEnd)
        return;
    // Stored before the signal, so a slot that leads back here with the same range does not cause
    // a second report.
    m_reportedStart = start;
    m_reportedEnd = end;
    emit VisualRangeChange(start, end);
}

// Adds up the main table's widths for the columns the frozen table shows: a hidden key column and
// two shown ones of 40 and 60 pixels make 100.
int FrozenTabView::FrozenWidth() const
{
    if (m_frozenColumnCount == 0 || !model())
        return 0;
    int width = 0;
    const int columns = model()->columnCount(rootIndex());
    for (int column = 0; column < columns; ++column) {
        if (!m_frozenView->isColumnHidden(column))
            width += columnWidth(column);
    }
    return width;
}

// Lays the overlay exactly over the part it covers. With a frame of 1, a header 30 high, a frozen
// width of 100 and a viewport 400 high, the header goes to (1, 1) with size 100 by 30 and the
// table to (1, 31) with size 100 by 400. Whatever changes a width, the frame or the header height
// must end up here.
void FrozenTabView::UpdateFrozenTableGeometry()
{
    if (!m_frozenView)
        return;
    const bool frozen = m_frozenColumnCount > 0;
    m_frozenView->setVisible(frozen);
    m_frozenHeader->setVisible(frozen);
    if (!frozen)
        return;
    const int width = FrozenWidth();
    const int frame = frameWidth();
    const int headerHeight = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    m_frozenHeader->setGeometry(frame, frame, width, headerHeight);
    m_frozenView->setGeometry(frame, frame + headerHeight, width, viewport()->height());
}

QTableView* FrozenTabView::FrozenView() const
{
    return m_frozenView;
}

FrozenHeaderView* FrozenTabView::FrozenHeader() const
{
    return m_frozenHeader;
}

TableViewDelegate* FrozenTabView::Delegate() const
{
    return m_delegate;
}

int FrozenTabView::MouseOverRow() const
{
    return m_mouseOverRow;
}

void FrozenTabView::updateSectionWidth(int logicalIndex, int oldSize, int newSize)
{
    Q_UNUSED(oldSize);
    m_frozenHeader->resizeSection(logicalIndex, newSize);
    m_frozenView->setColumnWidth(logicalIndex, newSize);
    UpdateFrozenTableGeometry();
}

// The width goes to the main table first, because FrozenWidth reads it from there when the
// geometry is updated.
void FrozenTabView::OnFrozenSectionResized(int logicalIndex, int oldSize, int newSize)
{
    Q_UNUSED(oldSize);
    setColumnWidth(logicalIndex, newSize);
    m_frozenView->setColumnWidth(logicalIndex, newSize);
    UpdateFrozenTableGeometry();
}

// Row heights flow one way, from the main table, and keep the two halves of a row level.
void FrozenTabView::updateSectionHeight(int logicalIndex, int oldSize, int newSize)
{
    Q_UNUSED(oldSize);
    m_frozenView->setRowHeight(logicalIndex, newSize);
}

void FrozenTabView::onMousePress(const QModelIndex& index)
{
    m_delegate->SetPressedRow(index.row());
}

// The current row does not count as hovered: with row 3 current, pointing at 5 gives 5 and
// pointing at 3 gives -1. An index outside the model's rows also gives -1.
void FrozenTabView::setMouseOver(const QModelIndex& index)
{
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    const bool row = index.isValid() && index.row() < rows;
    m_mouseOverRow = row && index.row() != currentIndex().row() ? index.row() : -1;
}

void FrozenTabView::OnVSliderChanged(int value)
{
    Q_UNUSED(value);
    ReportVisualRange();
}

// If the main bar stands at 500 while the frozen range ends at 480, the frozen bar stops at 480,
// and the flag keeps that value from pulling the main table back. When the range grows,
// rangeChanged calls this again and 500 is reached.
void FrozenTabView::SyncFrozenScroll()
{
    m_syncingScroll = true;
    m_frozenView->verticalScrollBar()->setValue(verticalScrollBar()->value());
    m_syncingScroll = false;
}

// The model sorts before the signal goes out, so listeners see the new order. The signal is sent
// even with sorting off, which lets a page sort by itself. Dragging returns once the indicator is
// back on column 0, as after the header's third click.
void FrozenTabView::OnSortIndicatorChanged(int index, Qt::SortOrder order)
{
    if (m_sortEnabled && model())
        model()->sort(index, order);
    emit signalSortIndexChanged(index, order);
    setDragEnabled(m_rowDragEnabled && index == 0);
}

bool FrozenTabView::eventFilter(QObject* watched, QEvent* event)
{
    // Mouse moves stop at the header's edge, so without this the grip would stay painted after the
    // mouse has left.
    if (event->type() == QEvent::Leave) {
        if (watched == m_header)
            m_header->ClearHoverSection();
        else if (watched == m_frozenHeader)
            m_frozenHeader->ClearHoverSection();
    }
    return COwerTableView::eventFilter(watched, event);
}

void FrozenTabView::mouseMoveEvent(QMouseEvent* event)
{
    COwerTableView::mouseMoveEvent(event);
    // The window around the list follows the mouse too (edge cursors, tooltips).
    event->ignore();
}

void FrozenTabView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        StepCurrentRow(-1);
        break;
    case Qt::Key_Down:
        StepCurrentRow(1);
        break;
    default:
        // The main window runs the shortcuts; without one the key goes nowhere.
        if (CMainWindow* window = CMainWindow::Instance())
            QApplication::sendEvent(window, event);
        break;
    }
    // Marks the key as handled, so that it does not also climb the parent chain after the main
    // window has had it.
    event->accept();
}

void FrozenTabView::StepCurrentRow(int step)
{
    const QModelIndex current = currentIndex();
    // A row before the first or after the last gives an invalid index, as does having no current
    // row, so stepping stops at the ends and does not wrap.
    const QModelIndex next = current.sibling(current.row() + step, current.column());
    if (!next.isValid())
        return;
    setCurrentIndex(next);
    // Column 0 and hidden columns never scroll: bring the row on screen through a column
    // that is wholly visible, so that the view does not move sideways.
    if (next.column() == 0 || isColumnHidden(next.column())) {
        const int column = FullyVisibleColumn();
        if (column > 0)
            scrollTo(next.sibling(next.row(), column));
    }
}

// Returns the leftmost visible column that fits the main viewport, or -1. In a viewport 800 wide,
// a column 60 wide fits at 700 but not at 780. Columns beneath the overlay count too: the aim is a
// column that the base scrollTo can reach without moving sideways.
int FrozenTabView::FullyVisibleColumn() const
{
    const QHeaderView* header = horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        const int size = header->sectionSize(column);
        if (column == 0 || header->isSectionHidden(column) || size == 0)
            continue;
        const int left = header->sectionViewportPosition(column);
        if (left >= 0 && left + size <= viewport()->width())
            return column;
    }
    return -1;
}

void FrozenTabView::resizeEvent(QResizeEvent* event)
{
    COwerTableView::resizeEvent(event);
    UpdateFrozenTableGeometry();
    // A first resize has no valid old size; it places the overlay but reports no range.
    if (event->oldSize().isValid())
        ReportVisualRange();
}

void FrozenTabView::updateGeometries()
{
    COwerTableView::updateGeometries();
    // The base class can call this while the constructor is still running, before the frozen table
    // exists.
    if (!m_frozenView)
        return;
    // New rows take the default height: it must be the same in both tables.
    const int rowHeight = verticalHeader()->defaultSectionSize();
    if (m_frozenView->verticalHeader()->defaultSectionSize() != rowHeight)
        m_frozenView->verticalHeader()->setDefaultSectionSize(rowHeight);
    UpdateFrozenTableGeometry();
}

void FrozenTabView::dragMoveEvent(QDragMoveEvent* event)
{
    COwerTableView::dragMoveEvent(event);
    // Within 50 pixels of the left or right edge no row is marked: in a viewport 800 wide, x must
    // lie between 50 and 749. Below the last row rowAt gives -1 as well.
    const QRect inner = viewport()->rect().adjusted(50, 0, -50, 0);
    m_delegate->SetDropIndicatorRow(inner.contains(event->pos()) ? rowAt(event->pos().y()) : -1);
    viewport()->update();
    m_frozenView->viewport()->update();
}

void FrozenTabView::dragLeaveEvent(QDragLeaveEvent* event)
{
    COwerTableView::dragLeaveEvent(event);
    m_delegate->SetDropIndicatorRow(-1);
    viewport()->update();
    m_frozenView->viewport()->update();
}

void FrozenTabView::dropEvent(QDropEvent* event)
{
    // Cleared before the early returns below, so the mark goes away even when no row moves.
    m_delegate->SetDropIndicatorRow(-1);
    // What the base drop would end with; its own handling is not wanted.
    stopAutoScroll();
    setState(QAbstractItemView::NoState);
    viewport()->update();
    m_frozenView->viewport()->update();
    // Never a move action: the dragging view would then remove the selected row.
    event->ignore();

    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    int target = rowAt(event->pos().y());
    // A drop below the last row means the last place.
    if (target == -1)
        target = rows - 1;
    const int source = currentIndex().row();
    if (source == target || source < 0 || target < 0 || source >= rows || target >= rows)
        return;

    // Read before the move, while both row numbers still point at the rows they name.
    const QString sourceText = model()->index(source, 0, rootIndex()).data().toString();
    const QString targetText = model()->index(target, 0, rootIndex()).data().toString();
    // The hovered row number must follow its row. Moving 2 to 5 turns a hover on 2 into 5 and a
    // hover on 4 into 3; moving 5 to 2 turns 4 into 5. With no hover, -1 stays -1.
    int hover = HoverRow();
    if (!MoveModelRow(source, target))
        return;
    m_delegate->SetPressedRow(target);
    if (hover == source)
        hover = target;
    else if (source < target && hover > source && hover <= target)
        --hover;
    else if (target < source && hover >= target && hover < source)
        ++hover;
    SetHoverRow(hover);
    setCurrentIndex(model()->index(target, 0, rootIndex()));
    viewport()->update();
    // Sent last, when the model, hover and current row already show the new order.
    emit MoveRow(sourceText, targetText, source, target);
}

// Here target is the final row, while Qt's moveRow wants the row to insert before, counted before
// the move: 2 to 5 is passed as 6, and 5 to 2 as 2. The fallback needs no such step, because the
// row is already out when it is inserted at target. It works on top-level rows, hence the root
// check.
bool FrozenTabView::MoveModelRow(int source, int target)
{
    // A model that moves rows keeps the current row on its instrument; taking the row out
    // moves the current row to a neighbour for a moment.
    if (model()->moveRow(rootIndex(), source, rootIndex(), target > source ? target + 1 : target))
        return true;
    auto* items = qobject_cast<QStandardItemModel*>(model());
    if (!items || rootIndex().isValid())
        return false;
    items->insertRow(target, items->takeRow(source));
    return true;
}

// Skipping column 0 keeps the view from jumping sideways when the current cell is in that column.
void FrozenTabView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (index.column() > 0)
        COwerTableView::scrollTo(index, hint);
}

void FrozenTabView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    COwerTableView::currentChanged(current, previous);
    emit currentRowChange(current, previous);
}

QModelIndex FrozenTabView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = COwerTableView::moveCursor(cursorAction, modifiers);
    if (cursorAction == MoveLeft && current.column() > 0) {
        // A cell moved onto from the right must come out from under the frozen block.
        const int left = visualRect(current).topLeft().x();
        const int frozen = FrozenWidth();
        // With 200 pixels frozen and the cell at 150, the bar goes back by 50, which puts the cell
        // at 200, right beside the overlay. The bar itself stops at its minimum.
        if (left < frozen)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left - frozen);
    }
    return current;
}
