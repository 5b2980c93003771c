#include "DemoFundamentals.h"

#include "MarketTables.h"

#include "quote/dyna.pb.h"
#include "quote/statistics.pb.h"

#include <cmath>

namespace KestDemo {

namespace {

constexpr double kFuturesOpenInterest = 120000;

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
    return 1e7 * (1 + Seed(instrument) % 97);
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
    if (IsSector(instrument)) {
        const int seed = Seed(instrument);
        row.set_z(10 + seed % 40);
        row.set_d(8 + seed % 35);
        row.set_p(seed % 7);
        return;
    }
    const double shares = SharesOf(instrument);
    row.set_wk52high(yearHigh);
    row.set_wk52low(yearLow);
    row.set_totstock(shares / 1e4); // in units of 10,000 shares
    row.set_totval(last * shares);
    row.set_turnoverrate(double(volume) / shares * 100);
    row.set_peratio(last / EarningsPerShareOf(instrument));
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
    detail.insert("peexclxor", QString::number(instrument.preClose / eps, 'f', 2));
    detail.insert("ttmdivshr", QString::number(dividend, 'f', 3));
    detail.insert("DivYield_CurTTM", QString::number(dividend / instrument.preClose * 100, 'f', 2) + QLatin1Char('%'));
    if (IsFutures(instrument)) {
        detail.insert("contract_unit", QStringLiteral("50"));
        detail.insert("per_hand", QStringLiteral("1"));
        detail.insert("future_type", QStringLiteral("HSI"));
    }
}

} // namespace KestDemo
