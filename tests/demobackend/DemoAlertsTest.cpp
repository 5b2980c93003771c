// The demo's price alerts keep what the user does: a changed or deleted alert stays so, and
// an alert the socket pushed is among the fired ones.
#include "DemoAlerts.h"
#include "DemoData.h"
#include "DemoTestData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using Form = QMap<QString, QString>;

QJsonObject Read(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object();
}

class DemoAlertsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data = DemoTest::RepositoryData();
        alerts = std::make_unique<KestDemo::DemoAlerts>(data);
    }

    // Every alert of the token's user, page after page, as "symbol.group zd".
    QStringList List(const char* token)
    {
        QStringList all;
        for (int page = 1; page < 10; ++page) {
            const QJsonArray list = Read(alerts->List({{"token", token}, {"page", QString::number(page)},
                                                       {"page_size", "20"}}))["data"].toObject()["list"].toArray();
            for (const QJsonValue& row : list)
                all << row["symbol"].toString() + '.' + row["exchange"].toString() + ' ' + row["zd"].toString();
            if (list.size() < 20)
                break;
        }
        return all;
    }

    QJsonArray History(const char* token)
    {
        return Read(alerts->History({{"token", token}, {"page", "1"}, {"page_size", "20"}}))["data"]
            .toObject()["list"]
            .toArray();
    }

    KestDemo::DemoData data;
    std::unique_ptr<KestDemo::DemoAlerts> alerts;
};

TEST_F(DemoAlertsTest, ChangedAndDeletedAlertsStaySoForTheirUserOnly)
{
    const QStringList first = List("demo-token-900001");
    ASSERT_GT(first.size(), 20);
    ASSERT_TRUE(first.contains(QStringLiteral("00700.HKEX 380")));

    // The dialog names a Hong Kong code in four digits; it is the alert of 00700.
    const QJsonObject changed = Read(alerts->Modify({{"token", "demo-token-900001"}, {"exchange", "HKEX"},
                                                     {"symbol", "0700"}, {"zd", "420"}, {"dd", "0"}, {"zf", "0"},
                                                     {"df", "0"}, {"frequency", "ONLY_ONE"}}));
    ASSERT_EQ(changed["status"].toInt(-1), 0) << changed["info"].toString().toStdString();
    QStringList after = List("demo-token-900001");
    EXPECT_EQ(after.size(), first.size());
    EXPECT_TRUE(after.contains(QStringLiteral("00700.HKEX 420")));

    const QJsonObject added = Read(alerts->Modify({{"token", "demo-token-900001"}, {"exchange", "US"},
                                                   {"symbol", "TCOM"}, {"zd", "60"}, {"frequency", "EVERYDAY_ONE_TIME"}}));
    ASSERT_EQ(added["status"].toInt(-1), 0);
    ASSERT_EQ(Read(alerts->Delete({{"token", "demo-token-900001"}, {"symbol", "00700.HKEX,AAPL.US"}}))["status"].toInt(-1), 0);
    after = List("demo-token-900001");
    EXPECT_EQ(after.first(), QStringLiteral("TCOM.US 60")) << "a new alert comes first";
    EXPECT_EQ(after.size(), first.size() + 1 - 2);
    EXPECT_FALSE(after.join(',').contains(QStringLiteral("00700.HKEX")));

    // Another user still has the stored ones; the two accounts of one user share theirs.
    EXPECT_EQ(List("demo-token-900004"), first);
    ASSERT_EQ(Read(alerts->Delete({{"token", "demo-token-900002"}, {"symbol", "09988.HKEX"}}))["status"].toInt(-1), 0);
    EXPECT_FALSE(List("demo-token-900003").join(',').contains(QStringLiteral("09988.HKEX")));

    const struct
    {
        const char* what;
        Form form;
    } refused[] = {
        {"no symbol", {{"token", "demo-token-900001"}, {"exchange", "HKEX"}, {"frequency", "ONLY_ONE"}}},
        {"unknown stock", {{"token", "demo-token-900001"}, {"exchange", "HKEX"}, {"symbol", "99999"}, {"frequency", "ONLY_ONE"}}},
        {"no frequency", {{"token", "demo-token-900001"}, {"exchange", "HKEX"}, {"symbol", "0005"}}},
    };
    for (const auto& c : refused)
        EXPECT_NE(Read(alerts->Modify(c.form))["status"].toInt(0), 0) << c.what;
    EXPECT_NE(Read(alerts->Delete({{"token", "demo-token-900001"}, {"symbol", "00700.HKEX"}}))["status"].toInt(0), 0)
        << "already deleted";
    EXPECT_EQ(List("demo-token-900001"), after);
}

TEST_F(DemoAlertsTest, APushedAlertIsAmongTheFiredOnes)
{
    const QJsonArray before = History("demo-token-900001");
    alerts->Fired(QStringLiteral("900001"), data.alertPush);
    const QJsonArray after = History("demo-token-900001");
    ASSERT_EQ(after.size(), before.size() + 1);
    const QJsonObject fired = after[0].toObject();
    EXPECT_EQ(fired["symbol"].toString(), QStringLiteral("00700"));
    EXPECT_EQ(fired["name"].toString(), QStringLiteral("腾讯控股"));
    EXPECT_EQ(fired["exchange"].toString(), QStringLiteral("HKEX"));
    EXPECT_EQ(fired["market"].toString(), QStringLiteral("HKSE"));
    EXPECT_EQ(fired["title"].toString(), QStringLiteral("股票涨至目标价 375"));
    EXPECT_FALSE(fired["created_time"].toString().isEmpty());
    EXPECT_EQ(History("demo-token-900004").size(), before.size()) << "another user's are unchanged";

    // An alert set to fire once leaves the list when it fires.
    QJsonObject once = data.alertPush;
    once.insert(QStringLiteral("frequency"), QStringLiteral("ONLY_ONE"));
    alerts->Fired(QStringLiteral("900001"), once);
    EXPECT_FALSE(List("demo-token-900001").join(',').contains(QStringLiteral("00700.HKEX")));
}

} // namespace
