// The demo's stop-profit/stop-loss call: the linked legs it adds to the caller's book.
#include "DemoOrderBook.h"
#include "DemoTestData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

using KestDemo::DemoOrderBook;
using Form = QMap<QString, QString>;

// A body that is no JSON object comes back as an empty object, whose missing fields then read as
// 0, an empty string or an empty list.
QJsonObject Read(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object();
}

// Makes a book that knows one US stock and one index future. The default market is known but not
// trading, so placed orders stay as they are; a test that wants fills passes its own market. The
// price function answers 100 for every instrument.
DemoOrderBook MakeBook(DemoOrderBook::TouchOf market = DemoTest::ClosedMarket())
{
    KestDemo::Instrument apple;
    apple.exchange = QStringLiteral("NASDAQ");
    apple.code = QStringLiteral("AAPL");
    apple.name = QStringLiteral("苹果");
    KestDemo::Instrument futures;
    futures.exchange = QStringLiteral("HKEX");
    futures.code = QStringLiteral("HSI2612");
    futures.name = QStringLiteral("恒指2612");
    // The legs of a futures order are expected to carry this value on as their own future_type.
    futures.detail = QJsonObject{{"future_type", "HSI"}};
    return DemoOrderBook({apple, futures}, [](const QString&, const QString&) { return 100.0; }, std::move(market));
}

// A complete, valid form to sell 2, from which tests change single fields. The prices are ordered
// for a sale: take profit at 20120, stop trigger at 19905, and the limit of the triggered order a
// little lower at 19900. market is the client's name for it, "FU" or "US", whereas the book's
// instruments are listed under HKEX and NASDAQ.
Form StopOrder(const char* market, const char* symbol, const char* kind)
{
    return {{"token", "st"},           {"tradeToken", "t"},          {"exchange", market},
            {"symbol", symbol},        {"qty", "2"},                 {"profit_price", "20120.000"},
            {"loss_price", "19905.000"}, {"stop_limit_price", "19900.000"}, {"order_type", kind},
            {"bs_flag", "S"},          {"duration_type", "DayOrder"}, {"asset_type", "ContractFutures"}};
}

TEST(DemoStopOrders, BothLegsWaitLinkedAndGoTogether)
{
    DemoOrderBook book = MakeBook();
    const QJsonObject placed = Read(book.PlOrderAddST(StopOrder("FU", "HSI2612", "OCO")));
    ASSERT_EQ(placed["status"].toInt(), 0) << placed["info"].toString().toStdString();
    // One call creates two orders, and the reply gives both numbers in a single comma-separated
    // string.
    const QStringList numbers = placed["data"].toObject()["order_no"].toString().split(',');
    ASSERT_EQ(numbers.size(), 2);

    const QJsonArray today =
        Read(book.TodayOrders({{"token", "st"}, {"category", "0"}}))["data"].toObject()["list"].toArray();
    // Must stop the test on a wrong count, because both entries are indexed next.
    ASSERT_EQ(today.size(), 2);
    const QJsonObject profit = today[0].toObject(); // newest first
    const QJsonObject loss = today[1].toObject();
    EXPECT_EQ(profit["order_type_desc"].toString(), QStringLiteral("限价盘"));
    EXPECT_EQ(profit["price"].toString(), QStringLiteral("20120.000"));
    // The stop leg shows two prices: price is the limit it will be sold at, 19900, and loss_price
    // is the trigger that sets it working, 19905.
    EXPECT_EQ(loss["order_type_desc"].toString(), QStringLiteral("止损限价盘"));
    EXPECT_EQ(loss["price"].toString(), QStringLiteral("19900.000"));
    EXPECT_EQ(loss["loss_price"].toString(), QStringLiteral("19905.000"));
    // Each leg lists exactly the other's number and not its own.
    EXPECT_EQ(profit["related_orders"].toArray(), QJsonArray{loss["order_no"]});
    EXPECT_EQ(loss["related_orders"].toArray(), QJsonArray{profit["order_no"]});
    for (const QJsonObject& leg : {profit, loss}) {
        EXPECT_EQ(leg["bs_flag"].toString(), QStringLiteral("S"));
        EXPECT_EQ(leg["asset_type"].toString(), QStringLiteral("ContractFutures"));
        EXPECT_EQ(leg["future_type"].toString(), QStringLiteral("HSI"));
        EXPECT_EQ(leg["order_status_desc"].toString(), QStringLiteral("已报"));
    }
    // Cancelling accepts the numbers in the same comma-separated form in which placing returned
    // them, so one call covers the pair.
    EXPECT_EQ(Read(book.OrderCancel({{"token", "st"}, {"order_no", numbers.join(',')}}))["status"].toInt(), 0);
}

// The take-profit leg fills when the bid reaches its price; the stop-loss leg works once the
// price falls to its trigger and fills as a limit order; either fill cancels the other leg.
TEST(DemoStopOrders, ALegFillsWhenThePriceComesToItAndTheOtherGoes)
{
    // The last price decides the trigger and the bid decides the fill. In the second case 19905
    // just reaches the trigger, and the bid of 19903 is above the limit of 19900, so the sale is
    // made at the bid. In the fourth, 19891 is past the trigger but the bid of 19890 is under the
    // limit, so the leg goes on waiting and the take-profit leg is not cancelled.
    const struct
    {
        const char* label;
        double last;
        double bid;
        const char* profit; // the legs' states afterwards
        const char* loss;
        const char* price; // of the fill
    } cases[] = {
        {"the bid reaches the take-profit price", 20121, 20120, "已成交", "已撤单", "20120.000"},
        {"the price falls to the trigger", 19905, 19903, "已撤单", "已成交", "19903.000"},
        {"the price stays between them", 19950, 19949, "已报", "已报", nullptr},
        {"the trigger reached, the bid below the limit", 19891, 19890, "已报", "已报", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Shared with the market function below, which copies the pointer and not the prices, so
        // later changes to touch reach the book that is already built.
        auto touch = std::make_shared<DemoOrderBook::Touch>();
        touch->known = touch->trading = true;
        touch->last = 20000;
        touch->bid = 19999;
        touch->ask = 20001;
        DemoOrderBook book = MakeBook([touch](const QString&, const QString&) { return *touch; });
        ASSERT_EQ(Read(book.PlOrderAddST(StopOrder("FU", "HSI2612", "OCO")))["status"].toInt(), 0);
        // At the starting prices neither leg can act: the bid of 19999 is under 20120 and the last
        // price of 20000 is above 19905. Any fill found later therefore comes from the move that
        // follows.
        book.Match();
        touch->last = c.last;
        touch->bid = c.bid;
        touch->ask = c.bid + 2;
        // No further pass follows, so a stop that is triggered by the new prices must also have
        // filled by the time the list is read.
        book.Match();
        const QJsonArray today =
            Read(book.TodayOrders({{"token", "st"}, {"category", "0"}}))["data"].toObject()["list"].toArray();
        ASSERT_EQ(today.size(), 2);
        const QJsonObject profit = today[0].toObject();
        const QJsonObject loss = today[1].toObject();
        EXPECT_EQ(profit["order_status_desc"].toString(), QString::fromUtf8(c.profit));
        EXPECT_EQ(loss["order_status_desc"].toString(), QString::fromUtf8(c.loss));
        if (c.price) {
            // The filled leg is the one whose executed quantity is the full 2; cases without a
            // fill have no price and skip this.
            EXPECT_EQ((profit["exec_qty"].toString() == "2" ? profit : loss)["exec_price"].toString(), c.price);
        }
    }
}

TEST(DemoStopOrders, OneLegKindsAndRefusals)
{
    DemoOrderBook book = MakeBook();
    Form limit = StopOrder("US", "AAPL", "Limit");
    // A plain take-profit order leaves both stop prices blank. The StopLimit form below keeps its
    // profit_price, yet still yields a single leg.
    limit["loss_price"] = limit["stop_limit_price"] = "";
    ASSERT_EQ(Read(book.PlOrderAddST(limit))["status"].toInt(), 0);
    ASSERT_EQ(Read(book.PlOrderAddST(StopOrder("US", "AAPL", "StopLimit")))["status"].toInt(), 0);
    const QJsonArray today =
        Read(book.TodayOrders({{"token", "st"}, {"category", "0"}}))["data"].toObject()["list"].toArray();
    ASSERT_EQ(today.size(), 2);
    // Orders placed alone have no partner to name.
    for (const QJsonValue& leg : today)
        EXPECT_TRUE(leg.toObject()["related_orders"].toArray().isEmpty());

    // Each row spoils one field of a form that is otherwise accepted, so the expected status can
    // be traced to that field.
    const struct
    {
        const char* label;
        const char* key;
        const char* value;
        int status;
    } refusals[] = {
        {"no trade token", "tradeToken", "", 1001}, {"unknown symbol", "symbol", "XYZ", 2003},
        {"quantity 0", "qty", "0", 2004},           {"quantity text", "qty", "全部", 2004},
        {"no side", "bs_flag", "X", 2004},          {"unknown kind", "order_type", "Trailing", 2004},
        {"no trigger", "loss_price", "0", 2004},    {"no take-profit price", "profit_price", "abc", 2004},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.label);
        Form form = StopOrder("FU", "HSI2612", "OCO");
        form[QLatin1String(r.key)] = QString::fromUtf8(r.value);
        EXPECT_EQ(Read(book.PlOrderAddST(form))["status"].toInt(), r.status);
    }
    // Still the two orders from above: a refusal adds nothing, even when only one price of a pair
    // is bad, so no single leg is left behind.
    EXPECT_EQ(Read(book.TodayOrders({{"token", "st"}, {"category", "0"}}))["data"].toObject()["list"].toArray().size(), 2);
}

} // namespace
