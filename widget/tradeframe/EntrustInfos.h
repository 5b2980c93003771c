#pragma once

// The records of the trade lists: what a sender makes of each record of a trading reply,
// and what the views keep of each of today's orders for actions on its row. Texts are
// UTF-8, as the reply gave them.

#include <QMetaType>
#include <QStringList>
#include <QVector>

#include <string>

// One of today's orders, as the views act on it (cancel, details).
struct EntrustInfos
{
    std::string orderNo;
    std::string relatedOrderNo; // ST only
    std::string sideText;
    std::string symbol;
    std::string name;
    std::string price;
    std::string lossPrice;      // ST only
    std::string quantity;
    std::string orderTypeText;
    std::string assetType;      // ST only; "ContractFutures" for futures
    std::string futureType;     // ST only
    std::string contractUnit;   // ST only
    std::string validity;
    std::string createTime;     // "yyyy-MM-dd hh:mm:ss"
    std::string filledPrice;
    std::string filledQuantity;
    std::string currencyName;
    std::string currency;
    std::string updateTime;
};

// One record of a today's-order reply, as a sender hands it to the data manager.
struct STodayEntrust
{
    int relationFlag = 0; // the ST reply's mark for linked orders; 0 elsewhere
    std::string orderNo;
    std::string relatedOrderNo;
    std::string symbol;
    std::string name;
    std::string price;
    std::string lossPrice;
    std::string quantity;
    std::string orderType; // the order-type code, ST only
    std::string orderTypeText;
    std::string market;    // the reply's market code
    std::string sideText;
    std::string statusText;
    std::string createTime;
    std::string cancellable; // the reply's cancel-allowed flag text
    std::string assetType;
    std::string futureType;
    std::string contractUnit;
    std::string validity;
    std::string filledPrice;
    std::string filledQuantity;
    std::string currencyName;
    std::string currency;
    std::string updateTime;
};

// One deal or history record.
struct STradeRecord
{
    std::string market;
    std::string symbol;
    std::string name;
    std::string price;
    std::string quantity;
    std::string sideText;
    std::string statusText;
    std::string time;
    std::string assetType; // ST only
};

// QVector<EntrustInfos> and QVector<QStringList> are meta types through Qt's container rule.
Q_DECLARE_METATYPE(EntrustInfos)
