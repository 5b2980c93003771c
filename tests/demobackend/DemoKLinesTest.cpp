#include "DemoData.h"
#include "DemoKLines.h"
#include "DemoKLinesWorld.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

namespace {

using KestDemo::DemoBar;
using KestDemo::DemoKLines;
using KestDemo::Instrument;

constexpr int kDay = 10;

using World = DemoBackEndTest::DemoKLinesWorld;

// Earlier pages continue the one before without gap or overlap, weekdays only, all before today.
TEST(DemoKLinesTest, EarlierPagesContinueTheOneBefore)
{
    const World world;
    const Instrument& tencent = world.Find("HKSE", "0700");
    const QTimeZone zone = DemoKLines::ZoneOf(tencent);
    const QList<DemoBar> first = world.kLines->Page(tencent, kDay, "KLINE", world.now + 60, 500, world.now);
    ASSERT_EQ(first.size(), 500);
    const QList<DemoBar> second =
        world.kLines->Page(tencent, kDay, "KLINE", first.last().tradingDay - 60, 500, world.now);
    ASSERT_EQ(second.size(), 500);
    const QList<DemoBar> bars = first + second;
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(bars.first().tradingDay, zone).date(), QDate(2026, 12, 15));
    for (int i = 1; i < bars.size(); ++i) {
        const QDate newer = QDateTime::fromSecsSinceEpoch(bars[i - 1].tradingDay, zone).date();
        const QDate older = QDateTime::fromSecsSinceEpoch(bars[i].tradingDay, zone).date();
        EXPECT_EQ(newer.dayOfWeek() == 1 ? newer.addDays(-3) : newer.addDays(-1), older) << i;
        EXPECT_GE(bars[i].high, qMax(bars[i].open, bars[i].close)) << i;
        EXPECT_LE(bars[i].low, qMin(bars[i].open, bars[i].close)) << i;
    }
    // The path ends at the previous close on the last day before today.
    const QList<DemoBar> adjusted = world.kLines->Page(tencent, kDay, "KLINEB", world.now + 60, 1, world.now);
    ASSERT_EQ(adjusted.size(), 1);
    EXPECT_NEAR(adjusted.first().close, tencent.preClose, 0.01);
    // Minutes are served newest first on the session's grid.
    const QList<DemoBar> minutes = world.kLines->Page(tencent, 3, "KLINE", world.now, 200, world.now);
    ASSERT_EQ(minutes.size(), 200);
    for (int i = 1; i < minutes.size(); ++i)
        EXPECT_LT(minutes[i].time, minutes[i - 1].time);
    EXPECT_EQ(minutes.first().time % 300, 0);
}

// As traded, a price before the actions is higher by each later one; forward-adjusted it
// runs on; backward-adjusted every bar comes back over all of them.
TEST(DemoKLinesTest, ServiceTypesAgreeWithTheCorporateActions)
{
    const World world;
    const Instrument& tencent = world.Find("HKSE", "0700");
    const QList<DemoBar> traded = world.kLines->Page(tencent, kDay, "KLINE", world.now, 400, world.now);
    const QList<DemoBar> forward = world.kLines->Page(tencent, kDay, "KLINEB", world.now, 400, world.now);
    const QList<DemoBar> backward = world.kLines->Page(tencent, kDay, "KLINEA", world.now, 400, world.now);
    ASSERT_EQ(traded.size(), 400);
    // Newer than every action: the three agree as traded and forward.
    EXPECT_DOUBLE_EQ(traded.first().close, forward.first().close);
    // Older than every action: ((P + 3.4) + 2.4 + 0.5) × 5, the latest first, as traded and backward.
    const double expected = (forward.last().close + 3.4 + 2.4 + 0.5) * 5;
    EXPECT_NEAR(traded.last().close, expected, 0.005);
    EXPECT_NEAR(backward.last().close, expected, 0.005);
    EXPECT_NEAR(backward.first().close, (forward.first().close + 3.4 + 2.4 + 0.5) * 5, 0.005);

    const QJsonArray events = world.kLines->Dividends(tencent, world.now).value("data").toArray();
    ASSERT_EQ(events.size(), 4);
    QSet<QString> dates;
    for (const QJsonValue& event : events) {
        dates << event.toObject().value("ExDateTime").toString();
        EXPECT_EQ(event.toObject().value("Ticker").toString(), "0700");
    }
    EXPECT_EQ(dates.size(), 3);
    const QJsonArray apple =
        QJsonDocument::fromJson(world.kLines->DividendsReply({{"market", "US"}, {"instrucode", "AAPL"}}, world.now).body)
            .object()
            .value("data")
            .toArray();
    ASSERT_EQ(apple.size(), 1);
    EXPECT_EQ(apple.first().toObject().value("EventType").toString(), "NormEnvidiends");
    EXPECT_TRUE(QJsonDocument::fromJson(world.kLines->DividendsReply({{"market", "US"}, {"instrucode", "NONE"}}, world.now).body)
                    .object()
                    .value("data")
                    .toArray()
                    .isEmpty());
}

// Today's bars are made of today's minutes: each bar of an intraday period holds the minutes
// it spans, with their own range, the day's bar all of them; nothing beyond the last minute.
TEST(DemoKLinesTest, TodaysBarsAreMadeOfTodaysMinutes)
{
    const World world;
    const Instrument& tencent = world.Find("HKSE", "0700");
    const qint64 day = QDateTime(QDate(2026, 12, 16), QTime(0, 0), QTimeZone(8 * 3600)).toSecsSinceEpoch();
    // Seven minutes from 09:30: price (the minute's last), open, high, low and what it traded.
    const struct
    {
        double price, open, high, low;
        qint64 traded;
    } made[] = {{370.2, 370.0, 370.4, 369.8, 1000}, {370.6, 370.2, 370.8, 370.2, 500},  {369.4, 370.6, 370.6, 369.2, 700},
                {369.0, 369.4, 369.6, 368.8, 300},  {371.0, 369.0, 371.2, 369.0, 900},  {371.4, 371.0, 371.6, 370.8, 200},
                {370.8, 371.4, 371.4, 370.6, 400}};
    QList<KestDemo::DemoMinute> minutes;
    qint64 volume = 0;
    for (int i = 0; i < int(std::size(made)); ++i) {
        volume += made[i].traded;
        minutes << KestDemo::DemoMinute{day, day + 9 * 3600 + 1800 + 60 * i, made[i].price, volume, volume * 370.0,
                                        made[i].open, made[i].high, made[i].low};
    }
    const qint64 now = minutes.last().time + 30;
    const struct
    {
        int period;
        QList<QList<int>> groups; // the minutes of each bar
    } periods[] = {
        {1, {{0}, {1}, {2}, {3}, {4}, {5}, {6}}},
        {3, {{0, 1, 2, 3, 4}, {5, 6}}}, // 5分
        {6, {{0, 1, 2, 3, 4, 5, 6}}},   // 60分
        {kDay, {{0, 1, 2, 3, 4, 5, 6}}},
    };
    for (const auto& p : periods) {
        SCOPED_TRACE(p.period);
        const QList<DemoBar> bars = world.kLines->Today(tencent, p.period, minutes, now);
        ASSERT_EQ(bars.size(), p.groups.size());
        for (int b = 0; b < bars.size(); ++b) {
            const QList<int>& group = p.groups[b];
            double high = 0;
            double low = 1e9;
            qint64 traded = 0;
            for (const int m : group) {
                high = std::max(high, made[m].high);
                low = std::min(low, made[m].low);
                traded += made[m].traded;
            }
            EXPECT_EQ(bars[b].time, p.period == kDay ? day : minutes[group.first()].time) << b;
            EXPECT_DOUBLE_EQ(bars[b].open, made[group.first()].open) << b;
            EXPECT_DOUBLE_EQ(bars[b].close, made[group.last()].price) << b;
            EXPECT_DOUBLE_EQ(bars[b].high, high) << b;
            EXPECT_DOUBLE_EQ(bars[b].low, low) << b;
            EXPECT_EQ(bars[b].volume, traded) << b;
        }
    }
    // Before the first trade of the day there is no bar of today.
    EXPECT_TRUE(world.kLines->Today(tencent, 1, {}, day + 8 * 3600).isEmpty());
    EXPECT_TRUE(world.kLines->Today(tencent, kDay, {}, day + 8 * 3600).isEmpty());
}

// A week's, month's or year's bar joins the bars of its days: its high and low are theirs,
// its volume their sum; the current year's bar holds today's bar with the earlier days in
// the prices they traded at.
TEST(DemoKLinesTest, LongerBarsJoinTheBarsOfTheirDays)
{
    const World world;
    const Instrument& tencent = world.Find("HKSE", "0700");
    // Four years of days, newest first.
    QList<DemoBar> days = world.kLines->Page(tencent, kDay, "KLINEB", world.now, 500, world.now);
    ASSERT_EQ(days.size(), 500);
    days += world.kLines->Page(tencent, kDay, "KLINEB", days.last().tradingDay - 1, 500, world.now);
    ASSERT_EQ(days.size(), 1000);
    const QTimeZone zone = DemoKLines::ZoneOf(tencent);
    const auto dateOf = [&](qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds, zone).date(); };
    const struct
    {
        int period;
        std::function<bool(const QDate&, const QDate&)> same; // two days in one bar
    } periods[] = {
        {11, [](const QDate& a, const QDate& b) { return a.addDays(1 - a.dayOfWeek()) == b.addDays(1 - b.dayOfWeek()); }},
        {12, [](const QDate& a, const QDate& b) { return a.year() == b.year() && a.month() == b.month(); }},
        {15, [](const QDate& a, const QDate& b) { return a.year() == b.year(); }},
    };
    for (const auto& p : periods) {
        SCOPED_TRACE(p.period);
        const QList<DemoBar> bars = world.kLines->Page(tencent, p.period, "KLINEB", world.now, 2, world.now);
        ASSERT_FALSE(bars.isEmpty());
        for (const DemoBar& bar : bars) {
            double high = 0;
            double low = 1e9;
            qint64 volume = 0;
            int count = 0;
            for (const DemoBar& day : days)
                if (p.same(dateOf(day.tradingDay), dateOf(bar.tradingDay))) {
                    high = std::max(high, day.high);
                    low = std::min(low, day.low);
                    volume += day.volume;
                    ++count;
                }
            ASSERT_GT(count, 0);
            EXPECT_DOUBLE_EQ(bar.high, high);
            EXPECT_DOUBLE_EQ(bar.low, low);
            EXPECT_EQ(bar.volume, volume);
        }
    }

    // This year's bar: the earlier days of the year as they traded (five times higher before
    // the split of March) and today's minutes.
    const qint64 day = QDateTime(QDate(2026, 12, 16), QTime(0, 0), zone).toSecsSinceEpoch();
    const QList<KestDemo::DemoMinute> today = {{day, day + 34200, 300.0, 1000, 300000.0, 301.0, 302.0, 299.0}};
    double high = 302.0;
    double low = 299.0;
    qint64 volume = 1000;
    double open = 0;
    for (const DemoBar& bar : world.kLines->Page(tencent, kDay, "KLINE", world.now, 500, world.now))
        if (dateOf(bar.tradingDay).year() == 2026) {
            open = bar.open; // the oldest comes last
            high = std::max(high, bar.high);
            low = std::min(low, bar.low);
            volume += bar.volume;
        }
    const QList<DemoBar> year = world.kLines->Today(tencent, 15, today, world.now);
    ASSERT_EQ(year.size(), 1);
    EXPECT_EQ(dateOf(year[0].tradingDay), QDate(2026, 1, 1));
    EXPECT_DOUBLE_EQ(year[0].open, open);
    EXPECT_GT(year[0].open, 3 * 300.0);
    EXPECT_DOUBLE_EQ(year[0].high, high);
    EXPECT_DOUBLE_EQ(year[0].low, low);
    EXPECT_EQ(year[0].volume, volume);
    EXPECT_DOUBLE_EQ(year[0].close, 300.0);
}

// The second provider's code table names the mainland instruments, and its pages follow the
// request's number, period and time.
TEST(DemoKLinesTest, SecondProviderServesMainlandPages)
{
    const World world;
    const QJsonArray table =
        QJsonDocument::fromJson(world.kLines->CodeTableReply().body).object().value("data").toArray();
    int moutai = -1;
    for (const QJsonValue& row : table) {
        const QString exchange = row.toObject().value("ExchID").toString();
        EXPECT_TRUE(exchange == "SH" || exchange == "SZ");
        if (row.toObject().value("Inst").toString() == "600519")
            moutai = row.toObject().value("Ei").toInt();
    }
    ASSERT_GT(moutai, 0);
    const QByteArray request = QJsonDocument(QJsonObject{{"Ei", moutai}, {"QryTm", world.now}, {"Period", 1440},
                                                         {"Lmt", 100}, {"Sort", "lt"}})
                                   .toJson();
    const QJsonObject page = QJsonDocument::fromJson(world.kLines->SecondProviderReply(request, world.now).body).object();
    const QJsonArray bars = page.value("data").toArray();
    ASSERT_EQ(bars.size(), 100);
    // The provider serves the days before the demo's today.
    QDate lastDay = QDateTime::fromSecsSinceEpoch(world.now, QTimeZone(8 * 3600)).date().addDays(-1);
    while (lastDay.dayOfWeek() > 5)
        lastDay = lastDay.addDays(-1);
    EXPECT_EQ(bars.first().toObject().value("TrdDy").toString(), lastDay.toString("yyyyMMdd"));
    EXPECT_LT(bars.first().toObject().value("KlTm").toVariant().toLongLong(), world.now);
    // A body that is no request, or names no instrument, gets an empty page.
    for (const QByteArray& bad : {QByteArray("not json"), QByteArray(R"({"Ei":5,"Period":1440,"QryTm":1})")})
        EXPECT_TRUE(QJsonDocument::fromJson(world.kLines->SecondProviderReply(bad, world.now).body)
                        .object()
                        .value("data")
                        .toArray()
                        .isEmpty());
}

} // namespace
