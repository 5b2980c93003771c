#pragma once

#include "DemoData.h"
#include "DemoClock.h"
#include "DemoPriceGrid.h"
#include "QuoteTestServer.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>

namespace KestDemo {

// The demo's order books around a last price: level k buys k steps of the price grid below it
// and sells k steps above (DemoPriceGrid: Hong Kong's spread table), with volumes that grow
// outward. The snapshot and the plain
// order book carry five levels; the level-two book of a Hong Kong instrument carries ten.
// It keeps the order-book subscriptions of the quote socket, so that each price move pushes
// the books anew. Not thread-safe: the quote feed calls it under its own lock.
class DemoBookLevels
{
public:
    static constexpr int kLevels = 5;
    static constexpr int kLevelTwoLevels = 10;

    // Books are stamped with the time of `clock`.
    explicit DemoBookLevels(DemoClock clock = DemoClock());

    // Fills the buy and sell lists of a snapshot or book row.
    template <class Row>
    static void Fill(Row& row, const Instrument& instrument, double last, int levels)
    {
        const DemoPriceGrid grid(instrument);
        double bid = grid.Nearest(last);
        double ask = bid;
        for (int level = 1; level <= levels; ++level) {
            bid = grid.Step(bid, -1);
            ask = grid.Step(ask, 1);
            row.add_buyprice(std::max(bid, 0.0));
            row.add_buyvolume(qint64(instrument.lot) * (level * 3 + 2));
            row.add_sellprice(ask);
            row.add_sellvolume(qint64(instrument.lot) * (level * 2 + 5));
        }
    }

    // The best bid and ask of the book shown around `last`: what an order meets.
    static QPair<double, double> Top(const Instrument& instrument, double last);

    static bool HasLevelTwo(const Instrument& instrument);

    // The reply body of an order-book request (plain or level two) of a known instrument at
    // `last`; null instrument, or a level-two request for an instrument without one: no book.
    static std::unique_ptr<google::protobuf::Message> Body(int requestMsgId, const Instrument* instrument, double last,
                                                           qint64 now);

    // Answers a plain or level-two book request and keeps or drops its subscription.
    QList<QByteArray> Answer(const KestTest::QuoteRequest& request, const Instrument* instrument, double last);

    // The pushes of every subscribed book; `find` gives a request's instrument and its last
    // price, or null when it is unknown.
    using Find = std::function<const Instrument*(const KestTest::QuoteRequest&, double& last)>;
    QList<QPair<KestTest::QuoteRequest, QByteArray>> Pushes(const Find& find) const;

private:
    const DemoClock m_clock;
    // "msgId|connection|market|code" → the subscribing request.
    QMap<QString, KestTest::QuoteRequest> m_subscriptions;
};

} // namespace KestDemo
