// The demo's market clock over instruments as its data files may describe them: any
// exchange, zone and session list (clock times hhmm, in any order or range) at any moment
// of two centuries. Whatever they hold, a position is found, its trading day starts no more
// than a day after the moment (three from a Friday), its sessions run in order, and earlier trading days lie before
// the day they count from.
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
    const Clock::Position position = Clock::At(instrument, now);
    if (position.begun < 0 || position.minute >= position.begun)
        std::abort();
    (void)Clock::TradesOn(instrument, now);
    (void)Clock::Durations(instrument);
    // A trading day starts at most a day after the moment that belongs to it (a night session),
    // three after a Friday's, which belongs to Monday.
    const qint64 day = Clock::TradingDay(instrument, now);
    if (day != position.tradingDay || day - now > 3 * 86400 + 3600)
        std::abort();
    const QList<QPair<qint64, qint64>> spans = Clock::Spans(instrument, day);
    for (int k = 0; k < spans.size(); ++k)
        if (spans[k].first >= spans[k].second || (k > 0 && spans[k].first < spans[k - 1].second))
            std::abort();
    if (days > 0 && Clock::TradingDaysBefore(instrument, day, days) >= day)
        std::abort();
    (void)Clock::Stamp(Clock::ZoneOf(instrument), now);
    return 0;
}
