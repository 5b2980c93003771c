#pragma once

#include "DemoData.h"

#include <QDateTime>
#include <QString>
#include <QTime>

#include <functional>

namespace KestDemo {

// The demo's clocks, one per exchange zone (Hong Kong and the mainland, New York): each is
// the machine's time, or a session clock of the demo's own that starts at a chosen time and
// then runs with the machine's. Every reply about an instrument is computed from its
// exchange's clock, so that the demo can keep its markets trading at any hour and still tell
// one story; the brokerage's own records keep the Hong Kong clock.
class DemoClock
{
public:
    // Seconds since 1970 of the machine (tests give their own).
    using Source = std::function<qint64()>;

    explicit DemoClock(Source source = &MachineNow);

    static qint64 MachineNow();
    // Every market at the wall time `clock` of its own zone on its latest weekday, from now on.
    static DemoClock AtWallTime(const QTime& clock, Source source = &MachineNow);
    // Every market at the one moment `start`, from now on.
    static DemoClock From(const QDateTime& start, Source source = &MachineNow);
    // Reads the option's text: "hh:mm" (AtWallTime) or "yyyy-MM-dd hh:mm" of Hong Kong (From);
    // false when it is neither.
    static bool Parse(const QString& text, DemoClock* clock);

    // Now on the clock of an instrument's exchange, of an exchange or market ("NASDAQ",
    // "HKEX", "US" …), and on the brokerage's.
    qint64 Now(const Instrument& instrument) const { return Now(instrument.exchange); }
    qint64 Now(const QString& exchangeOrMarket) const;
    qint64 Now() const;
    // The markets standing still at this clock's present moment.
    DemoClock Stopped() const;
    // Whether the markets keep a clock of the demo's own.
    bool IsOwn() const { return m_chinaOffset != 0 || m_newYorkOffset != 0; }

private:
    Source m_source;
    qint64 m_chinaOffset = 0;
    qint64 m_newYorkOffset = 0;
};

} // namespace KestDemo
