// The demo quote socket's order books read back through the client's quote data center: ten
// levels on the level-two request of a Hong Kong instrument, five on the plain one, the last
// trade at the best bid or ask, and a new book with every price move while subscribed; the
// tape prints at the book's best prices, and the customers' waiting orders stand in it.
#include "DemoData.h"
#include "DemoPriceGrid.h"
#include "DemoQuoteFeed.h"
#include "DemoTestData.h"
#include "DemoWorld.h"

#include "CRspTodayOrder.h"
#include "DemoTradeReaders.h"

#include "VornQtDataModuleQuoteResponseLevel2.h"
#include "VornQtDataModuleQuoteResponseMMP.h"
#include "VornQtQuoteDataCenter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

using KestDemo::DemoData;
using KestDemo::DemoQuoteFeed;
using namespace Tavrel::DataModuleQt;
namespace Quote = Tavrel::DataModule::Quote;

struct Book
{
    std::vector<double> buy;
    std::vector<double> sell;
    std::vector<int64_t> sellVolumes;
};

template <class List>
auto Vector(const List& list)
{
    return std::vector<typename List::value_type>(list.begin(), list.end());
}

template <class Content, class Reply>
Book BookOf(Reply* reply)
{
    Book book;
    for (const auto* base : reply->GetResponseContentList()) {
        const auto* content = static_cast<const Content*>(base);
        book.buy = Vector(content->GetBuyPriceList());
        book.sell = Vector(content->GetSellPriceList());
        book.sellVolumes = Vector(content->GetSellVolumeList());
    }
    return book;
}

class DemoBooks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        const std::optional<DemoData> loaded = DemoData::Load(QStringLiteral(KEST_DEMO_DATA_DIR), &error);
        ASSERT_TRUE(loaded) << error.toStdString();
        data = *loaded;
        // Hong Kong trades, New York is closed.
        feed = std::make_unique<DemoQuoteFeed>(data.instruments, 5, DemoTest::TestClock(DemoTest::HongKong(10, 30)).clock());
        VornQtQuoteDataCenterConfig config;
        config.host = "127.0.0.1";
        config.port = std::to_string(feed->port());
        config.heartbeatIntervalMs = 0;
        center = std::make_unique<VornQtQuoteDataCenter>(config);
        ASSERT_TRUE(center->Start());
        ASSERT_TRUE(QTest::qWaitFor([&] { return center->IsSocketConnected(); }, 10000));
        QObject::connect(center.get(), &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeLevel2,
                         [this](VornQtDataModuleQuoteResponseLevel2* reply, const VornQtQuoteDataCenterCommonInfo& info) {
                             books[{"level2", info.code}].append(BookOf<VornQtDataModuleQuoteResponseLevel2Content>(reply));
                         });
        QObject::connect(center.get(), &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeMMP,
                         [this](VornQtDataModuleQuoteResponseMMP* reply, const VornQtQuoteDataCenterCommonInfo& info) {
                             books[{"mmp", info.code}].append(BookOf<VornQtDataModuleQuoteResponseMMPContent>(reply));
                         });
    }

    int IndexOf(const QString& code) const
    {
        for (int i = 0; i < data.instruments.size(); ++i)
            if (data.instruments[i].code == code)
                return i;
        return -1;
    }

    QList<Book> Books(const char* kind, const char* code) const { return books.value({kind, code}); }

    DemoData data;
    std::unique_ptr<DemoQuoteFeed> feed;
    std::unique_ptr<VornQtQuoteDataCenter> center;
    QMap<std::pair<std::string, std::string>, QList<Book>> books;
};

// Books move with the price: a closed market's book is answered and then stands still.
TEST_F(DemoBooks, EachBookHasItsLevelsAtTheLastTradeAndFollowsEveryMove)
{
    const struct
    {
        const char* kind;
        const char* exchange;
        const char* code;
        std::size_t levels;
    } cases[] = {{"level2", "HKSE", "0700", 10}, {"mmp", "HKSE", "0700", 5}, {"mmp", "NASDAQ", "AAPL", 5},
                 {"level2", "NASDAQ", "AAPL", 0}};
    for (const auto& c : cases) {
        if (std::string(c.kind) == "level2")
            center->SubscribeLevel2(c.exchange, c.code, Quote::FreqDefault);
        else
            center->SubscribeMMP(c.exchange, c.code, Quote::FreqDefault);
    }
    // Hong Kong's books after `count` answers, New York's after its one.
    const auto answered = [&](int count) {
        return QTest::qWaitFor(
            [&] {
                for (const auto& c : cases)
                    if (Books(c.kind, c.code).size() < (std::string(c.exchange) == "HKSE" ? count : 1))
                        return false;
                return true;
            },
            10000);
    };
    ASSERT_TRUE(answered(1));
    feed->Tick();
    feed->Tick();
    ASSERT_TRUE(answered(3));
    QTest::qWait(100); // a book of AAPL would have come with 0700's
    EXPECT_EQ(Books("mmp", "AAPL").size(), 1) << "New York is closed";

    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.code);
        const KestDemo::Instrument& instrument = data.instruments[IndexOf(c.code)];
        const KestDemo::DemoPriceGrid grid(instrument);
        const Book book = Books(c.kind, c.code).last();
        ASSERT_EQ(book.buy.size(), c.levels);
        ASSERT_EQ(book.sell.size(), c.levels);
        if (c.levels == 0)
            continue;
        // The last trade was at the best bid or the best ask, a step of the grid apart.
        const double last = feed->QuoteOf(IndexOf(c.code)).last;
        EXPECT_TRUE(book.buy[0] == last || book.sell[0] == last) << last;
        EXPECT_DOUBLE_EQ(book.sell[0], grid.Step(book.buy[0], 1));
        // Beyond them the levels lie on the grid, equally far apart, outward.
        const double apart = book.sell[1] - book.sell[0];
        EXPECT_GT(apart, 0);
        for (std::size_t k = 0; k < c.levels; ++k) {
            EXPECT_TRUE(grid.OnGrid(book.buy[k]) && grid.OnGrid(book.sell[k])) << k;
            EXPECT_GT(book.sellVolumes[k], 0) << k;
            if (k > 0) {
                EXPECT_NEAR(book.buy[k - 1] - book.buy[k], apart, 1e-9) << k;
                EXPECT_NEAR(book.sell[k] - book.sell[k - 1], apart, 1e-9) << k;
            }
        }
    }

    // Unsubscribed books are pushed no more.
    center->UnsubscribeLevel2("HKSE", "0700", Quote::FreqDefault);
    // The first book of a later subscription: the back end has read the unsubscribe before it.
    center->SubscribeMMP("HKSE", "0005", Quote::FreqDefault);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Books("mmp", "0005").size() == 1; }, 10000));
    const int before = Books("level2", "0700").size();
    feed->Tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Books("mmp", "0005").size() >= 2; }, 10000));
    QTest::qWait(100); // a book of 0700 would have come with 0005's

    EXPECT_EQ(Books("level2", "0700").size(), before);
}

// The tape prints at the book: every trade of the second at the best bid or the best ask,
// which a stock that trades every second keeps a step of the grid apart, the deeper levels as
// far apart as the tape moves in a second (a step for 00700, more where the grid is fine for
// the price, as for 600519), and the sizes change as the trading takes from them.
TEST(DemoBookAndTape, EveryTradePrintsAtTheBestBidOrAskOfABookThatMovesWithTheTape)
{
    DemoTest::World world(DemoTest::HongKong(10, 30));
    ASSERT_TRUE(world.started);
    const std::pair<std::string, std::string> rows[] = {{"HKSE", "0700"}, {"SH", "600519"}};
    for (const auto& [exchange, code] : rows)
        world.Follow(exchange, code);
    ASSERT_TRUE(world.Followed({"0700", "600519"}));
    // The handicap's tick lists, which follow every trade from now on.
    for (const auto& [exchange, code] : rows)
        ASSERT_FALSE(world.Trades(exchange, code).empty());
    const qint64 start = *world.clock.now;
    constexpr int kSeconds = 60;
    world.Run(kSeconds);
    for (const auto& [exchange, code] : rows) {
        SCOPED_TRACE(code);
        const KestDemo::Instrument& instrument = world.Find(exchange.c_str(), code.c_str());
        const KestDemo::DemoPriceGrid grid(instrument);
        const std::vector<DemoTest::Snapshot>& shown = world.snapshots[code];
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.empty() && shown.back().time == *world.clock.now; },
                                    DemoTest::ReplyWait(10000)));
        ASSERT_GT(shown.size(), std::size_t(kSeconds / 2));
        for (const DemoTest::Snapshot& snapshot : shown) {
            ASSERT_EQ(snapshot.bids.size(), 5u);
            EXPECT_TRUE(snapshot.last == snapshot.bids[0] || snapshot.last == snapshot.asks[0])
                << snapshot.bids[0] << " " << snapshot.last << " " << snapshot.asks[0];
            EXPECT_DOUBLE_EQ(snapshot.asks[0], grid.Step(snapshot.bids[0], 1)) << "one step apart";
        }
        std::vector<DemoTest::Trade> trades = world.Trades(exchange, code);
        trades.erase(std::remove_if(trades.begin(), trades.end(),
                                    [&](const DemoTest::Trade& trade) { return trade.time <= start; }),
                     trades.end());
        ASSERT_GT(trades.size(), std::size_t(kSeconds / 2));
        EXPECT_DOUBLE_EQ(trades.back().price, shown.back().last) << "the tape's last trade is the header's";
        double moved = 0;
        for (std::size_t k = 1; k < trades.size(); ++k)
            moved += std::abs(trades[k].price - trades[k - 1].price);
        const double move = moved / double(trades.size() - 1);
        const double apart = shown.back().bids[1] - shown.back().bids[2];
        EXPECT_GT(apart, move / 4) << "the book's levels are as far apart as the tape's moves: " << move;
        EXPECT_LT(apart, move * 4) << move;
    }
    // The level-two book's sizes follow the trading.
    const std::vector<DemoTest::Book>& books = world.books["0700"];
    ASSERT_GT(books.size(), std::size_t(kSeconds / 2));
    std::size_t changed = 0;
    for (std::size_t k = 1; k < books.size(); ++k) {
        changed += books[k].bidVolumes != books[k - 1].bidVolumes || books[k].askVolumes != books[k - 1].askVolumes;
        for (const qint64 volume : books[k].bidVolumes)
            EXPECT_EQ(volume % 100, 0) << "whole lots";
    }
    EXPECT_GT(changed, books.size() / 2);
}

// The client's order calls on a demo account of its own (no seeded orders).
class BookOrders
{
public:
    explicit BookOrders(DemoTest::World& world)
        : m_world(world)
    {
    }

    QByteArray Post(const QString& route, const QMap<QString, QString>& fields)
    {
        QUrlQuery form;
        for (auto it = fields.begin(); it != fields.end(); ++it)
            form.addQueryItem(it.key(), it.value());
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(m_world.http->baseUrl() + route));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        std::unique_ptr<QNetworkReply> reply(network.post(request, form.toString(QUrl::FullyEncoded).toUtf8()));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        EXPECT_TRUE(finished.wait(DemoTest::ReplyWait(10000))) << route.toStdString();
        return reply->readAll();
    }
    // A limit order's number, or empty when refused.
    QString Place(const char* symbol, bool buy, int quantity, double price)
    {
        const QJsonObject reply = QJsonDocument::fromJson(
                                      Post("/trade/orderAdd", {{"token", kToken},
                                                               {"tradeToken", "t"},
                                                               {"exchange", "HKEX"},
                                                               {"symbol", symbol},
                                                               {"order_type", "L"},
                                                               {"qty", QString::number(quantity)},
                                                               {"price", QString::number(price, 'f', 3)},
                                                               {"bs_flag", buy ? "B" : "S"}}))
                                      .object();
        EXPECT_EQ(reply.value("status").toInt(-1), 0) << reply.value("info").toString().toStdString();
        return reply.value("data").toObject().value("order_no").toString();
    }
    // The order as today's orders list it.
    std::optional<CRspTodayOrder::StTodayOrder> Today(const QString& number)
    {
        for (const auto& order : m_readers.Read<CRspTodayOrder>(Post("/trade/todayOrder", {{"token", kToken}}))->list)
            if (order.order_no == number.toStdString())
                return order;
        return std::nullopt;
    }

private:
    static constexpr const char* kToken = "book-test-token";
    DemoTest::World& m_world;
    DemoTest::TradeReaders m_readers;
};

// A customer's waiting limit order stands in the book: at the crowd's best price it adds to
// that level's size, inside the spread it is the best level alone. No trade prints at or
// through its price while it waits: the first trade there is its fill, at its price.
TEST(DemoBookAndTape, AWaitingOrderStandsInTheBookAndTheFirstTradeAtItsPriceFillsIt)
{
    // Hong Kong's lunch break: the books stand still while the orders join them.
    DemoTest::World world(DemoTest::HongKong(12, 30));
    ASSERT_TRUE(world.started);
    world.Follow("HKSE", "0700");
    world.Follow("HKSE", "0002");
    ASSERT_TRUE(world.Followed({"0700", "0002"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !world.books["0700"].empty() && !world.books["0002"].empty(); },
                                DemoTest::ReplyWait(10000)));
    const DemoTest::Book tencent = world.books["0700"].back();
    const DemoTest::Book power = world.books["0002"].back();
    const KestDemo::DemoPriceGrid powerGrid(world.Find("HKSE", "0002"));
    ASSERT_GT(power.asks[0], powerGrid.Step(power.bids[0], 1)) << "a quiet stock's spread has room inside";
    // The handicap's tick lists, which follow every trade from now on.
    ASSERT_FALSE(world.Trades("HKSE", "0700").empty());
    ASSERT_FALSE(world.Trades("HKSE", "0002").empty());

    const struct
    {
        const char* what;
        const char* code;
        const char* symbol;
        bool buy;
        int quantity;
        double price;
        double level;  // where it stands: the shown best price on its side
        qint64 volume; // and that level's size
    } cases[] = {
        {"a buy at 买一", "0700", "00700", true, 300, tencent.bids[0], tencent.bids[0], tencent.bidVolumes[0] + 300},
        {"a sell at 卖一", "0700", "00700", false, 200, tencent.asks[0], tencent.asks[0], tencent.askVolumes[0] + 200},
        {"a buy inside the spread", "0002", "00002", true, 500, powerGrid.Step(power.bids[0], 1),
         powerGrid.Step(power.bids[0], 1), 500},
    };
    BookOrders orders(world);
    QStringList numbers;
    for (const auto& c : cases)
        numbers << orders.Place(c.symbol, c.buy, c.quantity, c.price);
    const std::size_t seen[] = {world.books["0700"].size(), world.books["0002"].size()};
    world.Run(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return world.books["0700"].size() > seen[0] && world.books["0002"].size() > seen[1]; },
                                DemoTest::ReplyWait(10000)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DemoTest::Book& book = world.books[c.code].back();
        EXPECT_DOUBLE_EQ(c.buy ? book.bids[0] : book.asks[0], c.level);
        EXPECT_EQ(c.buy ? book.bidVolumes[0] : book.askVolumes[0], c.volume);
    }
    EXPECT_DOUBLE_EQ(world.books["0002"].back().bids[1], power.bids[0]) << "the crowd's bid below it";

    // The afternoon session trades until the orders have filled (the walk decides when the
    // price comes to each, so it runs on in steps, at most to the close).
    const qint64 open = DemoTest::HongKong(13, 0).toSecsSinceEpoch();
    const qint64 close = DemoTest::HongKong(16, 0).toSecsSinceEpoch();
    world.clock.Advance(open - 1 - *world.clock.now);
    const auto filled = [&] {
        for (const QString& number : numbers) {
            const auto order = orders.Today(number);
            if (!order || order->order_status_desc != "已成交")
                return false;
        }
        return true;
    };
    do
        world.Run(300);
    while (*world.clock.now < close && !filled());
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        const auto order = orders.Today(numbers[i]);
        ASSERT_TRUE(order);
        ASSERT_EQ(order->order_status_desc, "已成交");
        EXPECT_DOUBLE_EQ(QString::fromStdString(order->exec_price).toDouble(), c.price) << "at its own price";
        // The first trade of the afternoon at or through its price is its fill.
        const std::vector<DemoTest::Trade> trades = world.Trades("HKSE", c.code);
        const auto first = std::find_if(trades.begin(), trades.end(), [&](const DemoTest::Trade& trade) {
            return trade.time >= open && (c.buy ? trade.price <= c.price + 1e-9 : trade.price >= c.price - 1e-9);
        });
        ASSERT_NE(first, trades.end());
        EXPECT_DOUBLE_EQ(first->price, c.price);
        EXPECT_EQ(first->volume, c.quantity);
        EXPECT_EQ(KestDemo::DemoMarketClock::Stamp(KestDemo::DemoMarketClock::ZoneOf(QStringLiteral("HKEX")), first->time)
                      .toStdString(),
                  order->updated_time)
            << "the fill is that trade";
    }
}

} // namespace
