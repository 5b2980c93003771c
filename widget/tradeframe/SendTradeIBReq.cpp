#include "SendTradeIBReq.h"

#include "CReqClientAuthIB.h"
#include "CReqHistoryOrderIB.h"
#include "CReqOrderActionCancelIB.h"
#include "CReqOrderAddIB.h"
#include "CReqPortfolioSymbolIB.h"
#include "CRspPortfolioSymbolIB.h"
#include "CReqTodayOrderIB.h"
#include "CRspClientAuthIB.h"
#include "CRspHistoryOrderIB.h"
#include "CRspOrderActionCancelIB.h"
#include "CRspOrderAddIB.h"
#include "CRspTodayOrderIB.h"
#include "TradeReplyRecords.h"

using namespace TradeReplyRecords;

SendTradeIBReq::SendTradeIBReq(QObject* parent) : CBaseTradeReqSend(parent) {}

SendTradeIBReq::~SendTradeIBReq() = default;

void SendTradeIBReq::OrderBuy(QString exchange, QString symbol, int orderType, int quantity, double price)
{
    Send(NewOrder<CReqOrderAddIB>(exchange, symbol, orderType, quantity, price, 0), &SendTradeIBReq::slotOrderBuyRsq);
}

void SendTradeIBReq::OrderSell(QString exchange, QString symbol, int orderType, int quantity, double price)
{
    Send(NewOrder<CReqOrderAddIB>(exchange, symbol, orderType, quantity, price, 1), &SendTradeIBReq::slotOrderSellRsq);
}

void SendTradeIBReq::OrderRecall(QString orderNo)
{
    Send(NewCancel<CReqOrderActionCancelIB>(orderNo), &SendTradeIBReq::slotOrderRecallRsq);
}

void SendTradeIBReq::TodayAll()
{
    Send(NewTodayOrders<CReqTodayOrderIB>(0), &SendTradeIBReq::slotTodayAllRsq);
}

void SendTradeIBReq::TodayDeal()
{
    Send(NewTodayOrders<CReqTodayOrderIB>(1), &SendTradeIBReq::slotTodayDealRsq);
}

void SendTradeIBReq::HistAll(QString fromDate, QString toDate)
{
    auto& request = NewHistory<CReqHistoryOrderIB>(fromDate, toDate, 0);
    request.page = 1;
    histAllReqId = request.GetReqId();
    Send(request, &SendTradeIBReq::slotHistAllRsq);
}

void SendTradeIBReq::HistDeal(QString fromDate, QString toDate)
{
    auto& request = NewHistory<CReqHistoryOrderIB>(fromDate, toDate, 1);
    request.page = 1;
    histDealReqId = request.GetReqId();
    Send(request, &SendTradeIBReq::slotHistDealRsq);
}

void SendTradeIBReq::ClientAuth(QString password)
{
    SendClientAuth<CReqClientAuthIB>(password, &SendTradeIBReq::slotClientAuth);
}

void SendTradeIBReq::PortfolIOSymbol(QString symbol, QString exchange)
{
    AskPortfolIOSymbol<CReqPortfolioSymbolIB, CRspPortfolioSymbolIB>(symbol, exchange);
}

void SendTradeIBReq::TradeSetting() {}

void SendTradeIBReq::slotOrderBuyRsq(int nErrorCode, const std::string& szErrorMsg)
{
    AnswerOrder<CRspOrderAddIB>(nErrorCode, szErrorMsg, QStringLiteral("买入下单"), true);
}

void SendTradeIBReq::slotOrderSellRsq(int nErrorCode, const std::string& szErrorMsg)
{
    AnswerOrder<CRspOrderAddIB>(nErrorCode, szErrorMsg, QStringLiteral("卖出下单"), false);
}

void SendTradeIBReq::slotOrderRecallRsq(int nErrorCode, const std::string& szErrorMsg)
{
    AnswerOrder<CRspOrderActionCancelIB>(nErrorCode, szErrorMsg, QStringLiteral("撤单"), false);
}

// The fast-trade window lists the account's orders too, as for the standard account.
void SendTradeIBReq::slotTodayAllRsq(int nErrorCode, const std::string& szErrorMsg)
{
    AnswerList<CRspTodayOrderIB>(nErrorCode, szErrorMsg, QStringLiteral("当日委托"), [](CRspTodayOrderIB& reply) {
        const QVector<STodayEntrust> records =
            Map<STodayEntrust>(reply.list, TodayEntrustFilled<CRspTodayOrderIB::StTodayOrderIB>);
        CBaseDataManage::GetInstance()->BuildTodayList(records);
        CBaseDataManage::GetInstance()->BuildFastTodayList(records);
    });
}

void SendTradeIBReq::slotTodayDealRsq(int nErrorCode, const std::string& szErrorMsg)
{
    AnswerList<CRspTodayOrderIB>(nErrorCode, szErrorMsg, QStringLiteral("当日成交"), [](CRspTodayOrderIB& reply) {
        CBaseDataManage::GetInstance()->BuildTodayDeals(
            Map<STradeRecord>(reply.list, DealRecord<CRspTodayOrderIB::StTodayOrderIB>), false);
    });
}

void SendTradeIBReq::slotHistAllRsq(int nErrorCode, const std::string& szErrorMsg)
{
    if (const unsigned int answered = AnsweredRequest(histAllReqId); answered != histAllReqId) {
        DropHistory<CRspHistoryOrderIB>(answered);
        return;
    }
    AnswerList<CRspHistoryOrderIB>(nErrorCode, szErrorMsg, QStringLiteral("历史委托"), [this](CRspHistoryOrderIB& reply) {
        CBaseDataManage::GetInstance()->BuildHistAll(
            Map<STradeRecord>(reply.GetHistOrders(histAllReqId), OrderRecord<CRspHistoryOrderIB::StHistOrderIB>),
            false);
    });
}

void SendTradeIBReq::slotHistDealRsq(int nErrorCode, const std::string& szErrorMsg)
{
    if (const unsigned int answered = AnsweredRequest(histDealReqId); answered != histDealReqId) {
        DropHistory<CRspHistoryOrderIB>(answered);
        return;
    }
    AnswerList<CRspHistoryOrderIB>(nErrorCode, szErrorMsg, QStringLiteral("历史成交"), [this](CRspHistoryOrderIB& reply) {
        CBaseDataManage::GetInstance()->BuildHistDeal(
            Map<STradeRecord>(reply.GetHistOrders(histDealReqId), DealRecord<CRspHistoryOrderIB::StHistOrderIB>),
            false);
    });
}

void SendTradeIBReq::slotClientAuth(int nErrorCode, const std::string& szErrorMsg)
{
    AnswerClientAuth<CRspClientAuthIB>(nErrorCode, szErrorMsg,
                                       [](const CRspClientAuthIB& reply) { return reply.GetTradeTokenIB(); });
}
