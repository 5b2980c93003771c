/*
 * Keeps a table of prepared rows that ticks are written into. The row list owns heap-allocated
 * cells through raw pointers, and the model reads that same list; the first m_filled rows hold
 * ticks and the others show "--". SetType sets the capacity and prepares the rows, AppendRow fills
 * them from the top until IsFull, and InsertRows then rolls the list on by one tick. TakeTicks and
 * Refill carry the ticks over to another row count. Whoever removes a row from the list must free
 * its cells or pass them on.
 */
#include "CTickTableView.h"

#include "CBaseTableModel.h"
#include "CTableColumnFit.h"
#include "CVolumeDelegate.h"

#include <QHeaderView>

#include <utility>

namespace {

// Columns time, price, volume; mainland A shares draw no direction icon and keep 5 px.
QList<Decoration> DecorationsOf(int type)
{
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    const bool mainland = type == 3 || type == 4;
    return {Decoration{Qt::AlignCenter, 0, false}, Decoration{Qt::AlignCenter, 0, false},
            Decoration{right, mainland ? 5 : 8, !mainland}};
}

} // namespace

// Types 1, 5 and 7 are the ones CTickWindow shows in two tables, so 50 rows each make 100 ticks.
// An unlisted type gets 0 and thus a table without rows.
int CTickTableView::RowsOf(int type)
{
    switch (type) {
    case 0:
    case 3:
    case 4: return 12;
    case 1:
    case 5:
    case 7: return 50;
    case 2: return 24;
    default: return 0;
    }
}

CTickTableView::CTickTableView(QWidget* parent)
    : CBaseTableView(parent)
{
    horizontalHeader()->setObjectName(QStringLiteral("tick"));
    SetRowHeight(20);
    auto* model = new CBaseTableModel;
    model->m_headerList = QStringList{QStringLiteral("时间"), QStringLiteral("成交价"), QStringLiteral("成交量 ")};
    for (const Decoration& decoration : DecorationsOf(1))
        model->m_decorations.append(new Decoration(decoration));
    // The model keeps a plain pointer to the view's list, so the methods here change the list in
    // place and do not replace the object.
    model->m_pRowData = m_pRowList.get();
    m_pModel = model;
    setModel(model);
    // During construction this virtual call reaches this class's version, even for a derived
    // table, which therefore calls its own again.
    InitColumns();
}

CTickTableView::~CTickTableView() = default;

void CTickTableView::InitColumns()
{
    const char* const names[] = {"tickTime", "tickPrice", "tickVolume"};
    for (int column = 0; column < 3; ++column) {
        std::shared_ptr<CCommonDelegate> delegate =
            column == 2 ? std::make_shared<CVolumeDelegate>() : std::make_shared<CCommonDelegate>();
        delegate->setObjectName(QLatin1String(names[column]));
        delegate->SetProperty(QStringLiteral("systemMode"), QStringLiteral("WIN"));
        // The view does not take ownership of a delegate, so m_delegates keeps it alive. On a
        // repeated call the new delegate is installed before the assignment below releases the old
        // one.
        setItemDelegateForColumn(column, delegate.get());
        m_delegates[column] = std::move(delegate);
    }
}

void CTickTableView::SetType(int type)
{
    if (auto* model = qobject_cast<CBaseTableModel*>(m_pModel.data())) {
        const QList<Decoration> decorations = DecorationsOf(type);
        for (int column = 0; column < model->m_decorations.size() && column < decorations.size(); ++column)
            *model->m_decorations[column] = decorations[column];
    }
    // Set before the next two calls, as both read it: type 2 gives 24 rows, so at 20 px a row the
    // height is 480 px plus frame and header.
    m_nCapacity = RowsOf(type);
    FixHeight();
    InitRows();
    // Time and volume as wide as their texts (a fixed width cut "16:03:21"), the price in
    // the middle takes what is left, so that no two texts touch.
    QHeaderView* header = horizontalHeader();
    // Without an index this applies to every section, so it has to precede the exception for the
    // price column.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    if (!m_columnFit)
        m_columnFit = FitColumnsToTexts({0, 2});
    m_columnFit->Fit();
}

int CTickTableView::HeaderHeight() const
{
    const QHeaderView* header = horizontalHeader();
    if (header->isHidden())
        return 0;
    // Applies the style first; otherwise the size hint could miss the style sheet's font and
    // padding.
    header->ensurePolished();
    return qMax(header->minimumHeight(), header->sizeHint().height());
}

void CTickTableView::SetHeaderShown(bool shown)
{
    // Nothing to do when the header is already as asked: for shown = true a visible header gives
    // false != true, and the call returns.
    if (horizontalHeader()->isHidden() != shown)
        return;
    horizontalHeader()->setVisible(shown);
    FixHeight();
}

// Each column counts with the wider of its caption and its texts: columns of 60, 50 and 70 px and
// a 1 px frame need 182 px. CTickWindow compares the result with half its own width to decide on
// stacking.
int CTickTableView::NeededWidth() const
{
    int width = 2 * frameWidth();
    for (int column = 0; column < horizontalHeader()->count(); ++column)
        width += qMax(CaptionWidth(column), CTableColumnFit::TextsWidth(this, column));
    return width;
}

void CTickTableView::FixHeight()
{
    setFixedHeight(FixedHeight());
}

TableRowList CTickTableView::TakeTicks()
{
    // Empties the list in place and frees the placeholder rows: of 50 rows with 30 filled, rows 30
    // to 49 are deleted and 30 are handed out. The view is not told here; CTickWindow calls Refill
    // straight after, which updates it.
    TableRowList ticks = std::exchange(*m_pRowList, {});
    for (int row = m_filled; row < ticks.size(); ++row)
        qDeleteAll(ticks[row]);
    ticks.erase(ticks.begin() + qMin(m_filled, ticks.size()), ticks.end());
    m_filled = 0;
    return ticks;
}

void CTickTableView::Refill(int rows, const TableRowList& ticks)
{
    // The old cells are freed first, so `ticks` must not share cells with this table; TakeTicks
    // has detached them beforehand.
    for (TableRow& row : *m_pRowList)
        qDeleteAll(row);
    m_nCapacity = qMax(rows, 0);
    *m_pRowList = ticks.mid(0, m_nCapacity);
    // Ticks beyond the capacity were handed over too, so they are freed here.
    for (int row = m_nCapacity; row < ticks.size(); ++row)
        qDeleteAll(ticks[row]);
    m_filled = m_pRowList->size();
    // Every placeholder row gets cells of its own, because AppendRow later writes into them. With
    // 30 rows and 12 ticks, 18 are added.
    while (m_pRowList->size() < m_nCapacity)
        m_pRowList->append({new TableCell{QStringLiteral("--"), 0}, new TableCell{QStringLiteral("--"), 0},
                            new TableCell{QStringLiteral("--"), 0}});
    FixHeight();
    UpdateUI();
}

void CTickTableView::InitRows()
{
    for (TableRow& row : *m_pRowList)
        qDeleteAll(row);
    m_pRowList->clear();
    for (int i = 0; i < m_nCapacity; ++i)
        m_pRowList->append({new TableCell{QStringLiteral("--"), 0}, new TableCell{QStringLiteral("--"), 0},
                            new TableCell{QStringLiteral("--"), 0}});
    m_filled = 0; // before the views read the rows again
    UpdateUI();
}

// A table with capacity 0 counts as full from the start.
bool CTickTableView::IsFull() const
{
    return m_filled == m_nCapacity;
}

void CTickTableView::AppendRow(const TableRow& row)
{
    if (m_filled < 0 || m_filled >= m_nCapacity || m_filled >= m_pRowList->size())
        return;
    TableRow& target = (*m_pRowList)[m_filled];
    // Copies the values, so the caller keeps its own cells; when the column counts differ, only
    // the columns both rows have are written.
    for (int column = 0; column < target.size() && column < row.size(); ++column)
        *target[column] = *row[column];
    ++m_filled;
}

// Takes the cells themselves, not copies, and ignores the position. In a full table of 50 the list
// grows to 51 and the first row is returned. m_filled does not change, which suits a table that is
// already full.
TableRow CTickTableView::InsertRows(const TableRow& cells, int position)
{
    Q_UNUSED(position);
    m_pRowList->append(cells);
    if (m_pRowList->size() > m_nCapacity)
        return m_pRowList->takeFirst();
    return {};
}
