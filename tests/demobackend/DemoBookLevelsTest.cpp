// The demo quote socket's order books read back through the client's quote data center: ten
// levels on the level-two request of a Hong Kong instrument, five on the plain one, a step of
// the exchange's price grid apart, and a new book with every price move while subscribed.
#include "DemoData.h"
#include "DemoPriceGrid.h"
#include "DemoQuoteFeed.h"
#include "DemoTestData.h"

#include "VornQtDataModuleQuoteResponseLevel2.h"
#include "VornQtDataModuleQuoteResponseMMP.h"
#include "VornQtQuoteDataCenter.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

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
TEST_F(DemoBooks, EachBookHasItsLevelsAroundTheLastPriceAndFollowsEveryMove)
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
        const Book book = Books(c.kind, c.code).last();
        ASSERT_EQ(book.buy.size(), c.levels);
        ASSERT_EQ(book.sell.size(), c.levels);
        if (c.levels == 0)
            continue;
        const double last = feed->QuoteOf(IndexOf(c.code)).last;
        // Level k lies k steps of the exchange's price grid from the last price.
        for (std::size_t k = 0; k < c.levels; ++k) {
            EXPECT_DOUBLE_EQ(book.buy[k], KestDemo::DemoPriceGrid(instrument).Step(last, -int(k + 1))) << k;
            EXPECT_DOUBLE_EQ(book.sell[k], KestDemo::DemoPriceGrid(instrument).Step(last, int(k + 1))) << k;
            EXPECT_GT(book.sellVolumes[k], 0) << k;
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

} // namespace
