#pragma once

#include "DemoData.h"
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
// day's first session, the day before), made up but the same on every run of the same day
// (three trades a minute along the day's minute line, which ends at the open where the live
// prices start; more early in the day, so that there are always kMinTicks), then one trade
// for every move of the live price, stamped with the time it happens.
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

    // Seconds since 1970 now; tests set their own.
    using Clock = std::function<qint64()>;
    explicit DemoTicks(const QList<Instrument>& instruments, Clock clock = &QDateTime::currentSecsSinceEpoch);

    // The answer to a tick request (`index`: the instrument, -1 when unknown). Subscribing
    // gets an empty answer and the latest trades as a push; a one-shot request with count
    // n > 0 gets the first n trades of ids start … end, with n < 0 the last -n trades of ids
    // start … end - 1 (those before the end id), oldest first; an unknown instrument or a
    // count of 0 gets an empty answer.
    QList<QByteArray> Answer(const KestTest::QuoteRequest& request, int index);
    // A trade at the instrument's new price.
    void Trade(int index, double price, qint64 volume);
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

    // The instrument's current trading day on its market's clock.
    qint64 TradingDayOf(int index) const;

    const QList<Instrument> m_instruments;
    const Clock m_clock;
    QHash<int, QVector<DemoTick>> m_series;
    // "connection|market|code" → subscription.
    QMap<QString, Subscription> m_subscriptions;
};

} // namespace KestDemo
