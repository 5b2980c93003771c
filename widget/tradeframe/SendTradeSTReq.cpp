#include "SendTradeSTReq.h"

#include "CReqClientAuthST.h"
#include "CReqHistoryOrderST.h"
#include "CReqOrderActionCancelST.h"
#include "CReqOrderAddST.h"
#include "CReqPlOrderAddST.h"
#include "CReqPortfolioSymbolST.h"
#include "CRspPortfolioSymbolST.h"
#include "CReqTodayOrderST.h"
#include "CReqTradeSetting.h"
#include "CRspClientAuthST.h"
#include "CRspHistoryOrderST.h"
#include "CRspOrderActionCancelST.h"
#include "CRspOrderAddST.h"
#include "CRspPlOrderAddST.h"
#include "CRspTodayOrderST.h"
#include "LocaleNumber.h"
#include "SStopProfitLoss.h"
#include "TradeDefinitions.h"
#include "TradeReplyRecords.h"
#include "WidgetLog.h"

#include <QDebug>
#include <QRegularExpression>

#include <climits>

using namespace TradeReplyRecords;

namespace {

const QString kStopOrderTitle = QStringLiteral("下单");

bool IsAssetType(const QString& text)
{
    for (const auto& [code, key] : ProductTypeKeys) {
        if (key == text)
            return true;
    }
    return false;
}

// A whole number above zero that an order quantity holds; 0 otherwise.
int OrderQuantity(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    const QString plain = RemoveThousandsSeparator(text);
    if (!digits.match(plain).hasMatch())
        return 0;
    const qlonglong value = plain.toLongLong();
    return value > 0 && value <= INT_MAX ? int(value) : 0;
}

// A price above zero with at most three decimals, as the request carries it; 0 otherwise.
double OrderPrice(const QString& text)
{
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,12}(\\.[0-9]{1,3})?$"));
    if (!decimal.match(text).hasMatch())
        return 0.0;
    return text.toDouble(); // C locale
}

STodayEntrust StTodayEntrust(const CRspTodayOrderST::StTodayOrderST& order)
{
    STodayEntrust entrust = TodayEntrust(order);
    entrust.relationFlag = order.link_role;
    entrust.relatedOrderNo = order.related_orders.empty() ? std::string() : order.related_orders.front();
    entrust.lossPrice = order.loss_price;
    entrust.orderType = order.order_type;
    entrust.assetType = order.asset_type;
    entrust.futureType = order.future_type;
    entrust.contractUnit = order.contract_unit;
    entrust.validity = order.tif;
    entrust.filledPrice = order.exec_price;
    entrust.filledQuantity = order.exec_qty;
    entrust.currencyName = order.ccy_name;
    entrust.updateTime = order.updated_time;
    return entrust;
}

// A deal or history record of the ST account, with its asset type.
template <class Record>
STradeRecord WithAssetType(STradeRecord record, const Record& source)
{
    record.assetType = source.asset_type;
    return record;
}

} // namespace

SendTradeSTReq::SendTradeSTReq(QObject* parent) : CBaseTradeReqSend(parent) {}

SendTradeSTReq::~SendTradeSTReq() = default;

void SendTradeSTReq::SendOrder(const QString& exchange, const QString& symbol, int orderType, int quantity,
                               double price, int side, const QString& title,
                               void (SendTradeSTReq::*slot)(int, const std::string&))
{
    const QStringList parts = exchange.split(QLatin1Char('/'));
    if (parts.size() < 2 || !IsAssetType(parts.at(1))) {
        qWarning().noquote() << "SendTradeSTReq: order not sent, no asset type in the market argument" << exchange;
        TellOrderRefused(title, QStringLiteral("市场或资产类型无效：") + exchange);
        return;
    }
    auto& request = NewOrder<CReqOrderAddST>(parts.at(0), symbol, orderType, quantity, price, side);
    request.asset_type = parts.at(1).toStdString();
    Send(request, slot);
}

void SendTradeSTReq::OrderBuy(QString exchange, QString symbol, int orderType, int quantity, double price)
{
    SendOrder(exchange, symbol, orderType, quantity, price, 0, QStringLiteral("买入下单"),
              &SendTradeSTReq::slotOrderBuyRsq);
}

void SendTradeSTReq::OrderSell(QString exchange, QString symbol, int orderType, int quantity, double price)
{
    SendOrder(exchange, symbol, orderType, quantity, price, 1, QStringLiteral("卖出下单"),
              &SendTradeSTReq::slotOrderSellRsq);
}

void SendTradeSTReq::OrderRecall(QString orderNo)
{
    Send(NewCancel<CReqOrderActionCancelST>(orderNo), &SendTradeSTReq::slotOrderRecallRsq);
}

void SendTradeSTReq::TodayAll()
{
    Send(NewTodayOrders<CReqTodayOrderST>(0), &SendTradeSTReq::slotTodayAllRsq);
}

void SendTradeSTReq::TodayDeal()
{
    Send(NewTodayOrders<CReqTodayOrderST>(1), &SendTradeSTReq::slotTodayDealRsq);
}

void SendTradeSTReq::HistAll(QString fromDate, QString toDate)
{
    auto& request = NewHistory<CReqHistoryOrderST>(fromDate, toDate, 0);
    request.skip_order_id = "0";
    histAllReqId = static_cast<unsigned int>(request.GetReqID());
    Send(request, &SendTradeSTReq::slotHistAllRsq);
}

void SendTradeSTReq::HistDeal(QString fromDate, QString toDate)
{
    auto& request = NewHistory<CReqHistoryOrderST>(fromDate, toDate, 1);
    request.skip_order_id = "0";
    histDealReqId = static_cast<unsigned int>(request.GetReqID());
    Send(request, &SendTradeSTReq::slotHistDealRsq);
}

void SendTradeSTReq::ClientAuth(QString password)
{
    SendClientAuth<CReqClientAuthST>(password, &SendTradeSTReq::slotClientAuth);
}

void SendTradeSTReq::PortfolIOSymbol(QString symbol, QString exchange)
{
    AskPortfolIOSymbol<CReqPortfolioSymbolST, CRspPortfolioSymbolST>(symbol, exchange);
}

void SendTradeSTReq::TradeSetting()
{
    Send(NewRequest<CReqTradeSetting>(), &SendTradeSTReq::slotTradeSettingRsq);
}

void SendTradeSTReq::PlOrderAdd(QString marketType, QString code, QString quantity, QString profitEntrustPrice,
                                QString lossEntrustPrice, QString lossTriggerPrice, int side, QString stopTypeKey,
                                QString validityKey, QString productType)
{
    // Checked before anything is built: a value that cannot be read must not go out as 0.
    const int qty = OrderQuantity(quantity);
    const double profitPrice = OrderPrice(profitEntrustPrice);
    const double lossPrice = OrderPrice(lossEntrustPrice);
    const double triggerPrice = OrderPrice(lossTriggerPrice);
    QString refusal;
    if (marketType.isEmpty() || code.isEmpty())
        refusal = QStringLiteral("未选择持仓");
    else if (!IsAssetType(productType))
        refusal = QStringLiteral("产品类型无效：") + productType;
    else if (qty <= 0)
        refusal = QStringLiteral("委托数量无效：") + quantity;
    else if (profitPrice <= 0.0)
        refusal = QStringLiteral("止盈价格无效：") + profitEntrustPrice;
    else if (lossPrice <= 0.0)
        refusal = QStringLiteral("止损价格无效：") + lossEntrustPrice;
    else if (triggerPrice <= 0.0)
        refusal = QStringLiteral("触发价格无效：") + lossTriggerPrice;
    else if (side != 0 && side != 1)
        refusal = QStringLiteral("买卖方向无效");
    else if (stopTypeKey.isEmpty())
        refusal = QStringLiteral("订单类型无效");
    else if (validityKey.isEmpty())
        refusal = QStringLiteral("有效期无效");
    if (!refusal.isEmpty()) {
        qWarning().noquote() << "SendTradeSTReq: stop order not sent:" << refusal;
        ShowResultPrompt(false, kStopOrderTitle, refusal);
        return;
    }

    auto& request = NewRequest<CReqPlOrderAddST>();
    request.tradeToken = TradeToken();
    request.exchange = marketType.toStdString();
    request.symbol = code.toStdString();
    request.qty = qty;
    request.profit_price = profitPrice;
    request.loss_price = triggerPrice;
    request.stop_limit_price = lossPrice;
    request.order_type = stopTypeKey.toStdString();
    request.bs_flag = side == 0 ? "B" : "S";
    request.duration_type = validityKey.toStdString();
    request.asset_type = productType.toStdString();
    Send(request, &SendTradeSTReq::sltRspPlOrderAdd);
}

void SendTradeSTReq::PlOrderAdd(const SStopProfitLoss& order)
{
    PlOrderAdd(order.market, order.code, order.quantity, order.takeProfitPrice, order.stopLossPrice,
               order.stopLossTriggerPrice, order.side, order.stopTypeKey, order.validityKey, order.assetType);
}

void SendTradeSTReq::slotOrderBuyRsq(int nErrorCode, const std::string& szErrorMsg)
{
    AnswerOrder<CRspOrderAddST>(nErrorCode, szErrorMsg, QStringLiteral("买入下单"), true);
}

void SendTradeSTReq::slotOrderSellRsq(int nErrorCode, const std::string& szErrorMsg)
{
    AnswerOrder<CRspOrderAddST>(nErrorCode, szErrorMsg, QStringLiteral("卖出下单"), false);
}

void SendTradeSTReq::slotOrderRecallRsq(int nErrorCode, const std::string& szErrorMsg)
{
    AnswerOrder<CRspOrderActionCancelST>(nErrorCode, szErrorMsg, QStringLiteral("撤单"), false);
}

void SendTradeSTReq::slotTodayAllRsq(int nErrorCode, const std::string& szErrorMsg)
{
    AnswerList<CRspTodayOrderST>(nErrorCode, szErrorMsg, QStringLiteral("当日委托"), [](CRspTodayOrderST& reply) {
        const QVector<STodayEntrust> records = Map<STodayEntrust>(reply.list, StTodayEntrust);
        CBaseDataManage::GetInstance()->BuildTodayListST(records);
        CBaseDataManage::GetInstance()->BuildFastTodayList(records);
    });
}

void SendTradeSTReq::slotTodayDealRsq(int nErrorCode, const std::string& szErrorMsg)
{
    AnswerList<CRspTodayOrderST>(nErrorCode, szErrorMsg, QStringLiteral("当日成交"), [](CRspTodayOrderST& reply) {
        CBaseDataManage::GetInstance()->BuildTodayDeals(
            Map<STradeRecord>(reply.list,
                              [](const CRspTodayOrderST::StTodayOrderST& r) { return WithAssetType(DealRecord(r), r); }),
            true);
    });
}

void SendTradeSTReq::slotHistAllRsq(int nErrorCode, const std::string& szErrorMsg)
{
    if (AnsweredRequest(histAllReqId) != histAllReqId)
        return;
    AnswerList<CRspHistoryOrderST>(nErrorCode, szErrorMsg, QStringLiteral("历史委托"), [](CRspHistoryOrderST& reply) {
        CBaseDataManage::GetInstance()->BuildHistAll(
            Map<STradeRecord>(reply.list,
                              [](const CRspHistoryOrderST::StHistOrderST& r) { return WithAssetType(OrderRecord(r), r); }),
            true);
    });
}

void SendTradeSTReq::slotHistDealRsq(int nErrorCode, const std::string& szErrorMsg)
{
    if (AnsweredRequest(histDealReqId) != histDealReqId)
        return;
    AnswerList<CRspHistoryOrderST>(nErrorCode, szErrorMsg, QStringLiteral("历史成交"), [](CRspHistoryOrderST& reply) {
        CBaseDataManage::GetInstance()->BuildHistDeal(
            Map<STradeRecord>(reply.list,
                              [](const CRspHistoryOrderST::StHistOrderST& r) { return WithAssetType(DealRecord(r), r); }),
            true);
    });
}

void SendTradeSTReq::slotClientAuth(int nErrorCode, const std::string& szErrorMsg)
{
    AnswerClientAuth<CRspClientAuthST>(nErrorCode, szErrorMsg,
                                       [](const CRspClientAuthST& reply) { return reply.GetTradeTokenST(); });
}

// Listeners read the settings whatever the reply's status.
void SendTradeSTReq::slotTradeSettingRsq(int nErrorCode, const std::string& szErrorMsg)
{
    if (nErrorCode != 0) {
        qCDebug(lcKestTradeFrame).noquote() << "-----slotTradeSettingRsq=" + QString::fromStdString(szErrorMsg);
        return;
    }
    emit CBaseDataManage::GetInstance()->sigTradeSettingRsp();
}

// A failed stop order may have left orders behind: today's orders are asked for again
// before the notice.
void SendTradeSTReq::sltRspPlOrderAdd(int nErrorCode, const std::string& szErrorMsg)
{
    const Outcome<CRspPlOrderAddST> outcome = ReadReply<CRspPlOrderAddST>(nErrorCode, szErrorMsg);
    if (!outcome.success)
        TodayAll();
    ShowResultPrompt(outcome.success, kStopOrderTitle, outcome.message);
}
