/*
 * Binds the shared history page to deals: the base class gets the captions and headers, Ask sends
 * the query, and the rows come back through the data manager's signal, not as a result of Ask.
 */
#include "HistoryDealView.h"

#include "CBaseDataManage.h"
#include "CBaseTradeReqSend.h"

HistoryDealView::HistoryDealView(QWidget* parent, TodayClock today)
    : CBaseHistoryView(QStringLiteral("历史成交"), QStringLiteral("暂无成交记录"), DealHeaders(), std::move(today),
                       parent)
{
    connect(CBaseDataManage::GetInstance(), &CBaseDataManage::sigHistDeal, this, &CBaseHistoryView::slotGetDatas);
}

void HistoryDealView::Ask(const QString& fromDate, const QString& toDate)
{
    Sender()->HistDeal(fromDate, toDate);
}
