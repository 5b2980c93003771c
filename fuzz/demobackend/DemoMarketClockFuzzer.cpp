// The demo's market clock over instruments as its data files may describe them: any
// exchange, zone and session list (clock times hhmm, in any order or range) at any moment
// of two centuries. Whatever they hold, a phase is found, a moment's seconds of the day
// stay within the day, and earlier trading days lie before the day they count from.
#include "DemoData.h"
#include "DemoMarketClock.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The next bytes as a T, zero-filled past the end; a spent input (whose pointer may be
// null) gives 0 without being read.
template <class T>
T Take(const uint8_t*& data, size_t& size)
{
    T value{};
    const size_t n = size < sizeof(T) ? size : sizeof(T);
    if (n == 0)
        return value;
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KestDemo::Instrument instrument;
    instrument.timezone = int(Take<int8_t>(data, size)) % 15;
    const int sessions = Take<uint8_t>(data, size) % 9;
    for (int k = 0; k < sessions; ++k)
        instrument.sessions << int(Take<int16_t>(data, size));
    constexpr qint64 kCentury = 100LL * 366 * 86400;
    const qint64 now = 1700000000LL + Take<int64_t>(data, size) % kCentury;
    const int days = Take<uint8_t>(data, size) % 40;
    instrument.exchange = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));

    using Clock = KestDemo::DemoMarketClock;
    (void)Clock::PhaseAt(instrument, now);
    (void)Clock::TradesOn(instrument, now);
    (void)Clock::MinutesBegun(instrument, now);
    const int seconds = Clock::SecondsOfDay(instrument, now);
    if (seconds < 0 || seconds >= 86400 + 3600) // a day with a clock change may hold 25 hours
        std::abort();
    const qint64 day = Clock::TradingDay(instrument, now);
    if (days > 0 && Clock::DaysBefore(instrument, day, days) >= day)
        std::abort();
    (void)Clock::Stamp(Clock::ZoneOf(instrument), now);
    return 0;
}
