#include "SendTradeReq.h"

#include "CReqClientAuth.h"
#include "CReqHistOrder.h"
#include "CReqOrderActionCancel.h"
#include "CReqOrderAdd.h"
#include "CReqPortfolIOSymbol.h"
#include "CReqTodayOrder.h"
#include "CRspClientAuth.h"
#include "CRspHistOrder.h"
#include "CRspOrderActionCancel.h"
#include "CRspOrderAdd.h"
#include "CRspTodayOrder.h"
#include "DelayRequest.h"
#include "TradeReplyRecords.h"

namespace {

constexpr int kHistoryPageSize = 100;

} // namespace

using namespace TradeReplyRecords;

SendTradeReq::SendTradeReq(QObject* parent) : CBaseTradeReqSend(parent) {}

SendTradeReq::~SendTradeReq() = default;

void SendTradeReq::SendOrder(const QString& exchange, const QString& symbol, int orderType, int quantity,
                             double price, int side, void (SendTradeReq::*slot)(int, const std::string&))
{
    auto& request = NewRequest<CReqOrderAdd>();
    request.tradeToken = TradeToken();
    request.exchange = exchange.toStdString();
    request.symbol = symbol.toStdString();
    request.order_type = OrderAdd::OrderType(orderType);
    request.qty = quantity;
    request.price = price;
    request.bs_flag = side;
    connect(&request, &CHttpRequest::SigResponse, this, slot);
    request.Request();
}

void SendTradeReq::OrderBuy(QString exchange, QString symbol, int orderType, int quantity, double price)
{
    SendOrder(exchange, symbol, orderType, quantity, price, 0, &SendTradeReq::slotOrderBuyRsq);
}

void SendTradeReq::OrderSell(QString exchange, QString symbol, int orderType, int quantity, double price)
{
    SendOrder(exchange, symbol, orderType, quantity, price, 1, &SendTradeReq::slotOrderSellRsq);
}

void SendTradeReq::OrderRecall(QString orderNo)
{
    auto& request = NewRequest<CReqOrderActionCancel>();
    request.tradeToken = TradeToken();
    request.order_no = orderNo.toStdString();
    connect(&request, &CHttpRequest::SigResponse, this, &SendTradeReq::slotOrderRecallRsq);
    request.Request();
}

void SendTradeReq::SendTodayOrders(int category, void (SendTradeReq::*slot)(int, const std::string&))
{
    auto& request = NewRequest<CReqTodayOrder>();
    request.category = category;
    connect(&request, &CHttpRequest::SigResponse, this, slot);
    request.Request();
}

void SendTradeReq::TodayAll()
{
    SendTodayOrders(0, &SendTradeReq::slotTodayAllRsq);
}

void SendTradeReq::TodayDeal()
{
    SendTodayOrders(1, &SendTradeReq::slotTodayDealRsq);
}

unsigned int SendTradeReq::SendHistory(const QString& fromDate, const QString& toDate, int category,
                                       void (SendTradeReq::*slot)(int, const std::string&))
{
    auto& request = NewRequest<CReqHistOrder>();
    request.from_trade_date = fromDate.toStdString();
    request.to_trade_date = toDate.toStdString();
    request.category = category;
    request.page = 1;
    request.page_size = kHistoryPageSize;
    const unsigned int id = request.GetReqId();
    connect(&request, &CHttpRequest::SigResponse, this, slot);
    request.Request();
    return id;
}

void SendTradeReq::HistAll(QString fromDate, QString toDate)
{
    histAllReqId = SendHistory(fromDate, toDate, 0, &SendTradeReq::slotHistAllRsq);
}

void SendTradeReq::HistDeal(QString fromDate, QString toDate)
{
    histDealReqId = SendHistory(fromDate, toDate, 1, &SendTradeReq::slotHistDealRsq);
}

void SendTradeReq::ClientAuth(QString password)
{
    auto& request = NewRequest<CReqClientAuth>();
    request.password = password.toStdString();
    connect(&request, &CHttpRequest::SigResponse, this, &SendTradeReq::slotClientAuth);
    request.Request();
}

void SendTradeReq::PortfolIOSymbol(QString symbol, QString exchange)
{
    auto& request = NewRequest<CReqPortfolIOSymbol>();
    request.symbol = symbol.toStdString();
    request.exchange = exchange.toStdString();
    connect(&request, &CHttpRequest::SigResponse, this, &SendTradeReq::slotPortfolIOSymbol);
    DelayRequest::getInstance()->registerReqObj(&request);
}

void SendTradeReq::TradeSetting() {}

void SendTradeReq::slotOrderBuyRsq(int nErrorCode, const std::string& szErrorMsg)
{
    AnswerOrder<CRspOrderAdd>(nErrorCode, szErrorMsg, QStringLiteral("买入下单"), true);
}

void SendTradeReq::slotOrderSellRsq(int nErrorCode, const std::string& szErrorMsg)
{
    AnswerOrder<CRspOrderAdd>(nErrorCode, szErrorMsg, QStringLiteral("卖出下单"), false);
}

void SendTradeReq::slotOrderRecallRsq(int nErrorCode, const std::string& szErrorMsg)
{
    AnswerOrder<CRspOrderActionCancel>(nErrorCode, szErrorMsg, QStringLiteral("撤单"), false);
}

void SendTradeReq::slotTodayAllRsq(int nErrorCode, const std::string& szErrorMsg)
{
    AnswerList<CRspTodayOrder>(nErrorCode, szErrorMsg, QStringLiteral("当日委托"), [](CRspTodayOrder& reply) {
        const QVector<STodayEntrust> records =
            Map<STodayEntrust>(reply.list, TodayEntrustWithFills<CRspTodayOrder::StTodayOrder>);
        CBaseDataManage::GetInstance()->BuildTodayList(records);
        CBaseDataManage::GetInstance()->BuildFastTodayList(records);
    });
}

void SendTradeReq::slotTodayDealRsq(int nErrorCode, const std::string& szErrorMsg)
{
    AnswerList<CRspTodayOrder>(nErrorCode, szErrorMsg, QStringLiteral("当日成交"), [](CRspTodayOrder& reply) {
        CBaseDataManage::GetInstance()->BuildTodayDeals(
            Map<STradeRecord>(reply.list, DealRecord<CRspTodayOrder::StTodayOrder>), false);
    });
}

void SendTradeReq::slotHistAllRsq(int nErrorCode, const std::string& szErrorMsg)
{
    AnswerList<CRspHistOrder>(nErrorCode, szErrorMsg, QStringLiteral("历史委托"), [this](CRspHistOrder& reply) {
        CBaseDataManage::GetInstance()->BuildHistAll(
            Map<STradeRecord>(reply.GetHistOrders(histAllReqId), OrderRecord<CRspHistOrder::StHistOrder>), false);
    });
}

void SendTradeReq::slotHistDealRsq(int nErrorCode, const std::string& szErrorMsg)
{
    AnswerList<CRspHistOrder>(nErrorCode, szErrorMsg, QStringLiteral("历史成交"), [this](CRspHistOrder& reply) {
        CBaseDataManage::GetInstance()->BuildHistDeal(
            Map<STradeRecord>(reply.GetHistOrders(histDealReqId), DealRecord<CRspHistOrder::StHistOrder>), false);
    });
}

void SendTradeReq::slotClientAuth(int nErrorCode, const std::string& szErrorMsg)
{
    AnswerClientAuth<CRspClientAuth>(nErrorCode, szErrorMsg,
                                     [](const CRspClientAuth& reply) { return reply.GetTradeToken(); });
}
