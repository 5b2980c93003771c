#pragma once

// The constant tables that the order panels, the stop-profit/stop-loss panel and its
// confirmation, the fast-trade window and the position lists share. Filled when the
// library loads and only read afterwards; read them through GetMapValue, which never
// inserts.
//
// Order types travel as the trade center's codes 1 to 13 (OrderAdd::OrderType).

#include "OrderAdd.h"
#include "kestwidget_export.h"

#include <QPair>
#include <QString>
#include <QVector>

#include <map>

class QWidget;

// The value stored under the key, or the value type's default (an empty text, an empty
// list, 0) when the table lacks the key.
template <class Map, class Key>
typename Map::mapped_type GetMapValue(const Map& table, const Key& key)
{
    const auto it = table.find(key);
    return it == table.end() ? typename Map::mapped_type() : it->second;
}

// Product type (0 stock, 1 contract for difference, 2 futures) to the back end's asset
// type key and to its caption.
extern KESTWIDGET_EXPORT const std::map<int, QString> ProductTypeKeys;
extern KESTWIDGET_EXPORT const std::map<int, QString> ProductTypeNames;
// The same tables under the names the account side uses.
extern KESTWIDGET_EXPORT const std::map<int, QString>& AssetTypeKeys;
extern KESTWIDGET_EXPORT const std::map<int, QString>& AssetTypeNames;

// Validity of a stop order (0 day order, 1 good till cancelled) to its back-end key and
// its caption.
extern KESTWIDGET_EXPORT const std::map<int, QString> ValidityKeys;
extern KESTWIDGET_EXPORT const std::map<int, QString> ValidityNames;

// Stop kind (0 take-profit, 1 stop-loss, 2 both, one cancelling the other) to the back
// end's order type key.
extern KESTWIDGET_EXPORT const std::map<int, QString> StopOrderKeys;
extern KESTWIDGET_EXPORT const std::map<int, QString>& StopOrderTypeKeys;

// Default offsets of futures stop prices from the reference price, by condition code
// "<family>_<side>_<price>": family I (HSI, MHI), GC or SI; side S or B; price PE
// (take-profit order), LE (stop-loss order) or LT (stop-loss trigger).
extern KESTWIDGET_EXPORT const std::map<QString, double> StopConditionOffsets;

// Prices and ticks are compared and stepped in whole units of 0.0001 (prices carry at most
// four decimals). PriceToUnits rounds to the nearest unit and answers false for a value
// that has no whole number of units in 64 bits (not finite, or beyond 10^14).
constexpr qint64 kPriceUnitsPerOne = 10000;
KESTWIDGET_EXPORT bool PriceToUnits(double price, qint64* units);

// One band of a market's price steps. The band text says which prices it holds: "a-b"
// strictly between a and b, "-b" strictly below b, "a-" strictly above a, "a" exactly a;
// an empty bound reads as 0, a text of more parts holds nothing.
// Going down from a price of the band steps by downTick, going up by upTick; the two
// differ only at a boundary.
struct KESTWIDGET_EXPORT SpreadBand
{
    QString bandText;
    double downTick = 0.0;
    double upTick = 0.0;

    // Whether the band holds the price. Prices and bounds are compared in whole units of
    // 0.0001, so that a price computed by stepping still meets its boundary.
    bool Contains(double price) const;
};

// Trade market code ("US", "HKEX", "SHA", "SZA") to its bands. Futures have no list: they
// step by the minimum price change of their quote.
extern KESTWIDGET_EXPORT const std::map<QString, QVector<SpreadBand>> PriceSpreadTable;
// The same table and band under the names the account side uses.
extern KESTWIDGET_EXPORT const std::map<QString, QVector<SpreadBand>>& PriceStepTable;
using SPriceStep = SpreadBand;

// The down and up tick (first, second) of the price on the market, from the first band
// that holds it; 0.01 both ways when no band does or the market has no list.
KESTWIDGET_EXPORT QPair<double, double> GetSpreadTicks(const QString& market, double price);

// Rows of the stop-order confirmation: row id to its caption, and stop kind to the rows
// it shows, top to bottom.
extern KESTWIDGET_EXPORT const std::map<int, QString> StopOrderLabels;
extern KESTWIDGET_EXPORT const std::map<int, QVector<int>> StopOrderLabelRows;

// Tab index of the fast-trade window to its caption.
extern KESTWIDGET_EXPORT const std::map<int, QString> FastTradeTabNames;

// Path of the contract badge drawn before a code of the trade market ("US", "HKEX", "SHA",
// "SZA", "FU"; exact and case-sensitive), from the style sheet; empty for any other code.
KESTWIDGET_EXPORT QString GetContractIcon(const QString& market);

// Fixes the order panel at its size hint and tells the trade page and the fast-trade
// window to lay their order areas out again.
KESTWIDGET_EXPORT void ResizeTradeOperation(QWidget* widget);
// The panel an order area shows for a Signal_ChangeTradeOrders value: the order-entry
// panel for 0, the stop-profit/stop-loss panel for 1, null for any other value.
KESTWIDGET_EXPORT QWidget* OrderAreaPanel(int orders, QWidget* orderPanel, QWidget* profitLossPanel);
