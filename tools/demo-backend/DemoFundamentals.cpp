/*
 * Makes up a stock's share count, market value, turnover, earnings and P/E, and writes them into
 * the snapshot, statistics and stock-detail replies. SharesOf and EarningsPerShareOf are the base:
 * market value and turnover rate follow from the first, P/E and dividend from the second, so a
 * change to either moves several shown figures at once. Nothing is kept between calls. In the
 * snapshot row a futures contract gets its open interest from DemoFuturesMonths instead, and
 * FillDyna leaves a sector's row as it is.
 */
#include "DemoFundamentals.h"

#include "DemoFuturesMonths.h"
#include "DemoMinutes.h"
#include "MarketTables.h"

#include "quote/dyna.pb.h"
#include "quote/statistics.pb.h"

#include <algorithm>
#include <cmath>

namespace KestDemo {

namespace {

// What companies of a board are worth (log10 of the market value in the board's currency) and
// how much of their shares a usual day turns over: most are small, a few are giants.
struct BoardFigures
{
    double leastValue;
    double mostValue;
    double leastTurnover;
    double mostTurnover;
};
constexpr BoardFigures kNasdaq{8.0, 11.4, 0.003, 0.02};
constexpr BoardFigures kNyse{8.6, 11.6, 0.003, 0.015};
constexpr BoardFigures kAmex{8.0, 9.7, 0.002, 0.015};
constexpr BoardFigures kHongKongMain{8.5, 11.7, 0.0008, 0.008};
constexpr BoardFigures kHongKongGrowth{7.6, 9.4, 0.0005, 0.01};
constexpr BoardFigures kMainland{9.3, 11.5, 0.004, 0.025};

const BoardFigures& FiguresOf(const Instrument& instrument)
{
    const QString market = ExchangeToMarket.value(instrument.exchange);
    if (instrument.exchange == QLatin1String("NYSE"))
        return kNyse;
    if (instrument.exchange == QLatin1String("AMEX"))
        return kAmex;
    if (market == QLatin1String("US"))
        return kNasdaq;
    if (instrument.exchange == QLatin1String("HKSE")) {
        // Read as a number, so leading zeros don't matter; a code that isn't a number gives 0 and
        // lands on the main board.
        const int number = instrument.code.toInt();
        return number >= 8000 && number <= 8999 ? kHongKongGrowth : kHongKongMain;
    }
    // Whatever matched nothing above ends here, so an unknown exchange still gets usable figures.
    return kMainland;
}

// A number in [0, 1) of the instrument, the same in every run.
double UnitOf(const Instrument& instrument, quint64 salt)
{
    // The salt gives each figure its own draw, so that a company's size doesn't settle its
    // turnover; a changed salt changes that figure for every instrument.
    return DemoMinutes::UnitsOf(DemoMinutes::PathSeed(instrument) ^ salt)(0);
}

} // namespace

int DemoFundamentals::Seed(const Instrument& instrument)
{
    // The remainder keeps the seed from 0 to 9972, so the next step can't overflow an int. "AB"
    // gives 65, then 65 * 31 + 66 = 2081.
    int seed = 0;
    for (const QChar c : instrument.code)
        seed = (seed * 31 + c.unicode()) % 9973;
    return seed;
}

bool DemoFundamentals::IsFutures(const Instrument& instrument)
{
    return ExchangeToMarket.value(instrument.exchange) == QLatin1String("FU");
}

bool DemoFundamentals::IsSector(const Instrument& instrument)
{
    return instrument.exchange.endsWith(QLatin1String("SECTOR"));
}

double DemoFundamentals::SharesOf(const Instrument& instrument)
{
    if (instrument.shares > 0)
        return instrument.shares;
    const BoardFigures& board = FiguresOf(instrument);
    // Sizes spread on a log scale, the small companies the many.
    const double size = std::pow(UnitOf(instrument, 0x243f6a8885a308d3ULL), 1.8);
    // A draw of 0.5 becomes a size of about 0.29, on NASDAQ 10^8.98 or some 950 million, far below
    // the middle of the range.
    const double value = std::pow(10.0, board.leastValue + (board.mostValue - board.leastValue) * size);
    // The floor keeps a previous close of 0 from dividing by zero.
    const double shares = value / std::max(instrument.preClose, 0.001);
    // In whole units of 10,000 shares, as the snapshot gives them.
    return std::max(1.0, std::ceil(shares / 1e4)) * 1e4;
}

double DemoFundamentals::UsualTurnover(const Instrument& instrument)
{
    const BoardFigures& board = FiguresOf(instrument);
    const double share = UnitOf(instrument, 0x13198a2e03707344ULL);
    // Spread by ratio: a NASDAQ draw of 0.5 gives about 0.0077, not the midpoint 0.0115. This is a
    // fraction, while TurnoverRate gives per cent.
    return board.leastTurnover * std::pow(board.mostTurnover / board.leastTurnover, share);
}

double DemoFundamentals::TurnoverRate(const Instrument& instrument, qint64 volume)
{
    return double(volume) / SharesOf(instrument) * 100;
}

double DemoFundamentals::TotalValue(const Instrument& instrument, double last)
{
    return last * SharesOf(instrument);
}

double DemoFundamentals::DetailPERatio(const Instrument& instrument)
{
    return instrument.preClose / EarningsPerShareOf(instrument);
}

double DemoFundamentals::YearChange(double last, double yearEve)
{
    return yearEve > 0 ? (last / yearEve - 1) * 100 : 0;
}

double DemoFundamentals::EarningsPerShareOf(const Instrument& instrument)
{
    // The divisor is the P/E at the previous close, 8 to 37: a seed of 2081 gives 8 + 11 = 19.
    return instrument.preClose / (8 + Seed(instrument) % 30);
}

void DemoFundamentals::FillDyna(quote::Dyna& row, const Instrument& instrument, qint64 tradingDay, double last,
                                qint64 volume, double yearHigh, double yearLow)
{
    if (IsFutures(instrument)) {
        row.set_openinterest(DemoFuturesMonths::OpenInterest(instrument, tradingDay, volume));
        return;
    }
    if (IsSector(instrument))
        return;
    row.set_wk52high(yearHigh);
    row.set_wk52low(yearLow);
    row.set_totstock(SharesOf(instrument) / 1e4); // in units of 10,000 shares
    row.set_totval(TotalValue(instrument, last));
    row.set_turnoverrate(TurnoverRate(instrument, volume));
    // Moves with the price, unlike DetailPERatio: 19 at the previous close becomes 19.95 when the
    // price is 5% up.
    row.set_peratio(last / EarningsPerShareOf(instrument));
}

void DemoFundamentals::FillYearChange(quote::Dyna& row, const Instrument& instrument, double last, double yearEve)
{
    // Without a year-eve close the field stays untouched, rather than showing YearChange's 0 as a
    // real figure.
    if (!IsFutures(instrument) && !IsSector(instrument) && yearEve > 0)
        row.set_yearupdown(YearChange(last, yearEve));
}

void DemoFundamentals::FillBoard(quote::Dyna& row, const Board& board)
{
    row.set_z(board.rising);
    row.set_d(board.falling);
    row.set_p(board.flat);
}

void DemoFundamentals::FillStatistics(quote::Statistics& row, const Instrument& instrument, qint64 tradingDay)
{
    // The same start-of-day figure from which FillDyna's open interest moves as volume grows.
    if (IsFutures(instrument))
        row.set_preopeninterest(DemoFuturesMonths::OpenInterestBefore(instrument, tradingDay));
}

void DemoFundamentals::FillStockDetail(QJsonObject& detail, const Instrument& instrument)
{
    const double eps = EarningsPerShareOf(instrument);
    // The yield below is thus 30 over the P/E, whatever the price: a P/E of 19 shows 1.58%.
    const double dividend = eps * 0.3;
    // Format 'f' writes all the digits; the default would turn large counts into exponent form.
    detail.insert("SharesOut", QString::number(SharesOf(instrument), 'f', 0));
    detail.insert("ttmepsxclx", QString::number(eps, 'f', 3));
    detail.insert("peexclxor", QString::number(DetailPERatio(instrument), 'f', 2));
    detail.insert("ttmdivshr", QString::number(dividend, 'f', 3));
    detail.insert("DivYield_CurTTM", QString::number(dividend / instrument.preClose * 100, 'f', 2) + QLatin1Char('%'));
    if (IsFutures(instrument)) {
        detail.insert("contract_unit", QStringLiteral("50"));
        detail.insert("per_hand", QStringLiteral("1"));
        detail.insert("future_type", QStringLiteral("HSI"));
    }
}

} // namespace KestDemo
