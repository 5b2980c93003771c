// The demo's watch list keeps what the user adds, deletes and reorders, for that user.
#include "DemoData.h"
#include "DemoTestData.h"
#include "DemoWatchList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// A body that isn't a JSON object reads as an empty one, so the defaults given to toInt below
// decide: -1 where success is expected, 0 where a refusal is.
QJsonObject Read(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object();
}

TEST(DemoWatchList, AddedDeletedAndReorderedInstrumentsStaySoForTheirUser)
{
    KestDemo::DemoWatchList watch(DemoTest::RepositoryData());
    // "code exchange top" per entry, in list order.
    const auto list = [&](const char* token) {
        QStringList rows;
        for (const QJsonValue& row : Read(watch.List({{"token", token}}))["data"].toObject()["list"].toArray())
            rows << row["symbol"].toString() + ' ' + row["exchange"].toString() + ' ' + row["is_top"].toString();
        return rows;
    };
    // Kept to the end, where the other user's list is compared with it.
    const QStringList first = list("demo-token-900001");
    ASSERT_EQ(first, (QStringList{"0700 HKSE 0", "9988 HKSE 0", "AAPL NASDAQ 1", "BABA NYSE 0", "600519 SH 0"}));

    // The client names Hong Kong codes with five digits.
    EXPECT_EQ(Read(watch.Add({{"token", "demo-token-900001"}, {"symbol", "00005.HKEX"}}))["status"].toInt(-1), 0);
    // "09988.HKEX" has to find the entry listed as 9988 on HKSE, just as "00005.HKEX" was stored
    // as 0005. The added entry goes to the end of the list.
    EXPECT_EQ(Read(watch.Delete({{"token", "demo-token-900001"}, {"symbol", "09988.HKEX"}}))["status"].toInt(-1), 0);
    EXPECT_EQ(list("demo-token-900001"),
              (QStringList{"0700 HKSE 0", "AAPL NASDAQ 1", "BABA NYSE 0", "600519 SH 0", "0005 HKSE 0"}));
    // The order names the whole list and the top marks come separately: AAPL isn't among them and
    // loses its mark. The suffix .US serves both NASDAQ and NYSE entries.
    EXPECT_EQ(Read(watch.Order({{"token", "demo-token-900001"},
                                {"symbol", "00005.HKEX,AAPL.US,00700.HKEX,BABA.US,600519.SHA"},
                                {"top", "00005.HKEX"}}))["status"].toInt(-1),
              0);
    EXPECT_EQ(list("demo-token-900001"),
              (QStringList{"0005 HKSE 1", "AAPL NASDAQ 0", "0700 HKSE 0", "BABA NYSE 0", "600519 SH 0"}));

    EXPECT_NE(Read(watch.Add({{"token", "demo-token-900001"}, {"symbol", "99999.HKEX"}}))["status"].toInt(0), 0);
    // The entry is already gone, so deleting it a second time is refused.
    EXPECT_NE(Read(watch.Delete({{"token", "demo-token-900001"}, {"symbol", "09988.HKEX"}}))["status"].toInt(0), 0);
    EXPECT_EQ(list("demo-token-900004"), first) << "another user's list is its own";
}

} // namespace
