#include "SendTradeReq.h"

#include "CReqClientAuth.h"
#include "CReqHistOrder.h"
#include "CReqOrderActionCancel.h"
#include "CReqOrderAdd.h"
#include "CReqPortfolIOSymbol.h"
#include "CRspPortfolIOSymbol.h"
#include "CReqTodayOrder.h"
#include "CRspClientAuth.h"
#include "CRspHistOrder.h"
#include "CRspOrderActionCancel.h"
#include "CRspOrderAdd.h"
#include "CRspTodayOrder.h"
#include "TradeReplyRecords.h"

using namespace TradeReplyRecords;

SendTradeReq::SendTradeReq(QObject* parent) : CBaseTradeReqSend(parent) {}

SendTradeReq::~SendTradeReq() = default;

void SendTradeReq::OrderBuy(QString exchange, QString symbol, int orderType, int quantity, double price)
{
    Send(NewOrder<CReqOrderAdd>(exchange, symbol, orderType, quantity, price, 0), &SendTradeReq::slotOrderBuyRsq);
}

void SendTradeReq::OrderSell(QString exchange, QString symbol, int orderType, int quantity, double price)
{
    Send(NewOrder<CReqOrderAdd>(exchange, symbol, orderType, quantity, price, 1), &SendTradeReq::slotOrderSellRsq);
}

void SendTradeReq::OrderRecall(QString orderNo)
{
    Send(NewCancel<CReqOrderActionCancel>(orderNo), &SendTradeReq::slotOrderRecallRsq);
}

void SendTradeReq::TodayAll()
{
    Send(NewTodayOrders<CReqTodayOrder>(0), &SendTradeReq::slotTodayAllRsq);
}

void SendTradeReq::TodayDeal()
{
    Send(NewTodayOrders<CReqTodayOrder>(1), &SendTradeReq::slotTodayDealRsq);
}

void SendTradeReq::HistAll(QString fromDate, QString toDate)
{
    auto& request = NewHistory<CReqHistOrder>(fromDate, toDate, 0);
    request.page = 1;
    histAllReqId = request.GetReqId();
    Send(request, &SendTradeReq::slotHistAllRsq);
}

void SendTradeReq::HistDeal(QString fromDate, QString toDate)
{
    auto& request = NewHistory<CReqHistOrder>(fromDate, toDate, 1);
    request.page = 1;
    histDealReqId = request.GetReqId();
    Send(request, &SendTradeReq::slotHistDealRsq);
}

void SendTradeReq::ClientAuth(QString password)
{
    SendClientAuth<CReqClientAuth>(password, &SendTradeReq::slotClientAuth);
}

void SendTradeReq::PortfolIOSymbol(QString symbol, QString exchange)
{
    AskPortfolIOSymbol<CReqPortfolIOSymbol, CRspPortfolIOSymbol>(symbol, exchange);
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
    if (const unsigned int answered = AnsweredRequest(histAllReqId); answered != histAllReqId) {
        DropHistory<CRspHistOrder>(answered);
        return;
    }
    AnswerList<CRspHistOrder>(nErrorCode, szErrorMsg, QStringLiteral("历史委托"), [this](CRspHistOrder& reply) {
        CBaseDataManage::GetInstance()->BuildHistAll(
            Map<STradeRecord>(reply.GetHistOrders(histAllReqId), OrderRecord<CRspHistOrder::StHistOrder>), false);
    });
}

void SendTradeReq::slotHistDealRsq(int nErrorCode, const std::string& szErrorMsg)
{
    if (const unsigned int answered = AnsweredRequest(histDealReqId); answered != histDealReqId) {
        DropHistory<CRspHistOrder>(answered);
        return;
    }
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
