#pragma once

#include "DemoClock.h"
#include "DemoData.h"
#include "DemoMinutes.h"
#include "DemoPricePath.h"
#include "QuoteTestServer.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QVector>

#include <functional>

namespace quote {
class ResponseTick;
}

namespace KestDemo {

// One trade of the demo's tick series.
struct DemoTick
{
    qint64 id = 0;   // 1 for the day's first trade, then one more per trade
    qint64 time = 0; // seconds since 1970
    double price = 0;
    qint64 volume = 0;
    int direction = 3; // 1 seller-initiated, 2 buyer-initiated, 3 neutral
};

// The demo's ticks: per instrument the day's trades so far on its market's clock (before the
// day's first session, the whole trading day before, as the price path made it), split from
// the day's minutes as they stand when the list is first asked for (three trades a minute
// that add up to the minute's volume, from its first price to its last on the price grid;
// more early in the day, so that there are always kMinTicks), then one trade for every move
// of the live price, stamped with the time it happens. A list of an earlier day is made anew
// from today's minutes once today trades: the days' trades never mix.
// A tick subscription is answered at once, then pushed the latest kSnapshotTicks trades as
// one record and every new trade as it happens. One-shot tick requests are answered from
// the series by id range and count. Not thread-safe: the quote feed calls it under its lock.
class DemoTicks
{
public:
    static constexpr int kTicksPerMinute = 3;
    static constexpr int kSnapshotTicks = 150;
    static constexpr int kMinTicks = 2 * kSnapshotTicks;
    // The most trades one answer carries, whatever the count asked.
    static constexpr int kMaxAnswer = 2000;

    // The minutes of the instrument's day so far, or before its first session those of the
    // trading day before.
    using Minutes = std::function<QList<DemoMinute>(int index)>;
    // Without `minutes`, the day is the one the demo makes up (DemoMinutes::MadeDay), and the
    // day before is the price path's.
    explicit DemoTicks(const QList<Instrument>& instruments, DemoClock clock = DemoClock(), Minutes minutes = {});

    // The answer to a tick request (`index`: the instrument, -1 when unknown). Subscribing
    // gets an empty answer and the latest trades as a push; a one-shot request with count
    // n > 0 gets the first n trades of ids start … end, with n < 0 the last -n trades of ids
    // start … end - 1 (those before the end id), oldest first; an unknown instrument or a
    // count of 0 gets an empty answer.
    QList<QByteArray> Answer(const KestTest::QuoteRequest& request, int index);
    // A trade at the instrument's new price, made at moment `at` (now, or the close for the
    // closing auction's).
    void Trade(int index, double price, qint64 volume, qint64 at);
    // The instrument's day begins anew: its list is made again when next asked for.
    void Restart(int index);
    // The new trades of every subscription since the last call, each as a push to its
    // connection.
    QList<QPair<KestTest::QuoteRequest, QByteArray>> TakePushes();

    // The series of the instrument as it stands (made on first use).
    const QVector<DemoTick>& Series(int index);

    static quote::ResponseTick Body(const QVector<DemoTick>& ticks, qint64 tradingDay);

private:
    struct Subscription
    {
        KestTest::QuoteRequest request;
        int index = -1;
        qint64 pushedId = 0; // the newest id pushed
    };

    // The trades of one trading day.
    struct Day
    {
        qint64 tradingDay = 0;
        QVector<DemoTick> trades;
    };

    // The series of the instrument, made on first use.
    const Day& DayOf(int index);
    // The minutes the series is made of: the day's so far, else the whole day before.
    QList<DemoMinute> MinutesOf(int index) const;

    const QList<Instrument> m_instruments;
    const DemoClock m_clock;
    const Minutes m_minutes;
    const DemoPricePath m_path;
    QHash<int, Day> m_series;
    // "connection|market|code" → subscription.
    QMap<QString, Subscription> m_subscriptions;
};

} // namespace KestDemo
