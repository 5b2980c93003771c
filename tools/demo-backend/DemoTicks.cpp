#include "DemoTicks.h"

#include "DemoMarketClock.h"
#include "DemoMinutes.h"
#include "DemoPrePost.h"
#include "DemoPriceGrid.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace KestDemo {

namespace {

using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;

int DirectionOf(double price, double previous)
{
    return price > previous ? 2 : price < previous ? 1 : 3;
}

// The prices a minute's trades run through: its first price, then its low and high (its high
// and low when it fell) where they lie beyond both ends, then its last price, each at a trade
// of its own, spread evenly over at least `trades` trades.
class MinutePath
{
public:
    MinutePath(const DemoMinute& minute, int trades)
    {
        m_points.push_back(minute.open);
        const bool rising = minute.price >= minute.open;
        for (const double price : {rising ? minute.low : minute.high, rising ? minute.high : minute.low, minute.price})
            if (price != m_points.back())
                m_points.push_back(price);
        m_trades = std::max<int>(trades, int(m_points.size()));
    }

    int Trades() const { return m_trades; }
    // The trades that must take place: the minute's first price (on the day's first minute), its
    // last price, then its extremes.
    std::vector<int> Marks(bool opening) const
    {
        std::vector<int> marks;
        if (opening)
            marks.push_back(0);
        const int last = int(m_points.size()) - 1;
        if (last > 0)
            marks.push_back(At(last));
        for (int point = 1; point < last; ++point)
            marks.push_back(At(point));
        return marks;
    }
    double PriceAt(int trade) const
    {
        const int last = int(m_points.size()) - 1;
        int point = 0;
        while (point < last && At(point + 1) < trade)
            ++point;
        if (point == last)
            return m_points.back();
        const int from = At(point);
        const int to = At(point + 1);
        const double along = to > from ? double(trade - from) / (to - from) : 1.0;
        return m_points[std::size_t(point)] + (m_points[std::size_t(point) + 1] - m_points[std::size_t(point)]) * along;
    }

private:
    // The trade at which the path reaches its point.
    int At(int point) const
    {
        const int last = int(m_points.size()) - 1;
        return last > 0 ? point * (m_trades - 1) / last : 0;
    }

    std::vector<double> m_points;
    int m_trades = 0;
};

QString KeyOf(const QuoteRequest& request)
{
    return QStringLiteral("%1|%2|%3")
        .arg(request.connectionId)
        .arg(QString::fromStdString(request.market()), QString::fromStdString(request.instrument()));
}

} // namespace

DemoTicks::DemoTicks(const QList<Instrument>& instruments, DemoClock clock, Minutes minutes)
    : m_instruments(instruments)
    , m_clock(std::move(clock))
    , m_minutes(std::move(minutes))
{
}

void DemoTicks::Renew(int index)
{
    const auto found = m_series.find(index);
    if (found != m_series.end())
        found->stale = true;
}

DemoTicks::Sessions DemoTicks::SessionsOf(int index) const
{
    if (m_minutes)
        return m_minutes(index);
    const Instrument& instrument = m_instruments[index];
    const qint64 now = m_clock.Now(instrument);
    const qint64 today = DemoMarketClock::TradingDay(instrument, now);
    const bool extended = DemoPrePost::HasSessions(instrument);
    // The extended sessions of a day as far as they went by `until`: the post-market from the
    // regular session's last price.
    const auto sessions = [&](qint64 tradingDay, const QList<DemoMinute>& regular, qint64 until) {
        const Instrument traded = m_path.DayOf(instrument, tradingDay);
        const double last = regular.isEmpty() ? traded.preClose : regular.last().price;
        return Sessions{tradingDay,
                        {DemoPrePost::Minutes(traded, tradingDay, last, true, until), regular,
                         regular.isEmpty() ? QList<DemoMinute>()
                                           : DemoPrePost::Minutes(traded, tradingDay, last, false, until)}};
    };
    const QList<DemoMinute> made = DemoMinutes::MadeDay(instrument, now);
    if (!extended)
        return made.isEmpty() ? Sessions{DemoMarketClock::TradingDaysBefore(instrument, today, 1),
                                         {m_path.Minutes(instrument, DemoMarketClock::TradingDaysBefore(instrument, today, 1), now)}}
                              : Sessions{today, {made}};
    if (!made.isEmpty())
        return sessions(today, made, now);
    const Sessions early = sessions(today, {}, now);
    if (!early.minutes.first().isEmpty())
        return early;
    const qint64 before = DemoMarketClock::TradingDaysBefore(instrument, today, 1);
    return sessions(before, m_path.Minutes(instrument, before, now), std::numeric_limits<qint64>::max());
}

const QVector<DemoTick>& DemoTicks::Series(int index)
{
    return DayOf(index).trades;
}

const DemoTicks::Day& DemoTicks::DayOf(int index)
{
    const auto found = m_series.find(index);
    if (found != m_series.end() && !found->stale)
        return *found;
    if (index < 0 || index >= m_instruments.size())
        return m_series[index];
    const Instrument& instrument = m_instruments[index];
    const qint64 moment = m_clock.Now(instrument);
    // Asked first: the source may begin a new day or session, which renews this list.
    const Sessions sessions = SessionsOf(index);
    Day& day = m_series[index];
    day.stale = false;
    const bool known = day.sessions > 0 && day.tradingDay == sessions.tradingDay;
    int perMinute = DemoTicks::kTicksPerMinute;
    if (!known) {
        // Those who follow the list get the new day's trades.
        if (day.sessions > 0 || !day.trades.isEmpty())
            for (Subscription& subscription : m_subscriptions)
                if (subscription.index == index)
                    subscription.pushedId = 0;
        day = Day{sessions.tradingDay, {}, 0, false};
        // Early in the day the minutes trade more, so that there is always more than the
        // first push to page back through.
        int minutes = 0;
        for (const QList<DemoMinute>& session : sessions.minutes)
            minutes += session.size();
        if (minutes > 0)
            perMinute = std::max<int>(kTicksPerMinute, (kMinTicks + minutes - 1) / minutes);
    }
    for (int session = day.sessions; session < sessions.minutes.size(); ++session) {
        // A session joins once it has begun, after those before it.
        if (sessions.minutes[session].isEmpty())
            break;
        Append(day, instrument, sessions.minutes[session], session, perMinute, moment);
        day.sessions = session + 1;
    }
    return day;
}

void DemoTicks::Append(Day& day, const Instrument& instrument, const QList<DemoMinute>& minutes, int session,
                       int perMinute, qint64 moment) const
{
    QVector<DemoTick>& series = day.trades;
    std::mt19937 random(qHash(instrument.exchange + QLatin1Char('|') + instrument.code) ^ quint32(day.tradingDay / 86400)
                        ^ quint32(session * 0x9e3779b9u));
    std::uniform_real_distribution<double> share(0.5, 1.5);
    const DemoPriceGrid grid(instrument);
    double previous = series.isEmpty() ? minutes.first().open : series.last().price;
    qint64 before = 0; // the session's volume before the minute
    for (const DemoMinute& minute : minutes) {
        const qint64 traded = minute.volume - before;
        before = minute.volume;
        const MinutePath path(minute, perMinute);
        const int count = path.Trades();
        // The session's open and each minute's extremes and last price are trades of the tape:
        // each gets a lot first (the open only on the session's first minute, the others follow
        // the price before), the rest of the minute's lots are split over its trades at random.
        const bool opening = minute.time == minutes.first().time;
        qint64 left = traded / instrument.lot;
        std::vector<qint64> parts(std::size_t(count), 0);
        for (const int mark : path.Marks(opening)) {
            if (left > 0 && parts[std::size_t(mark)] == 0) {
                parts[std::size_t(mark)] = 1;
                --left;
            }
        }
        std::vector<double> weights(std::size_t(count), 0.0);
        double total = 0;
        for (double& weight : weights)
            total += weight = share(random);
        qint64 given = 0;
        for (int k = 0; k < count; ++k) {
            const qint64 extra = k + 1 == count ? left - given : qint64(double(left) * weights[std::size_t(k)] / total);
            given += extra;
            const qint64 part = parts[std::size_t(k)] + extra;
            if (part <= 0)
                continue;
            DemoTick trade;
            trade.id = series.size() + 1;
            // Spread over the minute, the current one's only as far as it has gone.
            const qint64 span = std::clamp<qint64>(moment - minute.time + 1, 1, 60);
            trade.time = minute.time + k * span / count;
            trade.price = grid.Nearest(path.PriceAt(k));
            trade.volume = part * instrument.lot;
            trade.direction = DirectionOf(trade.price, previous);
            previous = trade.price;
            series.append(trade);
        }
    }
}

void DemoTicks::Trade(int index, double price, qint64 volume, qint64 at, int direction)
{
    // Only series that someone asked for grow; the others are made when asked.
    auto found = m_series.find(index);
    if (found == m_series.end())
        return;
    const Instrument& instrument = m_instruments[index];
    const qint64 tradingDay = DemoMarketClock::TradingDay(instrument, at);
    if (found->stale || found->tradingDay != tradingDay) {
        const qint64 listed = found->tradingDay;
        const int sessions = found->sessions;
        const Day& day = DayOf(index);
        // A new day's list, or a session that joined now, holds this trade already.
        if (day.tradingDay != listed || day.sessions != sessions || day.tradingDay != tradingDay)
            return;
        found = m_series.find(index);
    }
    QVector<DemoTick>& series = found->trades;
    DemoTick trade;
    trade.id = series.isEmpty() ? 1 : series.last().id + 1;
    trade.time = std::max(at, series.isEmpty() ? 0 : series.last().time);
    trade.price = price;
    trade.volume = volume;
    trade.direction = direction != 0 ? direction : DirectionOf(price, series.isEmpty() ? price : series.last().price);
    series.append(trade);
}

quote::ResponseTick DemoTicks::Body(const QVector<DemoTick>& ticks, qint64 tradingDay)
{
    quote::ResponseTick body;
    for (const DemoTick& trade : ticks) {
        quote::Tick* row = body.add_tickdata();
        row->set_tradingday(tradingDay);
        row->set_id(trade.id);
        row->set_time(trade.time);
        row->set_price(trade.price);
        row->set_volume(trade.volume);
        row->set_property(trade.direction);
    }
    return body;
}

QList<QByteArray> DemoTicks::Answer(const QuoteRequest& request, int index)
{
    if (request.sub() == quote::SubOff) {
        m_subscriptions.remove(KeyOf(request));
        return {QuoteTestServer::reply(request, quote::ResponseTick())};
    }
    if (index < 0)
        return {QuoteTestServer::reply(request, quote::ResponseTick())};
    const Day& day = DayOf(index);
    const QVector<DemoTick>& series = day.trades;
    if (request.sub() == quote::SubOn) {
        // The first answer of a subscription is not shown; the latest trades come as a push.
        m_subscriptions.insert(KeyOf(request), Subscription{request, index, series.isEmpty() ? 0 : series.last().id});
        const QVector<DemoTick> latest = series.mid(std::max(0, int(series.size()) - kSnapshotTicks));
        const quote::ResponseTick push = Body(latest, day.tradingDay);
        return {QuoteTestServer::reply(request, quote::ResponseTick()),
                QuoteTestServer::envelope(request.reqId, vexaproto::Msg_Quotation_RspTick, &push)};
    }
    const qint64 start = request.number("StartID") == QuoteRequest::kAbsent ? 0 : request.number("StartID");
    const qint64 end = request.number("EndID") == QuoteRequest::kAbsent ? 0 : request.number("EndID");
    const qint64 limit = request.number("Limits") == QuoteRequest::kAbsent ? 0 : request.number("Limits");
    // Ids run 1, 2, … without gaps: id k sits at k - 1.
    const qint64 size = series.size();
    qint64 from = 0;
    qint64 to = 0; // one past the last
    if (limit > 0) {
        from = std::clamp<qint64>(start - 1, 0, size);
        const qint64 last = end == std::numeric_limits<qint64>::max() ? size : std::clamp<qint64>(end, 0, size);
        to = std::min(last, from + std::min<qint64>(limit, kMaxAnswer));
    } else if (limit < 0) {
        to = std::clamp<qint64>(end - 1, 0, size);
        const qint64 first = std::clamp<qint64>(start - 1, 0, size);
        from = std::max(first, to - std::min<qint64>(-limit, kMaxAnswer));
    }
    const QVector<DemoTick> answer = from < to ? series.mid(int(from), int(to - from)) : QVector<DemoTick>();
    return {QuoteTestServer::reply(request, Body(answer, day.tradingDay))};
}

QList<QPair<QuoteRequest, QByteArray>> DemoTicks::TakePushes()
{
    QList<QPair<QuoteRequest, QByteArray>> pushes;
    for (Subscription& subscription : m_subscriptions) {
        const Day& day = DayOf(subscription.index);
        const QVector<DemoTick>& series = day.trades;
        QVector<DemoTick> fresh;
        for (auto trade = series.crbegin(); trade != series.crend() && trade->id > subscription.pushedId; ++trade)
            fresh.prepend(*trade);
        if (fresh.isEmpty())
            continue;
        subscription.pushedId = fresh.last().id;
        const quote::ResponseTick body = Body(fresh, day.tradingDay);
        pushes.append({subscription.request,
                       QuoteTestServer::envelope(subscription.request.reqId, vexaproto::Msg_Quotation_RspTick, &body)});
    }
    return pushes;
}

} // namespace KestDemo
