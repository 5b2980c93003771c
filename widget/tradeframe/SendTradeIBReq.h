#pragma once

#include "CBaseTradeReqSend.h"

// The trade request sender of the IB account (account kind 2). As the standard account's
// sender, against the IB back end: its order types (3, 9 "MKT"; 4, 10, 13 "LMT"; 11
// "LOO"), no fast-trade list, and no trade settings.
class KESTWIDGET_EXPORT SendTradeIBReq : public CBaseTradeReqSend
{
    Q_OBJECT

public:
    explicit SendTradeIBReq(QObject* parent = nullptr);
    ~SendTradeIBReq() override;

    void OrderBuy(QString exchange, QString symbol, int orderType, int quantity, double price) override;
    void OrderSell(QString exchange, QString symbol, int orderType, int quantity, double price) override;
    void OrderRecall(QString orderNo) override;
    void TodayAll() override;
    void TodayDeal() override;
    void HistAll(QString fromDate, QString toDate) override;
    void HistDeal(QString fromDate, QString toDate) override;
    void ClientAuth(QString password) override;
    void PortfolIOSymbol(QString symbol, QString exchange) override;
    void TradeSetting() override;

    // The ids of the last history-orders and history-deals requests.
    unsigned int histAllReqId = 0;
    unsigned int histDealReqId = 0;

private slots:
    void slotOrderBuyRsq(int nErrorCode, const std::string& szErrorMsg);
    void slotOrderSellRsq(int nErrorCode, const std::string& szErrorMsg);
    void slotOrderRecallRsq(int nErrorCode, const std::string& szErrorMsg);
    void slotTodayAllRsq(int nErrorCode, const std::string& szErrorMsg);
    void slotTodayDealRsq(int nErrorCode, const std::string& szErrorMsg);
    void slotHistAllRsq(int nErrorCode, const std::string& szErrorMsg);
    void slotHistDealRsq(int nErrorCode, const std::string& szErrorMsg);
    void slotClientAuth(int nErrorCode, const std::string& szErrorMsg);
};
