#pragma once

#include "CBaseTradeReqSend.h"

struct SStopProfitLoss;

// The trade request sender of the ST account (account kind 3). Orders name their market
// and asset type together, "HKEX/Stock": the asset type must be "Stock", "CfdOnStock" or
// "ContractFutures", or nothing is sent. History asks for the first 100 records without a
// page; trade settings are asked for; today's orders feed the ST list and then the
// fast-trade list. It also places the stop-profit/stop-loss orders.
class KESTWIDGET_EXPORT SendTradeSTReq : public CBaseTradeReqSend
{
    Q_OBJECT

public:
    explicit SendTradeSTReq(QObject* parent = nullptr);
    ~SendTradeSTReq() override;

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

    // A stop-profit/stop-loss order: the trade market ("HKEX", "FU", …) and code, the
    // quantity (a whole number), the take-profit price, the stop-loss price and its
    // trigger price (decimals with at most three places), the side (0 buy, 1 sell), the
    // stop kind's key, the validity key and the asset type. Values that are not so are
    // refused with the failure notice; nothing is sent then.
    void PlOrderAdd(QString marketType, QString code, QString quantity, QString profitEntrustPrice,
                    QString lossEntrustPrice, QString lossTriggerPrice, int side, QString stopTypeKey,
                    QString validityKey, QString productType);
    // The same order from the stop-order record of the stop-profit/stop-loss panel.
    void PlOrderAdd(const SStopProfitLoss& order);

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
    void slotTradeSettingRsq(int nErrorCode, const std::string& szErrorMsg);
    void sltRspPlOrderAdd(int nErrorCode, const std::string& szErrorMsg);

private:
    void SendOrder(const QString& exchange, const QString& symbol, int orderType, int quantity, double price,
                   int side, const QString& title, void (SendTradeSTReq::*slot)(int, const std::string&));
};
