#pragma once

#include "kestwidget_export.h"

#include <QString>

#include <array>
#include <optional>

// What an order of the ST account may reach: the largest quantity the account's buying
// power pays for, commissions included, and the estimated change of the margin that an
// order brings. The back end has the final say; these figures only fill the quantity
// (the fraction buttons) and the estimate label.
namespace StOrderCapacity {

// The commission sets of the trade-setting reply, in the order of CommissionKeys().
enum CommissionSet {
    Set_StockHKEX = 0,
    Set_StockUS,
    Set_StockCN,
    Set_CfdHKEX,
    Set_CfdUS,
    Set_CfdCN,
    Set_ComexGold,
    Set_ComexSilver,
    Set_HSIndices,
    Set_MiniHSIndices,
    Set_Count
};

// The trade-setting key of each set ("Stock.HKEX", …).
KESTWIDGET_EXPORT const std::array<const char*, Set_Count>& CommissionKeys();

struct Commission
{
    double commission = 0;   // per share (Stock.US) or a rate of the amount (the others)
    double minimum = 0;      // minimum commission
    double otherMinimum = 0; // other minimum charge
};
using Commissions = std::array<Commission, Set_Count>;

// The buying power of the per-symbol reply.
struct BuyingPower
{
    double cash = 0;           // total_avail_cash_pp
    double margin = 0;         // total_avail_margin_pp
    double cfd = 0;            // total_avail_margin_pp_cfd
    double futuresInitial = 0; // the account's futures initial margin
    int marginInUse = 0;
};

// The order a quantity is sought for: trade market ("FU" for futures), product text
// ("股票", "差价合约"; not read for futures), futures type, price and last price.
struct Order
{
    QString tradeMarket;
    QString product;
    QString futuresType;
    double price = 0;
    double lastPrice = 0;
};

// The largest quantity, before lots: 0 for a combination without a formula, and where a
// divisor is 0, an input is not finite or the result is negative.
KESTWIDGET_EXPORT double MaximumQuantity(const Order& order, const Commissions& sets, const BuyingPower& power);

// A fraction button's share of the maximum (divisor 1 all, 2 a half, …) in whole lots; 0
// for a maximum that is no number or below 0, and for a lot below 1.
KESTWIDGET_EXPORT int FractionQuantity(double maximum, int divisor, int lot);

// The estimate's text, "<buy>(买入)  <sell>(卖出)": how the margin changes when the
// quantity is bought or sold against the position. Futures: by the instrument's initial
// margin per contract. CFDs: by the amount and the price over the leverage; without a
// leverage above 0 there is no text (the label stays as it was).
KESTWIDGET_EXPORT QString FuturesMarginChange(int quantity, int position, double initialMargin);
KESTWIDGET_EXPORT std::optional<QString> CfdMarginChange(int quantity, int position, double amount, double price,
                                                         double leverage);

} // namespace StOrderCapacity
