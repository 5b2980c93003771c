#pragma once

#include "CNonCopyable.h"
#include "EntrustInfos.h"
#include "kestwidget_export.h"

#include <QObject>
#include <QStringList>
#include <QVector>

// Turns the records of trading replies into the rows every trade list shows: one list of
// display texts per row, in a fixed column order, some cells packed as "a,b" or "a,b,c"
// for the painters to split. The first column is the market group of the record's market
// ("HKSE" → "HKEX", "HKEX" → "FU", …); a record whose market has no group gives no row.
// Today's orders come with one EntrustInfos per row, row i and record i describing the
// same order.
//
// The request senders call the builders and emit the notifications; views only listen.
// GUI thread only.
class KESTWIDGET_EXPORT CBaseDataManage : public QObject, public CNonCopyable
{
    Q_OBJECT

public:
    // Created on the first call, without parent; never destroyed.
    static CBaseDataManage* GetInstance();

    // Today's orders of the standard and IB accounts, 10 columns: group, symbol, name,
    // price, quantity (grouped), side, status, time of day, cancel flag, "".
    void BuildTodayList(const QVector<STodayEntrust>& records);
    // Today's orders of the ST account, 12 columns: "group,relation", asset type, symbol,
    // name, order type, "price,stop-loss price", quantity (grouped, "张" for futures),
    // side, status, time of day, cancel flag, "".
    void BuildTodayListST(const QVector<STodayEntrust>& records);
    // Today's orders of the fast-trade window, 8 columns: "group,relation,asset type",
    // "name,symbol", "price,stop-loss price,filled price", "quantity(张),filled quantity",
    // "side,status", cancel flag, "", "".
    void BuildFastTodayList(const QVector<STodayEntrust>& records);
    // Deals and history, 8 columns (9 with the asset type after the group): group,
    // symbol, name, price, quantity (grouped, "张" for futures), side, status, time
    // (time of day for today's deals, as received for history).
    void BuildTodayDeals(const QVector<STradeRecord>& records, bool withAssetType);
    void BuildHistAll(const QVector<STradeRecord>& records, bool withAssetType);
    void BuildHistDeal(const QVector<STradeRecord>& records, bool withAssetType);

signals:
    void sigTodayAll(QVector<QStringList> rows, QVector<EntrustInfos> records);
    void sigFastTodayAll(QVector<QStringList> rows, QVector<EntrustInfos> records);
    void sigTodayDeal(QVector<QStringList> rows);
    void sigHistAll(QVector<QStringList> rows);
    void sigHistDeal(QVector<QStringList> rows);
    // The trade login's reply: error code, the reply's status (-1 after a transport
    // error) and [transport text, server text, trade token].
    void sigClientAuthRsp(int code, double status, QStringList texts);
    // Listeners read the reply object of their channel themselves.
    void sigPortfolIOSymbolRsp();
    // An accepted portfolio reply of the account kind, whoever asked (a position list, an
    // account observer): it tells positions and cash together, and every list and observer
    // of the kind takes it at once, so that no figure adds new cash to old positions.
    void sigPortfolioRsp(int kind);
    void sigStockDerailRsp();
    void sigTradeSettingRsp();

private:
    CBaseDataManage();
    ~CBaseDataManage() override = default;
};
