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

// The demo's ticks: per instrument the trading day's trades so far on its market's clock
// (before the day's first session, the whole trading day before, as the price path made it),
// split from the minutes of the day's sessions in trading order (a US day's pre-market,
// regular session and post-market; the others' one) as they stand when the list is first
// asked for (three trades a minute that add up to the minute's volume, from its first price to
// its last on the price grid; more early in the day, so that there are always kMinTicks), then
// one trade for every trade of the live price, stamped with the time it happens. A session
// that begins later joins the list with the minutes it has by then. A list of an earlier day
// is made anew once the next day trades: the days' trades never mix.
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

    // The trading day of an instrument's list and the minutes of each of its sessions in
    // trading order, as far as they have gone (none: not begun yet).
    struct Sessions
    {
        qint64 tradingDay = 0;
        QList<QList<DemoMinute>> minutes;
    };
    using Minutes = std::function<Sessions(int index)>;
    // Without `minutes`, the days are the ones the demo makes up (DemoMinutes::MadeDay and
    // DemoPrePost), and the day before is the price path's.
    explicit DemoTicks(const QList<Instrument>& instruments, DemoClock clock = DemoClock(), Minutes minutes = {});

    // The answer to a tick request (`index`: the instrument, -1 when unknown). Subscribing
    // gets an empty answer and the latest trades as a push; a one-shot request with count
    // n > 0 gets the first n trades of ids start … end, with n < 0 the last -n trades of ids
    // start … end - 1 (those before the end id), oldest first; an unknown instrument or a
    // count of 0 gets an empty answer.
    QList<QByteArray> Answer(const KestTest::QuoteRequest& request, int index);
    // A trade at the instrument's new price, made at moment `at` (now, or the close for the
    // closing auction's); `direction` as DemoTick's, 0: from the price before.
    void Trade(int index, double price, qint64 volume, qint64 at, int direction = 0);
    // The instrument's sessions changed (a new day, a session that began): its list catches up
    // with them when next used.
    void Renew(int index);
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

    // The trades of one trading day, made of its first `sessions` sessions.
    struct Day
    {
        qint64 tradingDay = 0;
        QVector<DemoTick> trades;
        int sessions = 0;
        bool stale = false;
    };

    // The series of the instrument, made on first use and caught up with its sessions.
    const Day& DayOf(int index);
    // The sessions the series is made of: the day's so far, else the whole day before.
    Sessions SessionsOf(int index) const;
    // Splits the minutes of session `session` into trades at the end of `day`.
    void Append(Day& day, const Instrument& instrument, const QList<DemoMinute>& minutes, int session, int perMinute,
                qint64 moment) const;

    const QList<Instrument> m_instruments;
    const DemoClock m_clock;
    const Minutes m_minutes;
    const DemoPricePath m_path;
    QHash<int, Day> m_series;
    // "connection|market|code" → subscription.
    QMap<QString, Subscription> m_subscriptions;
};

} // namespace KestDemo
