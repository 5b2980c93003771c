/*
 * Binds the shared history page to orders: Ask only sends the query, and the rows reach the base
 * class's slot through the data manager's signal.
 */
#include "HistoryEntrustView.h"

#include "CBaseDataManage.h"
#include "CBaseTradeReqSend.h"

// The first of the eight headers is blank, so the code stands in column 1 and the time in column
// 7.
HistoryEntrustView::HistoryEntrustView(QWidget* parent, TodayClock today)
    : CBaseHistoryView(QStringLiteral("历史委托"), QStringLiteral("暂无委托记录"),
                       {QString(), QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("委托价格"),
                        QStringLiteral("委托数量"), QStringLiteral("委托方向"), QStringLiteral("委托状态"),
                        QStringLiteral("委托时间")},
                       std::move(today), parent)
{
    connect(CBaseDataManage::GetInstance(), &CBaseDataManage::sigHistAll, this, &CBaseHistoryView::slotGetDatas);
}

void HistoryEntrustView::Ask(const QString& fromDate, const QString& toDate)
{
    Sender()->HistAll(fromDate, toDate);
}
