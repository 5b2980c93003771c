/*
 * Makes up the minutes of a US instrument's sessions outside regular hours and lets them trade on
 * while they run. The static functions store nothing; SessionOf puts their result in m_sessions
 * under the instrument's index and the kind of session, and Trade, LastOf and Kept work on what it
 * stored. SessionOf therefore has to be called after the session has begun before Trade can
 * succeed. Volume and amount are running totals, so the last minute holds those of the whole
 * session.
 */
#include "DemoPrePost.h"

#include "DemoBookLevels.h"
#include "DemoMarketClock.h"
#include "DemoPriceGrid.h"
#include "DemoStockHeader.h"
#include "DemoVolumes.h"

#include "quote/service.pb.h"

#include <algorithm>
#include <cmath>

namespace KestDemo {

namespace {

bool IsUs(const Instrument& instrument)
{
    return instrument.timezone == -5;
}

// The session as if it were the instrument's only one, moving half as far as the regular one
// and trading a few per cent of its day.
Instrument SessionInstrument(const Instrument& instrument, bool pre)
{
    Instrument session = instrument;
    session.sessions = pre ? QList<int>{400, 930} : QList<int>{1600, 2000};
    session.step = instrument.step / 2;
    // A usual day of 1,000,000 shares gives 40,000 for the pre-market and 30,000 for the
    // post-market.
    session.dayVolume = DemoVolumes::UsualDay(instrument) * (pre ? 0.04 : 0.03);
    return session;
}

} // namespace

QList<DemoMinute> DemoPrePost::Minutes(const Instrument& instrument, qint64 tradingDay, double last, bool pre,
                                       qint64 now)
{
    if (!IsUs(instrument))
        return {};
    // The walk is seeded by the day.
    const Instrument session = SessionInstrument(instrument, pre);
    const int count = DemoMinutes::SessionMinuteCount(session);
    const DemoPriceGrid grid(instrument);
    // A previous close of 100 gives a pre-market from 100 to 100.42; a last price of 100 gives a
    // post-market from 100 to 99.68.
    const double open = grid.Nearest(pre ? instrument.preClose : last);
    const double close = grid.Nearest(pre ? instrument.preClose * 1.0042 : last * 0.9968);
    QList<DemoMinute> minutes = DemoMinutes::Day(session, tradingDay, count, open, close);
    // The minutes are laid out over the whole session and cut afterwards, so the price does not
    // reach its end before the session does. A minute that begins exactly at now stays.
    while (!minutes.isEmpty() && minutes.last().time > now)
        minutes.removeLast();
    return minutes;
}

quote::ResponseDyna DemoPrePost::Snapshot(const Instrument& instrument, qint64 tradingDay, double last, bool pre,
                                          qint64 now)
{
    return Snapshot(Minutes(instrument, tradingDay, last, pre, now), tradingDay, now);
}

quote::ResponseDyna DemoPrePost::Snapshot(const QList<DemoMinute>& minutes, qint64 tradingDay, qint64 now)
{
    quote::ResponseDyna body;
    if (minutes.isEmpty())
        return body;
    quote::Dyna* row = body.add_dynadata();
    row->set_tradingday(tradingDay);
    // The time goes no further than the last minute's final second: with a last minute of 19:59:00
    // the snapshot stays at 19:59:59 however late it is asked for.
    row->set_time(qMin(now, minutes.last().time + 59));
    row->set_lastprice(minutes.last().price);
    double high = minutes.first().high;
    double low = minutes.first().low;
    for (const DemoMinute& minute : minutes) {
        high = std::max(high, minute.high);
        low = std::min(low, minute.low);
    }
    row->set_highestprice(high);
    row->set_lowestprice(low);
    row->set_volume(minutes.last().volume);
    row->set_amount(minutes.last().amount);
    return body;
}

bool DemoPrePost::Runs(const Instrument& instrument, bool pre, qint64 now)
{
    return IsUs(instrument)
           && DemoStockHeader::Status(instrument, now)
                  == (pre ? quote::TypeInst_Trade_PreMarket : quote::TypeInst_Trade_PostMarket);
}

bool DemoPrePost::HasSessions(const Instrument& instrument)
{
    return IsUs(instrument);
}

const QList<DemoMinute>& DemoPrePost::SessionOf(int index, const Instrument& instrument, qint64 tradingDay,
                                                double last, bool pre, qint64 now, bool* made)
{
    // Asking adds an entry even when the session has not begun. It then holds no minutes, which is
    // why Current, LastOf and Kept test for an empty list.
    Session& session = m_sessions[qMakePair(index, pre)];
    // A session asked for before it began is made when it has.
    const bool begins = session.tradingDay != tradingDay || session.minutes.isEmpty();
    if (begins) {
        // The old session has to be copied before the assignment below overwrites it. One ended
        // session is held per instrument and kind, and a session replaced by a request for an
        // earlier day is not kept.
        if (!session.minutes.isEmpty() && session.tradingDay < tradingDay)
            m_ended.insert(qMakePair(index, pre), session);
        session = {tradingDay, Minutes(instrument, tradingDay, last, pre, now)};
    }
    if (made)
        *made = begins && !session.minutes.isEmpty();
    return session.minutes;
}

const QList<DemoMinute>* DemoPrePost::Kept(int index, bool pre, qint64 tradingDay) const
{
    // An earlier day can still stand in m_sessions when no later one has replaced it, so both maps
    // are searched.
    for (const QHash<QPair<int, bool>, Session>* sessions : {&m_sessions, &m_ended}) {
        const auto found = sessions->constFind(qMakePair(index, pre));
        if (found != sessions->cend() && found->tradingDay == tradingDay && !found->minutes.isEmpty())
            return &found->minutes;
    }
    return nullptr;
}

DemoMinute* DemoPrePost::Current(int index, const Instrument& instrument, bool pre, qint64 now)
{
    const auto found = m_sessions.find(qMakePair(index, pre));
    if (found == m_sessions.end() || found->minutes.isEmpty() || !Runs(instrument, pre, now)
        || found->tradingDay != DemoMarketClock::TradingDay(instrument, now))
        return nullptr;
    QList<DemoMinute>& minutes = found->minutes;
    // The session's minutes follow its first one.
    const qint64 minute = (now - minutes.first().time) / 60;
    if (minute < 0 || minute >= DemoMinutes::SessionMinuteCount(SessionInstrument(instrument, pre)))
        return nullptr;
    // With a first minute at 04:00:00 and now at 04:07:30, minute is 450 / 60 = 7, so the list is
    // filled up to eight entries. A filler carries the volume and amount totals on unchanged and
    // so shows no trading of its own.
    while (minutes.size() <= minute) {
        const DemoMinute before = minutes.last();
        minutes << DemoMinute{before.tradingDay, minutes.first().time + 60 * minutes.size(), before.price, before.volume,
                              before.amount,     before.price,                               before.price, before.price};
    }
    return &minutes.last();
}

double DemoPrePost::MoveSpread(const Instrument& instrument, bool pre, double price)
{
    return DemoBookLevels::MoveSpread(SessionInstrument(instrument, pre), price);
}

qint64 DemoPrePost::SecondVolume(const Instrument& instrument, bool pre, std::mt19937& random)
{
    return qMax<qint64>(instrument.lot, DemoVolumes::Second(SessionInstrument(instrument, pre), random));
}

bool DemoPrePost::Trade(int index, const Instrument& instrument, bool pre, double price, qint64 volume, qint64 now)
{
    DemoMinute* current = Current(index, instrument, pre, now);
    if (!current)
        return false;
    // Only the running minute's price and range change, and its opening price stays. The volume is
    // added to a total, as the fillers and the snapshot expect.
    current->price = price;
    current->high = std::max(current->high, price);
    current->low = std::min(current->low, price);
    current->volume += volume;
    current->amount += double(volume) * price;
    return true;
}

bool DemoPrePost::LastOf(int index, bool pre, double* last) const
{
    const auto found = m_sessions.find(qMakePair(index, pre));
    if (found == m_sessions.end() || found->minutes.isEmpty())
        return false;
    *last = found->minutes.last().price;
    return true;
}

} // namespace KestDemo
