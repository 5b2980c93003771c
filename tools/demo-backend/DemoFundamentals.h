#pragma once

#include "DemoData.h"

#include <QJsonObject>

namespace quote {
class Dyna;
class Statistics;
} // namespace quote

namespace KestDemo {

// The figures of the handicap's fundamentals block: share count, 52-week range, market value,
// turnover rate and P/E in the snapshot, dividend yield and contract terms in the stock
// detail, advancers and decliners of a sector, open interest of a futures contract. Made
// from the instrument's code and previous close, so that they stay put between runs.
class DemoFundamentals
{
public:
    static double SharesOf(const Instrument& instrument);
    static double EarningsPerShareOf(const Instrument& instrument);

    // The 52-week figures are the highest and lowest of the daily bars in today's terms
    // (today's included).
    static void FillDyna(quote::Dyna& row, const Instrument& instrument, double last, qint64 volume, double yearHigh,
                         double yearLow);
    static void FillStatistics(quote::Statistics& row, const Instrument& instrument);
    // Adds (or replaces) the fundamentals fields of a stock-detail reply.
    static void FillStockDetail(QJsonObject& detail, const Instrument& instrument);

private:
    static bool IsFutures(const Instrument& instrument);
    static bool IsSector(const Instrument& instrument);
    static int Seed(const Instrument& instrument);
};

} // namespace KestDemo
