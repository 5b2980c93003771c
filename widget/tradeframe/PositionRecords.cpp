/*
 * Turns the portfolio records of the account kinds into one common form and computes totals, row
 * figures and close quantities from it. The texts stay unparsed in the common record;
 * PositionTotals reads them into numbers once per Set, takes later prices through SetPrice and
 * sums everything afresh on each Emit. calcPositionAmount runs a whole store through a temporary
 * PositionTotals, so both ways give the same sums. The figures of a single row and the part to
 * close are computed separately, without any shared state.
 */
#include "PositionRecords.h"

#include "CGlobalVar.h"
#include "CHkCode.h"
#include "LocaleNumber.h"

#include <cmath>

namespace {

double Number(const QString& text)
{
    bool ok = false;
    // The back end's plain numbers need no separator removal; the totals read thousands of them.
    double value = text.toDouble(&ok);
    if (!ok)
        value = RemoveThousandsSeparator(text).toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// A signed whole quantity; a fractional text counts its whole part.
double Quantity(const QString& text)
{
    return std::trunc(Number(text));
}

// The loan percentage counts only as a plain decimal integer.
double LoanPercent(const QString& text)
{
    bool ok = false;
    // "60" gives 60, but "60.0" has a decimal point, fails and gives 0.
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

struct Sums
{
    double longValue = 0;
    double shortValue = 0;
    double profit = 0;
    double loan = 0; // the loan percentage's share of the longs
};

} // namespace

void portfolio_product::clear()
{
    for (std::string* text : {&symbol, &market, &name, &quantity, &availSellQuantity, &cost, &rate, &loanPercent,
                              &contractUnit, &futureType, &futureInitial})
        text->clear();
}

portfolio_product portfolio_product::From(const CRspPortfolIO::StProduct& record)
{
    portfolio_product product;
    product.symbol = record.symbol;
    product.market = record.market;
    product.name = record.name;
    product.quantity = record.qty;
    product.availSellQuantity = record.avail_sell_qty;
    product.cost = record.avg_cost;
    product.rate = record.rate;
    product.loanPercent = record.loan_percent;
    return product;
}

portfolio_product portfolio_product::From(const CRspPortfolioIB::StProductIB& record)
{
    portfolio_product product;
    product.symbol = record.symbol;
    product.market = record.market;
    product.name = record.name;
    product.quantity = record.qty;
    product.availSellQuantity = "0";
    product.cost = record.avg_cost;
    product.rate = record.rate;
    // LoanPercent reads this text as 0, so these positions add nothing to the loan sum.
    product.loanPercent = "0.0";
    return product;
}

portfolio_product portfolio_product::From(const CRspPortfolioST::StProductST& record)
{
    portfolio_product product;
    // Futures are told apart by assetType alone; isCfd stays 0 for them.
    product.isCfd = record.asset_kind == 1 ? 1 : 0;
    product.assetType = record.asset_kind;
    product.symbol = record.symbol;
    product.market = record.market;
    product.name = record.name;
    product.quantity = record.qty;
    product.availSellQuantity = "0";
    product.cost = record.avg_cost;
    product.rate = record.rate;
    product.loanPercent = "0.0";
    product.contractUnit = record.contract_unit;
    product.futureType = record.future_type;
    product.futureInitial = record.future_initial;
    return product;
}

PositionStore MakePositionStore()
{
    return PositionStore{{0, {}}, {1, {}}, {2, {}}};
}

instrument_key PositionKey(const QString& market, const QString& symbol)
{
    // Store, totals and subscriptions must all build their keys this way, or a price would not
    // find its position.
    return instrument_key(market, CHkCode::ToQuoteCode(market, symbol), QString());
}

void calcPositionAmount(const PositionStore& store, EmBroker broker)
{
    PositionTotals totals;
    for (const auto& [assetType, positions] : store)
        for (const auto& [key, info] : positions)
            totals.Set(assetType, key, info);
    totals.Emit(broker);
}

void PositionTotals::Set(int assetType, const instrument_key& key, const PostionInfo& info)
{
    // An existing entry is overwritten, so setting a position twice does not count it twice.
    // Entries leave only through Clear.
    Numbers& numbers = m_positions[{assetType, key}];
    numbers.quantity = Quantity(info.quantity);
    numbers.price = Number(info.price);
    numbers.rate = Number(info.rate);
    numbers.cost = Number(info.cost);
    numbers.contractUnit = Number(info.contractUnit);
    numbers.loanPercent = LoanPercent(info.loanPercent);
}

void PositionTotals::SetPrice(const instrument_key& key, const QString& price)
{
    const double value = Number(price);
    // A stock and a CFD of one instrument share the key, so one quote may price several entries.
    // The lookup uses find, so a quote for an instrument not held adds no empty position.
    for (int assetType = 0; assetType <= 2; ++assetType) {
        const auto found = m_positions.find({assetType, key});
        if (found != m_positions.end())
            found->second.price = value;
    }
}

void PositionTotals::Clear()
{
    m_positions.clear();
}

void PositionTotals::Emit(EmBroker broker) const
{
    // Per asset type (0 stocks, 1 CFDs, 2 futures, valued with their contract unit).
    Sums sums[3];
    for (const auto& [where, n] : m_positions) {
        const int assetType = where.first;
        // The asset type is the index into sums, so other values must be skipped before it is
        // used.
        if (assetType < 0 || assetType > 2)
            continue;
        // A futures position whose unit text is empty or unreadable has unit 0 and adds nothing to
        // the value or the profit.
        const double u = assetType == 2 ? n.contractUnit : 1.0;
        const double value = n.quantity * n.price * n.rate * u;
        Sums& s = sums[assetType];
        (value > 0 ? s.longValue : s.shortValue) += value;
        // The signed quantity makes a short gain when the price falls: -100 at price 9, cost 10
        // and rate 1 adds 100 to the profit and -900 to the short value. A long of 100 at price 50
        // with loan percentage 60 has value 5000 and adds 3000 to the loan sum.
        s.profit += n.rate * n.quantity * (n.price - n.cost) * u;
        if (value > 0)
            s.loan += n.loanPercent * value / 100;
    }
    CGlobalVar* global = CGlobalVar::GetInstance();
    const Sums& stocks = sums[0];
    if (broker == EmBroker_KestSaxo) {
        emit global->Signal_SxaoPositionAmount(stocks.longValue, sums[2].longValue + sums[1].longValue,
                                               sums[2].shortValue + sums[1].shortValue, stocks.profit,
                                               sums[2].profit + sums[1].profit);
        return;
    }
    // The short value is zero or negative here, so adding it lowers the loan figure: a loan share
    // of 3000 and shorts of -900 give 2100.
    emit global->Signal_PositionAmount(stocks.longValue, stocks.loan + stocks.shortValue, stocks.shortValue, stocks.profit);
}

PositionFigures PositionFiguresAt(int quantity, double price, double cost, double contractUnit)
{
    constexpr double kFlat = 1e-5;
    PositionFigures figures;
    const double q = quantity;
    figures.amount = q * price * contractUnit;
    figures.profitText = FormatLocaleMoney(contractUnit * q * (price - cost));
    // A cost of 0 would divide by zero in the ratio.
    if (cost == 0) {
        figures.ratioText = QStringLiteral("--");
    } else {
        // Swapping the difference for a short keeps the sign of the ratio in step with the profit:
        // at cost 10 and price 9 a short shows 10.00%, a long -10.00%.
        const double ratio = (q > 0 ? price - cost : cost - price) * 100 / cost;
        figures.ratioText = QString::number(ratio, 'f', 2) + QLatin1Char('%');
    }
    // The band around zero keeps rounding noise of the floating-point product from colouring an
    // unchanged position.
    const double direction = q * (price - cost);
    figures.colorType = direction > kFlat ? 1 : direction < -kFlat ? 2 : 0;
    return figures;
}

// Integer division drops the remainder toward zero and keeps the sign: a quarter of 10 is 2, of
// -10 is -2, and of 3 is 0.
std::optional<int> PositionClosePart(const QString& actionName, int quantity)
{
    if (actionName == QLatin1String("action_cls14"))
        return quantity / 4;
    if (actionName == QLatin1String("action_cls13"))
        return quantity / 3;
    if (actionName == QLatin1String("action_cls12"))
        return quantity / 2;
    if (actionName == QLatin1String("action_cls"))
        return quantity;
    return std::nullopt;
}
