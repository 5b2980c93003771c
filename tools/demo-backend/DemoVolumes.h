#pragma once

#include "DemoData.h"

#include <random>

namespace KestDemo {

// How much an instrument trades. Its usual day is the data file's "dayVolume", or its shares
// turned over at a rate its board's stocks have (DemoFundamentals), or for a futures contract
// its root's front month's (DemoFuturesMonths); indices and sectors name theirs. A made-up
// minute trades a quarter to 1.75 times the usual minute, a live second the usual second's
// share, and some months and years trade more than others (DemoLongRun).
class DemoVolumes
{
public:
    // The shares (contracts) of a usual day.
    static double UsualDay(const Instrument& instrument);
    // The lots of a usual minute of the instrument's sessions.
    static double MinuteLots(const Instrument& instrument);
    // What a made-up minute trades, in shares: `minuteLots` spread by `unit` in [0, 1) and scaled
    // by `activity`, whole lots; none now and then when that is less than a lot.
    static qint64 Minute(const Instrument& instrument, double minuteLots, double unit, double activity = 1);
    // What one second of live trading trades, in shares, `share` of the usual: whole lots; an
    // instrument that trades less than a lot a second trades one now and then, else nothing.
    static qint64 Second(const Instrument& instrument, std::mt19937& random, double share = 1);
    // How busy the trading day is against the usual.
    static double DayLevel(const Instrument& instrument, qint64 tradingDay);
};

} // namespace KestDemo
