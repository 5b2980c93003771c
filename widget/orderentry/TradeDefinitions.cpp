/*
 * Holds the lookup tables the order windows share, and the search for a price's step.
 * GetSpreadTicks walks a market's bands and takes the first whose Contains accepts the price;
 * price and bounds both pass through PriceToUnits, so they are compared as integers rather than
 * doubles. Two of the tables depend on each other: the row lists of the stop-order confirmation
 * hold ids of its caption table. The functions at the end choose a badge, choose a panel, or fix a
 * panel's size and announce it.
 */
#include "TradeDefinitions.h"

#include "CGlobalSignal.h"
#include "CStyleConfig.h"

#include <QStringList>
#include <QWidget>

#include <cmath>

const std::map<int, QString> ProductTypeKeys = {
    {0, "Stock"},
    {1, "CfdOnStock"},
    {2, "ContractFutures"},
};

const std::map<int, QString> ProductTypeNames = {
    {0, "股票"},
    {1, "差价合约"},
    {2, "期货"},
};

const std::map<int, QString>& AssetTypeKeys = ProductTypeKeys;
const std::map<int, QString>& AssetTypeNames = ProductTypeNames;

const std::map<int, QString> ValidityKeys = {
    {0, "DayOrder"},
    {1, "GoodTillCancel"},
};

const std::map<int, QString> ValidityNames = {
    {0, "当日有效"},
    {1, "撤单前有效"},
};

const std::map<int, QString> StopOrderKeys = {
    {0, "Limit"},
    {1, "StopLimit"},
    {2, "OCO"},
};

const std::map<int, QString>& StopOrderTypeKeys = StopOrderKeys;

const std::map<QString, double> StopConditionOffsets = {
    {"I_S_PE", 120.0},  {"GC_S_PE", 4.0},  {"SI_S_PE", 0.3},
    {"I_S_LE", -100.0}, {"GC_S_LE", -3.0}, {"SI_S_LE", -0.2},
    {"I_S_LT", -95.0},  {"GC_S_LT", -2.8}, {"SI_S_LT", -0.18},
    {"I_B_PE", -120.0}, {"GC_B_PE", -4.0}, {"SI_B_PE", -0.3},
    {"I_B_LE", 100.0},  {"GC_B_LE", 3.0},  {"SI_B_LE", 0.2},
    {"I_B_LT", 95.0},   {"GC_B_LT", 2.8},  {"SI_B_LT", 0.18},
};

// The Hong Kong rows follow the exchange's spread table; US prices below one dollar step
// by 0.001; the mainland bands "-" hold only negative prices, so those markets step by the
// reader's default 0.01.
const std::map<QString, QVector<SpreadBand>> PriceSpreadTable = {
    {"US", {
        {"-1", 0.001, 0.001},
        {"1", 0.001, 0.01},
        {"1-", 0.01, 0.01},
    }},
    {"HKEX", {
        {"-0.25", 0.001, 0.001},
        {"0.25", 0.001, 0.005},
        {"0.25-0.5", 0.005, 0.005},
        {"0.5", 0.005, 0.01},
        {"0.5-10", 0.01, 0.01},
        {"10", 0.01, 0.02},
        {"10-20", 0.02, 0.02},
        {"20", 0.02, 0.05},
        {"20-100", 0.05, 0.05},
        {"100", 0.05, 0.1},
        {"100-200", 0.1, 0.1},
        {"200", 0.1, 0.2},
        {"200-500", 0.2, 0.2},
        {"500", 0.2, 0.5},
        {"500-1000", 0.5, 0.5},
        {"1000", 0.5, 1.0},
        {"1000-2000", 1.0, 1.0},
        {"2000", 1.0, 2.0},
        {"2000-5000", 2.0, 2.0},
        {"5000", 2.0, 5.0},
        {"5000-", 5.0, 5.0},
    }},
    {"SHA", {
        {"-", 0.01, 0.01},
    }},
    {"SZA", {
        {"-", 0.01, 0.01},
    }},
};

const std::map<QString, QVector<SpreadBand>>& PriceStepTable = PriceSpreadTable;

namespace {

// Beyond this a price has no whole number of 0.0001 units in a 64-bit integer.
constexpr double kLargestPrice = 1e14;

// A bound of a band text, read as a C-locale decimal; an empty or unreadable one is 0.
qint64 BoundUnits(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    qint64 units = 0;
    return ok && PriceToUnits(value, &units) ? units : 0;
}

} // namespace

bool PriceToUnits(double price, qint64* units)
{
    // The limit keeps the product in range: 1e14 * 10000 is 1e18, below the 64-bit maximum of
    // about 9.22e18. It must be tested first because llround has no defined result beyond that
    // range.
    if (!std::isfinite(price) || std::fabs(price) >= kLargestPrice)
        return false;
    *units = std::llround(price * double(kPriceUnitsPerOne));
    return true;
}

bool SpreadBand::Contains(double price) const
{
    qint64 units = 0;
    if (!PriceToUnits(price, &units))
        return false;
    // The number of parts tells the kind of band: "0.25" splits into one, "0.25-0.5" into two, and
    // "-0.25" into two with the first empty. A negative bound therefore cannot be written in a
    // band text.
    const QStringList bounds = bandText.split(QLatin1Char('-'));
    if (bounds.size() == 1)
        return units == BoundUnits(bounds[0]);
    if (bounds.size() != 2)
        return false;
    if (bounds[0].isEmpty())
        return units < BoundUnits(bounds[1]);
    if (bounds[1].isEmpty())
        return units > BoundUnits(bounds[0]);
    return BoundUnits(bounds[0]) < units && units < BoundUnits(bounds[1]);
}

QPair<double, double> GetSpreadTicks(const QString& market, double price)
{
    // GetMapValue returns a copy of the list, which the loop keeps alive; an unknown market gives
    // an empty one. The HKEX price 10 meets the band "10" and answers 0.01 down and 0.02 up.
    for (const SpreadBand& band : GetMapValue(PriceSpreadTable, market)) {
        if (band.Contains(price))
            return {band.downTick, band.upTick};
    }
    return {0.01, 0.01};
}

const std::map<int, QString> StopOrderLabels = {
    {0, "产品类型："},
    {1, "方向："},
    {2, "代码："},
    {3, "名称："},
    {4, "订单类型："}, // the take-profit order
    {5, "订单类型："}, // the stop-loss order
    {6, "止盈委托价："},
    {7, "止损委托价："},
    {8, "止损触发价："},
    {9, "数量："},
    {10, "合约规模："},
    {11, "有效期限："},
    {12, "提示：当触发一个条件后，另一条订单自动撤单。"},
};

// The numbers are ids of StopOrderLabels, so a row added here needs its caption there. Kind 2
// shows both order types, stop-loss (5) before take-profit (4), and closes with the hint (12).
const std::map<int, QVector<int>> StopOrderLabelRows = {
    {0, {0, 4, 1, 2, 3, 6, 9, 10, 11}},
    {1, {0, 5, 1, 2, 3, 8, 7, 9, 10, 11}},
    {2, {0, 1, 2, 3, 5, 8, 7, 4, 6, 9, 10, 11, 12}},
};

const std::map<int, QString> FastTradeTabNames = {
    {0, "账户信息"},
    {1, "持仓"},
    {2, "当日委托"},
};

QString GetContractIcon(const QString& market)
{
    using Getter = QString (CStyleConfig::*)() const;
    // Holds getters rather than paths, so the style object is asked at every call and not just at
    // the first. An unknown market yields a null member pointer, which the return line tests.
    static const std::map<QString, Getter> icons = {
        {"US", &CStyleConfig::IconContractUS},
        {"HKEX", &CStyleConfig::IconContractHK},
        {"SHA", &CStyleConfig::IconContractSH},
        {"SZA", &CStyleConfig::IconContractSZ},
        {"FU", &CStyleConfig::IconContractFU},
    };
    const Getter getter = GetMapValue(icons, market);
    return getter ? (CStyleConfig::GetInstance()->*getter)() : QString();
}

QWidget* OrderAreaPanel(int orders, QWidget* orderPanel, QWidget* profitLossPanel)
{
    switch (orders) {
    case TradeOrders_Panel: return orderPanel;
    case TradeOrders_ProfitLoss: return profitLossPanel;
    default: return nullptr;
    }
}

void ResizeTradeOperation(QWidget* widget)
{
    if (!widget)
        return;
    // The size is fixed before the signal goes out, so that receivers laying out again find the
    // new size.
    widget->setFixedSize(widget->sizeHint());
    emit CGlobalSignal::GetInstance()->Signal_TradeOperationResize();
}
