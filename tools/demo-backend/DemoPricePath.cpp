#include "DemoPricePath.h"

#include "DemoMarketClock.h"
#include "DemoLongRun.h"
#include "DemoPriceGrid.h"
#include "DemoVolumes.h"
#include "MarketTables.h"

#include <QJsonArray>
#include <QMutexLocker>

#include <algorithm>
#include <limits>
#include <cmath>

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
    // Trading days start at a midnight; a day's number is the same in any zone up to ±14 hours.
    return (tradingDay + 14 * 3600) / 86400;
}

} // namespace

DemoPricePath::DemoPricePath(const QJsonObject& dividends, const QList<Instrument>& instruments)
    : m_futures(instruments)
{
    for (const QJsonValue& entry : dividends.value(QStringLiteral("instruments")).toArray()) {
        const QJsonObject instrument = entry.toObject();
        QList<Event> events;
        for (const QJsonValue& row : instrument.value(QStringLiteral("events")).toArray()) {
            QJsonObject fields = row.toObject();
            Event event;
            event.weeksAgo = fields.take(QStringLiteral("weeksAgo")).toInt();
            event.weekday = qBound(1, fields.take(QStringLiteral("weekday")).toInt(5), 7);
            event.fields = fields;
            events << event;
        }
        m_events.insert(Key(instrument.value(QStringLiteral("exchange")).toString(),
                            instrument.value(QStringLiteral("code")).toString()),
                        events);
    }
}

DemoPricePath::Terms DemoPricePath::TermsOf(const QString& serviceType)
{
    if (serviceType == QLatin1String("KLINEB"))
        return Terms::Today;
    if (serviceType == QLatin1String("KLINEA"))
        return Terms::AllActions;
    return Terms::AsTraded;
}

DemoPricePath::Known& DemoPricePath::KnownOf(const Instrument& instrument, qint64 now) const
{
    Known& known = m_known[Key(instrument.exchange, instrument.code)];
    if (known.checkedAt == now && known.today >= 0)
        return known;
    const qint64 today = DemoMarketClock::TradingDay(instrument, now);
    known.checkedAt = now;
    if (known.today == today)
        return known;
    known = Known();
    known.today = today;
    known.checkedAt = now;
    known.reference = DemoMarketClock::TradingDaysBefore(instrument, today, 1);
    for (const Event& event : m_events.value(Key(instrument.exchange, instrument.code))) {
        Action action;
        action.exDate = ExDate(instrument, event, today);
        const QString type = event.fields.value(QStringLiteral("EventType")).toString();
        if (type == QLatin1String("Split")) {
            const QStringList ratio = event.fields.value(QStringLiteral("Ratio")).toString().split(QLatin1Char('-'));
            if (ratio.size() == 2 && ratio[0].toDouble() > 0 && ratio[1].toDouble() > 0) {
                action.factor = ratio[1].toDouble() / ratio[0].toDouble();
                action.split = true;
            }
        } else if (type == QLatin1String("NormEnvidiends") || type == QLatin1String("SpecEnvidiends")) {
            action.add = event.fields.value(QStringLiteral("Amount")).toString().toDouble();
        }
        known.actions << action;
    }
    std::stable_sort(known.actions.begin(), known.actions.end(),
                     [](const Action& a, const Action& b) { return a.exDate > b.exDate; });
    return known;
}

double DemoPricePath::TodaysClose(const Instrument& instrument, qint64 tradingDay, qint64 reference)
{
    const quint64 seed = Seed(instrument);
    return instrument.preClose * std::exp(Level(seed, DayNumber(tradingDay)) - Level(seed, DayNumber(reference)));
}

double DemoPricePath::AsTraded(const Known& known, qint64 tradingDay, double price)
{
    // The latest action first: a price before several actions was raised by each of them.
    for (const Action& action : known.actions)
        if (action.exDate > tradingDay)
            price = price * action.factor + action.add;
    return price;
}

QList<DemoMinute> DemoPricePath::MakeMinutes(const Instrument& instrument, const Known& known, qint64 tradingDay,
                                             const QList<qint64>* times, const DemoMinutes::Each& each) const
{
    const qint64 before = DemoMarketClock::TradingDaysBefore(instrument, tradingDay, 1);
    const double previous = AsTraded(known, tradingDay, TodaysClose(instrument, before, known.reference));
    const DemoMinutes::Units gap = DemoMinutes::UnitsOf(Seed(instrument) ^ quint64(DayNumber(tradingDay)) << 24);
    const DemoPriceGrid grid(instrument);
    const auto onGrid = [&grid](double price) { return grid.Nearest(price); };
    const double open = onGrid(previous * std::exp(0.006 * (2 * gap(0) - 1)));
    const double close = onGrid(AsTraded(known, tradingDay, TodaysClose(instrument, tradingDay, known.reference)));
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

QList<DemoMinute> DemoPricePath::FollowedMinutes(const Instrument& contract, const Instrument& lead, qint64 tradingDay,
                                                 const QList<qint64>& times, qint64 now) const
{
    // The lead's day as the path makes it, also while it is the lead's today (the futures'
    // night session runs on the evening of the index's day).
    const Known& known = KnownOf(lead, now);
    QList<DemoMinute> leadMinutes;
    if (DemoMarketClock::IsTradingDate(DemoMarketClock::DateOf(lead, tradingDay))) {
        const QList<qint64> leadTimes = DemoMarketClock::MinuteTimes(lead, tradingDay);
        leadMinutes = MakeMinutes(lead, known, tradingDay, &leadTimes);
    }
    const qint64 before = DemoMarketClock::TradingDaysBefore(lead, tradingDay, 1);
    const double leadBefore =
        DemoPriceGrid(lead).Nearest(AsTraded(known, tradingDay, TodaysClose(lead, before, known.reference)));
    return DemoFuturesMonths::Follow(contract, lead, tradingDay, times, leadMinutes, leadBefore,
                                     DemoVolumes::DayLevel(contract, tradingDay), std::numeric_limits<qint64>::max());
}

QList<DemoMinute> DemoPricePath::Minutes(const Instrument& instrument, qint64 tradingDay, qint64 now) const
{
    QMutexLocker lock(&m_mutex);
    const Known& known = KnownOf(instrument, now);
    if (tradingDay >= known.today || !DemoMarketClock::IsTradingDate(DemoMarketClock::DateOf(instrument, tradingDay)))
        return {};
    const QList<qint64> times = DemoMarketClock::MinuteTimes(instrument, tradingDay);
    if (const Instrument* lead = m_futures.LeadOf(instrument))
        return FollowedMinutes(instrument, *lead, tradingDay, times, now);
    return MakeMinutes(instrument, known, tradingDay, &times);
}

DemoBar DemoPricePath::Day(const Instrument& instrument, qint64 tradingDay, qint64 now) const
{
    QMutexLocker lock(&m_mutex);
    Known& known = KnownOf(instrument, now);
    const auto cached = known.days.constFind(tradingDay);
    if (cached != known.days.constEnd())
        return *cached;
    // The bar needs the minutes' prices and volumes, not their moments: the day's first price
    // opens it, a minute's range runs from the price before, its turnover is at its price.
    DemoBar bar{tradingDay, tradingDay, 0, 0, 0, 0, 0, 0};
    if (const Instrument* lead = m_futures.LeadOf(instrument)) {
        const QList<DemoMinute> minutes = FollowedMinutes(
            instrument, *lead, tradingDay, DemoMarketClock::MinuteTimes(instrument, tradingDay), now);
        if (!minutes.isEmpty()) {
            bar.open = bar.low = bar.high = minutes.first().open;
            for (const DemoMinute& minute : minutes) {
                bar.high = std::max(bar.high, minute.high);
                bar.low = std::min(bar.low, minute.low);
            }
            bar.close = minutes.last().price;
            bar.volume = minutes.last().volume;
            bar.amount = minutes.last().amount;
        }
        KnownOf(instrument, now).days.insert(tradingDay, bar);
        return bar;
    }
    MakeMinutes(instrument, known, tradingDay, nullptr, [&bar](int minute, double price, qint64 traded) {
        if (minute == 0)
            bar.open = bar.high = bar.low = price;
        bar.high = std::max(bar.high, price);
        bar.low = std::min(bar.low, price);
        bar.close = price;
        bar.volume += traded;
        bar.amount += double(traded) * price;
    });
    known.days.insert(tradingDay, bar);
    return bar;
}

double DemoPricePath::PreviousClose(const Instrument& instrument, qint64 tradingDay, qint64 now) const
{
    const qint64 before = DemoMarketClock::TradingDaysBefore(instrument, tradingDay, 1);
    if (m_futures.LeadOf(instrument))
        return Day(instrument, before, now).close;
    QMutexLocker lock(&m_mutex);
    const Known& known = KnownOf(instrument, now);
    return DemoPriceGrid(instrument).Nearest(AsTraded(known, tradingDay, TodaysClose(instrument, before, known.reference)));
}

QList<DemoMinute> DemoPricePath::EarlierDays(const Instrument& instrument, qint64 tradingDay, int days,
                                             qint64 now) const
{
    QList<DemoMinute> minutes;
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
        QMutexLocker lock(&m_mutex);
        actions = KnownOf(instrument, now).actions;
    }
    const auto apply = [&bar](double factor, double add) {
        for (double* price : {&bar.open, &bar.high, &bar.low, &bar.close})
            *price = *price * factor + add;
        bar.amount = bar.amount * factor + add * double(bar.volume);
    };
    // Back to today's terms, the earliest action after the bar first.
    for (auto action = actions.crbegin(); action != actions.crend(); ++action)
        if (action->exDate > bar.tradingDay && (terms != Terms::TodaysShares || action->split))
            apply(1 / action->factor, -action->add / action->factor);
    if (terms == Terms::AllActions)
        for (const Action& action : actions)
            apply(action.factor, action.add);
    for (double* price : {&bar.open, &bar.high, &bar.low, &bar.close}) {
        const double scale = std::pow(10.0, instrument.decimals);
        *price = std::round(*price * scale) / scale;
    }
}

qint64 DemoPricePath::ExDate(const Instrument& instrument, const Event& event, qint64 today)
{
    // Actions are dated in weeks before the week of today.
    const QDate date = DemoMarketClock::DateOf(instrument, today);
    const QDate monday = date.addDays(1 - date.dayOfWeek());
    return DemoMarketClock::Midnight(instrument, monday.addDays(-7 * event.weeksAgo + event.weekday - 1));
}

QJsonObject DemoPricePath::Dividends(const Instrument& instrument, qint64 now) const
{
    const qint64 today = DemoMarketClock::TradingDay(instrument, now);
    QJsonArray rows;
    for (const Event& event : m_events.value(Key(instrument.exchange, instrument.code))) {
        QJsonObject row = event.fields;
        row.insert(QStringLiteral("ExDateTime"), QString::number(ExDate(instrument, event, today)));
        row.insert(QStringLiteral("Ticker"), instrument.code);
        row.insert(QStringLiteral("Market"), ExchangeToMarket.value(instrument.exchange));
        rows.append(row);
    }
    return QJsonObject{{"data", rows}};
}

} // namespace KestDemo
