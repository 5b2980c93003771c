// The demo's price alerts keep what the user does: a changed or deleted alert stays so, and
// an alert fires when the price meets its own condition.
#include "DemoAlerts.h"
#include "DemoData.h"
#include "DemoHttpService.h"
#include "DemoQuoteFeed.h"
#include "DemoTestData.h"

#include "CRspWarningHistory.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTimeZone>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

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

// An alert fires when the price meets its own condition, not before and not again the same
// day: the stored 00700 alert (涨至 380, 跌至 350, 日涨幅 5 %) of user 900001.
TEST_F(DemoAlertsTest, AnAlertFiresOnceWhenThePriceMeetsItsOwnCondition)
{
    const KestDemo::Instrument* tencent = nullptr;
    for (const KestDemo::Instrument& row : data.instruments)
        if (row.code == QLatin1String("0700"))
            tencent = &row;
    ASSERT_NE(tencent, nullptr);
    ASSERT_DOUBLE_EQ(tencent->preClose, 368.4);
    QMap<QString, double> prices;
    double& price = prices[tencent->code];
    const KestDemo::DemoAlerts::PriceOf priceOf = [&](const KestDemo::Instrument& instrument, double& last) {
        last = prices.value(instrument.code);
        return last > 0;
    };
    const qint64 day = DemoTest::HongKong(10, 0).toSecsSinceEpoch();
    const QStringList users{QStringLiteral("900001")};
    const int stored = History("demo-token-900001").size();
    const struct
    {
        double price;
        qint64 at;
        QString fired; // the key of the condition that fired, or none
        QString value;
    } steps[] = {
        {372.94, day, {}, {}},             // the day's high of the demo: none is met
        {379.99, day + 60, {}, {}},        // below 380
        {380.00, day + 120, "ZD", "380"},  // comes to 380
        {381.00, day + 180, {}, {}},       // stays above
        {370.00, day + 240, {}, {}},
        {382.00, day + 300, {}, {}},       // again, but it fired today already (a new login too)
        {349.90, day + 360, "DD", "350"},  // falls to 350
        {370.00, day + 86400, {}, {}},     // the next day
        {386.90, day + 86460, "ZD", "380"}, // 涨至 fires before 日涨幅 (5.02 %) in one look
    };
    int fired = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.price);
        price = step.price;
        const QList<KestDemo::DemoAlerts::Firing> firings = alerts->Check(users, priceOf, step.at);
        if (step.fired.isEmpty()) {
            EXPECT_TRUE(firings.isEmpty());
            continue;
        }
        ++fired;
        ASSERT_EQ(firings.size(), 1);
        EXPECT_EQ(firings[0].uid, QStringLiteral("900001"));
        const QJsonObject message = firings[0].message;
        EXPECT_EQ(message["key"].toString(), step.fired);
        EXPECT_DOUBLE_EQ(message["value"].toDouble(), step.value.toDouble());
        EXPECT_DOUBLE_EQ(message["real_price"].toDouble(), step.price);
        EXPECT_EQ(message["symbol"].toString(), QStringLiteral("00700"));
        const QJsonObject record = History("demo-token-900001")[0].toObject();
        EXPECT_EQ(record["title"].toString(),
                  (step.fired == "ZD" ? QStringLiteral("股票涨至目标价 ") : QStringLiteral("股票跌至目标价 ")) + step.value);
        EXPECT_EQ(record["exchange"].toString(), QStringLiteral("HKEX"));
        EXPECT_EQ(record["market"].toString(), QStringLiteral("HKSE"));
    }
    EXPECT_EQ(History("demo-token-900001").size(), stored + fired);
    EXPECT_EQ(History("demo-token-900004").size(), stored) << "another user's are unchanged";

    // An alert set to fire once leaves the list when it fires.
    ASSERT_EQ(Read(alerts->Modify({{"token", "demo-token-900001"}, {"exchange", "HKEX"}, {"symbol", "0700"},
                                   {"zd", "390"}, {"frequency", "ONLY_ONE"}}))["status"].toInt(-1),
              0);
    EXPECT_TRUE(alerts->Check(users, priceOf, day + 86500).isEmpty());
    price = 391;
    ASSERT_EQ(alerts->Check(users, priceOf, day + 86560).size(), 1);
    EXPECT_FALSE(List("demo-token-900001").join(',').contains(QStringLiteral("00700.HKEX")));

    // The stored 00005 alert (跌至 65) is met where the price stands: it fires at the first
    // look, a later look the same day (another login) leaves it.
    prices.insert(QStringLiteral("0005"), 61.45);
    const QList<KestDemo::DemoAlerts::Firing> met = alerts->Check(users, priceOf, day + 86600);
    ASSERT_EQ(met.size(), 1);
    EXPECT_EQ(met[0].message["key"].toString(), QStringLiteral("DD"));
    EXPECT_DOUBLE_EQ(met[0].message["value"].toDouble(), 65);
    EXPECT_TRUE(alerts->Check(users, priceOf, day + 86660).isEmpty());
}

// Prices that stand still while their market is shut fire nothing: not at Hong Kong's midnight
// (the day before's alerts are not re-armed by the date), not at a login before the open or in
// the lunch break, not on a Saturday. The session's first prices fire them again, once a day.
TEST_F(DemoAlertsTest, OnlyASessionsPricesFireAlerts)
{
    // 00005 stands below its 跌至 65, 00700 above its 涨至 380: both are met wherever they stand.
    const KestDemo::DemoAlerts::PriceOf priceOf = [](const KestDemo::Instrument& instrument, double& last) {
        last = instrument.code == QLatin1String("0005") ? 61.45 : instrument.code == QLatin1String("0700") ? 381 : 0;
        return last > 0;
    };
    const auto hongKong = [](int day, int hour, int minute, int second) {
        return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second), QTimeZone(8 * 3600)).toSecsSinceEpoch();
    };
    const struct
    {
        const char* name;
        std::vector<std::pair<qint64, int>> looks; // a moment and how many fire then
    } cases[] = {
        {"midnight", {{hongKong(17, 15, 30, 0), 2}, {hongKong(18, 0, 0, 18), 0}, {hongKong(18, 9, 31, 0), 2}}},
        {"before the open",
         {{hongKong(18, 9, 0, 0), 0}, {hongKong(18, 9, 29, 59), 0}, {hongKong(18, 9, 30, 5), 2}, {hongKong(18, 12, 30, 0), 0}}},
        {"lunch break", {{hongKong(17, 12, 30, 0), 0}, {hongKong(17, 13, 0, 1), 2}}},
        {"Saturday", {{hongKong(19, 11, 0, 0), 0}, {hongKong(20, 10, 0, 0), 0}, {hongKong(21, 9, 45, 0), 2}}},
    };
    for (const auto& scenario : cases) {
        SCOPED_TRACE(scenario.name);
        alerts = std::make_unique<KestDemo::DemoAlerts>(data);
        for (const auto& [moment, fired] : scenario.looks) {
            SCOPED_TRACE(QDateTime::fromSecsSinceEpoch(moment, QTimeZone(8 * 3600)).toString(Qt::ISODate).toStdString());
            EXPECT_EQ(alerts->Check({QStringLiteral("900001")}, priceOf, moment).size(), fired);
        }
    }
}

// With each market at an hour of its own, a fired alert is dated by its own market's moment:
// the New York moment it reads, not Hong Kong's evening.
TEST_F(DemoAlertsTest, AFiredAlertIsDatedByItsOwnMarketsClock)
{
    ASSERT_EQ(Read(alerts->Modify({{"token", "demo-token-900001"}, {"exchange", "US"}, {"symbol", "TCOM"},
                                   {"zd", "60"}, {"frequency", "ONLY_ONE"}}))["status"].toInt(-1),
              0);
    const KestDemo::DemoAlerts::PriceOf priceOf = [](const KestDemo::Instrument& instrument, double& last) {
        last = instrument.code == QLatin1String("TCOM") ? 61 : 0;
        return last > 0;
    };
    const qint64 hongKong = DemoTest::HongKong(20, 30).toSecsSinceEpoch();
    const qint64 newYork = DemoTest::NewYork(10, 30).toSecsSinceEpoch(); // while New York trades
    const QList<KestDemo::DemoAlerts::Firing> firings =
        alerts->Check({QStringLiteral("900001")}, priceOf, [&](const KestDemo::Instrument& instrument) {
            return instrument.timezone == 8 ? hongKong : newYork;
        });
    ASSERT_EQ(firings.size(), 1);
    EXPECT_EQ(firings[0].at, newYork) << "the push carries it too";
    const QJsonObject record = History("demo-token-900001")[0].toObject();
    EXPECT_EQ(record["symbol"].toString(), QStringLiteral("TCOM"));
    EXPECT_EQ(record["created_time"].toString(),
              QDateTime::fromSecsSinceEpoch(newYork, QTimeZone("Asia/Hong_Kong")).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

// The fired alerts a user starts with are of the weekdays before the demo's today, at hours
// of the brokerage's clock, newest first: a Monday's reach back to the week before, none falls
// on a weekend or after now. Read through the client's reply.
TEST(DemoAlertsHistoryTest, TheStoredFiredAlertsAreOfTheDaysBeforeTheDemosToday)
{
    const KestDemo::DemoData data = DemoTest::RepositoryData();
    for (const QDate& today : {QDate(2026, 12, 16), QDate(2027, 3, 8)}) {
        SCOPED_TRACE(today.toString(Qt::ISODate).toStdString());
        const QTimeZone brokerage(8 * 3600);
        const QDateTime now(today, QTime(10, 30), brokerage);
        const DemoTest::TestClock clock(now);
        KestDemo::DemoQuoteFeed feed(data.instruments, 3, clock.clock());
        KestDemo::DemoHttpService service(data, &feed);
        QUrl url(service.baseUrl() + "/warning/history");
        url.setQuery(QUrlQuery{{"token", "demo-token-900001"}, {"page", "1"}, {"page_size", "20"}});
        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        ASSERT_TRUE(finished.wait(10000));
        struct History : CRspWarningHistory
        {
            using CRspWarningHistory::Parse;
        } history;
        history.Parse(reply->readAll().toStdString(), nullptr);
        ASSERT_TRUE(history.Accepted()) << history.message;
        ASSERT_EQ(history.list.size(), 5u);
        QDateTime newer = now;
        for (const CRspWarningHistory::StWarningHistory& fired : history.list) {
            SCOPED_TRACE(fired.id);
            const QDateTime at = QDateTime::fromString(QString::fromStdString(fired.created_time), "yyyy-MM-dd hh:mm:ss");
            ASSERT_TRUE(at.isValid());
            EXPECT_LT(at.date(), today);
            EXPECT_GE(at.date(), today.addDays(-7));
            EXPECT_LE(at.date().dayOfWeek(), 5);
            const QDateTime stamp(at.date(), at.time(), brokerage);
            EXPECT_LE(stamp, newer) << "newest first";
            newer = stamp;
        }
        EXPECT_EQ(history.list.front().created_time,
                  (today.dayOfWeek() == 1 ? today.addDays(-3) : today.addDays(-1)).toString("yyyy-MM-dd").toStdString()
                      + " 10:31:05");
    }
}

} // namespace
