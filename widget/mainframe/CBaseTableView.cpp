#include "CBaseTableView.h"

#include "CBaseTableModel.h"
#include "CCommonDelegate.h"
#include "CTableColumnFit.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMap>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// Resetting is the model's own business (protected); any model may be shown here.
struct ModelReset : QAbstractItemModel
{
    static void Run(QAbstractItemModel* model)
    {
        (model->*&ModelReset::beginResetModel)();
        (model->*&ModelReset::endResetModel)();
    }
};

} // namespace

CBaseTableView::CBaseTableView(QWidget* parent)
    : QTableView(parent)
    , m_pRowList(std::make_unique<TableRowList>())
{
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setVisible(true);
    // Rows are as high as asked, whatever the header's font would like.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(m_nRowHeight);
    verticalHeader()->setVisible(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setShowGrid(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setMouseTracking(true);
}

CBaseTableView::~CBaseTableView()
{
    // The model may outlive the view until its deferred deletion: it must not read rows
    // that go with the view.
    if (auto* model = qobject_cast<CBaseTableModel*>(m_pModel.data())) {
        if (model->m_pRowData == m_pRowList.get())
            model->m_pRowData = nullptr;
    }
    for (TableRow& row : *m_pRowList)
        qDeleteAll(row);
    m_pRowList->clear();
    if (m_pModel)
        m_pModel->deleteLater();
}

void CBaseTableView::SetRowHeight(int height)
{
    m_nRowHeight = height;
    verticalHeader()->setDefaultSectionSize(height);
}

void CBaseTableView::SetFixedHeightByRows(int rows)
{
    const int header = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    const int count = rows == 0 ? verticalHeader()->count() : rows;
    setFixedHeight(header + count * m_nRowHeight);
}

void CBaseTableView::ShowHorizontalHeader(bool show)
{
    horizontalHeader()->setVisible(show);
    horizontalHeader()->setFixedHeight(horizontalHeader()->sizeHint().height());
}

bool CBaseTableView::IsFull() const
{
    return m_pRowList->size() == m_nCapacity;
}

void CBaseTableView::InitRows()
{
}

void CBaseTableView::ResetRows()
{
}

void CBaseTableView::AppendRow(const TableRow& row)
{
    Q_UNUSED(row);
}

TableRow CBaseTableView::InsertRows(const TableRow& cells, int position)
{
    Q_UNUSED(cells);
    Q_UNUSED(position);
    return TableRow();
}

void CBaseTableView::InitColumns()
{
}

void CBaseTableView::UpdateUI()
{
    if (m_pModel)
        ModelReset::Run(m_pModel);
}

void CBaseTableView::mouseMoveEvent(QMouseEvent* event)
{
    QTableView::mouseMoveEvent(event);
    // The page around the table follows the mouse too (hover effects, tooltips).
    event->ignore();
}

void CBaseTableView::wheelEvent(QWheelEvent* event)
{
    // The table never scrolls: the page that holds it does.
    event->ignore();
}

void CBaseTableView::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}

int CBaseTableView::CaptionWidth(int column) const
{
    const auto delegate = m_delegates.find(column);
    if (delegate == m_delegates.end() || !model())
        return 0;
    return delegate->second->TextWidth(model()->headerData(column, Qt::Horizontal).toString())
           + 2 * CCommonDelegate::kTextMargin;
}

CTableColumnFit* CBaseTableView::FitColumnsToTexts(std::initializer_list<int> columns)
{
    QMap<int, int> captions;
    for (const int column : columns)
        captions.insert(column, CaptionWidth(column));
    return new CTableColumnFit(this, captions, false);
}
