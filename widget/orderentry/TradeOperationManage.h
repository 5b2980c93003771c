#pragma once

#include "QuoteCenterTypes.h"
#include "VornQtQuoteDataCenterCommonInfo.h"
#include "kestwidget_export.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class CDynaShowInfo;
class CRequestObj;
class CStaticShowInfo;

// The rules every order panel and the stop-profit/stop-loss panel share: the lot size, name
// and last price of the instrument being traded (from the quote library's trade-handicap
// object), tick sizes, stepping a price by a tick and a quantity by a lot, the checks of a
// typed price and quantity with the texts of their warnings, and the "trade" usage events.
//
// The operations keep no state; they are static so that tests and panels call them alike.
// GUI thread only.
class KESTWIDGET_EXPORT TradeOperationManage : public QObject
{
    Q_OBJECT

public:
    // What a check of a typed price or quantity found. A warning never blocks an order;
    // a refusal does (the rule itself is unusable: a zero tick or lot).
    enum ECheckResult {
        Check_Ok = 0,
        Check_Warn = 1,    // off the tick grid, or not a whole number of lots
        Check_Refused = 2, // no usable tick or lot, or a price that is no price
    };

    // What the quotes told of one instrument so far.
    struct TradeQuote
    {
        std::optional<int> lotSize;
        QString name;
        std::optional<double> minPriceChange; // futures only
        std::optional<double> lastPrice;
    };

    // The process's instance, created on first use. It follows the trade-handicap object
    // as soon as the quote library has created it (GetQuoteAPI()->Init).
    static TradeOperationManage* GetInstance();

    // The down tick (stepping down from the price, and the tick of the tick check) and
    // the up tick of the price on the trade market, from the price-step table. A market
    // without rules ("FU" and any other) and a price that is not finite leave both
    // outputs as they were.
    static void GetPriceTick(double price, double* downTick, double* upTick, const QString& market);
    // One tick down (direction 0) or up (1) from the price: the price first drops to the
    // tick grid at or below it, then moves one tick (10.005 with tick 0.01 gives 9.99 and
    // 10.01). Prices and ticks count in whole units of 0.0001. Writes the result and
    // returns whether it is 0 or more; another direction writes nothing and returns
    // whether *result already is. A tick below 0.0001 or a price that is not finite
    // writes nothing and returns false.
    static bool StepPrice(double price, double tick, int direction, double* result);
    // One lot down (0) or up (1) from the quantity, first dropped to a whole number of
    // lots (250 with lot 100 gives 100 and 300). As StepPrice for the result; a lot below
    // 1, or a result beyond the range of int, writes nothing and returns false.
    static bool StepQuantity(int quantity, int lot, int direction, int* result);

    // The tick check of every order panel: price and tick rounded to whole units of
    // 0.0001, on the grid exactly when the tick divides the price.
    static ECheckResult CheckTickSize(double price, double tick);
    // The lot check: a whole number of lots (0 included).
    static ECheckResult CheckLotSize(int quantity, int lot);

    // The HTML texts of the warnings. Names, codes and price kinds are written as text,
    // never read as markup.
    static QString LotSizeWarningText(const QString& name, const QString& code, int lotSize, int quantity);
    static QString TickSizeWarningText(const QString& name, const QString& code, double tick, double price);
    static QString StopTickSizeWarningText(const QString& priceKind, const QString& name, const QString& code,
                                           double tick, double price);
    static QString PositionChangeText(int currentQuantity, int newQuantity);

    // An order-book volume with its unit written out: "2.5K" gives "2500", "1.5M"
    // "1500000" (exactly, rounded to a whole number). A text without a trailing "K" or
    // "M", or whose number is not a plain decimal, comes back unchanged.
    static QString ExpandVolumeText(const QString& volume);

    // Queue the "trade" usage event of an order button: the contract, the price type of
    // the order type code, the fraction choice (0 typed, 1 all, 2 a half, 3 a third, 4 a
    // quarter) and the side text.
    static void ReportOrderClick(const QString& contract, int orderTypeCode, int fraction, const QString& side);
    static void ReportStopOrderClick(const QString& contract, const QString& orderType, int fraction,
                                     const QString& side);

    // The lot, name, minimum change and last price that arrived for the trade instrument
    // `key` since it became the trade instrument; nothing for any other instrument. The
    // quote library may hand out a cached record while the instrument changes, before a
    // panel has cleared for it: the panel takes it from here after its clear.
    TradeQuote KnownQuote(const instrument_key& key) const;

    // What a static record tells of its instrument: lot (below 1: 1 for futures, else 100),
    // name and, for futures, the minimum change. False, with nothing written, for a record
    // whose exchange has no trade market.
    static bool ReadStaticQuote(const CStaticShowInfo& info, TradeQuote* quote);
    // The last price of a snapshot; nothing for "--" or any text that is no finite number.
    static std::optional<double> ReadLastPrice(const CDynaShowInfo& info);

    // The price on the tick grid nearest to it, in whole units of 0.0001; the price as it
    // is for a tick below 0.0001 or a price that is not finite.
    static double NearestOnTick(double price, double tick);
    // The price on the tick grid toward the side that trades: up for a buy, down for a sell
    // (a price on the grid stays), so that an order at the last price does not wait behind
    // it. As NearestOnTick for a tick or price it cannot use.
    static double OnTickToward(double price, double tick, bool buy);

signals:
    void sigLotSize(int lotSize, QString name);
    void sigLastPrice(double lastPrice);
    void sigMinPriceChange(double stepPrice);

private slots:
    // Read while the quote library delivers the record (it owns it); only records of the
    // current trade instrument count.
    void SlotgetHandNum(CStaticShowInfo* pShowInfo, VornQtQuoteDataCenterCommonInfo commonInfo);
    void SlotgetLastPrice(CDynaShowInfo* pShowInfo, VornQtQuoteDataCenterCommonInfo commonInfo);

private:
    TradeOperationManage();
    // Connects the trade-handicap object once the quote library has made it.
    void FollowTradeHandicap();

    // The quote of the trade instrument, started afresh for each new one.
    TradeQuote& QuoteOfCurrent();
    void ForgetOtherInstrument(const instrument_key& key);

    QPointer<CRequestObj> m_source;
    instrument_key m_quoteKey;
    TradeQuote m_quote;
    QMetaObject::Connection m_staticConnection;
    QMetaObject::Connection m_dynaConnection;
};
