/*
 * Requests today's deals through the account's sender and shows whatever rows sigTodayDeal
 * delivers; without a sender nothing is requested and the table stays as it is.
 */
#include "TodayDealView.h"

#include "CBaseDataManage.h"
#include "CBaseTradeReqSend.h"

TodayDealView::TodayDealView(QWidget* parent)
    : CBaseRecordView(QStringLiteral("暂无成交"), true, parent)
{
    AttachOrderTable(DealHeaders());
    SpreadColumnsOverWidth();
    connect(CBaseDataManage::GetInstance(), SIGNAL(sigTodayDeal(QVector<QStringList>)), this,
            SLOT(slotGetDatas(QVector<QStringList>)));
}

void TodayDealView::reqTodayDeal()
{
    if (Sender())
        Sender()->TodayDeal();
}

void TodayDealView::slotGetDatas(QVector<QStringList> rows)
{
    ShowRows(rows);
}
