// The demo's fund history: what the fund-history page reads per period and direction.
#include "DemoData.h"
#include "DemoCurrencyDesk.h"
#include "DemoFundRecords.h"
#include "DemoOrderBook.h"
#include "DemoTestData.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// The clock stands still at noon on Saturday 2024-06-15, so the periods asked for below and the
// dates expected back stay the same on every run; the newest record falls on the Friday before.
TEST(DemoFundRecordsTest, PeriodAndDirectionChooseTheRecords)
{
    QString error;
    const std::optional<KestDemo::DemoData> data = KestDemo::DemoData::Load(KEST_DEMO_DATA_DIR, &error);
    ASSERT_TRUE(data) << error.toStdString();
    const KestDemo::DemoFundRecords funds(data->funds, [] { return QDateTime(QDate(2024, 6, 15), QTime(12, 0)); });
    // Asks for the period from the given day to the clock's own day. A failed reply doesn't stop
    // the test here: the Qt JSON conversions turn a missing list into an empty array, which the
    // size checks then catch.
    const auto list = [&](const char* from, const char* type) {
        const QJsonObject reply = QJsonDocument::fromJson(
            funds.Records({{"from_trade_date", from}, {"to_trade_date", "2024-06-15"}, {"type", type}})).object();
        EXPECT_EQ(reply["status"].toInt(), 0);
        return reply["data"].toObject()["list"].toArray();
    };
    const QJsonArray week = list("2024-06-08", "0");
    // Must stop the test on a mismatch, since the next lines index the first record.
    ASSERT_EQ(week.size(), 4);
    EXPECT_EQ(week[0].toObject()["create_time"].toString(), "2024-06-14 10:20:31");
    EXPECT_EQ(week[0].toObject()["title"].toString(), QStringLiteral("入金"));
    // This loop would pass on an empty list, so the count checked after it is needed too.
    for (const QJsonValue& record : list("2024-03-15", "2"))
        EXPECT_EQ(record.toObject()["type"].toString(), "2");
    EXPECT_EQ(list("2024-03-15", "2").size(), 3);
    EXPECT_EQ(list("2024-03-15", "1").size(), 3);
    // A start that is no date must be refused. A body that isn't JSON would read as status 0 and
    // fail here as well.
    const QJsonObject bad = QJsonDocument::fromJson(funds.Records({{"from_trade_date", "x"}})).object();
    EXPECT_NE(bad["status"].toInt(), 0);
}

// Banks and the currency market move money on working days: whatever day the demo starts on,
// no deposit, withdrawal or past exchange is dated on a weekend.
TEST(DemoFundRecordsTest, RecordsAreDatedOnWorkingDays)
{
    QString error;
    const std::optional<KestDemo::DemoData> data = KestDemo::DemoData::Load(KEST_DEMO_DATA_DIR, &error);
    ASSERT_TRUE(data) << error.toStdString();
    KestDemo::DemoOrderBook accounts(data->instruments, [](const QString&, const QString&) { return 0.0; },
                                     DemoTest::ClosedMarket());
    // Seven starts in a row put each record's distance from the start on different weekdays: two
    // days back from Monday 10 June, for example, is Saturday 8 June.
    for (int day = 0; day < 7; ++day) {
        const QDateTime start(QDate(2024, 6, 10).addDays(day), QTime(12, 0)); // Monday to Sunday
        SCOPED_TRACE(start.toString(Qt::ISODate).toStdString());
        const auto clock = [start] { return start; };
        const KestDemo::DemoFundRecords funds(data->funds, clock);
        KestDemo::DemoCurrencyDesk desk(data->currency, accounts, clock);
        const struct
        {
            const char* what;
            QByteArray reply;
            const char* time;
        } lists[] = {
            {"fund history",
             funds.Records({{"from_trade_date", "2000-01-01"}, {"to_trade_date", "2100-01-01"}, {"type", "0"}}),
             "create_time"},
            {"exchanges", desk.Orders({{"token", "a"}, {"from_date", "2000-01-01"}, {"to_date", "2100-01-01"}}),
             "updated_time"},
        };
        for (const auto& list : lists) {
            SCOPED_TRACE(list.what);
            const QJsonArray records = QJsonDocument::fromJson(list.reply).object()["data"].toObject()["list"].toArray();
            // Without a minimum, an empty or failed reply would pass the date checks unseen.
            ASSERT_GE(records.size(), 6);
            for (const QJsonValue& record : records) {
                // The first ten characters are the date: "2024-06-14 10:20:31" gives 2024-06-14.
                const QDate date = QDate::fromString(record[QLatin1String(list.time)].toString().left(10), Qt::ISODate);
                // Qt counts Monday as 1 and Sunday as 7, so 6 and 7 are the weekend.
                EXPECT_LE(date.dayOfWeek(), 5) << date.toString(Qt::ISODate).toStdString();
                EXPECT_LT(date, start.date());
            }
        }
    }
}

} // namespace
