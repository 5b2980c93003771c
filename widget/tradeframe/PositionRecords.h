#pragma once

#include "CRspPortfolIO.h"
#include "CRspPortfolioIB.h"
#include "CRspPortfolioST.h"
#include "GlobalSignalTypes.h"
#include "QuoteCenterTypes.h"
#include "UserMngReply.h"
#include "kestwidget_export.h"

#include <QMetaType>

#include <map>
#include <optional>
#include <string>
#include <utility>

// One position as a portfolio reply of any account kind delivers it. Quantities and
// prices stay the reply's texts; the lists read them as numbers where they compute.
struct KESTWIDGET_EXPORT portfolio_product
{
    int isCfd = 0;     // 1 for a contract for difference on a stock
    int assetType = 0; // 0 stock, 1 CFD on a stock, 2 futures contract
    std::string symbol; // as the trade back end writes it (Hong Kong stocks with five digits)
    std::string market;
    std::string name;
    std::string quantity; // signed; negative for a short position
    std::string availSellQuantity;
    std::string cost;
    std::string rate;
    std::string loanPercent;
    std::string contractUnit;
    std::string futureType;
    std::string futureInitial;

    void clear();

    // The fields of each account kind's record: kinds 0 and 1, kind 2 (IB), kind 3 (ST).
    static portfolio_product From(const CRspPortfolIO::StProduct& record);
    static portfolio_product From(const CRspPortfolioIB::StProductIB& record);
    static portfolio_product From(const CRspPortfolioST::StProductST& record);
};

Q_DECLARE_METATYPE(portfolio_product)

// What a position list keeps: per asset type (0, 1, 2) its positions by instrument.
using PositionMap = std::map<instrument_key, PostionInfo>;
using PositionStore = std::map<int, PositionMap>;

// A store with the three asset-type maps, empty.
KESTWIDGET_EXPORT PositionStore MakePositionStore();

// The key of a position in the store and in the quote subscriptions: its market and its
// code in the quote form (CHkCode), so that "00700" and "0700" are one instrument and
// "80737" keeps every digit.
KESTWIDGET_EXPORT instrument_key PositionKey(const QString& market, const QString& symbol);

// The position totals for the account panels: kinds 0 to 2
// over the stocks as CGlobalVar::Signal_PositionAmount (long value, loan value, short
// value, profit); kind 3 as CGlobalVar::Signal_SxaoPositionAmount (stock long value,
// futures and CFD long value, futures and CFD short value, stock profit, futures and CFD
// profit), futures valued with their contract unit. A position without a price yet
// counts with price 0.
KESTWIDGET_EXPORT void calcPositionAmount(const PositionStore& store, EmBroker broker);

// The same totals kept up to date position by position: each position's numbers are read
// once when it is set and its price when that changes, so emitting costs no text parsing.
class KESTWIDGET_EXPORT PositionTotals
{
public:
    // Takes the position's numbers, price included (a text that is no number counts 0).
    void Set(int assetType, const instrument_key& key, const PostionInfo& info);
    void SetPrice(const instrument_key& key, const QString& price);
    void Clear();
    // Emits the totals of the account kind as calcPositionAmount does.
    void Emit(EmBroker broker) const;

private:
    struct Numbers
    {
        double quantity = 0;
        double price = 0;
        double rate = 0;
        double cost = 0;
        double contractUnit = 0;
        double loanPercent = 0;
    };
    // By asset type and instrument: a stock and a CFD of one instrument are two positions.
    std::map<std::pair<int, instrument_key>, Numbers> m_positions;
};

// What a row shows for a price: the market value (q x p x u), the reference profit
// (u x q x (p - cost)) as grouped text, the profit ratio (against the cost, in the
// position's direction; "--" for cost 0) and the colour role of the profit (KestConfig
// ColorType: 1 up, 2 down, 0 unchanged).
struct KESTWIDGET_EXPORT PositionFigures
{
    double amount = 0;
    QString profitText;
    QString ratioText;
    int colorType = 0;
};
KESTWIDGET_EXPORT PositionFigures PositionFiguresAt(int quantity, double price, double cost, double contractUnit);

// The quantity a close action of a position list sends: a quarter, a third or a half of
// the signed quantity (whole shares toward zero) or all of it, by the action button's
// object name ("action_cls14", "action_cls13", "action_cls12", "action_cls"); nothing for
// any other button. The caller refuses a result of 0.
KESTWIDGET_EXPORT std::optional<int> PositionClosePart(const QString& actionName, int quantity);
