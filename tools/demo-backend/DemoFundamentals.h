#pragma once

#include "DemoData.h"

#include <QJsonObject>

namespace quote {
class Dyna;
class Statistics;
} // namespace quote

namespace KestDemo {

// The figures of the handicap's fundamentals block: share count, 52-week range, market value,
// turnover rate, P/E and the change since the year began in the snapshot, dividend yield and
// contract terms in the stock detail, advancers and decliners of a sector, open interest of a
// futures contract. Made from the data file's figures or the instrument's code and previous
// close, so that they stay put between runs.
class DemoFundamentals
{
public:
    // How a sector's constituents stand against their previous closes.
    struct Board
    {
        int rising = 0;
        int falling = 0;
        int flat = 0;
    };

    // The data file's shares, or so many that the company is worth what one of its board is
    // (NASDAQ from 1 亿 to 2,500 亿 USD, Hong Kong's GEM from 4,000 万 to 25 亿 HKD …).
    static double SharesOf(const Instrument& instrument);
    // The share of its shares a usual day of a stock turns over, as its board's stocks do.
    static double UsualTurnover(const Instrument& instrument);
    static double EarningsPerShareOf(const Instrument& instrument);
    // The figures a snapshot and a stock detail show, at a price and a day's volume.
    static double TurnoverRate(const Instrument& instrument, qint64 volume);
    static double TotalValue(const Instrument& instrument, double last);
    // The stock detail's P/E: the previous close over the earnings.
    static double DetailPERatio(const Instrument& instrument);
    // The change since the year began in per cent: against the close of the year's eve
    // (`yearEve`, 0 when there is none).
    static double YearChange(double last, double yearEve);

    // The 52-week figures are the highest and lowest of the daily bars in today's terms
    // (today's included).
    // A futures contract's open interest is its month's on the trading day (DemoFuturesMonths).
    static void FillDyna(quote::Dyna& row, const Instrument& instrument, qint64 tradingDay, double last, qint64 volume,
                         double yearHigh, double yearLow);
    // A stock's change since the year began; a sector's advancers, decliners and unchanged.
    static void FillYearChange(quote::Dyna& row, const Instrument& instrument, double last, double yearEve);
    static void FillBoard(quote::Dyna& row, const Board& board);
    static void FillStatistics(quote::Statistics& row, const Instrument& instrument, qint64 tradingDay);
    // Adds (or replaces) the fundamentals fields of a stock-detail reply.
    static void FillStockDetail(QJsonObject& detail, const Instrument& instrument);

    static bool IsFutures(const Instrument& instrument);
    static bool IsSector(const Instrument& instrument);

private:
    static int Seed(const Instrument& instrument);
};

} // namespace KestDemo
