#include "DemoKLines.h"

#include "DemoMarketClock.h"
#include "DemoMinutes.h"
#include "MarketTables.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace KestDemo {

namespace {

using KestTest::HttpReply;
using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;

constexpr qint64 kDay = 86400;
constexpr double kPi = 3.14159265358979323846;
// Pages reach no further back than this.
const QDate kFirstDay(1995, 1, 2);

// The quote protocol's periods.
enum Period { Min1 = 1, Min3, Min5, Min15, Min30, Min60, Min120, Min180, Min240, Day, Week, Month, Season, HalfYear, Year };

const QStringList kPeriodNames = {"MIN1", "MIN3",  "MIN5", "MIN15", "MIN30",  "MIN60",    "MIN120", "MIN180",
                                  "MIN240", "DAY", "WEEK", "MONTH", "SEASON", "HALFYEAR", "YEAR"};

// The second provider's period (minutes) -> the quote protocol's.
const QMap<int, int> kProviderPeriods = {{1, Min1},   {5, Min5},     {15, Min15},   {60, Min60},
                                         {1440, Day}, {10080, Week}, {43200, Month}};

int MinutesOf(int period)
{
    static const QMap<int, int> minutes = {{Min1, 1},    {Min3, 3},     {Min5, 5},     {Min15, 15}, {Min30, 30},
                                           {Min60, 60}, {Min120, 120}, {Min180, 180}, {Min240, 240}};
    return minutes.value(period);
}

bool Intraday(int period)
{
    return MinutesOf(period) > 0;
}

// A number in [0, 1) from a key, the same on every run.
double Unit(quint64 key)
{
    key += 0x9e3779b97f4a7c15ULL;
    key = (key ^ (key >> 30)) * 0xbf58476d1ce4e5b9ULL;
    key = (key ^ (key >> 27)) * 0x94d049bb133111ebULL;
    key ^= key >> 31;
    return double(key >> 11) / double(1ULL << 53);
}

double Round(double price, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(price * scale) / scale;
}

qint64 Midnight(const QDate& date, const QTimeZone& zone)
{
    return QDateTime(date, QTime(0, 0), zone).toSecsSinceEpoch();
}

QDate DateOf(qint64 seconds, const QTimeZone& zone)
{
    return QDateTime::fromSecsSinceEpoch(seconds, zone).date();
}

bool Weekday(const QDate& date)
{
    return date.dayOfWeek() <= 5;
}

// The session periods of a day as [start, end) seconds after midnight.
QList<QPair<int, int>> Sessions(const Instrument& instrument)
{
    QList<QPair<int, int>> sessions;
    for (int i = 0; i + 1 < instrument.sessions.size(); i += 2)
        sessions << qMakePair(instrument.sessions[i] / 100 * 3600 + instrument.sessions[i] % 100 * 60,
                              instrument.sessions[i + 1] / 100 * 3600 + instrument.sessions[i + 1] % 100 * 60);
    if (sessions.isEmpty())
        sessions << qMakePair(9 * 3600 + 1800, 16 * 3600);
    return sessions;
}

// The first calendar day of the period's bar that holds `date`.
QDate GroupStart(const QDate& date, int period)
{
    switch (period) {
    case Week:
        return date.addDays(1 - date.dayOfWeek());
    case Month:
        return QDate(date.year(), date.month(), 1);
    case Season:
        return QDate(date.year(), (date.month() - 1) / 3 * 3 + 1, 1);
    case HalfYear:
        return QDate(date.year(), date.month() <= 6 ? 1 : 7, 1);
    case Year:
        return QDate(date.year(), 1, 1);
    default:
        return date;
    }
}

// A group's bar carries the trading day of its first weekday.
QDate BarDay(QDate start)
{
    while (!Weekday(start))
        start = start.addDays(1);
    return start;
}

QString Key(const QString& exchange, const QString& code)
{
    return exchange + QLatin1Char('|') + code;
}

quint64 Seed(const Instrument& instrument)
{
    return qHash(Key(instrument.exchange, instrument.code));
}

} // namespace

DemoKLines::DemoKLines(const QList<Instrument>& instruments, const QJsonObject& dividends)
    : m_instruments(instruments)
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

QTimeZone DemoKLines::ZoneOf(const Instrument& instrument)
{
    return DemoMarketClock::ZoneOf(instrument);
}

bool DemoKLines::IsKLineServiceType(const QString& serviceType)
{
    return serviceType == QLatin1String("KLINE") || serviceType == QLatin1String("KLINEB")
        || serviceType == QLatin1String("KLINEA");
}

const Instrument* DemoKLines::Find(const QString& market, const QString& code) const
{
    for (const Instrument& instrument : m_instruments) {
        const bool sameMarket = instrument.exchange == market
            || (market == QLatin1String("US") && ExchangeToMarket.value(instrument.exchange) == market);
        if (sameMarket && instrument.code == code)
            return &instrument;
    }
    return nullptr;
}

double DemoKLines::Path(const Instrument& instrument, qint64 time, qint64 now) const
{
    const quint64 seed = Seed(instrument);
    const double phase = 2 * kPi * Unit(seed);
    auto log = [&](qint64 t) {
        const double days = double(t) / kDay;
        return 0.16 * std::sin(2 * kPi * days / 137 + phase) + 0.06 * std::sin(2 * kPi * days / 29 + 2 * phase)
            + 0.004 * (2 * Unit(seed ^ quint64(t / 60)) - 1);
    };
    // The path ends at the previous close at the last close before today.
    const QTimeZone zone = ZoneOf(instrument);
    QDate last = DateOf(now, zone).addDays(-1);
    while (!Weekday(last))
        last = last.addDays(-1);
    const qint64 reference = Midnight(last, zone) + Sessions(instrument).last().second - 60;
    return instrument.preClose * std::exp(log(time) - log(reference));
}

DemoBar DemoKLines::BarOf(const Instrument& instrument, qint64 tradingDay, qint64 start, qint64 end, int minutes,
                          qint64 now) const
{
    const quint64 key = Seed(instrument) ^ quint64(start) * 31;
    const double swing = 0.0008 * std::sqrt(double(qMax(1, minutes)));
    DemoBar bar;
    bar.tradingDay = tradingDay;
    bar.time = start;
    bar.open = Path(instrument, start, now);
    bar.close = Path(instrument, qMax(start, end - 60), now);
    bar.high = qMax(bar.open, bar.close) * (1 + swing * Unit(key + 1));
    bar.low = qMin(bar.open, bar.close) * (1 - swing * Unit(key + 2));
    // About what the live prices trade in as many minutes.
    const double lots = DemoMinutes::kLeastLots + (DemoMinutes::kMostLots - DemoMinutes::kLeastLots) * Unit(key + 3);
    bar.volume = qint64(instrument.lot) * qint64(lots) * qMax(1, minutes);
    bar.amount = double(bar.volume) * (bar.open + bar.close) / 2;
    return bar;
}

qint64 DemoKLines::ExDate(const Instrument& instrument, const Event& event, qint64 now) const
{
    const QTimeZone zone = ZoneOf(instrument);
    const QDate monday = GroupStart(DateOf(now, zone), Week);
    return Midnight(monday.addDays(-7 * event.weeksAgo + event.weekday - 1), zone);
}

void DemoKLines::Unadjust(const Instrument& instrument, DemoBar& bar, bool all, qint64 now) const
{
    QList<QPair<qint64, QJsonObject>> events;
    for (const Event& event : m_events.value(Key(instrument.exchange, instrument.code)))
        events << qMakePair(ExDate(instrument, event, now), event.fields);
    std::sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [exDate, fields] : events) {
        if (!all && exDate <= bar.tradingDay)
            continue;
        const QString type = fields.value(QStringLiteral("EventType")).toString();
        double factor = 1;
        double add = 0;
        if (type == QLatin1String("Split")) {
            const QStringList ratio = fields.value(QStringLiteral("Ratio")).toString().split(QLatin1Char('-'));
            if (ratio.size() == 2 && ratio[0].toDouble() > 0)
                factor = ratio[1].toDouble() / ratio[0].toDouble();
        } else if (type == QLatin1String("NormEnvidiends") || type == QLatin1String("SpecEnvidiends")) {
            add = fields.value(QStringLiteral("Amount")).toString().toDouble();
        }
        for (double* price : {&bar.open, &bar.high, &bar.low, &bar.close})
            *price = *price * factor + add;
    }
}

QList<DemoBar> DemoKLines::Today(const Instrument& instrument, int period, const QList<DemoMinute>& minutes,
                                 qint64 now) const
{
    QList<DemoBar> bars;
    // The minute joins the bar; `before` is the day's volume before it.
    const auto add = [](DemoBar& bar, const DemoMinute& minute, qint64 before) {
        if (bar.high == 0) {
            bar.open = minute.open;
            bar.high = minute.high;
            bar.low = minute.low;
        }
        bar.high = qMax(bar.high, minute.high);
        bar.low = qMin(bar.low, minute.low);
        bar.close = minute.price;
        bar.volume += minute.volume - before;
    };
    if (Intraday(period)) {
        // A minute belongs to the bar that starts where its session does, then every period.
        const int length = MinutesOf(period) * 60;
        const QList<QPair<int, int>> sessions = Sessions(instrument);
        // The day's running volume and turnover before the minute, and before the bar.
        qint64 before = 0;
        double amount = 0;
        double amountBefore = 0;
        for (const DemoMinute& minute : minutes) {
            const int second = int(minute.time - minute.tradingDay);
            int start = second;
            for (const auto& [open, close] : sessions)
                if (second >= open && second < close)
                    start = open + (second - open) / length * length;
            if (bars.isEmpty() || bars.last().time != minute.tradingDay + start) {
                bars << DemoBar{minute.tradingDay, minute.tradingDay + start, 0, 0, 0, 0, 0, 0};
                amountBefore = amount;
            }
            add(bars.last(), minute, before);
            bars.last().amount = minute.amount - amountBefore;
            before = minute.volume;
            amount = minute.amount;
        }
        return bars;
    }
    // The day's bar, then the earlier days of a longer period's bar before it.
    const QTimeZone zone = ZoneOf(instrument);
    const QDate today = DateOf(now, zone);
    DemoBar bar{Midnight(today, zone), Midnight(today, zone), 0, 0, 0, 0, 0, 0};
    for (const DemoMinute& minute : minutes) {
        add(bar, minute, 0);
        bar.volume = minute.volume;
        bar.amount = minute.amount;
    }
    const QDate first = GroupStart(today, period);
    if (first < today) {
        const QList<DemoBar> earlier = GroupOf(instrument, first, today, now);
        if (!earlier.isEmpty()) {
            DemoBar group = earlier.first();
            for (int i = 1; i < earlier.size(); ++i)
                Join(group, earlier[i]);
            if (!minutes.isEmpty())
                Join(group, bar);
            bar = group;
        }
    }
    if (bar.volume == 0 && minutes.isEmpty())
        return bars;
    for (double* price : {&bar.open, &bar.high, &bar.low, &bar.close})
        *price = Round(*price, instrument.decimals);
    bars << bar;
    return bars;
}

QList<DemoBar> DemoKLines::GroupOf(const Instrument& instrument, const QDate& first, const QDate& end, qint64 now) const
{
    const QTimeZone zone = ZoneOf(instrument);
    const QList<QPair<int, int>> sessions = Sessions(instrument);
    QList<DemoBar> days;
    for (QDate date = first; date < end; date = date.addDays(1)) {
        if (!Weekday(date))
            continue;
        const qint64 midnight = Midnight(date, zone);
        days << BarOf(instrument, midnight, midnight + sessions.first().first, midnight + sessions.last().second,
                      SessionMinutesOf(instrument), now);
        days.last().time = midnight;
    }
    return days;
}

void DemoKLines::Join(DemoBar& group, const DemoBar& later)
{
    group.high = qMax(group.high, later.high);
    group.low = qMin(group.low, later.low);
    group.close = later.close;
    group.volume += later.volume;
    group.amount += later.amount;
}

int DemoKLines::SessionMinutesOf(const Instrument& instrument)
{
    int minutes = 0;
    for (const auto& [open, close] : Sessions(instrument))
        minutes += (close - open) / 60;
    return minutes;
}

QList<DemoBar> DemoKLines::Page(const Instrument& instrument, int period, const QString& serviceType, qint64 end,
                                int limit, qint64 now) const
{
    const QTimeZone zone = ZoneOf(instrument);
    const QDate today = DateOf(now, zone);
    limit = qBound(0, limit, kLargestPage);
    QList<DemoBar> bars;
    if (Intraday(period) || period == Day) {
        const int minutes = MinutesOf(period);
        for (QDate date = qMin(DateOf(end, zone), today.addDays(-1)); bars.size() < limit && date >= kFirstDay;
             date = date.addDays(-1)) {
            if (!Weekday(date))
                continue;
            const qint64 midnight = Midnight(date, zone);
            const QList<QPair<int, int>> sessions = Sessions(instrument);
            if (period == Day) {
                if (midnight <= end) {
                    bars << BarOf(instrument, midnight, midnight + sessions.first().first,
                                  midnight + sessions.last().second, SessionMinutesOf(instrument), now);
                    bars.last().time = midnight;
                }
                continue;
            }
            QList<DemoBar> day;
            for (const auto& [open, close] : sessions)
                for (int t = open; t < close; t += minutes * 60)
                    if (midnight + t <= end)
                        day << BarOf(instrument, midnight, midnight + t, midnight + qMin(t + minutes * 60, close),
                                     qMin(minutes, (close - t) / 60), now);
            for (int i = day.size() - 1; i >= 0 && bars.size() < limit; --i)
                bars << day[i];
        }
    } else {
        const QDate current = GroupStart(today, period);
        for (QDate group = GroupStart(qMin(DateOf(end, zone), current.addDays(-1)), period);
             bars.size() < limit && group >= kFirstDay; group = GroupStart(group.addDays(-1), period)) {
            const qint64 day = Midnight(BarDay(group), zone);
            if (day > end)
                continue;
            // The group ends where the next one starts; its bar joins the bars of its days.
            QDate next = current;
            for (QDate later = group.addDays(1); later < current; later = later.addDays(1))
                if (GroupStart(later, period) != group) {
                    next = later;
                    break;
                }
            const QList<DemoBar> days = GroupOf(instrument, group, next, now);
            if (days.isEmpty())
                continue;
            DemoBar bar = days.first();
            for (int i = 1; i < days.size(); ++i)
                Join(bar, days[i]);
            bar.tradingDay = bar.time = day;
            bars << bar;
        }
    }
    const bool asTraded = serviceType == QLatin1String("KLINE");
    const bool allBack = serviceType == QLatin1String("KLINEA");
    for (DemoBar& bar : bars) {
        if (asTraded || allBack)
            Unadjust(instrument, bar, allBack, now);
        for (double* price : {&bar.open, &bar.high, &bar.low, &bar.close})
            *price = Round(*price, instrument.decimals);
        bar.amount = double(bar.volume) * (bar.open + bar.close) / 2;
    }
    return bars;
}

QJsonObject DemoKLines::Dividends(const Instrument& instrument, qint64 now) const
{
    QJsonArray rows;
    for (const Event& event : m_events.value(Key(instrument.exchange, instrument.code))) {
        QJsonObject row = event.fields;
        row.insert(QStringLiteral("ExDateTime"), QString::number(ExDate(instrument, event, now)));
        row.insert(QStringLiteral("Ticker"), instrument.code);
        row.insert(QStringLiteral("Market"), ExchangeToMarket.value(instrument.exchange));
        rows.append(row);
    }
    return QJsonObject{{"data", rows}};
}

quote::ResponseKline DemoKLines::Body(const QList<DemoBar>& bars)
{
    quote::ResponseKline body;
    for (const DemoBar& bar : bars) {
        quote::Kline* row = body.add_klinedata();
        row->set_tradingday(bar.tradingDay);
        row->set_time(bar.time);
        row->set_open(bar.open);
        row->set_high(bar.high);
        row->set_low(bar.low);
        row->set_close(bar.close);
        row->set_volume(bar.volume);
        row->set_amount(bar.amount);
    }
    return body;
}

QList<QByteArray> DemoKLines::Answer(const QuoteRequest& request, const Instrument* instrument,
                                     const QList<DemoMinute>& minutes, qint64 now)
{
    const int period = int(request.number("Period"));
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(request.connectionId)
                            .arg(QString::fromStdString(request.market()), QString::fromStdString(request.instrument()))
                            .arg(period);
    if (request.sub() == quote::SubOff) {
        m_subscriptions.remove(key);
        return {QuoteTestServer::reply(request, quote::ResponseKline())};
    }
    if (!instrument || period < Min1 || period > Year)
        return {QuoteTestServer::reply(request, quote::ResponseKline())};
    if (request.sub() == quote::SubOn)
        m_subscriptions.insert(key, request);
    return {QuoteTestServer::reply(request, Body(Today(*instrument, period, minutes, now)))};
}

QList<QPair<QuoteRequest, QByteArray>> DemoKLines::Pushes(
    const std::function<const Instrument*(const QuoteRequest&, QList<DemoMinute>&)>& find, const DemoClock& clock) const
{
    QList<QPair<QuoteRequest, QByteArray>> pushes;
    for (const QuoteRequest& request : m_subscriptions) {
        QList<DemoMinute> minutes;
        const Instrument* instrument = find(request, minutes);
        if (!instrument)
            continue;
        const QList<DemoBar> bars = Today(*instrument, int(request.number("Period")), minutes, clock.Now(*instrument));
        if (bars.isEmpty())
            continue;
        const quote::ResponseKline body = Body({bars.last()});
        pushes.append({request, QuoteTestServer::envelope(request.reqId, vexaproto::Msg_Quotation_RspKline, &body)});
    }
    return pushes;
}

KestTest::HttpReply DemoKLines::HistoryReply(const QMap<QString, QString>& query, qint64 now) const
{
    bool endOk = false;
    bool limitOk = false;
    const qint64 end = query.value(QStringLiteral("endtime")).toLongLong(&endOk);
    const qint64 limit = query.value(QStringLiteral("limit")).toLongLong(&limitOk);
    const int period = int(kPeriodNames.indexOf(query.value(QStringLiteral("period")))) + 1;
    quote::ResponseKline body;
    const Instrument* instrument = Find(query.value(QStringLiteral("market")), query.value(QStringLiteral("inst")));
    if (instrument && endOk && limitOk && period > 0)
        body = Body(Page(*instrument, period, query.value(QStringLiteral("servicetype")), end, int(qAbs(limit)), now));
    // As the history service does: no bars is an answer of its own, not an empty body.
    if (body.klinedata_size() == 0)
        body.set_result(quote::ErrServiceHistotyDataNotExist);
    HttpReply reply;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/x-protobuf")));
    reply.body = QByteArray::fromStdString(body.SerializeAsString());
    return reply;
}

KestTest::HttpReply DemoKLines::CodeTableReply() const
{
    QJsonArray rows;
    for (int i = 0; i < m_instruments.size(); ++i) {
        const Instrument& instrument = m_instruments[i];
        if (instrument.exchange == QLatin1String("SH") || instrument.exchange == QLatin1String("SZ"))
            rows.append(QJsonObject{{"Ei", 1000 + i},
                                    {"ExchID", instrument.exchange},
                                    {"Inst", instrument.code},
                                    {"SecNm", instrument.name}});
    }
    return HttpReply::json(QJsonDocument(QJsonObject{{"Ver", "1"}, {"data", rows}}).toJson(QJsonDocument::Compact));
}

KestTest::HttpReply DemoKLines::SecondProviderReply(const QByteArray& body, qint64 now) const
{
    const QJsonObject request = QJsonDocument::fromJson(body).object();
    const int ei = request.value(QStringLiteral("Ei")).toInt(-1);
    const int minutes = request.value(QStringLiteral("Period")).toInt();
    const qint64 before = request.value(QStringLiteral("QryTm")).toVariant().toLongLong();
    const int limit = request.value(QStringLiteral("Lmt")).toInt();
    const int index = ei - 1000;
    if (index < 0 || index >= m_instruments.size() || !kProviderPeriods.contains(minutes) || before <= 0)
        return HttpReply::json(R"({"Ei":0,"data":[]})");
    const Instrument& instrument = m_instruments[index];
    QJsonArray rows;
    const QTimeZone zone = ZoneOf(instrument);
    for (const DemoBar& bar :
         Page(instrument, kProviderPeriods.value(minutes), QStringLiteral("KLINE"), before - 1, limit, now))
        rows.append(QJsonObject{{"TrdDy", DateOf(bar.tradingDay, zone).toString(QStringLiteral("yyyyMMdd"))},
                                {"KlTm", bar.time},
                                {"OpPri", bar.open},
                                {"HiPri", bar.high},
                                {"LoPri", bar.low},
                                {"ClPri", bar.close},
                                {"Vol", bar.volume},
                                {"Tuov", bar.amount}});
    return HttpReply::json(
        QJsonDocument(QJsonObject{{"Ei", ei}, {"Period", minutes}, {"data", rows}}).toJson(QJsonDocument::Compact));
}

KestTest::HttpReply DemoKLines::DividendsReply(const QMap<QString, QString>& query, qint64 now) const
{
    const Instrument* instrument =
        Find(query.value(QStringLiteral("market")), query.value(QStringLiteral("instrucode")));
    const QJsonObject reply =
        instrument ? Dividends(*instrument, now) : QJsonObject{{"data", QJsonArray()}};
    return HttpReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

} // namespace KestDemo
