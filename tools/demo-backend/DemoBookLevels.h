#pragma once

#include "DemoData.h"
#include "DemoClock.h"
#include "DemoPriceGrid.h"
#include "QuoteTestServer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <random>

namespace KestDemo {

// The demo's order books. Each instrument's book is a crowd's: its best bid and ask stand a
// spread apart (one step of the price grid, DemoPriceGrid, for a stock that trades every
// second; two for a quiet one) and every trade prints at one of them, the bid for a seller's,
// the ask for a buyer's. Its deeper levels lie as far apart as the tape moves in a second (a
// step of the grid for most stocks, more where the grid is fine for the price), and their
// sizes follow the trading: a trade takes from the level it prints at, the others come and go.
// The customers' waiting limit orders (DemoOrderBook) stand in the book too: at the crowd's
// price they add to its size, better than it they are the best level, and the crowd never
// trades at or through their prices while they wait: it comes to them (Meet) and they fill
// first. Top is what an order meets, Fill what the book shows: the same prices.
// The snapshot and the plain book carry five levels; the level-two book of a Hong Kong
// instrument carries ten. It keeps the book subscriptions of the quote socket, so that each
// price move pushes the books anew. Not thread-safe: the quote feed calls it under its lock.
class DemoBookLevels
{
public:
    static constexpr int kLevels = 5;
    static constexpr int kLevelTwoLevels = 10;

    // A customer's waiting limit order that stands in the market.
    struct Waiting
    {
        bool buy = true;
        double price = 0;
        qint64 quantity = 0;
        bool extended = false; // trades in the US pre- and post-market too
    };
    struct Touch
    {
        double bid = 0;
        double ask = 0;
    };
    // One second of the crowd: where its touch moved, and its trade there.
    struct Print
    {
        Touch touch;
        double price = 0;
        bool atAsk = false; // a buyer's trade, at the ask
    };
    // A book to show: the instrument (by the feed's index), its last trade and whether the US
    // pre- or post-market runs, when only the orders placed for those hours stand in it.
    struct Shown
    {
        int index = -1;
        const Instrument* instrument = nullptr;
        double last = 0;
        bool extended = false;
    };

    // Books are stamped with the time of `clock`; `seed` drives the sizes.
    explicit DemoBookLevels(DemoClock clock = DemoClock(), quint32 seed = 0);

    // How far a second's move of the price goes either way (a made-up minute's deviation
    // over sixty of them).
    static double MoveSpread(const Instrument& instrument, double price);
    // The crowd's spread in steps of the grid.
    static int SpreadSteps(const Instrument& instrument);

    // The crowd's best bid and ask after its last trade at `last`.
    Touch Crowd(int index, const Instrument& instrument, double last) const;
    // What an order meets and the book shows first: the crowd's touch, bettered by the waiting
    // orders that stand inside it.
    Touch Top(const Shown& shown) const;
    // One second of the crowd around `last`: its bid moves at random by about `spread` (within
    // floor and ceiling), and it trades at the new ask when the bid rose, at the new bid when
    // it fell, at either when it stood.
    Print Move(int index, const Instrument& instrument, double last, double spread, double floor, double ceiling,
               std::mt19937& random);
    // A trade at `price` whose side follows from the move from `last` (a futures month's
    // quote, a sector's level).
    Print Quote(int index, const Instrument& instrument, double last, double price) const;
    // When `print` would trade at or through the price of a waiting order that stands
    // (`extended`: in the US pre- or post-market), the crowd only comes to that price and
    // trades nothing: true, and until the next trade its touch there is what orders meet.
    bool Meet(int index, const Instrument& instrument, double last, const Print& print, bool extended);
    // A trade at `price` after one at `last`: the touch stands at it (a buyer's at the ask, as
    // `atAsk` says or the touch before tells), the level it took shrinks, the others drift.
    void Traded(int index, const Instrument& instrument, double last, double price, qint64 volume,
                std::optional<bool> atAsk = std::nullopt);
    // The waiting orders of an instrument that stand in its book now.
    void SetWaiting(int index, const QVector<Waiting>& orders);

    // Fills the buy and sell lists of a snapshot or book row.
    template <class Row>
    void Fill(Row& row, const Shown& shown, int levels) const
    {
        const Levels book = LevelsOf(shown, levels);
        for (int level = 0; level < levels; ++level) {
            row.add_buyprice(book.bids[level].price);
            row.add_buyvolume(book.bids[level].volume);
            row.add_sellprice(book.asks[level].price);
            row.add_sellvolume(book.asks[level].volume);
        }
    }

    static bool HasLevelTwo(const Instrument& instrument);

    // The reply body of a book request (plain or level two) as shown; a level-two request for
    // an instrument without one, or no instrument: no book.
    std::unique_ptr<google::protobuf::Message> Body(int requestMsgId, const Shown& shown, qint64 now) const;

    // Answers a plain or level-two book request and keeps or drops its subscription.
    QList<QByteArray> Answer(const KestTest::QuoteRequest& request, const Shown& shown);

    // The pushes of every subscribed book; `find` tells how a request's book is shown, or
    // gives no instrument when it is not pushed now.
    using Find = std::function<Shown(const KestTest::QuoteRequest&)>;
    QList<QPair<KestTest::QuoteRequest, QByteArray>> Pushes(const Find& find) const;

private:
    struct Level
    {
        double price = 0;
        qint64 volume = 0;
    };
    struct Levels
    {
        QVector<Level> bids;
        QVector<Level> asks;
    };
    // What the crowd did last: the trade its touch stands after, or the touch it came to.
    struct State
    {
        double anchor = 0; // the last price the touch belongs to
        Touch touch;
        bool atAsk = false;
        // Sizes of the levels shown, by price in millionths.
        QHash<qint64, qint64> bids;
        QHash<qint64, qint64> asks;
    };
    // The customers' standing orders by price in millionths, every one and those for the
    // extended hours.
    struct Standing
    {
        QMap<qint64, qint64> buys[2];
        QMap<qint64, qint64> sells[2];
    };

    static Touch TouchAt(const Instrument& instrument, double price, bool atAsk);
    // The steps of the grid between levels beyond the touch.
    static int LevelSteps(const Instrument& instrument, double price);
    // The prices of `count` levels on each side of the crowd's touch.
    static Levels CrowdLevels(const Instrument& instrument, const Touch& touch, int count);
    qint64 SizeOf(const State* state, const Instrument& instrument, bool ask, double price, int depth) const;
    Levels LevelsOf(const Shown& shown, int count) const;
    // The best standing buy and sell (0: none).
    Touch BestWaiting(int index, bool extended) const;

    const DemoClock m_clock;
    const quint32 m_seed;
    std::mt19937 m_random;
    QHash<int, State> m_states;
    QHash<int, Standing> m_standing;
    // "msgId|connection|market|code" → the subscribing request.
    QMap<QString, KestTest::QuoteRequest> m_subscriptions;
};

} // namespace KestDemo
