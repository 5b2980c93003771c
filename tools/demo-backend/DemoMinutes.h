#pragma once

#include "DemoData.h"

#include <QList>
#include <QPair>

#include <functional>

namespace quote {
class ResponseMin;
}

namespace KestDemo {

// One minute of the demo's minute lines: its trading day and start (seconds since 1970),
// its last price, the day's running volume and turnover at its end, and the minute's own
// first, highest and lowest prices.
struct DemoMinute
{
    qint64 tradingDay = 0;
    qint64 time = 0;
    double price = 0;
    qint64 volume = 0;
    double amount = 0;
    double open = 0;
    double high = 0;
    double low = 0;
};

// The demo's minute lines, made up but the same on every call: a day's minutes walk from its
// open, seeded by the instrument and the day. Minutes are stamped with the moments of the
// trading day's sessions on the market's clock (DemoMarketClock), whatever the machine's zone,
// and only trading days have them.
class DemoMinutes
{
public:
    // The start of every trading minute of a day, as seconds after the trading day's midnight
    // (before 0 for a night session of the evening before).
    static QList<int> SessionMinutes(const Instrument& instrument);
    // How many minutes those are.
    static int SessionMinuteCount(const Instrument& instrument);

    // A random number in [0, 1) of a day's walk: the same for the same key and number. A plain
    // value, as it is drawn for every minute of every row a ranking makes.
    struct Units
    {
        quint64 key = 0;
        double operator()(int k) const
        {
            quint64 z = key + 0x9e3779b97f4a7c15ULL * quint64(k + 1);
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            z ^= z >> 31;
            return double(z >> 11) / double(1ULL << 53);
        }
    };
    static Units UnitsOf(quint64 key) { return Units{key}; }
    // What seeds an instrument's walks.
    static quint64 PathSeed(const Instrument& instrument);
    // `count` minutes walking from `open` to `close` at the last one: a walk of the instrument's
    // step, bent to end there and kept within [floor, ceiling]; `round` puts each price where it
    // may trade; a minute trades `activity` times the usual (DemoVolumes). `each` gets every minute's
    // price and what it traded, in order.
    using Each = std::function<void(int minute, double price, qint64 traded)>;
    static void Bridge(const Instrument& instrument, int count, double open, double close, double floor,
                       double ceiling, const std::function<double(double)>& round, const Units& units, const Each& each,
                       double activity = 1);
    // The same as the minutes at `times` of a trading day.
    static QList<DemoMinute> Bridge(const Instrument& instrument, qint64 tradingDay, const QList<qint64>& times,
                                    double open, double close, double floor, double ceiling,
                                    const std::function<double(double)>& round, const Units& units,
                                    double activity = 1);
    // The first `count` minutes of a day of the instrument's sessions counted from the midnight
    // `tradingDay`, running from `open` to `close` at its last minute, on the instrument's
    // price grid (the US extended hours, laid out as a session of their own).
    static QList<DemoMinute> Day(const Instrument& instrument, qint64 tradingDay, int count, double open,
                                 double close);
    // Today's minutes begun by `now` as the demo makes them up, walking from the open
    // within the daily band; none before the first session.
    static QList<DemoMinute> MadeDay(const Instrument& instrument, qint64 now);
    // The same minutes one by one, none kept: a ranking needs only what they add up to.
    using EachMinute = std::function<void(const DemoMinute&)>;
    static void MadeDay(const Instrument& instrument, qint64 now, const EachMinute& each);

    // A day's free walk from its open within its band, on the price grid, minute by minute. It
    // stops after any whole minute and goes on from there later, so that a day is made as far
    // as it has gone and a later look only walks the minutes since.
    class Walker
    {
    public:
        Walker() = default;
        // The day starting at `tradingDay` of an instrument whose `open` and `preClose` are
        // that day's.
        Walker(const Instrument& instrument, qint64 tradingDay);

        // Walks on up to the day's first `count` minutes, each as it ends; `now` cuts the last
        // to the part of it that has gone, which is walked again next time.
        void WalkTo(const Instrument& instrument, int count, qint64 now, const EachMinute& each);
        // The whole minutes walked, and the last of them.
        int Made() const { return m_made; }
        const DemoMinute& Last() const { return m_last; }
        qint64 TradingDay() const { return m_tradingDay; }
        // How many minutes the day has.
        int Count() const { return m_count; }

    private:
        qint64 TimeOf(int minute) const;

        qint64 m_tradingDay = 0;
        QList<QPair<qint64, qint64>> m_spans;
        int m_count = 0;
        quint64 m_key = 0;
        double m_open = 0;
        double m_floor = 0;
        double m_ceiling = 0;
        double m_spread = 0;
        double m_minuteLots = 0; // what a usual minute trades, and how busy the day is
        double m_activity = 1;
        double m_walk = 0;
        int m_made = 0;
        DemoMinute m_last;
    };

    // Adds the minute that starts at `time`, ends at `price` and traded `traded` shares: its
    // range runs from the minute before's price.
    static void Append(QList<DemoMinute>& day, qint64 tradingDay, qint64 time, double price, qint64 traded);
    // The daily price band: the previous close ±10 %, inside on the price grid.
    static double LimitUp(const Instrument& instrument);
    static double LimitDown(const Instrument& instrument);
};

// The minutes as the quote protocol's minute reply.
quote::ResponseMin DemoMinuteBody(const QList<DemoMinute>& minutes);

} // namespace KestDemo
