#include "TodayDealView.h"

#include "CBaseDataManage.h"
#include "CBaseTradeReqSend.h"
#include "TradeModeDelegates.h"
#include "TradeModes.h"

TodayDealView::TodayDealView(QWidget* parent)
    : CBaseRecordView(QStringLiteral("暂无成交"), true, parent)
{
    const bool st = AccountKind() == kStAccount;
    QStringList headers = {QString(),          QStringLiteral("代码"),     QStringLiteral("名称"),
                           QStringLiteral("成交均价"), QStringLiteral("成交数量"), QStringLiteral("成交方向"),
                           QStringLiteral("成交状态"), QStringLiteral("成交时间")};
    if (st)
        headers.insert(1, QString());
    CBaseTradeMode* model = st ? static_cast<CBaseTradeMode*>(new OrderModeST(this)) : new OrderMode(this);
    CBaseRecordDelegate* painter = st ? static_cast<CBaseRecordDelegate*>(new OrderModeSTdelegateData(headers.size()))
                                      : new OrderModedelegateData(headers.size());
    QVector<QPair<int, int>> widths = {{0, 25}, {headers.size() - 1, 140}};
    if (st)
        widths.append({1, 40});
    Attach(headers, model, painter, widths);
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
