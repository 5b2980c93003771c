#include "DemoVolumes.h"

#include "DemoFundamentals.h"
#include "DemoFuturesMonths.h"
#include "DemoLongRun.h"
#include "DemoMinutes.h"

#include <QHash>
#include <QtGlobal>

#include <cmath>

namespace KestDemo {

namespace {

// An index or sector the data file gives no volume: lots of a usual minute.
constexpr double kPlainMinuteLots = 1200;

} // namespace

double DemoVolumes::UsualDay(const Instrument& instrument)
{
    if (instrument.dayVolume > 0)
        return instrument.dayVolume;
    if (DemoFundamentals::IsFutures(instrument))
        return DemoFuturesMonths::FrontMonthDay(instrument);
    if (instrument.index || DemoFundamentals::IsSector(instrument))
        return kPlainMinuteLots * instrument.lot * DemoMinutes::SessionMinuteCount(instrument);
    return DemoFundamentals::SharesOf(instrument) * DemoFundamentals::UsualTurnover(instrument);
}

double DemoVolumes::MinuteLots(const Instrument& instrument)
{
    const int minutes = qMax(1, DemoMinutes::SessionMinuteCount(instrument));
    return UsualDay(instrument) / instrument.lot / minutes;
}

qint64 DemoVolumes::Minute(const Instrument& instrument, double minuteLots, double unit, double activity)
{
    const double lots = minuteLots * (0.25 + 1.5 * unit) * activity;
    // A part lot trades as often as it is worth: a quiet stock's minutes often trade nothing.
    const double dither = std::fmod(unit * 9973.0, 1.0);
    return qint64(std::floor(lots + dither)) * instrument.lot;
}

qint64 DemoVolumes::Second(const Instrument& instrument, std::mt19937& random, double share)
{
    // One draw of the generator a second, as a move takes.
    const double unit = double(random() - std::mt19937::min()) / (double(std::mt19937::max() - std::mt19937::min()) + 1);
    const double lots = MinuteLots(instrument) * share / 60;
    if (lots < 1)
        return unit < lots ? instrument.lot : 0;
    return qMax<qint64>(1, std::llround(lots * (0.1 + 1.8 * unit))) * instrument.lot;
}

double DemoVolumes::DayLevel(const Instrument& instrument, qint64 tradingDay)
{
    // The months of a futures root are busy on the same days, as their market is, so that a
    // nearer month keeps trading more than a later one.
    const QString root = DemoFuturesMonths::RootOf(instrument);
    const quint64 seed =
        root.isEmpty() ? DemoMinutes::PathSeed(instrument) : qHash(instrument.exchange + QLatin1Char('|') + root);
    return DemoLongRun::VolumeLevel(seed ^ 0x3c6ef372fe94f82bULL, DemoLongRun::DayNumber(tradingDay));
}

} // namespace KestDemo
