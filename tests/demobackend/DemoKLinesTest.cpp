#include "DemoData.h"
#include "DemoKLines.h"
#include "DemoKLinesWorld.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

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
        QJsonDocument::fromJson(world.kLines->DividendsReply({{"market", "US"}, {"instrucode", "AAPL"}}).body)
            .object()
            .value("data")
            .toArray();
    ASSERT_EQ(apple.size(), 1);
    EXPECT_EQ(apple.first().toObject().value("EventType").toString(), "NormEnvidiends");
    EXPECT_TRUE(QJsonDocument::fromJson(world.kLines->DividendsReply({{"market", "US"}, {"instrucode", "NONE"}}).body)
                    .object()
                    .value("data")
                    .toArray()
                    .isEmpty());
}

TEST(DemoKLinesTest, TodaysBarEndsAtTheLivePrice)
{
    const World world;
    const Instrument& apple = world.Find("NASDAQ", "AAPL");
    const KestDemo::DemoLive live{191.5, 192.0, 189.0, 5000, 955000};
    for (int period : {kDay, 11, 12, 15}) {
        SCOPED_TRACE(period);
        const QList<DemoBar> today = world.kLines->Today(apple, period, live, world.now);
        ASSERT_EQ(today.size(), 1);
        EXPECT_EQ(today.last().close, 191.5);
        EXPECT_GE(today.last().high, 192.0);
    }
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
    const QJsonObject page = QJsonDocument::fromJson(world.kLines->SecondProviderReply(request).body).object();
    const QJsonArray bars = page.value("data").toArray();
    ASSERT_EQ(bars.size(), 100);
    // The provider serves the days before the real today.
    QDate lastDay = QDateTime::currentDateTime().toTimeZone(QTimeZone(8 * 3600)).date().addDays(-1);
    while (lastDay.dayOfWeek() > 5)
        lastDay = lastDay.addDays(-1);
    EXPECT_EQ(bars.first().toObject().value("TrdDy").toString(), lastDay.toString("yyyyMMdd"));
    EXPECT_LT(bars.first().toObject().value("KlTm").toVariant().toLongLong(), world.now);
    // A body that is no request, or names no instrument, gets an empty page.
    for (const QByteArray& bad : {QByteArray("not json"), QByteArray(R"({"Ei":5,"Period":1440,"QryTm":1})")})
        EXPECT_TRUE(QJsonDocument::fromJson(world.kLines->SecondProviderReply(bad).body)
                        .object()
                        .value("data")
                        .toArray()
                        .isEmpty());
}

} // namespace
