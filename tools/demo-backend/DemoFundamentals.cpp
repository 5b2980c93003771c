#include "DemoFundamentals.h"

#include "DemoMinutes.h"
#include "MarketTables.h"

#include "quote/dyna.pb.h"
#include "quote/statistics.pb.h"

#include <algorithm>
#include <cmath>

namespace KestDemo {

namespace {

constexpr double kFuturesOpenInterest = 120000;
// The share of its shares a stock's day turns over, from the least to the most.
constexpr double kLeastTurnover = 0.0015;
constexpr double kMostTurnover = 0.025;
// The least and the most market value of a listed company, in its currency.
constexpr double kLeastValue = 1e8;
constexpr double kMostValue = 4e12;

} // namespace

int DemoFundamentals::Seed(const Instrument& instrument)
{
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
    const double day = (DemoMinutes::kLeastLots + DemoMinutes::kMostLots) / 2.0 * instrument.lot
                       * double(DemoMinutes::SessionMinuteCount(instrument));
    // Spread evenly between the least and the most on a log scale.
    const double share = double(Seed(instrument) % 101) / 100;
    const double turnover = kLeastTurnover * std::pow(kMostTurnover / kLeastTurnover, share);
    // Within the market values listed companies have, at the previous close.
    const double price = std::max(instrument.preClose, 0.001);
    const double shares = std::clamp(day / turnover, kLeastValue / price, kMostValue / price);
    // In whole units of 10,000 shares, as the snapshot gives them.
    return std::max(1.0, std::round(shares / 1e4)) * 1e4;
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
    return instrument.preClose / (8 + Seed(instrument) % 30);
}

void DemoFundamentals::FillDyna(quote::Dyna& row, const Instrument& instrument, double last, qint64 volume,
                                double yearHigh, double yearLow)
{
    if (IsFutures(instrument)) {
        // Some of the day's trades opened positions, others closed them: the change is a part of
        // the volume, up or down.
        const double share = double(Seed(instrument) % 61 - 30) / 100;
        row.set_openinterest(kFuturesOpenInterest + std::round(double(volume) * share));
        return;
    }
    if (IsSector(instrument))
        return;
    row.set_wk52high(yearHigh);
    row.set_wk52low(yearLow);
    row.set_totstock(SharesOf(instrument) / 1e4); // in units of 10,000 shares
    row.set_totval(TotalValue(instrument, last));
    row.set_turnoverrate(TurnoverRate(instrument, volume));
    row.set_peratio(last / EarningsPerShareOf(instrument));
}

void DemoFundamentals::FillYearChange(quote::Dyna& row, const Instrument& instrument, double last, double yearEve)
{
    if (!IsFutures(instrument) && !IsSector(instrument) && yearEve > 0)
        row.set_yearupdown(YearChange(last, yearEve));
}

void DemoFundamentals::FillBoard(quote::Dyna& row, const Board& board)
{
    row.set_z(board.rising);
    row.set_d(board.falling);
    row.set_p(board.flat);
}

void DemoFundamentals::FillStatistics(quote::Statistics& row, const Instrument& instrument)
{
    if (IsFutures(instrument))
        row.set_preopeninterest(kFuturesOpenInterest);
}

void DemoFundamentals::FillStockDetail(QJsonObject& detail, const Instrument& instrument)
{
    const double eps = EarningsPerShareOf(instrument);
    const double dividend = eps * 0.3;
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
