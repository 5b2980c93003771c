/*
 * Makes the minutes, day bars and closes of past days, and puts bars into adjusted terms. The
 * first request for an instrument fixes its reference day. Days up to the reference come from a
 * formula of the day number anchored at preClose; later ones are walked one after another, each
 * from the close before, unless Keep stored how they traded. Futures months are made from their
 * lead's minutes instead. Results are cached in the instrument's Known entry, which is used under
 * m_mutex; helpers that take a Known expect the lock to be held.
 */
#include "DemoPricePath.h"

#include "DemoLongRun.h"
#include "DemoMarketClock.h"
#include "DemoPriceGrid.h"
#include "DemoVolumes.h"
#include "MarketTables.h"

#include <QJsonArray>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace KestDemo {

namespace {

// A day's close stays within this share of the close before, as the mainland's limits keep it.
constexpr double kLimit = 0.10;

QString Key(const QString& exchange, const QString& code)
{
    return exchange + QLatin1Char('|') + code;
}

quint64 Seed(const Instrument& instrument)
{
    return DemoMinutes::PathSeed(instrument);
}

// The path's log level at a day (in days since 1970).
double Level(quint64 seed, qint64 day)
{
    return DemoLongRun::PriceLevel(seed, day);
}

qint64 DayNumber(qint64 tradingDay)
{
    return DemoLongRun::DayNumber(tradingDay);
}

} // namespace

DemoPricePath::DemoPricePath(const QJsonObject& dividends, const std::optional<DemoClock>& start,
                             const QList<Instrument>& instruments)
    : m_futures(instruments)
{
    if (start)
        m_start = start->Stopped();
    for (const QJsonValue& entry : dividends.value(QStringLiteral("instruments")).toArray()) {
        const QJsonObject instrument = entry.toObject();
        QList<Event> events;
        for (const QJsonValue& row : instrument.value(QStringLiteral("events")).toArray()) {
            QJsonObject fields = row.toObject();
            Event event;
            // take removes weeksAgo and weekday from the object, so that what remains can be
            // served by Dividends as a row.
            event.weeksAgo = fields.take(QStringLiteral("weeksAgo")).toInt();
            // Weekdays run from 1 for Monday to 7; a missing one becomes 5, a Friday.
            event.weekday = qBound(1, fields.take(QStringLiteral("weekday")).toInt(5), 7);
            event.fields = fields;
            events << event;
        }
        m_events.insert(Key(instrument.value(QStringLiteral("exchange")).toString(),
                            instrument.value(QStringLiteral("code")).toString()),
                        events);
    }
}

// Any other service type leaves the prices as traded, and none of them leads to
// Terms::TodaysShares.
DemoPricePath::Terms DemoPricePath::TermsOf(const QString& serviceType)
{
    if (serviceType == QLatin1String("KLINEB"))
        return Terms::Today;
    if (serviceType == QLatin1String("KLINEA"))
        return Terms::AllActions;
    return Terms::AsTraded;
}

// Finds the instrument's entry or makes it. now counts only when the entry is made and no start
// clock was given; after that the start and the reference stay as they are.
DemoPricePath::Known& DemoPricePath::KnownOf(const Instrument& instrument, qint64 now) const
{
    const QString key = Key(instrument.exchange, instrument.code);
    const auto found = m_known.find(key);
    if (found != m_known.end())
        return *found;
    // A futures month's lead first: its entry is there whenever the month's is.
    if (const Instrument* lead = m_futures.LeadOf(instrument))
        KnownOf(*lead, now);
    // Fixed once: a later day must not move the days before it.
    Known& known = m_known[key];
    known.start = DemoMarketClock::TradingDay(instrument, m_start ? m_start->Now(instrument) : now);
    // The reference is the day on which preClose holds: the formula runs back from it and the
    // walks run forward from it.
    known.reference = DemoMarketClock::TradingDaysBefore(instrument, known.start, 1);
    for (const Event& event : m_events.value(key)) {
        Action action;
        action.exDate = ExDate(instrument, event, known.start);
        const QString type = event.fields.value(QStringLiteral("EventType")).toString();
        if (type == QLatin1String("Split")) {
            const QStringList ratio = event.fields.value(QStringLiteral("Ratio")).toString().split(QLatin1Char('-'));
            if (ratio.size() == 2 && ratio[0].toDouble() > 0 && ratio[1].toDouble() > 0) {
                // The factor turns a price after the split into one before it: a Ratio of 1-2
                // gives 2, so 50 after the split was 100 before. A ratio that is not two positive
                // numbers is passed over.
                action.factor = ratio[1].toDouble() / ratio[0].toDouble();
                action.split = true;
            }
        } else if (type == QLatin1String("NormEnvidiends") || type == QLatin1String("SpecEnvidiends")) {
            // An Amount of 1.5 means that prices before the ex-date stood 1.5 higher.
            action.add = event.fields.value(QStringLiteral("Amount")).toString().toDouble();
        }
        known.actions << action;
    }
    // Latest first is the order AsTraded needs, and Adjust walks the list from its other end to
    // undo it. Actions with the same ex-date keep the order of the data.
    std::stable_sort(known.actions.begin(), known.actions.end(),
                     [](const Action& a, const Action& b) { return a.exDate > b.exDate; });
    return known;
}

qint64 DemoPricePath::TodayOf(const Instrument& instrument, Known& known, qint64 now) const
{
    // The calendar is asked again only when now differs from the last call's.
    if (known.checkedAt != now) {
        known.today = DemoMarketClock::TradingDay(instrument, now);
        known.checkedAt = now;
    }
    return known.today;
}

// The day's close in today's terms, not yet rounded. The difference of the two levels is the
// logarithm of the price ratio, so the reference day gives preClose itself and a level 0.05 higher
// gives about preClose × 1.051. No day in between has to be made.
double DemoPricePath::TodaysClose(const Instrument& instrument, qint64 tradingDay, qint64 reference)
{
    const quint64 seed = Seed(instrument);
    return instrument.preClose * std::exp(Level(seed, DayNumber(tradingDay)) - Level(seed, DayNumber(reference)));
}

// Turns a price in today's terms into the one the day traded at. An action on the day itself is
// left out, since that day already trades after it. With a dividend of 1 followed by a split of
// factor 2, 50 becomes 50 × 2 + 1 = 101; the other order would give 102.
double DemoPricePath::AsTraded(const Known& known, qint64 tradingDay, double price)
{
    // The latest action first: a price before several actions was raised by each of them.
    for (const Action& action : known.actions)
        if (action.exDate > tradingDay)
            price = price * action.factor + action.add;
    return price;
}

double DemoPricePath::CloseOf(const Instrument& instrument, Known& known, qint64 tradingDay) const
{
    if (m_futures.LeadOf(instrument)) {
        const auto cached = known.closes.constFind(tradingDay);
        if (cached != known.closes.constEnd())
            return *cached;
        const QList<DemoMinute> minutes = MakeMinutes(instrument, known, tradingDay, nullptr);
        // A month's day without minutes closes where the day before it did.
        const double close = minutes.isEmpty() ? PreviousCloseOf(instrument, known, tradingDay) : minutes.last().price;
        known.closes.insert(tradingDay, close);
        return close;
    }
    // Up to the reference the formula answers directly, so these closes are not cached.
    if (tradingDay <= known.reference)
        return DemoPriceGrid(instrument).Nearest(AsTraded(known, tradingDay, TodaysClose(instrument, tradingDay, known.reference)));
    const auto cached = known.closes.constFind(tradingDay);
    if (cached != known.closes.constEnd())
        return *cached;
    // The days since the last one known, oldest first: each opens from the close before it.
    QList<qint64> open;
    // Goes back until the reference or a close already known. With Monday as the reference and
    // nothing known, asking for Thursday collects Tuesday, Wednesday and Thursday.
    for (qint64 day = tradingDay; day > known.reference && !known.closes.contains(day);
         day = DemoMarketClock::TradingDaysBefore(instrument, day, 1))
        open.prepend(day);
    for (const qint64 day : qAsConst(open)) {
        const auto kept = known.kept.constFind(day);
        if (kept != known.kept.constEnd() && !kept->isEmpty()) {
            known.closes.insert(day, kept->last().price);
            continue;
        }
        // DayOf needs the close before this day. It comes from the formula or is in known.closes
        // by now, so the call back into CloseOf ends at once; that is why the days have to run
        // oldest first.
        const Instrument traded = DayOf(instrument, known, day);
        DemoMinutes::Walker walk(traded, day);
        walk.WalkTo(traded, walk.Count(), std::numeric_limits<qint64>::max(), {});
        // A walk that made no minutes leaves the close where the day before put it.
        known.closes.insert(day, walk.Made() > 0 ? walk.Last().price : traded.preClose);
    }
    return known.closes.value(tradingDay);
}

double DemoPricePath::PreviousCloseOf(const Instrument& instrument, Known& known, qint64 tradingDay) const
{
    const qint64 before = DemoMarketClock::TradingDaysBefore(instrument, tradingDay, 1);
    // Later days and futures months take the earlier day's close as it is. For the rest the action
    // of the day counts: with a dividend of 1 going ex on it, a close that traded at 101 comes
    // back as 100.
    if (before > known.reference || m_futures.LeadOf(instrument))
        return CloseOf(instrument, known, before);
    // In the day's terms: an action on the day itself lowers the close before it.
    return DemoPriceGrid(instrument).Nearest(AsTraded(known, tradingDay, TodaysClose(instrument, before, known.reference)));
}

Instrument DemoPricePath::DayOf(const Instrument& instrument, Known& known, qint64 tradingDay) const
{
    Instrument day = instrument;
    day.preClose = PreviousCloseOf(instrument, known, tradingDay);
    // The start day keeps the open the instrument came with. Other days open with a gap from the
    // close before: a draw of 0.75 gives exp(0.006 × 0.5), about 0.3% up.
    if (tradingDay != known.start) {
        const DemoMinutes::Units gap = DemoMinutes::UnitsOf(Seed(instrument) ^ quint64(DayNumber(tradingDay)) << 24);
        day.open = DemoPriceGrid(instrument).Nearest(day.preClose * std::exp(0.006 * (2 * gap(0) - 1)));
    }
    return day;
}

// The trading day stands in for now here, so it fixes the start if this is the first request for
// the instrument and there is no start clock.
Instrument DemoPricePath::DayOf(const Instrument& instrument, qint64 tradingDay) const
{
    QMutexLocker lock(&m_mutex);
    return DayOf(instrument, KnownOf(instrument, tradingDay), tradingDay);
}

void DemoPricePath::Keep(const Instrument& instrument, qint64 tradingDay, QList<DemoMinute> minutes)
{
    QMutexLocker lock(&m_mutex);
    Known& known = KnownOf(instrument, tradingDay);
    // CloseOf answers from the formula up to the reference and would not look at kept minutes
    // there, so such days are turned away. An empty list has no last price to fill up from.
    if (tradingDay <= known.reference || minutes.isEmpty())
        return;
    // Minutes the feed did not see stand at the last price, as a stalled feed leaves them.
    const QList<qint64> times = DemoMarketClock::MinuteTimes(instrument, tradingDay);
    while (minutes.size() < times.size()) {
        const DemoMinute last = minutes.last();
        minutes << DemoMinute{tradingDay, times[minutes.size()], last.price, last.volume,
                              last.amount, last.price,                last.price, last.price};
    }
    known.kept.insert(tradingDay, minutes);
    // What was made of this day, or of later days from its close, goes.
    for (auto day = known.days.begin(); day != known.days.end();)
        day = day.key() >= tradingDay ? known.days.erase(day) : std::next(day);
    // erase returns the entry after the one removed, so the loop moves on by itself only past
    // entries it keeps. Keeping a Wednesday drops the closes of Wednesday and later days, while
    // Tuesday's stays.
    for (auto close = known.closes.begin(); close != known.closes.end();)
        close = close.key() >= tradingDay ? known.closes.erase(close) : std::next(close);
}

// Builds a futures month's whole day from its lead's minutes and from the level the month stood at
// after its own trading day before. KnownOf made the lead's entry before the month's, so looking
// it up here inserts nothing while the callers hold a reference to the month's entry.
QList<DemoMinute> DemoPricePath::FollowedMinutes(const Instrument& contract, const Instrument& lead,
                                                 qint64 tradingDay) const
{
    // The lead's day as the path makes it, also while it is the lead's today (the futures'
    // night session runs on the evening of the index's day).
    Known& known = KnownOf(lead, tradingDay);
    // This stays empty when the lead does not trade on that date, and the lead's open is then
    // passed to Follow as 0.
    QList<DemoMinute> leadMinutes;
    if (DemoMarketClock::IsTradingDate(DemoMarketClock::DateOf(lead, tradingDay))) {
        const QList<qint64> leadTimes = DemoMarketClock::MinuteTimes(lead, tradingDay);
        leadMinutes = MakeMinutes(lead, known, tradingDay, &leadTimes);
    }
    const double before = DemoFuturesMonths::LevelAfter(
        contract, lead, DemoMarketClock::TradingDaysBefore(contract, tradingDay, 1), PreviousCloseOf(lead, known, tradingDay));
    return DemoFuturesMonths::Follow(contract, lead, tradingDay, DemoMinutes::SessionMinuteCount(contract), leadMinutes,
                                     before, leadMinutes.isEmpty() ? 0 : leadMinutes.first().open,
                                     DemoVolumes::DayLevel(contract, tradingDay), std::numeric_limits<qint64>::max());
}

// Gives one day's minutes as a list, through each, or both, depending on the way taken. Futures
// months and days after the reference return the list and also call each if it is set; times is
// not used for them. Days up to the reference do one or the other: with times the list comes back
// and each is not called, without times each is called and the list comes back empty.
QList<DemoMinute> DemoPricePath::MakeMinutes(const Instrument& instrument, Known& known, qint64 tradingDay,
                                             const QList<qint64>* times, const DemoMinutes::Each& each) const
{
    // A futures month is made of its lead's day, or is as it traded.
    if (const Instrument* lead = m_futures.LeadOf(instrument)) {
        const auto kept = known.kept.constFind(tradingDay);
        const QList<DemoMinute> minutes = kept != known.kept.constEnd() ? *kept : FollowedMinutes(instrument, *lead, tradingDay);
        qint64 before = 0;
        for (int k = 0; each && k < minutes.size(); ++k) {
            // The stored volumes are totals since the day began, while each takes the minute's
            // own: totals of 300 and 500 are passed on as 300 and 200.
            each(k, minutes[k].price, minutes[k].volume - before);
            before = minutes[k].volume;
        }
        return minutes;
    }
    if (tradingDay > known.reference) {
        const auto kept = known.kept.constFind(tradingDay);
        QList<DemoMinute> minutes;
        if (kept != known.kept.constEnd()) {
            minutes = *kept;
        } else {
            const Instrument traded = DayOf(instrument, known, tradingDay);
            DemoMinutes::Walker walk(traded, tradingDay);
            walk.WalkTo(traded, walk.Count(), std::numeric_limits<qint64>::max(),
                        [&minutes](const DemoMinute& minute) { minutes << minute; });
            // The last minute is the close CloseOf would walk the same day for, so it is stored to
            // spare that walk.
            if (!minutes.isEmpty())
                known.closes.insert(tradingDay, minutes.last().price);
        }
        qint64 before = 0;
        for (int k = 0; each && k < minutes.size(); ++k) {
            each(k, minutes[k].price, minutes[k].volume - before);
            before = minutes[k].volume;
        }
        return minutes;
    }
    const qint64 before = DemoMarketClock::TradingDaysBefore(instrument, tradingDay, 1);
    // AsTraded is given tradingDay and not the day before, so that an action on the day already
    // counts in the close it opens from.
    const double previous = AsTraded(known, tradingDay, TodaysClose(instrument, before, known.reference));
    // The shift binds before the exclusive or, so these draws have another seed than the minutes'
    // below, which take the day number unshifted. gap(0) sets the open and gap(1) the activity: a
    // draw of 0.5 with a close 5% above the open gives 0.6 + 0.4 + 0.585, about 1.59, before the
    // day's level multiplies it.
    const DemoMinutes::Units gap = DemoMinutes::UnitsOf(Seed(instrument) ^ quint64(DayNumber(tradingDay)) << 24);
    const DemoPriceGrid grid(instrument);
    const auto onGrid = [&grid](double price) { return grid.Nearest(price); };
    const double open = onGrid(previous * std::exp(0.006 * (2 * gap(0) - 1)));
    const double close = onGrid(AsTraded(known, tradingDay, TodaysClose(instrument, tradingDay, known.reference)));
    // The limits are rounded inwards onto the grid and then widened to take in the open and close,
    // which the formula does not hold to kLimit. After a close of 10 the floor is 9, but a day
    // closing at 8.8 lowers it to 8.8.
    const double floor = std::min({grid.Ceil(previous * (1 - kLimit)), open, close});
    const double ceiling = std::max({grid.Floor(previous * (1 + kLimit)), open, close});
    const DemoMinutes::Units units = DemoMinutes::UnitsOf(Seed(instrument) ^ quint64(DayNumber(tradingDay)));
    // Some days trade more than others, a day that moves far most.
    const double activity = qBound(0.5, 0.6 + 0.8 * gap(1) + 12 * std::abs(std::log(close / open)), 2.5)
        * DemoVolumes::DayLevel(instrument, tradingDay);
    if (times)
        return DemoMinutes::Bridge(instrument, tradingDay, *times, open, close, floor, ceiling, onGrid, units,
                                   activity);
    DemoMinutes::Bridge(instrument, DemoMinutes::SessionMinuteCount(instrument), open, close, floor, ceiling,
                        onGrid, units, each, activity);
    return {};
}

QList<DemoMinute> DemoPricePath::Minutes(const Instrument& instrument, qint64 tradingDay, qint64 now) const
{
    QMutexLocker lock(&m_mutex);
    Known& known = KnownOf(instrument, now);
    // The trading day that holds now is not over, so it and later days give nothing, as do dates
    // without trading.
    if (tradingDay >= TodayOf(instrument, known, now)
        || !DemoMarketClock::IsTradingDate(DemoMarketClock::DateOf(instrument, tradingDay)))
        return {};
    const QList<qint64> times = DemoMarketClock::MinuteTimes(instrument, tradingDay);
    return MakeMinutes(instrument, known, tradingDay, &times);
}

DemoBar DemoPricePath::Day(const Instrument& instrument, qint64 tradingDay, qint64 now) const
{
    QMutexLocker lock(&m_mutex);
    Known& known = KnownOf(instrument, now);
    const auto cached = known.days.constFind(tradingDay);
    if (cached != known.days.constEnd())
        return *cached;
    DemoBar bar{tradingDay, tradingDay, 0, 0, 0, 0, 0, 0};
    // The zero bar of a day not yet over is returned without being cached, so that the real one
    // can be made once the day has passed.
    if (tradingDay >= TodayOf(instrument, known, now))
        return bar;
    const auto kept = known.kept.constFind(tradingDay);
    if (kept != known.kept.constEnd()) {
        // A live minute's range may reach past its first and last price.
        bar.open = kept->first().open;
        bar.high = kept->first().high;
        bar.low = kept->first().low;
        for (const DemoMinute& minute : *kept) {
            bar.high = std::max(bar.high, minute.high);
            bar.low = std::min(bar.low, minute.low);
        }
        bar.close = kept->last().price;
        bar.volume = kept->last().volume;
        bar.amount = kept->last().amount;
    } else {
        // The bar needs the minutes' prices and volumes, not their moments: the day's first
        // price opens it, a minute's range runs from the price before, its turnover is at its price.
        MakeMinutes(instrument, known, tradingDay, nullptr, [&bar](int minute, double price, qint64 traded) {
            if (minute == 0)
                bar.open = bar.high = bar.low = price;
            bar.high = std::max(bar.high, price);
            bar.low = std::min(bar.low, price);
            bar.close = price;
            bar.volume += traded;
            bar.amount += double(traded) * price;
        });
    }
    known.days.insert(tradingDay, bar);
    return bar;
}

double DemoPricePath::PreviousClose(const Instrument& instrument, qint64 tradingDay, qint64 now) const
{
    QMutexLocker lock(&m_mutex);
    return PreviousCloseOf(instrument, KnownOf(instrument, now), tradingDay);
}

QList<DemoMinute> DemoPricePath::EarlierDays(const Instrument& instrument, qint64 tradingDay, int days,
                                             qint64 now) const
{
    QList<DemoMinute> minutes;
    // Oldest first, so that the days join into one run in time; tradingDay itself is left out.
    // Minutes takes the lock for each day by itself.
    for (int k = days; k >= 1; --k)
        minutes += Minutes(instrument, DemoMarketClock::TradingDaysBefore(instrument, tradingDay, k), now);
    return minutes;
}

void DemoPricePath::Adjust(const Instrument& instrument, DemoBar& bar, Terms terms, qint64 now) const
{
    if (terms == Terms::AsTraded)
        return;
    QList<Action> actions;
    {
        // The actions are copied so that the sums below run without the lock.
        QMutexLocker lock(&m_mutex);
        actions = KnownOf(instrument, now).actions;
    }
    // Turnover is price times volume summed up, so the factor scales it and add counts once for
    // each share: 10 shares at 100 with a factor of 1 and an add of -1 go from 1,000 to 990. The
    // volume is left as it is.
    const auto apply = [&bar](double factor, double add) {
        for (double* price : {&bar.open, &bar.high, &bar.low, &bar.close})
            *price = *price * factor + add;
        bar.amount = bar.amount * factor + add * double(bar.volume);
    };
    // Back to today's terms, the earliest action after the bar first.
    for (auto action = actions.crbegin(); action != actions.crend(); ++action)
        if (action->exDate > bar.tradingDay && (terms != Terms::TodaysShares || action->split))
            apply(1 / action->factor, -action->add / action->factor);
    // The loop above undid each action as (price - add) / factor: with a dividend of 1 and then a
    // split of factor 2, 101 became 100 and then 50. Applying all actions from there, whatever the
    // bar's day, puts each bar in the terms before the first action, so a 50 of today becomes 101
    // as well.
    if (terms == Terms::AllActions)
        for (const Action& action : actions)
            apply(action.factor, action.add);
    for (double* price : {&bar.open, &bar.high, &bar.low, &bar.close}) {
        // Adjusted prices are rounded to the instrument's decimals and not to the price grid: with
        // three decimals 33.33333 becomes 33.333.
        const double scale = std::pow(10.0, instrument.decimals);
        *price = std::round(*price * scale) / scale;
    }
}

qint64 DemoPricePath::ExDate(const Instrument& instrument, const Event& event, qint64 start)
{
    // Actions are dated in weeks before the week the demo starts in.
    const QDate date = DemoMarketClock::DateOf(instrument, start);
    // For a start on Wednesday the 15th this is Monday the 13th; an event with weeksAgo 1 and
    // weekday 5 then falls on 13 - 7 + 4, Friday the 10th.
    const QDate monday = date.addDays(1 - date.dayOfWeek());
    return DemoMarketClock::Midnight(instrument, monday.addDays(-7 * event.weeksAgo + event.weekday - 1));
}

QJsonObject DemoPricePath::Dividends(const Instrument& instrument, qint64 now) const
{
    qint64 start = 0;
    {
        QMutexLocker lock(&m_mutex);
        // KnownOf dated its actions from this same start, so the ex-dates listed here are the days
        // on which the prices change terms.
        start = KnownOf(instrument, now).start;
    }
    QJsonArray rows;
    for (const Event& event : m_events.value(Key(instrument.exchange, instrument.code))) {
        QJsonObject row = event.fields;
        row.insert(QStringLiteral("ExDateTime"), QString::number(ExDate(instrument, event, start)));
        row.insert(QStringLiteral("Ticker"), instrument.code);
        row.insert(QStringLiteral("Market"), ExchangeToMarket.value(instrument.exchange));
        rows.append(row);
    }
    return QJsonObject{{"data", rows}};
}

} // namespace KestDemo
