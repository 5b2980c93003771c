#pragma once

#include "CBaseTradeReqSend.h"

// The trade request sender of the standard and the global account (account kinds 0 and 1).
// Today's orders feed the ordinary list and then the fast-trade list; only the first page
// (100 records) of history is asked for, and each history reply takes the records of the
// last request of its kind. Trade settings are not asked for on this back end.
class KESTWIDGET_EXPORT SendTradeReq : public CBaseTradeReqSend
{
    Q_OBJECT

public:
    explicit SendTradeReq(QObject* parent = nullptr);
    ~SendTradeReq() override;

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
