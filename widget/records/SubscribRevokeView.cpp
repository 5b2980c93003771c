/*
 * Lists the revoked applications in a table without click actions. RequestIpoOrders sends the
 * query of the base class, and the slot turns an accepted answer into rows that replace the shown
 * ones.
 */
#include "SubscribRevokeView.h"

#include "SubscribeTexts.h"
#include "TradeModeDelegates.h"
#include "TradeModes.h"

namespace {

// For column 5, which holds the revocation time.
constexpr int kDateWidth = 160;

} // namespace

SubscribRevokeView::SubscribRevokeView(QWidget* parent)
    : IpoOrdersView(QStringLiteral("暂无撤销记录"), QStringLiteral("撤销记录"), kType, parent)
{
    const QStringList headers = {QStringLiteral("认购代码"), QStringLiteral("认购股票"), QStringLiteral("认购金额"),
                                 QStringLiteral("认购价格"), QStringLiteral("认购数量"), QStringLiteral("撤销日期"),
                                 QStringLiteral("状态")};
    // The revocation time needs more than the default width.
    Attach(headers, new RevokeMode(this), new RevokeModedelegateData(headers.size()), {{5, kDateWidth}});
}

// Seven cells in the order of the headers. The last is a fixed text, as this list asks only for
// revoked applications.
QStringList SubscribRevokeView::RevokeRow(const CRspIPOOrders::StIPOOrder& order)
{
    return {SubscribeCodeText(order.symbol, order.exchange_code),
            QString::fromStdString(order.name),
            HkdAmount(order.apply_amt),
            HkdPrice(order.price),
            Quantity(order.apply_qty),
            QString::fromStdString(order.cancel_time),
            QStringLiteral("已撤销")};
}

void SubscribRevokeView::RequestIpoOrders()
{
    SendRequest(this, &SubscribRevokeView::slotRevokeIpoOrderRsq);
}

void SubscribRevokeView::slotRevokeIpoOrderRsq(int nErrorCode, std::string szErrorMsg)
{
    const std::optional<std::vector<CRspIPOOrders::StIPOOrder>> records = TakeRecords(nErrorCode, szErrorMsg);
    // No value means an outdated, failed or refused answer, and the table stays. An accepted
    // answer with no records goes on and shows an empty list.
    if (!records)
        return;
    QVector<QStringList> rows;
    for (const CRspIPOOrders::StIPOOrder& order : *records)
        rows.append(RevokeRow(order));
    ShowRows(rows);
}
