// The demo's fund history: what the fund-history page reads per period and direction.
#include "DemoData.h"
#include "DemoFundRecords.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

TEST(DemoFundRecordsTest, PeriodAndDirectionChooseTheRecords)
{
    QString error;
    const std::optional<KestDemo::DemoData> data = KestDemo::DemoData::Load(KEST_DEMO_DATA_DIR, &error);
    ASSERT_TRUE(data) << error.toStdString();
    const KestDemo::DemoFundRecords funds(data->funds, [] { return QDateTime(QDate(2024, 6, 15), QTime(12, 0)); });
    const auto list = [&](const char* from, const char* type) {
        const QJsonObject reply = QJsonDocument::fromJson(
            funds.Records({{"from_trade_date", from}, {"to_trade_date", "2024-06-15"}, {"type", type}})).object();
        EXPECT_EQ(reply["status"].toInt(), 0);
        return reply["data"].toObject()["list"].toArray();
    };
    const QJsonArray week = list("2024-06-08", "0");
    ASSERT_EQ(week.size(), 4);
    EXPECT_EQ(week[0].toObject()["create_time"].toString(), "2024-06-14 10:20:31");
    EXPECT_EQ(week[0].toObject()["title"].toString(), QStringLiteral("入金"));
    for (const QJsonValue& record : list("2024-03-15", "2"))
        EXPECT_EQ(record.toObject()["type"].toString(), "2");
    EXPECT_EQ(list("2024-03-15", "2").size(), 3);
    EXPECT_EQ(list("2024-03-15", "1").size(), 3);
    const QJsonObject bad = QJsonDocument::fromJson(funds.Records({{"from_trade_date", "x"}})).object();
    EXPECT_NE(bad["status"].toInt(), 0);
}

} // namespace
