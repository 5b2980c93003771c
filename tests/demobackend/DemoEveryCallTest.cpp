// Every call a page of the client makes has its address in the demo configuration, and the
// address answers with a reply of the back end's form, never "not served".
#include "DemoConfigWriter.h"
#include "DemoData.h"
#include "DemoHttpService.h"
#include "DemoMarketClock.h"
#include "DemoQuoteFeed.h"
#include "DemoTestData.h"

#include "CApiUrlCfg.h"
#include "TradeCallTable.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using ApiUrlCfg::ApiUrlSection;

// The calls outside the trade centers' table, with their methods: login and watch list,
// the quote center's reference data, the search box, the world index and the alerts.
const std::vector<std::tuple<ApiUrlSection, const char*, bool>> kOtherCalls = {
    {ApiUrlCfg::user, "login", true},          {ApiUrlCfg::optional, "lists", false},
    {ApiUrlCfg::optional, "add", true},        {ApiUrlCfg::optional, "del", true},
    {ApiUrlCfg::optional, "modify", true},     {ApiUrlCfg::quote, "search", true},
    {ApiUrlCfg::quote, "detail", true},        {ApiUrlCfg::quote, "lists", false},
    {ApiUrlCfg::quote, "boardlist", false},    {ApiUrlCfg::quote, "boardstocks", false},
    {ApiUrlCfg::quote, "riskstocklist", false}, {ApiUrlCfg::quote, "qhlist", false},
    {ApiUrlCfg::quote, "contract", true},      {ApiUrlCfg::quote_old, "selectlists", false},
    {ApiUrlCfg::Rights, "dividends", false},   {ApiUrlCfg::sina_index, "index", false},
    {ApiUrlCfg::warning, "lists", false},      {ApiUrlCfg::warning, "history", false},
    {ApiUrlCfg::warning, "add", true},         {ApiUrlCfg::warning, "del", true},
};

struct Answer
{
    int httpStatus = 0;
    QByteArray body;
};

Answer Call(QNetworkAccessManager& network, const QString& url, bool post,
            const QByteArray& form = QByteArrayLiteral("token=demo-token-900003"))
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    std::unique_ptr<QNetworkReply> reply(post ? network.post(request, form) : network.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
}

TEST(DemoEveryCall, EveryCallOfTheClientHasAnAddressThatAnswers)
{
    const KestDemo::DemoData data = DemoTest::RepositoryData();
    KestDemo::DemoHttpService service(data, nullptr);
    QTemporaryDir folder;
    const QByteArray written = DemoTest::WrittenConfigFile(service, data, QDir(folder.path()), "apiurlcfg.json");
    ASSERT_FALSE(written.isEmpty());
    CApiUrlCfg* addresses = CApiUrlCfg::GetInstance();
    addresses->LoadFromData(written);

    std::vector<std::tuple<ApiUrlSection, std::string, bool>> calls;
    for (const TradeCall& call : TradeCalls::All())
        calls.emplace_back(call.section, call.apiKey, true); // the trade calls are posts
    for (const auto& [section, key, post] : kOtherCalls)
        calls.emplace_back(section, key, post);

    QNetworkAccessManager network;
    for (const auto& [section, key, post] : calls) {
        SCOPED_TRACE(std::to_string(int(section)) + "/" + key);
        const std::string url = addresses->GetApiUrl(section, key);
        ASSERT_FALSE(url.empty()) << "no address configured";
        const Answer answer = Call(network, QString::fromStdString(url), post);
        EXPECT_EQ(answer.httpStatus, 200) << answer.body.toStdString();
        if (key == "index")
            continue; // the world index is script text
        EXPECT_TRUE(QJsonDocument::fromJson(answer.body).isObject()) << answer.body.toStdString();
    }
    addresses->Reload();
}

// With each market at an hour of its own, an order is stamped on its market's clock, as its
// quotes are: a Hong Kong evening's order is not dated by the machine's early morning.
TEST(DemoEveryCall, OrdersAreStampedOnTheirMarketsClock)
{
    const KestDemo::DemoData data = DemoTest::RepositoryData();
    // The machine reads 05:59 in Hong Kong; the demo keeps every market at 20:30 of its zone.
    const KestDemo::DemoClock clock =
        KestDemo::DemoClock::AtWallTime(QTime(20, 30), [] { return DemoTest::HongKong(5, 59).toSecsSinceEpoch(); });
    KestDemo::DemoQuoteFeed feed(data.instruments, 7, clock);
    KestDemo::DemoHttpService service(data, &feed);
    const QString base = service.baseUrl();
    QNetworkAccessManager network;
    const QByteArray token = "token=demo-token-900001&tradeToken=t";
    QStringList placedNumbers;
    for (const auto& [exchange, symbol, price] : {std::tuple{"HKEX", "00700", "300.000"}, std::tuple{"US", "AAPL", "100.000"}}) {
        SCOPED_TRACE(symbol);
        const Answer placed = Call(network, base + QStringLiteral("/trade/orderAdd"), true,
                                   token + "&exchange=" + exchange + "&symbol=" + symbol
                                       + "&order_type=L&qty=1&price=" + price + "&bs_flag=B");
        const QJsonObject reply = QJsonDocument::fromJson(placed.body).object();
        ASSERT_EQ(reply.value("status").toInt(-1), 0) << placed.body.toStdString();
        placedNumbers << reply.value("data").toObject().value("order_no").toString();
    }
    const Answer today = Call(network, base + QStringLiteral("/trade/todayOrder"), true, token + "&category=0");
    const QJsonArray orders = QJsonDocument::fromJson(today.body).object().value("data").toObject().value("list").toArray();
    int seen = 0;
    for (const QJsonValue& order : orders) {
        if (!placedNumbers.contains(order.toObject().value("order_no").toString()))
            continue; // the account's orders of the morning
        ++seen;
        const QString market = order.toObject().value("market").toString();
        SCOPED_TRACE(market.toStdString());
        const QString stamp = order.toObject().value("create_time").toString();
        EXPECT_EQ(stamp, KestDemo::DemoMarketClock::Stamp(KestDemo::DemoMarketClock::ZoneOf(market), clock.Now(market)));
        EXPECT_EQ(stamp.mid(11, 5), QStringLiteral("20:30"));
    }
    EXPECT_EQ(seen, 2) << today.body.toStdString();
}

} // namespace
