/*
 * Keeps a simulated order book per instrument index and serves it as quote messages. The crowd's
 * best prices and level sizes are stored with the last price they belong to; customers' waiting
 * orders are stored apart and merged in only when a book is read. Move and Quote propose a print
 * without changing the book, Meet shifts the best prices where a print reaches a waiting order,
 * and Traded records a trade. Answer and Pushes send what LevelsOf builds. Nothing here locks, so
 * callers must not let calls overlap with one that changes state.
 */
#include "DemoBookLevels.h"

#include "DemoFundamentals.h"
#include "DemoMarketClock.h"
#include "DemoMinutes.h"
#include "DemoVolumes.h"
#include "MarketTables.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace KestDemo {

namespace {

using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;

// Prices are keyed in whole millionths, as the price grid counts them.
constexpr double kUnits = 1e6;
// Prices on the grid compared beyond the last digit's noise.
constexpr double kNoise = 1e-9;
// How often the tape's side stays when the touch stands.
constexpr double kSameSide = 0.6;
// How often a level's size changes with a trade elsewhere in the book.
constexpr double kDrift = 1.0 / 3;

qint64 UnitsOf(double price)
{
    // Rounding gives equal prices one key despite floating-point noise: 0.1 + 0.2 and 0.3 both
    // become 300000.
    return std::llround(price * kUnits);
}

double PriceOf(qint64 units)
{
    return double(units) / kUnits;
}

QString KeyOf(const QuoteRequest& request)
{
    // The request id is left out, so an unsubscribe with a new id still finds the subscription.
    return QStringLiteral("%1|%2|%3|%4")
        .arg(request.msgId)
        .arg(request.connectionId)
        .arg(QString::fromStdString(request.market()), QString::fromStdString(request.instrument()));
}

template <class Row>
void Stamp(Row& row, const Instrument& instrument, qint64 now)
{
    row.set_tradingday(DemoMarketClock::TradingDay(instrument, now));
    row.set_time(now);
}

// The lots a level usually holds: the seconds of trading a market's levels wait for (US books
// are thin at each price, the Hong Kong and mainland ones deep, the futures' between).
double LevelLots(const Instrument& instrument)
{
    const double seconds = instrument.timezone == -5                   ? 1.5
                           : DemoFundamentals::IsFutures(instrument) ? 3
                                                                       : 20;
    // With 120 lots a minute a futures level holds 120 / 60 * 3 = 6 lots. The time zone is tested
    // first, so futures at -5 take the 1.5 seconds. The floor of one lot keeps thinly traded
    // instruments from empty levels.
    return std::max(1.0, DemoVolumes::MinuteLots(instrument) / 60 * seconds);
}

} // namespace

DemoBookLevels::DemoBookLevels(DemoClock clock, quint32 seed)
    : m_clock(std::move(clock))
    , m_seed(seed)
    , m_random(seed ^ 0x85ebca6bu)
{
}

double DemoBookLevels::MoveSpread(const Instrument& instrument, double price)
{
    return price * instrument.step * std::sqrt(3.0 / 60.0);
}

int DemoBookLevels::SpreadSteps(const Instrument& instrument)
{
    // A stock that trades less than a lot a second keeps a step between its best prices.
    return DemoVolumes::MinuteLots(instrument) >= 60 ? 1 : 2;
}

int DemoBookLevels::LevelSteps(const Instrument& instrument, double price)
{
    // A second's move goes half its spread on average.
    const double step = DemoPriceGrid(instrument).UpTick(price);
    // At a price of 100 with a step of 0.004 the spread is about 0.089; half of it over a tick of
    // 0.01 is 4.5, so levels stand 4 ticks apart. A tick of zero would divide by zero, hence the
    // fallback to 1.
    return step > 0 ? std::max<int>(1, int(std::llround(MoveSpread(instrument, price) / 2 / step))) : 1;
}

DemoBookLevels::Touch DemoBookLevels::TouchAt(const Instrument& instrument, double price, bool atAsk)
{
    const DemoPriceGrid grid(instrument);
    const int spread = SpreadSteps(instrument);
    // The given price becomes one side and the other is set SpreadSteps away. The bid is cut off
    // at zero, which the rest of the code reads as no bid.
    return atAsk ? Touch{std::max(0.0, grid.Step(price, -spread)), price} : Touch{price, grid.Step(price, spread)};
}

DemoBookLevels::Touch DemoBookLevels::Crowd(int index, const Instrument& instrument, double last) const
{
    const auto state = m_states.constFind(index);
    // The stored touch counts only if last is exactly the anchor, so callers must pass the very
    // price they gave to Traded or Meet. For any other price a fresh touch is built around the
    // nearest grid price, on the side of the last trade.
    if (state != m_states.cend() && state->anchor == last && state->touch.ask > 0)
        return state->touch;
    return TouchAt(instrument, DemoPriceGrid(instrument).Nearest(last), state != m_states.cend() && state->atAsk);
}

DemoBookLevels::Touch DemoBookLevels::BestWaiting(int index, bool extended) const
{
    Touch best;
    const auto standing = m_standing.constFind(index);
    if (standing == m_standing.cend())
        return best;
    const QMap<qint64, qint64>& buys = standing->buys[extended ? 1 : 0];
    const QMap<qint64, qint64>& sells = standing->sells[extended ? 1 : 0];
    // The maps are sorted by price, so the best buy is the last key and the best sell the first.
    if (!buys.isEmpty())
        best.bid = PriceOf(buys.lastKey());
    if (!sells.isEmpty())
        best.ask = PriceOf(sells.firstKey());
    return best;
}

DemoBookLevels::Touch DemoBookLevels::Top(const Shown& shown) const
{
    if (!shown.instrument)
        return {};
    const Touch crowd = Crowd(shown.index, *shown.instrument, shown.last);
    Touch top = crowd;
    const auto standing = m_standing.constFind(shown.index);
    if (standing == m_standing.cend())
        return top;
    // Orders that would trade with the crowd's best are not in its book: they wait for a session.
    const QMap<qint64, qint64>& buys = standing->buys[shown.extended ? 1 : 0];
    const QMap<qint64, qint64>& sells = standing->sells[shown.extended ? 1 : 0];
    // Finds the highest buy strictly below the crowd's ask. With a crowd of 10.00 / 10.02 and buys
    // at 10.01 and 10.02, lowerBound stops at 10.02 and one step back gives 10.01. At begin there
    // is no such buy, and stepping back would leave the map.
    auto buy = buys.lowerBound(UnitsOf(crowd.ask));
    if (buy != buys.begin())
        top.bid = std::max(top.bid, PriceOf((--buy).key()));
    const auto sell = sells.upperBound(UnitsOf(crowd.bid));
    if (sell != sells.end())
        top.ask = std::min(top.ask, PriceOf(sell.key()));
    return top;
}

DemoBookLevels::Print DemoBookLevels::Move(int index, const Instrument& instrument, double last, double spread,
                                           double floor, double ceiling, std::mt19937& random)
{
    const DemoPriceGrid grid(instrument);
    const Touch before = Crowd(index, instrument, last);
    // The bid stays where the ask above it keeps within the limits.
    const double highest = std::max(floor, grid.Step(ceiling, -SpreadSteps(instrument)));
    // The bid is moved, not the last price, so a trade that merely switches between bid and ask
    // does not count as a move of the market.
    const double bid = grid.RandomMove(before.bid, spread, floor, highest, random);
    const auto state = m_states.constFind(index);
    const bool wasAtAsk = state != m_states.cend() && state->atAsk;
    Print print;
    if (bid != before.bid) {
        // A rising bid prints at the new ask, a falling one at the new bid. From a bid of 10.00 to
        // 10.01 with one tick of 0.01 between the best prices, the print is 10.02.
        print.atAsk = bid > before.bid;
    } else {
        std::uniform_real_distribution<double> chance(0.0, 1.0);
        print.atAsk = chance(random) < kSameSide ? wasAtAsk : !wasAtAsk;
    }
    print.touch = TouchAt(instrument, bid, false);
    print.price = print.atAsk ? print.touch.ask : print.touch.bid;
    return print;
}

DemoBookLevels::Print DemoBookLevels::Quote(int index, const Instrument& instrument, double last, double price) const
{
    const auto state = m_states.constFind(index);
    Print print;
    print.price = price;
    // An unchanged price keeps the side of the last trade; without an earlier trade it counts as
    // the bid.
    print.atAsk = price > last ? true : price < last ? false : state != m_states.cend() && state->atAsk;
    print.touch = TouchAt(instrument, price, print.atAsk);
    return print;
}

bool DemoBookLevels::Meet(int index, const Instrument& instrument, double last, const Print& print, bool extended)
{
    const Touch waiting = BestWaiting(index, extended);
    // A buy is met by a print at or below its price, a sell by one at or above it. Zero means that
    // no order waits on that side.
    const bool buyMet = waiting.bid > 0 && print.price <= waiting.bid + kNoise;
    const bool sellMet = waiting.ask > 0 && print.price >= waiting.ask - kNoise;
    if (!buyMet && !sellMet)
        return false;
    // An order inside the crowd's book fills at its own price; one the crowd's best already
    // met (a session's first second) at the crowd's new price, or its own if that is past it.
    const Touch before = Crowd(index, instrument, last);
    Touch touch = print.touch;
    // With a crowd ask of 10.02 before, a buy waiting at 10.00 and a print at 9.99 with the touch
    // 9.99 / 10.01, the ask comes down to 10.00. A buy at 10.05 was already past that ask, so it
    // gets the new ask of 10.01 instead. Sells mirror this.
    if (buyMet)
        touch.ask = waiting.bid < before.ask - kNoise ? waiting.bid : std::min(touch.ask, waiting.bid);
    if (sellMet)
        touch.bid = waiting.ask > before.bid + kNoise ? waiting.ask : std::max(touch.bid, waiting.ask);
    State& state = m_states[index];
    // Anchored to last, not to the print: no trade has been recorded yet, and Crowd must return
    // this touch while the last price still stands.
    state.anchor = last;
    state.touch = touch;
    return true;
}

void DemoBookLevels::Traded(int index, const Instrument& instrument, double last, double price, qint64 volume,
                            std::optional<bool> atAsk)
{
    // Must be read before the state is overwritten below, as the side of the trade is judged by
    // the old best prices.
    const Touch before = Crowd(index, instrument, last);
    // A side given by the caller wins. Otherwise a price at or beyond an old best price decides
    // it, and one between them goes by whether it rose above last.
    const bool side = atAsk ? *atAsk
                      : price >= before.ask - kNoise ? true
                      : price <= before.bid + kNoise ? false
                                                     : price > last;
    State& state = m_states[index];
    const Touch touch = TouchAt(instrument, price, side);
    const Levels levels = CrowdLevels(instrument, touch, kLevelTwoLevels);
    const qint64 lot = std::max(1, instrument.lot);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Works out one level's new size from its old one. Results go into separate tables because
    // SizeOf still reads the old sizes from state; these are replaced only after the last level.
    const auto resize = [&](bool ask, const Level& level, int depth, QHash<qint64, qint64>& sizes) {
        if (!(level.price > 0))
            return;
        qint64 size = SizeOf(&state, instrument, ask, level.price, depth);
        if (depth == 0 && ask == side) {
            // What the trade took; a level taken down to little draws new orders.
            const double usual = LevelLots(instrument) * lot;
            size -= volume;
            // With a usual 2000 shares in lots of 100, a level of 700 hit by 300 falls to 400,
            // below the quarter of 500, and is drawn anew between 500 and 1500.
            if (size < usual / 4)
                size = std::llround(usual * (0.25 + 0.5 * unit(m_random)) / lot) * lot;
            size = std::max(lot, size);
        } else if (unit(m_random) < kDrift) {
            // Orders come and go, about the level's usual size.
            const double usual = LevelLots(instrument) * (1 + 0.25 * depth);
            const double lots = double(size) / lot * (0.7 + 0.6 * unit(m_random));
            // Moves a third of the way back to the usual size, so that sizes do not drift off: 30
            // lots that kept their size in the draw, with 20 usual, become 27.
            size = std::max<qint64>(lot, std::llround(lots + (usual - lots) * kDrift) * lot);
        }
        sizes.insert(UnitsOf(level.price), size);
    };
    QHash<qint64, qint64> bids;
    QHash<qint64, qint64> asks;
    for (int depth = 0; depth < kLevelTwoLevels; ++depth) {
        resize(false, levels.bids[depth], depth, bids);
        resize(true, levels.asks[depth], depth, asks);
    }
    // Levels outside the new range are forgotten; if the price returns to them, SizeOf derives
    // their size afresh.
    state.bids = std::move(bids);
    state.asks = std::move(asks);
    // From here on Crowd expects this price as last.
    state.anchor = price;
    state.touch = touch;
    state.atAsk = side;
}

void DemoBookLevels::SetWaiting(int index, const QVector<Waiting>& orders)
{
    // The orders given replace all earlier ones of the instrument, so the caller passes the full
    // set each time.
    if (orders.isEmpty()) {
        m_standing.remove(index);
        return;
    }
    Standing standing;
    for (const Waiting& order : orders) {
        if (!(order.price > 0) || order.quantity <= 0)
            continue;
        QMap<qint64, qint64>* sides = order.buy ? standing.buys : standing.sells;
        // Slot 0 holds every order, slot 1 only the extended ones. Buys of 200 and 300 at one
        // price, the second extended, make 500 in slot 0 and 300 in slot 1.
        sides[0][UnitsOf(order.price)] += order.quantity;
        if (order.extended)
            sides[1][UnitsOf(order.price)] += order.quantity;
    }
    m_standing.insert(index, standing);
}

DemoBookLevels::Levels DemoBookLevels::CrowdLevels(const Instrument& instrument, const Touch& touch, int count)
{
    const DemoPriceGrid grid(instrument);
    // Measured once at the best price, so the gap is the same number of ticks through the whole
    // book.
    const int apart = LevelSteps(instrument, touch.bid > 0 ? touch.bid : touch.ask);
    Levels levels;
    double bid = touch.bid;
    double ask = touch.ask;
    for (int level = 0; level < count; ++level) {
        levels.bids.append({std::max(0.0, bid), 0});
        levels.asks.append({ask, 0});
        // Once the bids reach zero they stay there, and the empty rows keep both sides at count
        // entries.
        bid = bid > 0 ? grid.Step(bid, -apart) : 0;
        ask = grid.Step(ask, apart);
    }
    return levels;
}

qint64 DemoBookLevels::SizeOf(const State* state, const Instrument& instrument, bool ask, double price, int depth) const
{
    const qint64 units = UnitsOf(price);
    if (state) {
        const QHash<qint64, qint64>& sizes = ask ? state->asks : state->bids;
        const auto found = sizes.constFind(units);
        if (found != sizes.cend())
            return found.value();
    }
    // A level the crowd has not traded by yet: a size of its own, the deeper the larger.
    const quint64 key = (quint64(m_seed) << 32) ^ qHash(instrument.exchange + QLatin1Char('|') + instrument.code)
                        ^ (quint64(units) * 0x9e3779b97f4a7c15ULL + (ask ? 1 : 0));
    const double unit = DemoMinutes::UnitsOf(key)(0);
    // With a usual 20 lots, a unit of 0.5 and depth 2 this is 20 * 1.0 * 1.5 = 30 lots. The result
    // is in shares, not lots.
    const qint64 lots = std::max<qint64>(1, std::llround(LevelLots(instrument) * (0.4 + 1.2 * unit) * (1 + 0.25 * depth)));
    return lots * std::max(1, instrument.lot);
}

DemoBookLevels::Levels DemoBookLevels::LevelsOf(const Shown& shown, int count) const
{
    // Needs an instrument; Body checks for one before it calls Fill.
    const Instrument& instrument = *shown.instrument;
    const Touch crowd = Crowd(shown.index, instrument, shown.last);
    Levels levels = CrowdLevels(instrument, crowd, count);
    const auto state = m_states.constFind(shown.index);
    const State* sizes = state != m_states.cend() ? &*state : nullptr;
    for (int depth = 0; depth < count; ++depth) {
        Level& bid = levels.bids[depth];
        Level& ask = levels.asks[depth];
        bid.volume = bid.price > 0 ? SizeOf(sizes, instrument, false, bid.price, depth) : 0;
        ask.volume = SizeOf(sizes, instrument, true, ask.price, depth);
    }
    const auto standing = m_standing.constFind(shown.index);
    if (standing == m_standing.cend())
        return levels;
    // The customers' orders join the crowd's levels at its prices and stand alone at their own.
    const auto join = [count](QVector<Level>& side, double price, qint64 quantity, bool buy) {
        auto at = side.begin();
        // Passes the better prices. Empty bid rows have a price of zero and end the walk, so an
        // order goes in ahead of them.
        while (at != side.end() && at->price > 0 && (buy ? at->price > price + kNoise : at->price < price - kNoise))
            ++at;
        if (at != side.end() && std::abs(at->price - price) <= kNoise)
            at->volume += quantity;
        else
            side.insert(at, Level{price, quantity});
        // Bids of 10.00, 9.98 and 9.96 joined by an order at 9.99 would make four rows; the cut
        // drops 9.96 and keeps count rows.
        side.resize(count);
    };
    // The best `count` prices of each side at most: the others lie below what is shown.
    const int kind = shown.extended ? 1 : 0;
    const QMap<qint64, qint64>& buys = standing->buys[kind];
    int joined = 0;
    // Goes down from the best buy below the crowd's ask. lowerBound points one past it, hence the
    // decrement before the entry is read.
    for (auto it = buys.lowerBound(UnitsOf(crowd.ask)); it != buys.cbegin() && joined < count; ++joined) {
        --it;
        join(levels.bids, PriceOf(it.key()), it.value(), true);
    }
    const QMap<qint64, qint64>& sells = standing->sells[kind];
    joined = 0;
    for (auto it = sells.upperBound(UnitsOf(crowd.bid)); it != sells.cend() && joined < count; ++it, ++joined)
        join(levels.asks, PriceOf(it.key()), it.value(), false);
    return levels;
}

bool DemoBookLevels::HasLevelTwo(const Instrument& instrument)
{
    return ExchangeToMarket.value(instrument.exchange) == QLatin1String("HKEX");
}

std::unique_ptr<google::protobuf::Message> DemoBookLevels::Body(int requestMsgId, const Shown& shown, qint64 now) const
{
    if (requestMsgId == vexaproto::Msg_Quotation_ReqLevel2) {
        auto body = std::make_unique<quote::ResponseLevel2>();
        // An instrument without level two gets an empty body, not an error.
        if (shown.instrument && HasLevelTwo(*shown.instrument)) {
            quote::Level2* row = body->add_level2data();
            Stamp(*row, *shown.instrument, now);
            Fill(*row, shown, kLevelTwoLevels);
        }
        return body;
    }
    // Any other message id is answered with the short book. Without an instrument the body stays
    // empty and now is not used.
    auto body = std::make_unique<quote::ResponseMmp>();
    if (shown.instrument) {
        quote::Mmp* row = body->add_mmpdata();
        Stamp(*row, *shown.instrument, now);
        Fill(*row, shown, kLevels);
    }
    return body;
}

QList<QByteArray> DemoBookLevels::Answer(const QuoteRequest& request, const Shown& shown)
{
    const QString key = KeyOf(request);
    if (request.sub() == quote::SubOff) {
        m_subscriptions.remove(key);
        // An unsubscribe is confirmed with an empty body, so no instrument is needed for it.
        return {QuoteTestServer::reply(request, *Body(request.msgId, Shown(), 0))};
    }
    // Only a known instrument is subscribed; any other request gets its one answer and no pushes.
    if (shown.instrument && request.sub() == quote::SubOn)
        m_subscriptions.insert(key, request);
    const qint64 now = shown.instrument ? m_clock.Now(*shown.instrument) : 0;
    return {QuoteTestServer::reply(request, *Body(request.msgId, shown, now))};
}

QList<QPair<QuoteRequest, QByteArray>> DemoBookLevels::Pushes(const Find& find) const
{
    QList<QPair<QuoteRequest, QByteArray>> pushes;
    for (const QuoteRequest& request : m_subscriptions) {
        // Looked up again on each push, so the book follows the current price. A subscription that
        // finds no instrument is skipped this time but stays.
        const Shown shown = find(request);
        if (!shown.instrument)
            continue;
        const auto body = Body(request.msgId, shown, m_clock.Now(*shown.instrument));
        // Sent under the request's own id, with the message id one above that of the request.
        pushes.append({request, QuoteTestServer::envelope(request.reqId, request.msgId + 1, body.get())});
    }
    return pushes;
}

} // namespace KestDemo
