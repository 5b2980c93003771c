/*
 * Builds price bars for the demo's instruments and serves them as quote replies, pushes and HTTP
 * answers. Today makes the bar or bars of the running day from the caller's minutes, while Page
 * walks back from an end time through earlier days or groups of days taken from the price path.
 * Both rely on MinuteBars for periods within a day and on DaysOf and Join for periods longer than
 * a day. Answer records subscriptions in m_subscriptions, and Pushes goes through them to send
 * each one's latest bar.
 */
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

// Pages reach no further back than this.
const QDate kFirstDay(1995, 1, 2);

// The quote protocol's periods.
enum Period { Min1 = 1, Min3, Min5, Min15, Min30, Min60, Min120, Min180, Min240, Day, Week, Month, Season, HalfYear, Year };

// The order must match the Period enum, since HistoryReply takes a name's position plus one as its
// period: "DAY" is at index 9 and Day is 10.
const QStringList kPeriodNames = {"MIN1", "MIN3",  "MIN5", "MIN15", "MIN30",  "MIN60",    "MIN120", "MIN180",
                                  "MIN240", "DAY", "WEEK", "MONTH", "SEASON", "HALFYEAR", "YEAR"};

// The second provider's period (minutes) -> the quote protocol's.
const QMap<int, int> kProviderPeriods = {{1, Min1},   {5, Min5},     {15, Min15},   {60, Min60},
                                         {1440, Day}, {10080, Week}, {43200, Month}};

// Day and longer periods are not in the map and give 0, which is how Intraday tells them apart.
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

double Round(double price, int decimals)
{
    // Halves round away from zero. With two decimals 3.14159 becomes 314.159, then 314, then 3.14.
    const double scale = std::pow(10.0, decimals);
    return std::round(price * scale) / scale;
}

QDate DateOf(qint64 seconds, const QTimeZone& zone)
{
    return QDateTime::fromSecsSinceEpoch(seconds, zone).date();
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
        // Integer division finds the quarter: August gives (8 - 1) / 3 * 3 + 1 = 7, so July.
        return QDate(date.year(), (date.month() - 1) / 3 * 3 + 1, 1);
    case HalfYear:
        return QDate(date.year(), date.month() <= 6 ? 1 : 7, 1);
    case Year:
        return QDate(date.year(), 1, 1);
    default:
        return date;
    }
}

// A group's bar carries the trading day of its first trading day.
QDate BarDay(QDate start)
{
    // If a group has no trading day at all, this runs on into a later group. Page copes with that,
    // because DaysOf then returns nothing and the group is left out.
    while (!DemoMarketClock::IsTradingDate(start))
        start = start.addDays(1);
    return start;
}

} // namespace

DemoKLines::DemoKLines(const QList<Instrument>& instruments, const QJsonObject& dividends)
    : DemoKLines(instruments, std::make_shared<const DemoPricePath>(dividends, std::nullopt, instruments))
{
}

DemoKLines::DemoKLines(const QList<Instrument>& instruments, std::shared_ptr<const DemoPricePath> path)
    : m_instruments(instruments)
    , m_path(std::move(path))
{
    // The history service is asked by quote exchange, the US ones also as "US".
    for (int i = 0; i < m_instruments.size(); ++i) {
        const Instrument& instrument = m_instruments[i];
        const QString market = ExchangeToMarket.value(instrument.exchange);
        // The first instrument to claim a key keeps it, so a code listed on two US exchanges
        // resolves under "US" to the earlier one in the list. The empty string stands for no
        // second key. Positions are stored rather than pointers, and the code table's numbers
        // build on the same positions.
        for (const QString& key : {instrument.exchange + QLatin1Char('|') + instrument.code,
                                   market == QLatin1String("US") ? market + QLatin1Char('|') + instrument.code : QString()})
            if (!key.isEmpty() && !m_index.contains(key))
                m_index.insert(key, i);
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

// Returns null for an unknown pair. The pointer refers to an element of m_instruments, so it must
// not outlive this object.
const Instrument* DemoKLines::Find(const QString& market, const QString& code) const
{
    const int index = m_index.value(market + QLatin1Char('|') + code, -1);
    return index < 0 ? nullptr : &m_instruments[index];
}

// Expects an intraday period, since any other has a length of 0 and would divide by zero below.
// The minutes must be in time order and of one trading day, and their volume and amount must be
// running totals for that day, not figures for the single minute.
QList<DemoBar> DemoKLines::MinuteBars(const Instrument& instrument, int period, const QList<DemoMinute>& minutes)
{
    QList<DemoBar> bars;
    if (minutes.isEmpty())
        return bars;
    // A minute belongs to the bar that starts where its session does, then every period.
    const qint64 length = MinutesOf(period) * 60;
    const QList<QPair<qint64, qint64>> spans = DemoMarketClock::Spans(instrument, minutes.first().tradingDay);
    // The day's running volume and turnover before the minute, and the turnover before the bar.
    qint64 before = 0;
    double amount = 0;
    double amountBefore = 0;
    for (const DemoMinute& minute : minutes) {
        // Bars are counted from the session's opening, not from the full hour. With an opening at
        // 9:30 and 60-minute bars, 10:45 is 75 minutes in, 75 / 60 gives 1, and the bar starts at
        // 10:30. A minute outside the sessions keeps its own time as the start.
        qint64 start = minute.time;
        for (const auto& [open, close] : spans)
            if (minute.time >= open && minute.time < close)
                start = open + (minute.time - open) / length * length;
        if (bars.isEmpty() || bars.last().time != start) {
            bars << DemoBar{minute.tradingDay, start, minute.open, minute.high, minute.low, 0, 0, 0};
            amountBefore = amount;
        }
        DemoBar& bar = bars.last();
        bar.high = qMax(bar.high, minute.high);
        bar.low = qMin(bar.low, minute.low);
        bar.close = minute.price;
        // The running totals are turned back into figures for the bar. If the total was 100 before
        // the bar and its minutes read 250 and 400, the bar gets 150 + 150 = 300. Turnover is
        // measured from the total at the bar's start instead, so it is assigned, not added.
        bar.volume += minute.volume - before;
        bar.amount = minute.amount - amountBefore;
        before = minute.volume;
        amount = minute.amount;
    }
    return bars;
}

// Gives the whole day's bars for an intraday period and at most one bar for the others. The
// minutes decide the trading day when there are some; otherwise `now` does.
QList<DemoBar> DemoKLines::Today(const Instrument& instrument, int period, const QList<DemoMinute>& minutes,
                                 qint64 now) const
{
    if (Intraday(period))
        return MinuteBars(instrument, period, minutes);
    // The day's bar, then the earlier days of a longer period's bar before it.
    const qint64 today = minutes.isEmpty() ? DemoMarketClock::TradingDay(instrument, now) : minutes.first().tradingDay;
    DemoBar bar{today, today, 0, 0, 0, 0, 0, 0};
    if (!minutes.isEmpty()) {
        bar.open = minutes.first().open;
        bar.high = minutes.first().high;
        bar.low = minutes.first().low;
        for (const DemoMinute& minute : minutes) {
            bar.high = qMax(bar.high, minute.high);
            bar.low = qMin(bar.low, minute.low);
        }
        // The last minute's running totals are already the day's volume and turnover, so nothing
        // is summed here.
        bar.close = minutes.last().price;
        bar.volume = minutes.last().volume;
        bar.amount = minutes.last().amount;
    }
    const QDate date = DemoMarketClock::DateOf(instrument, today);
    const QDate first = GroupStart(date, period);
    // For Day the group starts on the date itself, so this applies to longer periods only. DaysOf
    // stops before `date`, which keeps today from being counted twice: its share comes from the
    // minutes.
    if (first < date) {
        const QList<DemoBar> earlier = DaysOf(instrument, first, date, DemoPricePath::Terms::AsTraded, now);
        if (!earlier.isEmpty()) {
            DemoBar group = earlier.first();
            for (int i = 1; i < earlier.size(); ++i)
                Join(group, earlier[i]);
            // Without minutes the day's bar is still all zeros, and joining it would pull the low
            // and the close down to 0.
            if (!minutes.isEmpty())
                Join(group, bar);
            bar = group;
        }
    }
    // With neither minutes nor earlier days there is nothing to show, and an empty list is
    // returned in place of a bar of zeros.
    if (bar.volume == 0 && minutes.isEmpty())
        return {};
    for (double* price : {&bar.open, &bar.high, &bar.low, &bar.close})
        *price = Round(*price, instrument.decimals);
    return {bar};
}

// Covers `first` up to but not including `end`, oldest first, skipping dates without trading. Each
// day is adjusted to the terms on its own before a caller joins it with others.
QList<DemoBar> DemoKLines::DaysOf(const Instrument& instrument, const QDate& first, const QDate& end,
                                  DemoPricePath::Terms terms, qint64 now) const
{
    QList<DemoBar> days;
    for (QDate date = first; date < end; date = date.addDays(1)) {
        if (!DemoMarketClock::IsTradingDate(date))
            continue;
        days << m_path->Day(instrument, DemoMarketClock::Midnight(instrument, date), now);
        m_path->Adjust(instrument, days.last(), terms, now);
    }
    return days;
}

// The group keeps its open, trading day and time, so it must begin as a copy of the earliest bar
// and take the later ones in date order; the close is simply that of the last one joined.
void DemoKLines::Join(DemoBar& group, const DemoBar& later)
{
    group.high = qMax(group.high, later.high);
    group.low = qMin(group.low, later.low);
    group.close = later.close;
    group.volume += later.volume;
    group.amount += later.amount;
}

// Returns the bars newest first, starting with the latest whose time is at or before `end`. The
// running day, or the running group for longer periods, is left out, as Today supplies it. Fewer
// than `limit` bars come back when the walk reaches kFirstDay.
QList<DemoBar> DemoKLines::Page(const Instrument& instrument, int period, const QString& serviceType, qint64 end,
                                int limit, qint64 now) const
{
    const QTimeZone zone = ZoneOf(instrument);
    const QDate today = DemoMarketClock::DateOf(instrument, DemoMarketClock::TradingDay(instrument, now));
    const DemoPricePath::Terms terms = DemoPricePath::TermsOf(serviceType);
    // A negative limit becomes 0 and yields an empty page.
    limit = qBound(0, limit, kLargestPage);
    QList<DemoBar> bars;
    if (Intraday(period) || period == Day) {
        for (QDate date = qMin(DateOf(end, zone), today.addDays(-1)); bars.size() < limit && date >= kFirstDay;
             date = date.addDays(-1)) {
            if (!DemoMarketClock::IsTradingDate(date))
                continue;
            const qint64 midnight = DemoMarketClock::Midnight(instrument, date);
            if (period == Day) {
                if (midnight <= end) {
                    bars << m_path->Day(instrument, midnight, now);
                    m_path->Adjust(instrument, bars.last(), terms, now);
                }
                continue;
            }
            const QList<DemoBar> day = MinuteBars(instrument, period, m_path->Minutes(instrument, midnight, now));
            // Minute bars come oldest first, so the day is read backwards to keep the page newest
            // first. The limit is tested here too, because one day can hold more bars than the
            // page has room for.
            for (int i = day.size() - 1; i >= 0 && bars.size() < limit; --i)
                if (day[i].time <= end) {
                    bars << day[i];
                    m_path->Adjust(instrument, bars.last(), terms, now);
                }
        }
        return bars;
    }
    const QDate current = GroupStart(today, period);
    // The day before a group's start belongs to the previous group: from a Monday, one day back is
    // a Sunday, whose week starts six days earlier. The lower bound tests the calendar start, so
    // the week of 2 January 1995 is included, but the month that starts on 1 January 1995 is not.
    for (QDate group = GroupStart(qMin(DateOf(end, zone), current.addDays(-1)), period);
         bars.size() < limit && group >= kFirstDay; group = GroupStart(group.addDays(-1), period)) {
        const qint64 day = DemoMarketClock::Midnight(instrument, BarDay(group));
        // The bar is timed by its first trading day, not its calendar start. A month that opens
        // with a holiday is therefore skipped when `end` falls on that holiday.
        if (day > end)
            continue;
        // The group ends where the next one starts; its bar joins the bars of its days, each
        // in the terms asked for.
        QDate next = current;
        // Steps day by day until GroupStart changes, which works for any group length. If it does
        // not change before the running group, `next` stays at that group's start.
        for (QDate later = group.addDays(1); later < current; later = later.addDays(1))
            if (GroupStart(later, period) != group) {
                next = later;
                break;
            }
        const QList<DemoBar> days = DaysOf(instrument, group, next, terms, now);
        if (days.isEmpty())
            continue;
        DemoBar bar = days.first();
        for (int i = 1; i < days.size(); ++i)
            Join(bar, days[i]);
        bar.tradingDay = bar.time = day;
        bars << bar;
    }
    return bars;
}

QJsonObject DemoKLines::Dividends(const Instrument& instrument, qint64 now) const
{
    return m_path->Dividends(instrument, now);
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
    // The connection is part of the key, so clients do not replace each other's subscriptions.
    // Subscribing again to the same market, instrument and period on one connection overwrites the
    // stored request.
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(request.connectionId)
                            .arg(QString::fromStdString(request.market()), QString::fromStdString(request.instrument()))
                            .arg(period);
    // Handled before the instrument is checked, so a subscription can be dropped even when the
    // instrument is not found.
    if (request.sub() == quote::SubOff) {
        m_subscriptions.remove(key);
        return {QuoteTestServer::reply(request, quote::ResponseKline())};
    }
    if (!instrument || period < Min1 || period > Year)
        return {QuoteTestServer::reply(request, quote::ResponseKline())};
    // Any other request that gets this far is answered once and not stored. As the period has been
    // checked by now, Pushes can use the stored one without testing it again.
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
        // `find` returns the instrument and fills `minutes` through the reference. On null the
        // subscription is passed over for this round but stays stored.
        const Instrument* instrument = find(request, minutes);
        if (!instrument)
            continue;
        const QList<DemoBar> bars = Today(*instrument, int(request.number("Period")), minutes, clock.Now(*instrument));
        if (bars.isEmpty())
            continue;
        // An intraday period yields all of the day's bars, but a push carries just the last, the
        // one still changing. It goes out under the reqId of the stored request.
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
    // An unknown name gives -1 + 1 = 0, which the check below refuses.
    const int period = int(kPeriodNames.indexOf(query.value(QStringLiteral("period")))) + 1;
    quote::ResponseKline body;
    const Instrument* instrument = Find(query.value(QStringLiteral("market")), query.value(QStringLiteral("inst")));
    // The sign of the limit is dropped, so -50 asks for 50 bars like 50 does. A request that fails
    // these checks leaves the body empty and gets the same result code as one that finds no bars.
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
        // "Ei" is 1000 plus the position in the whole instrument list, not in this table, so
        // skipped exchanges leave gaps in the numbers. SecondProviderReply subtracts the same
        // 1000, and the two must change together.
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
    // A missing "Ei" becomes -1, so the index is negative and the request gets the empty answer
    // below.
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
    // Page includes a bar timed exactly at its end, while "QryTm" is exclusive here, hence the
    // minus one. A client can pass the time of its oldest bar and get the ones before it without a
    // repeat.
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
    // An unknown instrument is answered with an empty "data" array, not with an error.
    const QJsonObject reply =
        instrument ? Dividends(*instrument, now) : QJsonObject{{"data", QJsonArray()}};
    return HttpReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

} // namespace KestDemo
