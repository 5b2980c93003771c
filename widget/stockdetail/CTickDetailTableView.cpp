#include "CTickDetailTableView.h"

#include "CBaseTableModel.h"
#include "CVolumeDelegate.h"

#include <QHeaderView>

#include <algorithm>

namespace {

// Time left, price centred, volume right with its direction icon; mainland A shares draw
// no icon. The outer columns keep the header's padding, so that neighbouring tables' volume
// and time do not run together and the last volume stays off the window's edge.
QList<Decoration> DecorationsOf(int type)
{
    const bool mainland = type == 3 || type == 4;
    return {Decoration{Qt::AlignLeft | Qt::AlignVCenter, CTickDetailTableView::kCellPadding, false},
            Decoration{Qt::AlignCenter, 0, false},
            Decoration{Qt::AlignRight | Qt::AlignVCenter, CTickDetailTableView::kCellPadding, !mainland}};
}

} // namespace

CTickDetailTableView::CTickDetailTableView(QWidget* parent)
    : CTickTableView(parent)
{
    horizontalHeader()->setObjectName(QStringLiteral("tickDetail"));
    SetRowHeight(kRowHeight);
    auto* model = new CBaseTableModel;
    model->m_headerList = QStringList{QStringLiteral(" 时间"), QStringLiteral("成交价"), QStringLiteral("成交量")};
    for (const Decoration& decoration : DecorationsOf(1))
        model->m_decorations.append(new Decoration(decoration));
    model->m_pRowData = m_pRowList.get();
    // The base's model goes once the view no longer shows it.
    if (m_pModel)
        m_pModel->deleteLater();
    m_pModel = model;
    setModel(model);
    InitColumns();
    InitRows();
}

CTickDetailTableView::~CTickDetailTableView() = default;

void CTickDetailTableView::InitColumns()
{
    const char* const names[] = {"tickTime", "tickPrice", "tickVolume"};
    for (int column = 0; column < 3; ++column) {
        auto delegate = std::make_shared<CVolumeDelegate>();
        delegate->setObjectName(QLatin1String(names[column]));
        delegate->SetProperty(QStringLiteral("systemMode"), QStringLiteral("WIN"));
        setItemDelegateForColumn(column, delegate.get());
        m_delegates[column] = std::move(delegate);
    }
}

void CTickDetailTableView::SetType(int type)
{
    if (auto* model = qobject_cast<CBaseTableModel*>(m_pModel.data())) {
        const QList<Decoration> decorations = DecorationsOf(type);
        for (int column = 0; column < model->m_decorations.size() && column < decorations.size(); ++column)
            *model->m_decorations[column] = decorations[column];
    }
    InitRows();
}

void CTickDetailTableView::InitRows()
{
    for (TableRow& row : *m_pRowList)
        qDeleteAll(row);
    m_pRowList->clear();
    UpdateUI();
    m_filled = 0;
}

void CTickDetailTableView::AppendRow(const TableRow& row)
{
    if (m_pRowList->size() >= m_nCapacity)
        return;
    TableRow copy;
    for (const TableCell* cell : row)
        copy.append(new TableCell(*cell));
    m_pRowList->append(copy);
    ++m_filled;
}

void CTickDetailTableView::FitRowsToHeight(int areaHeight)
{
    QHeaderView* header = horizontalHeader();
    header->ensurePolished();
    // As tall as the view will lay the header out.
    const int h = header->isHidden()
        ? 0
        : std::clamp(header->sizeHint().height(), header->minimumHeight(), header->maximumHeight());
    header->setFixedHeight(h);
    // Whole rows, the remainder padding the table: header, rows and padding make up the
    // area less the title bar. An area lower than one row holds none.
    m_nCapacity = std::max(0, (areaHeight - (h + kReserved)) / kRowHeight);
    setFixedHeight(std::max(0, areaHeight - kReserved));
    InitRows();
}
