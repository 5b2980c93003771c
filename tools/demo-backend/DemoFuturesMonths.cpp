#include "DemoFuturesMonths.h"

#include "DemoFundamentals.h"
#include "DemoLongRun.h"
#include "DemoMarketClock.h"
#include "DemoPriceGrid.h"
#include "DemoVolumes.h"

#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QVector>

#include <cmath>

namespace KestDemo {

namespace {

// A futures root: the index it is on (none: its first month leads), its carry to expiry a
// year, what its front month trades a usual day and the open interest of the root.
struct Root
{
    const char* code;
    const char* indexExchange;
    const char* indexCode;
    double carry;
    double frontDay;
    double interest;
};

// The index futures trade at a discount of the dividends the index pays before expiry.
const Root kRoots[] = {
    {"HSI", "HKINDEX", ".HSI", -0.0125, 110000, 115000},  {"MHI", "HKINDEX", ".HSI", -0.0125, 95000, 42000},
    {"HHI", "HKINDEX", ".HSCEI", -0.02, 90000, 380000},   {"HTI", nullptr, nullptr, -0.01, 70000, 150000},
    {"CUS", nullptr, nullptr, -0.025, 20000, 60000},       {"LAL", nullptr, nullptr, 0.02, 2000, 8000},
    {"LCU", nullptr, nullptr, 0.02, 3000, 10000},          {"GDU", nullptr, nullptr, 0.04, 5000, 15000},
};
const Root kOtherRoot = {"", nullptr, nullptr, 0.01, 5000, 20000};

const Root& RootFor(const QString& root)
{
    for (const Root& known : kRoots)
        if (root == QLatin1String(known.code))
            return known;
    return kOtherRoot;
}

// The roll: over the front month's last kLastDays days its positions move to the next month,
// which grows into the front month's share over the kRollDays before it becomes the front.
constexpr int kLastDays = 8;
constexpr int kFrontFrom = 30;
constexpr int kRollDays = 12;

// How a month's share of its root's trading and interest falls with its days to expiry: the
// front month holds nearly all until its last days, when the positions roll to the next one,
// day by day.
double Share(int daysToExpiry, double next, double decay)
{
    if (daysToExpiry < 0)
        return 0.002;
    if (daysToExpiry <= kLastDays)
        return 0.2 + 0.8 * daysToExpiry / double(kLastDays);
    if (daysToExpiry <= kFrontFrom)
        return 1;
    if (daysToExpiry <= kFrontFrom + kRollDays)
        return next + (1 - next) * (kFrontFrom + kRollDays - daysToExpiry) / double(kRollDays);
    return next * std::pow(decay, (daysToExpiry - kFrontFrom - kRollDays) / 30.4);
}

// How far the open interest goes in a day at most: a share of what the month usually trades
// that day, so that the day's own trades carry it there (positions open and close by trades).
constexpr double kDayReach = 0.5;
// A month's open interest is built up from this many days before its month begins.
constexpr int kListedDays = 400;

double InterestShare(int daysToExpiry)
{
    return Share(daysToExpiry, 0.35, 0.75);
}

QString Key(const Instrument& instrument)
{
    return instrument.exchange + QLatin1Char('|') + instrument.code;
}

// The quiet walk between an index's sessions: one draw per minute of the futures' day, the
// same for every contract on the index, pulled back toward where it began.
constexpr double kQuiet = 0.6;
constexpr double kPull = 1.0 / 300;

DemoMinutes::Units WalkUnits(const Instrument& lead, qint64 tradingDay)
{
    const quint64 day = quint64(DemoLongRun::DayNumber(tradingDay));
    return DemoMinutes::UnitsOf(qHash(Key(lead)) ^ day * 0x9e3779b97f4a7c15ULL);
}

double WalkStep(const Instrument& lead, const DemoMinutes::Units& units, int minute, double walk)
{
    const double reach = std::sqrt(3.0) * kQuiet * lead.step;
    return walk * (1 - kPull) + reach * (2 * units(minute) - 1);
}

bool Trades(const QList<QPair<qint64, qint64>>& spans, qint64 time)
{
    for (const auto& [start, end] : spans)
        if (time >= start && time < end)
            return true;
    return false;
}

} // namespace

DemoFuturesMonths::DemoFuturesMonths(const QList<Instrument>& instruments)
{
    QHash<QString, const Instrument*> byKey;
    // The first listed month of each root on its exchange.
    QMap<QString, const Instrument*> firstMonths;
    for (const Instrument& instrument : instruments) {
        byKey.insert(Key(instrument), &instrument);
        const QDate month = MonthOf(instrument);
        if (!month.isValid())
            continue;
        const QString root = instrument.exchange + QLatin1Char('|') + RootOf(instrument);
        const Instrument* first = firstMonths.value(root);
        if (!first || month < MonthOf(*first))
            firstMonths.insert(root, &instrument);
    }
    for (const Instrument& instrument : instruments) {
        if (!MonthOf(instrument).isValid())
            continue;
        const QString index = IndexKeyOf(instrument);
        const Instrument* lead = !index.isEmpty()
            ? byKey.value(index)
            : firstMonths.value(instrument.exchange + QLatin1Char('|') + RootOf(instrument));
        if (lead && lead != &instrument)
            m_leads.insert(Key(instrument), *lead);
    }
}

const Instrument* DemoFuturesMonths::LeadOf(const Instrument& instrument) const
{
    const auto found = m_leads.constFind(Key(instrument));
    return found == m_leads.constEnd() ? nullptr : &*found;
}

QString DemoFuturesMonths::IndexKeyOf(const Instrument& contract)
{
    const Root& root = RootFor(RootOf(contract));
    return root.indexCode ? QLatin1String(root.indexExchange) + QLatin1Char('|') + QLatin1String(root.indexCode)
                          : QString();
}

QString DemoFuturesMonths::RootOf(const Instrument& instrument)
{
    return MonthOf(instrument).isValid() ? instrument.code.left(instrument.code.size() - 4) : QString();
}

QDate DemoFuturesMonths::MonthOf(const Instrument& instrument)
{
    static const QRegularExpression code(QStringLiteral("^[A-Z]+(\\d\\d)(\\d\\d)$"));
    if (!DemoFundamentals::IsFutures(instrument))
        return {};
    const QRegularExpressionMatch match = code.match(instrument.code);
    if (!match.hasMatch())
        return {};
    return QDate(2000 + match.captured(1).toInt(), match.captured(2).toInt(), 1);
}

QDate DemoFuturesMonths::Expiry(const QDate& month)
{
    QDate day(month.year(), month.month(), month.daysInMonth());
    while (!DemoMarketClock::IsTradingDate(day))
        day = day.addDays(-1);
    do
        day = day.addDays(-1);
    while (!DemoMarketClock::IsTradingDate(day));
    return day;
}

int DemoFuturesMonths::DaysToExpiry(const Instrument& contract, qint64 tradingDay)
{
    const QDate month = MonthOf(contract);
    if (!month.isValid())
        return 0;
    return int(DemoMarketClock::DateOf(contract, tradingDay).daysTo(Expiry(month)));
}

double DemoFuturesMonths::Basis(const Instrument& contract, qint64 tradingDay)
{
    const int days = qMax(0, DaysToExpiry(contract, tradingDay));
    return RootFor(RootOf(contract)).carry * days / 365.0;
}

double DemoFuturesMonths::PriceOf(const Instrument& contract, const Instrument& lead, double leadPrice,
                                  qint64 tradingDay)
{
    return DemoPriceGrid(contract).Nearest(leadPrice * Carry(contract, lead, tradingDay));
}

double DemoFuturesMonths::Carry(const Instrument& contract, const Instrument& lead, qint64 tradingDay)
{
    // A month that leads its root stands at its own carry above the level they share.
    const double level = MonthOf(lead).isValid() ? 1 / (1 + Basis(lead, tradingDay)) : 1.0;
    return level * (1 + Basis(contract, tradingDay));
}

double DemoFuturesMonths::FrontMonthDay(const Instrument& contract)
{
    return RootFor(RootOf(contract)).frontDay;
}

double DemoFuturesMonths::MonthShare(const Instrument& contract, qint64 tradingDay)
{
    return Share(DaysToExpiry(contract, tradingDay), 0.12, 0.7);
}

double DemoFuturesMonths::TargetInterest(const Instrument& contract, qint64 tradingDay)
{
    const quint64 seed = qHash(Key(contract));
    const double day = double(DemoLongRun::DayNumber(tradingDay));
    const double drift = 0.10 * DemoLongRun::Swing(seed, day, 12) + 0.04 * DemoLongRun::Swing(seed ^ 0x7f4a7c15u, day, 3);
    const double interest = RootFor(RootOf(contract)).interest * InterestShare(DaysToExpiry(contract, tradingDay));
    return std::max(1.0, std::round(interest * std::exp(drift)));
}

double DemoFuturesMonths::InterestAfter(const Instrument& contract, qint64 tradingDay, double before)
{
    const double reach = std::floor(kDayReach * FrontMonthDay(contract) * MonthShare(contract, tradingDay));
    const double target = TargetInterest(contract, DemoMarketClock::TradingDaysBefore(contract, tradingDay, -1));
    return std::max(1.0, before + qBound(-reach, target - before, reach));
}

double DemoFuturesMonths::OpenInterestBefore(const Instrument& contract, qint64 tradingDay)
{
    const QDate month = MonthOf(contract);
    // Before its listing it is where its share puts it; after its expiry it has settled.
    const qint64 listed = month.isValid() ? DemoMarketClock::Midnight(contract, month.addDays(-kListedDays)) : tradingDay;
    if (tradingDay <= listed || DaysToExpiry(contract, tradingDay) < 0)
        return TargetInterest(contract, tradingDay);
    // Each day on from the listing goes toward where its share puts it by what the day trades.
    static QMutex mutex;
    static QHash<QString, QMap<qint64, double>> made;
    QMutexLocker lock(&mutex);
    QMap<qint64, double>& days = made[Key(contract)];
    auto known = days.upperBound(tradingDay);
    qint64 day = listed;
    double interest = TargetInterest(contract, listed);
    if (known != days.begin()) {
        --known;
        day = known.key();
        interest = known.value();
    }
    while (day < tradingDay) {
        interest = InterestAfter(contract, day, interest);
        day = DemoMarketClock::TradingDaysBefore(contract, day, -1);
        days.insert(day, interest);
    }
    return interest;
}

double DemoFuturesMonths::OpenInterest(const Instrument& contract, qint64 tradingDay, qint64 volume)
{
    // The day moves the interest toward the next day's start as far as its volume has gone,
    // never further than what it traded.
    const double before = OpenInterestBefore(contract, tradingDay);
    const double after = InterestAfter(contract, tradingDay, before);
    const double reach = kDayReach * FrontMonthDay(contract) * MonthShare(contract, tradingDay);
    const double gone = reach > 0 ? qMin(1.0, double(volume) / reach) : 1.0;
    return std::round(before + (after - before) * gone);
}

DemoFuturesMonths::Walk DemoFuturesMonths::WalkOf(const Instrument& contract, const Instrument& lead,
                                                   qint64 tradingDay, double leadBefore, double leadOpen)
{
    Walk walk;
    walk.times = DemoMarketClock::MinuteTimes(contract, tradingDay);
    const QList<QPair<qint64, qint64>> spans = DemoMarketClock::Spans(lead, tradingDay);
    const DemoMinutes::Units units = WalkUnits(lead, tradingDay);
    walk.moves.reserve(walk.times.size());
    walk.leadTrades.reserve(walk.times.size());
    double move = 0;
    for (int k = 0; k < walk.times.size(); ++k) {
        const bool trades = Trades(spans, walk.times[k]);
        if (trades && walk.firstLead < 0)
            walk.firstLead = k;
        move = trades ? 0 : WalkStep(lead, units, k, move);
        walk.moves << move;
        walk.leadTrades << trades;
    }
    // Before the lead's first session the months drift to where it will open.
    if (walk.firstLead > 0 && leadOpen > 0 && leadBefore > 0) {
        const double bend = std::log(leadOpen / leadBefore) - walk.moves[walk.firstLead - 1];
        for (int k = 0; k < walk.firstLead; ++k)
            walk.moves[k] += bend * (k + 1) / walk.firstLead;
    }
    return walk;
}

double DemoFuturesMonths::Walk::Move(int minute, double gone) const
{
    const double before = minute == 0 || leadTrades[minute - 1] ? 0 : moves[minute - 1];
    return before + (moves[minute] - before) * gone;
}

QList<DemoMinute> DemoFuturesMonths::Follow(const Instrument& contract, const Instrument& lead, qint64 tradingDay,
                                            int count, const QList<DemoMinute>& leadMinutes, double leadBefore,
                                            double leadOpen, double activity, qint64 now)
{
    QHash<qint64, double> leadAt;
    for (const DemoMinute& minute : leadMinutes)
        leadAt.insert(minute.time, minute.price);
    const Walk walk = WalkOf(contract, lead, tradingDay, leadBefore, leadOpen);
    const quint64 day = quint64(DemoLongRun::DayNumber(tradingDay));
    const DemoMinutes::Units tradeUnits = DemoMinutes::UnitsOf(DemoMinutes::PathSeed(contract) << 20 ^ day ^ 0x5bd1e995u);
    const double minuteLots = DemoVolumes::MinuteLots(contract) * MonthShare(contract, tradingDay);
    const double carry = Carry(contract, lead, tradingDay);
    const DemoPriceGrid grid(contract);
    count = qBound(0, count, int(walk.times.size()));
    double from = leadBefore;
    QList<DemoMinute> minutes;
    minutes.reserve(count);
    for (int k = 0; k < count; ++k) {
        const qint64 time = walk.times[k];
        const double gone = now < time + 60 ? double(qMax<qint64>(1, now - time + 1)) / 60 : 1.0;
        if (walk.leadTrades[k])
            from = leadAt.value(time, from);
        const double level = walk.leadTrades[k] ? from : from * std::exp(walk.Move(k, gone));
        qint64 traded = DemoVolumes::Minute(contract, minuteLots, tradeUnits(k), activity);
        if (gone < 1)
            traded = qint64(double(traded / contract.lot) * gone) * contract.lot;
        DemoMinutes::Append(minutes, tradingDay, time, grid.Nearest(level * carry), traded);
    }
    return minutes;
}

double DemoFuturesMonths::LevelAt(const Instrument& contract, const Instrument& lead, qint64 tradingDay,
                                  double leadBefore, double leadOpen, double leadLast, qint64 now)
{
    const Walk walk = WalkOf(contract, lead, tradingDay, leadBefore, leadOpen);
    int minute = -1;
    for (int k = 0; k < walk.times.size() && walk.times[k] <= now; ++k)
        minute = k;
    if (minute < 0 || walk.leadTrades[minute])
        return minute < 0 ? leadBefore : leadLast;
    const double gone = now < walk.times[minute] + 60 ? double(now - walk.times[minute] + 1) / 60 : 1.0;
    const bool traded = walk.firstLead >= 0 && walk.firstLead < minute;
    return (traded ? leadLast : leadBefore) * std::exp(walk.Move(minute, gone));
}

double DemoFuturesMonths::LevelAfter(const Instrument& contract, const Instrument& lead, qint64 tradingDay,
                                     double leadClose)
{
    const Walk walk = WalkOf(contract, lead, tradingDay, leadClose, 0);
    return walk.moves.isEmpty() ? leadClose : leadClose * std::exp(walk.moves.last());
}

} // namespace KestDemo
