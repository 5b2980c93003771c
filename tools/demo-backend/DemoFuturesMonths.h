#pragma once

#include "DemoData.h"
#include "DemoMinutes.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

namespace KestDemo {

// The months of the demo's futures as a market trades them. A contract ("HSI2612": the HSI
// root's December 2026 month) follows a lead: the index its root is on (恒指 and 小型恒指 the
// 恒生指数, 国企指数 months the 国企指数), or else its root's first listed month, which moves
// on its own. It trades at the lead's level carried to its expiry (a discount of the index's
// dividends, shrinking toward expiry), so that the months of one root, and the HSI and MHI
// months of one expiry, trade at one price.
//
// While an index does not trade (the futures' night session 17:15 to 03:00, 09:15 to 09:30
// and 16:00 to 16:30) the months move on together by a quiet walk the same for every contract
// of that index: after its close from its last price, in the night from where the day before
// ended, drifting to where the index will open, so that they meet it there.
//
// The front month trades and holds the most, later months less and less; over the front
// month's last days its positions roll to the next month day by day. The open interest goes
// toward a root's usual one spread over its months (drifting by a few per cent a day), each day
// by no more than half what the month usually trades, and moves through the day as far as the
// day's volume has gone: it never changes by more than the day traded, and a day starts where
// the day before ended.
class DemoFuturesMonths
{
public:
    DemoFuturesMonths() = default;
    explicit DemoFuturesMonths(const QList<Instrument>& instruments);

    // The instrument the contract follows; null for a first month, an unknown root and any
    // other instrument.
    const Instrument* LeadOf(const Instrument& instrument) const;

    // "HKINDEX|.HSI": the index a contract's root is on; empty when it is on none.
    static QString IndexKeyOf(const Instrument& contract);
    // "HSI" and the first day of the contract month of a futures code; an empty root and an
    // invalid date for another code.
    static QString RootOf(const Instrument& instrument);
    static QDate MonthOf(const Instrument& instrument);
    // The last trading day of a contract month: the business day before the month's last one.
    static QDate Expiry(const QDate& month);
    // Calendar days from `tradingDay` to the contract's expiry (negative once it has expired).
    static int DaysToExpiry(const Instrument& contract, qint64 tradingDay);

    // The share of its index at which a contract trades on `tradingDay` (carried to expiry:
    // negative is a discount).
    static double Basis(const Instrument& contract, qint64 tradingDay);
    // The contract's price on its grid when `lead` stands at `leadPrice`.
    static double PriceOf(const Instrument& contract, const Instrument& lead, double leadPrice, qint64 tradingDay);

    // The contracts a usual day of the root's front month trades.
    static double FrontMonthDay(const Instrument& contract);
    // The share of that a month trades on `tradingDay`: 1 for the front month, less for later ones.
    static double MonthShare(const Instrument& contract, qint64 tradingDay);
    // The open interest at the start of `tradingDay`, and once `volume` contracts have traded.
    static double OpenInterestBefore(const Instrument& contract, qint64 tradingDay);
    static double OpenInterest(const Instrument& contract, qint64 tradingDay, qint64 volume);

    // The contract's first `count` minutes of `tradingDay`, the last up to `now`: where the lead
    // trades at the lead's minute of that start (`leadMinutes`, the lead's of the same day so
    // far), elsewhere on the quiet walk from the lead's last price, or before its first session
    // from `leadBefore` (LevelAfter the day before), bent to reach `leadOpen` (its opening
    // price, when known) as it opens. `activity` scales what a minute trades.
    static QList<DemoMinute> Follow(const Instrument& contract, const Instrument& lead, qint64 tradingDay, int count,
                                    const QList<DemoMinute>& leadMinutes, double leadBefore, double leadOpen,
                                    double activity, qint64 now);
    // The lead's level at `now` that the contract trades on, as Follow's: `leadLast` while the
    // lead trades or, after its session, moved on from there.
    static double LevelAt(const Instrument& contract, const Instrument& lead, qint64 tradingDay, double leadBefore,
                          double leadOpen, double leadLast, qint64 now);
    // The level the contract's `tradingDay` ends on, the lead having closed at `leadClose`.
    static double LevelAfter(const Instrument& contract, const Instrument& lead, qint64 tradingDay, double leadClose);

private:
    // The quiet walk of a contract's day: at the end of each of its minutes the log move since
    // the lead last traded (none where it trades).
    struct Walk
    {
        QList<qint64> times;
        QVector<double> moves;
        QVector<bool> leadTrades;
        int firstLead = -1; // the first minute the lead trades
        // The move `gone` into `minute`.
        double Move(int minute, double gone) const;
    };
    static Walk WalkOf(const Instrument& contract, const Instrument& lead, qint64 tradingDay, double leadBefore,
                       double leadOpen);
    // Where the month's share of its root's interest puts its open interest on `tradingDay`.
    static double TargetInterest(const Instrument& contract, qint64 tradingDay);
    // The interest a whole `tradingDay` leaves, from `before`: toward the next day's target by
    // at most a share of what the day usually trades.
    static double InterestAfter(const Instrument& contract, qint64 tradingDay, double before);
    // What a contract's price is of its lead's.
    static double Carry(const Instrument& contract, const Instrument& lead, qint64 tradingDay);

    QHash<QString, Instrument> m_leads; // "EXCHANGE|CODE" of a contract → its lead
};

} // namespace KestDemo
