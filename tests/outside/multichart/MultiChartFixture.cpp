/*
 * Brings up a quote server and a history server on the loopback, a data center connected to them
 * and the component under test, and computes the market data both servers give. The bars depend
 * only on code and period, so live answers, history pages and a test's expected values agree
 * without shared state. SetUp registers the answers, then starts the center, then builds the
 * component on it; TearDown destroys the component before the center. The other helpers poll the
 * charts for data or read back what the servers were asked.
 */
#include "MultiChartFixture.h"

#include "VornQtUIComponentKLineTrend.h"
#include "VornQtUIComponentKLineTrendDataSource.h"
#include "VornQtUIComponentMinuteTrend.h"
#include "VornQtUIComponentMinuteTrendDataSource.h"

#include "msgid.pb.h"

#include <QMap>
#include <QTest>

#include <cmath>

// Stands in the global namespace beside its type, because GoogleTest finds PrintTo by
// argument-dependent lookup.
void PrintTo(const VornQtMultiMinKLineComponentItemInfo& info, std::ostream* out)
{
    *out << "{" << info.itemType << ", " << info.exchange << ", " << info.code << ", " << info.period << "}";
}

namespace MultiChartTesting {

namespace {

using BridgeTesting::DayMinutes;
using BridgeTesting::DynaBody;
using BridgeTesting::MinuteBody;
using BridgeTesting::QueryNumber;
using BridgeTesting::QueryText;
using BridgeTesting::StaticBody;
using BridgeTesting::StatisticsBody;
using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;

// Minutes traded so far today: the morning session and an hour of the afternoon.
constexpr int kTodayMinutes = 210;

// Seconds from one bar to the next. Months and years count a flat 30 and 365 days, and a period
// outside the table falls back to one day.
qint64 PeriodSeconds(int period)
{
    static const QMap<int, qint64> seconds = {{Quote::Min1, 60},           {Quote::Min3, 180},
                                              {Quote::Min5, 300},          {Quote::Min15, 900},
                                              {Quote::Min30, 1800},        {Quote::Min60, 3600},
                                              {Quote::Day, kDay},          {Quote::Week, 7 * kDay},
                                              {Quote::Month, 30 * kDay},   {Quote::Year, 365 * kDay}};
    return seconds.value(period, kDay);
}

// The number is the name's place in the list counted from 1: MIN1 gives 1, DAY gives 10. The list
// must therefore keep the order of the period enum, even for names no chart here uses. An unknown
// name has index -1 and gives 0.
int PeriodOfName(const QString& name)
{
    static const QStringList names = {"MIN1", "MIN3", "MIN5", "MIN15", "MIN30", "MIN60", "MIN120", "MIN180",
                                      "MIN240", "DAY", "WEEK", "MONTH", "SEASON", "HALFYEAR", "YEAR"};
    return int(names.indexOf(name)) + 1;
}

QString NameOf(const std::string& code)
{
    static const QMap<QString, QString> names = {{"00700", "腾讯控股"}, {"09988", "阿里巴巴"}, {"03690", "美团"},
                                                 {"01810", "小米集团"}, {"00005", "汇丰控股"}, {"02318", "中国平安"},
                                                 {"00941", "中国移动"}, {"01299", "友邦保险"}, {"00388", "香港交易所"}};
    const QString key = QString::fromStdString(code);
    return names.value(key, key);
}

// A price level from 20 to below 400 that depends only on the code. For 00700 the sum runs 0, 0,
// 7, 11.9, 20.23 and the result is 40.23; the remainder by 380 keeps larger sums in range.
double BaseOf(const std::string& code)
{
    double base = 0;
    for (const char c : code)
        base = base * 1.7 + (c - '0');
    return 20 + std::fmod(std::abs(base), 380);
}

// Today's minutes so far, wandering around the previous close, with the running volume and
// turnover the server sends.
std::vector<BridgeTesting::ServerMinute> TodayMinutes(const std::string& code)
{
    // The previous close is the day bar before the newest, as in the statistics answer, so the
    // minute chart and its reference price agree.
    const std::vector<Bar> days = SeriesOf(code, Quote::Day);
    const double preClose = days[days.size() - 2].close;
    const double phase = BaseOf(code);
    std::vector<BridgeTesting::ServerMinute> minutes = DayMinutes(kToday, kTodayMinutes, preClose);
    qint64 volume = 0;
    double amount = 0;
    for (size_t n = 0; n < minutes.size(); ++n) {
        const qint64 afternoon = n >= 150 ? 5400 : 0; // lunch from 12:00 to 13:00
        minutes[n].time += afternoon;
        // The two sines move the price by at most 1.6 percent and the drift adds up to about 0.84
        // percent by the last minute. The phase gives each code its own curve.
        minutes[n].price = std::round(preClose
                                      * (1 + 0.012 * std::sin(n / 17.0 + phase) + 0.004 * std::sin(n / 3.0 + phase)
                                         + n * 0.00004)
                                      * 1000)
                         / 1000;
        // From 2000 to 6999, fixed by the index: 2000 for the first minute and 4919 for the
        // second, whose running volume is then 6919.
        const qint64 traded = 2000 + qint64((n * 7919) % 5000);
        volume += traded;
        amount += double(traded) * minutes[n].price;
        minutes[n].volume = volume;
        minutes[n].amount = amount;
    }
    return minutes;
}

} // namespace

const std::vector<Period> kHongKongPeriods = {Quote::Min1, Quote::Min5,  Quote::Min15, Quote::Min30,
                                              Quote::Min60, Quote::Day, Quote::Week,  Quote::Month};
const std::vector<Period> kShanghaiPeriods = {Quote::Min1, Quote::Min5, Quote::Min15, Quote::Min60,
                                              Quote::Day,  Quote::Week, Quote::Month};
const QColor kSelectionFrame(66, 191, 254);

// Only exact matches count, so pixels blended at antialiased edges are left out.
int CountColour(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

// Uses no random numbers and no state: a test can call it again and get the very bars the servers
// sent. Index 0 is the oldest bar.
std::vector<Bar> SeriesOf(const std::string& code, int period)
{
    const qint64 step = PeriodSeconds(period);
    const qint64 last = kToday + 16 * 3600;
    const double base = BaseOf(code);
    std::vector<Bar> bars;
    double previous = base;
    for (int i = 0; i < kSeriesLength; ++i) {
        Bar bar;
        // Bars are evenly spaced, without gaps for nights or weekends. Index 399 falls on today
        // 16:00, and for day bars index 398 on yesterday 16:00.
        bar.time = last - qint64(kSeriesLength - 1 - i) * step;
        // Takes the time back to the start of its day, also for days before kToday. Yesterday
        // 16:00 is -8 hours from kToday; % keeps the sign, adding a day gives 16 hours, and taking
        // those off gives yesterday's start.
        bar.tradingDay = bar.time - ((bar.time - kToday) % kDay + kDay) % kDay;
        bar.open = previous;
        // Each period its own waves, so that the charts of one instrument differ.
        const double phase = period * 1.7;
        bar.close = std::round((base * (1 + 0.08 * std::sin(i / 9.0 + phase) + 0.03 * std::sin(i / 2.3 + phase))
                                + i * 0.01) * 1000)
                  / 1000;
        // High and low reach 0.6 percent of the base beyond the body, so each candle has both
        // wicks.
        bar.high = std::max(bar.open, bar.close) + base * 0.006;
        bar.low = std::min(bar.open, bar.close) - base * 0.006;
        bar.volume = 100000 + 40000 * ((i * 7) % 11);
        previous = bar.close;
        bars.push_back(bar);
    }
    return bars;
}

quote::ResponseKline KLineBody(const std::vector<Bar>& bars)
{
    quote::ResponseKline body;
    for (const Bar& bar : bars) {
        auto* row = body.add_klinedata();
        row->set_tradingday(bar.tradingDay);
        row->set_time(bar.time);
        row->set_open(bar.open);
        row->set_high(bar.high);
        row->set_low(bar.low);
        row->set_close(bar.close);
        row->set_volume(bar.volume);
        row->set_amount(double(bar.volume) * bar.close);
    }
    // An empty page of the history service still says it succeeded.
    body.set_result(quote::ErrServiceOK);
    return body;
}

// NameOf lists the same codes, so a code added here needs a name there. ScreenshotTest takes the
// first six.
const std::vector<std::string>& FixtureCodes()
{
    static const std::vector<std::string> codes = {"00700", "09988", "03690", "01810", "00005",
                                                   "02318", "00941", "01299", "00388"};
    return codes;
}

void MultiChartTest::SetUp()
{
    ASSERT_TRUE(cacheDir.isValid());
    // Every subscription is answered at once with the fixture's data; unsubscriptions with
    // an empty confirmation.
    auto answer = [this](int msgId, std::function<std::shared_ptr<google::protobuf::Message>(const QuoteRequest&)> body,
                         std::shared_ptr<google::protobuf::Message> confirmation) {
        // The handler runs after SetUp has returned, so it holds copies of |body| and
        // |confirmation|. The body is computed anew for each request.
        server.setAnswer(msgId, [body, confirmation](const QuoteRequest& r) {
            if (r.sub() == quote::SubOff)
                return QList<QByteArray>{QuoteTestServer::reply(r, *confirmation)};
            return QList<QByteArray>{QuoteTestServer::reply(r, *body(r))};
        });
    };
    answer(
        vexaproto::Msg_Quotation_ReqStatic,
        [](const QuoteRequest& r) {
            return std::make_shared<quote::ResponseStatic>(
                StaticBody(r.instrument(), NameOf(r.instrument()).toStdString()));
        },
        std::make_shared<quote::ResponseStatic>());
    answer(
        vexaproto::Msg_Quotation_ReqStatistics,
        [](const QuoteRequest& r) {
            const std::vector<Bar> days = SeriesOf(r.instrument(), Quote::Day);
            return std::make_shared<quote::ResponseStatistics>(StatisticsBody(kToday, days[days.size() - 2].close));
        },
        std::make_shared<quote::ResponseStatistics>());
    answer(
        vexaproto::Msg_Quotation_ReqDyna,
        [](const QuoteRequest& r) {
            // The snapshot agrees with the minutes so far.
            const std::vector<BridgeTesting::ServerMinute> minutes = TodayMinutes(r.instrument());
            // High and low come from the minutes themselves, so the last price always lies within
            // the day's range.
            double high = minutes.front().price;
            double low = high;
            for (const auto& minute : minutes) {
                high = std::max(high, minute.price);
                low = std::min(low, minute.price);
            }
            return std::make_shared<quote::ResponseDyna>(
                DynaBody(minutes.back().price, high, low, minutes.back().volume, minutes.back().amount));
        },
        std::make_shared<quote::ResponseDyna>());
    answer(
        vexaproto::Msg_Quotation_ReqMin,
        [](const QuoteRequest& r) {
            return std::make_shared<quote::ResponseMin>(MinuteBody(TodayMinutes(r.instrument())));
        },
        std::make_shared<quote::ResponseMin>());
    answer(
        vexaproto::Msg_Quotation_ReqKline,
        [](const QuoteRequest& r) {
            // Only the newest kLiveBars of the series go out live. Older bars can reach a chart
            // through the history pages alone, which waitForCharts relies on.
            const std::vector<Bar> bars = SeriesOf(r.instrument(), int(r.number("Period")));
            return std::make_shared<quote::ResponseKline>(
                KLineBody(std::vector<Bar>(bars.end() - kLiveBars, bars.end())));
        },
        std::make_shared<quote::ResponseKline>());

    // History pages: the |limit| newest bars up to the end time, oldest first.
    http.route("GET", "/v1/http", [this](const KestTest::HttpRequestRecord& r) {
        std::vector<Bar> page;
        const qint64 end = QueryNumber(r, "endtime");
        // The limit arrives as a negative count: -100 asks for 100 bars. Zero or a positive number
        // becomes 0 and empties the page.
        const size_t limit = size_t(std::max<qint64>(0, -QueryNumber(r, "limit")));
        for (const Bar& bar : SeriesOf(QueryText(r, "inst").toStdString(), PeriodOfName(QueryText(r, "period"))))
            if (bar.time <= end)
                page.push_back(bar);
        // Dropping from the front keeps the newest bars. With 101 matches and a limit of 100, only
        // the oldest goes.
        if (page.size() > limit)
            page.erase(page.begin(), page.end() - qint64(limit));
        return BridgeTesting::HistoryReply(KLineBody(page), historyDelayMs.load());
    });

    // The answers are registered by now, so the center's first request finds them. The component
    // follows once the socket is connected.
    center = std::make_unique<VornQtQuoteDataCenter>(config());
    ASSERT_TRUE(center->Start()) << center->GetLastError();
    ASSERT_TRUE(waitFor([this] { return center->IsSocketConnected(); }));
    component = std::make_unique<VornQtMultiMinKLineComponent>(center.get());
    component->resize(960, 600);
    component->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(component.get()));
}

void MultiChartTest::TearDown()
{
    // The component was built on a plain pointer to the center, so it goes first. Both resets do
    // nothing if a test has already reset the pointer or SetUp stopped early.
    component.reset();
    center.reset();
}

VornQtQuoteDataCenterConfig MultiChartTest::config() const
{
    return BridgeTesting::LoopbackCenterConfig(server, http, cacheDir);
}

void MultiChartTest::barrier()
{
    // The marker is new on each call, M1, M2 and so on, so one barrier of a test cannot be taken
    // for another.
    BridgeTesting::DeliveryBarrier(*center, "M" + std::to_string(++m_markers));
}

QSet<QString> MultiChartTest::liveSubscriptions() const
{
    static const QMap<int, QString> kinds = {{vexaproto::Msg_Quotation_ReqStatic, "static"},
                                             {vexaproto::Msg_Quotation_ReqStatistics, "statistics"},
                                             {vexaproto::Msg_Quotation_ReqDyna, "dyna"},
                                             {vexaproto::Msg_Quotation_ReqMin, "min"},
                                             {vexaproto::Msg_Quotation_ReqKline, "kline"}};
    QSet<QString> live;
    const QList<QuoteRequest> all = server.requests([](const QuoteRequest& r) { return !r.isHeartbeat(); });
    // Without a request there is no connection to look up. Otherwise the newest one that is not a
    // heartbeat names the connection, so after a reconnect the old one's subscriptions are not
    // reported.
    if (all.isEmpty())
        return live;
    const QMap<QString, int> held = server.liveSubscriptions(all.last().connectionId);
    for (auto it = held.begin(); it != held.end(); ++it) {
        const QStringList parts = it.key().split(':'); // message id, market, code, period
        const QString kind = kinds.value(parts[0].toInt(), parts[0]);
        // The market is dropped, so one code on two exchanges gives a single entry. Only K-line
        // entries carry the period.
        live << (kind == "kline" ? QStringLiteral("%1 %2 %3").arg(kind, parts[2], parts[3])
                                 : QStringLiteral("%1 %2").arg(kind, parts[2]));
    }
    return live;
}

// Must match the text liveSubscriptions builds, since tests can compare the two sets.
QSet<QString> MinuteSet(const std::string& code)
{
    const QString c = QString::fromStdString(code);
    return {"static " + c, "statistics " + c, "dyna " + c, "min " + c};
}

// Shares the static and statistics entries with MinuteSet. The union for a minute, a day and a
// five-minute chart of one code therefore has 6 entries: 4 and one kline each.
QSet<QString> KLineSet(const std::string& code, int period)
{
    const QString c = QString::fromStdString(code);
    return {"static " + c, "statistics " + c, QStringLiteral("kline %1 %2").arg(c).arg(period)};
}

bool MultiChartTest::waitForCharts(int timeoutMs)
{
    return waitFor(
        [this] {
            for (VornQtMultiMinKLineComponentCell* cell : component->GetCells()) {
                if (cell->IsEmpty())
                    continue;
                if (const auto* bars = KLineSourceOf(cell)) {
                    // One bar more than the live answer carries proves that history has arrived as
                    // well.
                    if (!bars->IsValid() || bars->kLineData.items.size() < size_t(kLiveBars + 1))
                        return false;
                    continue;
                }
                auto* minutes =
                    qobject_cast<VornQtUIComponentMinuteTrendDataSource*>(cell->GetChart()->GetDataSource());
                // A K-line chart that has no data source yet also ends up here; the cast gives
                // null and the wait goes on.
                if (!minutes || !minutes->IsValid() || minutes->minuteData.currentItems.empty())
                    return false;
            }
            return true;
        },
        timeoutMs);
}

// A list and not a set, so that a page asked for twice shows up twice.
QStringList MultiChartTest::historyRequests() const
{
    QStringList seen;
    for (const KestTest::HttpRequestRecord& r : http.requests())
        seen << QStringLiteral("%1 %2 %3 %4")
                    .arg(QueryText(r, "inst"), QueryText(r, "period"), QueryText(r, "servicetype"))
                    .arg(QueryNumber(r, "endtime"));
    return seen;
}

// Null for a null cell and for a chart of another kind, so callers can use it to tell the two
// kinds apart.
VornQtUIComponentKLineTrend* MultiChartTest::KLineChartOf(VornQtMultiMinKLineComponentCell* cell)
{
    return cell ? qobject_cast<VornQtUIComponentKLineTrend*>(cell->GetChart()) : nullptr;
}

// Null also while a K-line chart has no data source. Tests must check the result or wait for the
// charts before reading through it.
const VornQtUIComponentKLineTrendDataSource* MultiChartTest::KLineSourceOf(VornQtMultiMinKLineComponentCell* cell)
{
    VornQtUIComponentKLineTrend* chart = KLineChartOf(cell);
    return chart ? qobject_cast<const VornQtUIComponentKLineTrendDataSource*>(chart->GetDataSource()) : nullptr;
}

// Runs the event loop between checks, without which no answer would reach the charts. Returns
// false when the time is up.
bool MultiChartTest::waitFor(const std::function<bool()>& done, int timeoutMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}

} // namespace MultiChartTesting
