/*
 * Turns commission sets and buying power into a largest order quantity, and a quantity into the
 * text of its margin change. MaximumQuantity hands the order to Formula, which picks one
 * calculation by market and product; a division that cannot be used travels up as an empty
 * optional and ends as 0. FractionQuantity cuts a share of such a figure down to whole lots. The
 * two margin functions differ only in the amounts they pass to MarginChange.
 */
#include "StOrderCapacity.h"

#include "LocaleNumber.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace StOrderCapacity {

namespace {

// Exchange and stamp charges the formulas set aside, as fractions of the amount.
constexpr double kUsFeeFactor = 1.000013;
constexpr double kUsFeeFloor = 0.01;
constexpr double kHkCharges = 0.001077;
constexpr double kCnCharges = 0.0001087;
constexpr double kCnMarginCharge = 0.001;

const QString kCfd = QStringLiteral("差价合约");
const QString kStock = QStringLiteral("股票");

// A quotient that is a usable quantity, or nothing: no divisor of 0, nothing infinite.
std::optional<double> Quotient(double numerator, double divisor)
{
    if (divisor == 0 || !std::isfinite(numerator) || !std::isfinite(divisor))
        return std::nullopt;
    const double result = numerator / divisor;
    // Finite operands can still overflow, as 1e300 / 1e-300 does, so the result is tested as well.
    return std::isfinite(result) ? std::optional<double>(result) : std::nullopt;
}

std::optional<double> Futures(const Commission& set, const BuyingPower& power)
{
    const double m = power.margin;
    const double i = power.futuresInitial;
    const double c = set.commission;
    const double o = set.otherMinimum;
    // The fees' part of the margin if all of it went into contracts costing i + c + o each: with m
    // 10000, i 980, c 15 and o 5 it is 10000 * 20 / 1000 = 200. Twice that, or twice the minimum
    // if larger, comes off before dividing by i.
    const std::optional<double> share = Quotient(m * (c + o), i + c + o);
    if (!share)
        return std::nullopt;
    return Quotient(m - 2 * std::max(*share, set.minimum + o), i);
}

std::optional<double> StockUS(const Commission& set, const BuyingPower& power, double price, double last)
{
    const double b = power.cash;
    const double c = set.commission;
    // What the cash buys in shares alone once each share also costs c; b minus this is the
    // commission. Cash 10100 at price 100 and c 1 gives 10000, so 100 of commission.
    const std::optional<double> perCash = Quotient(b * price, price + c);
    const std::optional<double> feeCash = Quotient(b, kUsFeeFactor);
    if (!perCash || !feeCash)
        return std::nullopt;
    const std::optional<double> onCash =
        Quotient(b - std::max(b - *feeCash, kUsFeeFloor) - std::max(b - *perCash, set.minimum), price);
    // With no margin in use the cash figure stands alone; otherwise the smaller of the cash and
    // margin figures wins.
    if (!onCash || power.marginInUse <= 0)
        return onCash;
    const double m = power.margin;
    const std::optional<double> perMargin = Quotient(m * last, last + c);
    const std::optional<double> feeMargin = Quotient(m, kUsFeeFactor);
    if (!perMargin || !feeMargin)
        return std::nullopt;
    // The margin side divides by the last price, not the order's, and takes the commission twice
    // but the fee once.
    const std::optional<double> onMargin =
        Quotient(m - std::max(m - *feeMargin, kUsFeeFloor) - 2 * std::max(m - *perMargin, set.minimum), last);
    return onMargin ? std::optional<double>(std::min(*onCash, *onMargin)) : std::nullopt;
}

// Hong Kong and mainland stocks: the charges and the commission are rates of the amount.
std::optional<double> StockByRate(const Commission& set, const BuyingPower& power, double price, double last,
                                  double charges, double marginCharge)
{
    const double b = power.cash;
    const double c = set.commission;
    // Cash 100000 at price 10 with charges of 0.001077, a commission rate of 0.0003 and a minimum
    // of 50: 107.7 and max(30, 50) come off, leaving 99842.3 / 10 = 9984.23 shares.
    const std::optional<double> onCash = Quotient(b - b * charges - std::max(b * c, set.minimum), price);
    if (!onCash || power.marginInUse <= 0)
        return onCash;
    const double m = power.margin;
    const std::optional<double> onMargin =
        Quotient(m - 2 * m * charges - 2 * std::max(m * c, set.minimum) - m * marginCharge, last);
    return onMargin ? std::optional<double>(std::min(*onCash, *onMargin)) : std::nullopt;
}

std::optional<double> CfdUS(const Commission& set, const BuyingPower& power, double last)
{
    const double k = power.cfd;
    const std::optional<double> perShare = Quotient(k * last, last + set.commission);
    if (!perShare)
        return std::nullopt;
    return Quotient(k - 2 * std::max(k - *perShare, set.minimum), last);
}

std::optional<double> CfdHKEX(const Commission& set, const BuyingPower& power, double last)
{
    const double k = power.cfd;
    return Quotient(k - 2 * std::max(k * set.commission, set.minimum), last);
}

const Commission* FuturesSet(const QString& futuresType, const Commissions& sets)
{
    if (futuresType == QLatin1String("GC"))
        return &sets[Set_ComexGold];
    if (futuresType == QLatin1String("SI"))
        return &sets[Set_ComexSilver];
    if (futuresType == QLatin1String("HSI"))
        return &sets[Set_HSIndices];
    if (futuresType == QLatin1String("MHI"))
        return &sets[Set_MiniHSIndices];
    return nullptr;
}

std::optional<double> Formula(const Order& order, const Commissions& sets, const BuyingPower& power)
{
    const QString& market = order.tradeMarket;
    const double p = order.price;
    const double l = order.lastPrice;
    if (market == QLatin1String("FU")) {
        static const Commission kNone;
        const Commission* set = FuturesSet(order.futuresType, sets);
        // A futures type without a set counts with zero commissions, so its maximum is simply
        // margin / initial margin.
        return Futures(set ? *set : kNone, power);
    }
    if (order.product == kStock) {
        if (market == QLatin1String("US"))
            return StockUS(sets[Set_StockUS], power, p, l);
        if (market == QLatin1String("HKEX"))
            return StockByRate(sets[Set_StockHKEX], power, p, l, kHkCharges, 0);
        if (market == QLatin1String("SHA") || market == QLatin1String("SZA"))
            return StockByRate(sets[Set_StockCN], power, p, l, kCnCharges, kCnMarginCharge);
    } else if (order.product == kCfd) {
        if (market == QLatin1String("US"))
            return CfdUS(sets[Set_CfdUS], power, l);
        if (market == QLatin1String("HKEX"))
            return CfdHKEX(sets[Set_CfdHKEX], power, l);
    }
    return 0.0;
}

QString Amount(double value)
{
    return FormatLocaleMoney(value);
}

QString Signed(double value)
{
    return value >= 0 ? QLatin1Char('+') + Amount(value) : Amount(value);
}

// full: the change of the whole quantity; perUnit: that of one share or contract, for an
// order that first closes the position and then opens the other way.
QString MarginChange(int quantity, int position, double full, double perUnit)
{
    // Position -300, buying 500 at 10 per unit: closing 300 frees 3000 and opening 200 takes 2000,
    // which is (2 * 300 - 500) * 10 = +1000. A flat position holds 0, so selling from it also
    // shows a decrease.
    const double q = quantity;
    const double held = std::abs(double(position));
    QString buy;
    QString sell;
    if (position < 0) {
        sell = QLatin1Char('-') + Amount(full);
        buy = held >= q ? QLatin1Char('+') + Amount(full) : Signed((2 * held - q) * perUnit);
    } else {
        buy = QLatin1Char('-') + Amount(full);
        sell = held >= q ? QLatin1Char('+') + Amount(full) : Signed((2 * held - q) * perUnit);
    }
    return buy + QStringLiteral("(买入)  ") + sell + QStringLiteral("(卖出)");
}

} // namespace

const std::array<const char*, Set_Count>& CommissionKeys()
{
    static const std::array<const char*, Set_Count> keys = {
        "Stock.HKEX",      "Stock.US",        "Stock.CN",
        "CfdOnStock.HKEX", "CfdOnStock.US",   "CfdOnStock.CN",
        "ContractFutures.ComexGold", "ContractFutures.ComexSilver",
        "ContractFutures.HSIndices", "ContractFutures.MiniHSIndices",
    };
    return keys;
}

double MaximumQuantity(const Order& order, const Commissions& sets, const BuyingPower& power)
{
    const std::optional<double> maximum = Formula(order, sets, power);
    return maximum && *maximum > 0 ? *maximum : 0.0;
}

int FractionQuantity(double maximum, int divisor, int lot)
{
    if (!std::isfinite(maximum) || maximum < 0 || divisor < 1 || lot < 1)
        return 0;
    // The cap comes before the conversion, since a double beyond the integer range has no defined
    // integer value. A maximum of 1234.7 with divisor 3 and lot 100 goes 1234, 411, 4 lots, 400.
    const qint64 whole = maximum >= double(INT_MAX) ? INT_MAX : qint64(std::trunc(maximum));
    return int((whole / divisor / lot) * lot);
}

QString FuturesMarginChange(int quantity, int position, double initialMargin)
{
    // Multiplied as doubles, so a large quantity cannot overflow an int.
    return MarginChange(quantity, position, double(quantity) * initialMargin, initialMargin);
}

std::optional<QString> CfdMarginChange(int quantity, int position, double amount, double price, double leverage)
{
    // Written as a negation so that a NaN leverage is refused too.
    if (!(leverage > 0) || !std::isfinite(leverage))
        return std::nullopt;
    return MarginChange(quantity, position, amount / leverage, price / leverage);
}

} // namespace StOrderCapacity
