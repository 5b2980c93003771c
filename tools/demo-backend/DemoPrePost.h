#pragma once

#include "DemoData.h"
#include "DemoMinutes.h"

#include <QHash>
#include <QList>
#include <QPair>

#include <random>

namespace quote {
class ResponseDyna;
}

namespace KestDemo {

// The US instruments' pre-market (04:00 to 09:30) and post-market (16:00 to 20:00)
// sessions. Their minutes as first made up: the pre-market runs from the previous close to a
// price a little above it, the post-market from the day's last price to one a little below
// it; other instruments have none. A session asked for trades on from there while it runs:
// each trade (the quote feed's moves, DemoBookLevels, and the order book's fills) changes its
// price, the current minute and the volume, so that its snapshot, minutes, the book an order
// meets and the tape tell one story. A session that a later day's replaces is kept as it
// traded, for the tape of its day.
class DemoPrePost
{
public:
    // The minutes of the session that have begun by `now`, as first made up.
    static QList<DemoMinute> Minutes(const Instrument& instrument, qint64 tradingDay, double last, bool pre,
                                     qint64 now);
    // The session's snapshot as far as its minutes have gone; empty before it begins.
    static quote::ResponseDyna Snapshot(const Instrument& instrument, qint64 tradingDay, double last, bool pre,
                                        qint64 now);
    static quote::ResponseDyna Snapshot(const QList<DemoMinute>& minutes, qint64 tradingDay, qint64 now);
    // Whether the session runs at `now` on the instrument's clock.
    static bool Runs(const Instrument& instrument, bool pre, qint64 now);
    // Whether the instrument has the sessions (a US one).
    static bool HasSessions(const Instrument& instrument);

    // How far a second's move of the session's price goes either way, and what a second of it
    // trades (at least a lot): half the regular session's moves, a few per cent of its volume.
    static double MoveSpread(const Instrument& instrument, bool pre, double price);
    static qint64 SecondVolume(const Instrument& instrument, bool pre, std::mt19937& random);

    // The session of instrument `index` on `tradingDay` as it has traded: made up as far as it
    // has gone the first time it is asked for after it began (from `last`, the regular
    // session's price), or made anew on a later day; *made tells whether it began now.
    const QList<DemoMinute>& SessionOf(int index, const Instrument& instrument, qint64 tradingDay, double last,
                                       bool pre, qint64 now, bool* made = nullptr);
    // The whole session of an earlier `tradingDay` as it traded, when it was asked for then;
    // null otherwise.
    const QList<DemoMinute>* Kept(int index, bool pre, qint64 tradingDay) const;
    // A trade of `volume` at `price` in the session of `index` (a move or an order's fill), if
    // it was asked for and runs at `now`; false when it does not.
    bool Trade(int index, const Instrument& instrument, bool pre, double price, qint64 volume, qint64 now);
    // The last price of the session of `index`, if it was asked for.
    bool LastOf(int index, bool pre, double* last) const;
    // The sessions asked for so far: (instrument, pre).
    QList<QPair<int, bool>> Asked() const { return m_sessions.keys(); }

private:
    struct Session
    {
        qint64 tradingDay = 0;
        QList<DemoMinute> minutes;
    };
    // The running minute of the session of `index`, the minutes it did not see standing at its
    // price; null when the session was not asked for or does not run.
    DemoMinute* Current(int index, const Instrument& instrument, bool pre, qint64 now);
    QHash<QPair<int, bool>, Session> m_sessions;
    // The sessions a later day's replaced.
    QHash<QPair<int, bool>, Session> m_ended;
};

} // namespace KestDemo
