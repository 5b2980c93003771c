// The US pre- and post-market trade while the state says so: their price moves on the grid
// with every move of the feed and is pushed to who follows the session's snapshot and minutes,
// the order book meets that price, and the other session stays still. Read through the
// client's quote data center.
#include "DemoData.h"
#include "DemoQuoteFeed.h"
#include "DemoTestData.h"
#include "DemoWorld.h"

#include "CInstrumentInfo.h"
#include "CShowInfoBuilder.h"

#include "VexaDataModuleShareMsgID.h"
#include "VornQtDataModuleQuoteResponseDyna.h"
#include "VornQtDataModuleQuoteResponseInstStatus.h"
#include "VornQtDataModuleQuoteResponseMMP.h"
#include "VornQtDataModuleQuoteResponseMin.h"
#include "VornQtDataModuleQuoteResponseStatistics.h"
#include "VornQtQuoteDataCenter.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {

using KestDemo::DemoQuoteFeed;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseDyna;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseDynaContent;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseInstStatus;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseInstStatusContent;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseMMP;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseMMPContent;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseMin;
using Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseMinContent;
namespace Quote = Tavrel::DataModule::Quote;
namespace Share = Tavrel::DataModule::Share;

// One row of a snapshot reply. The volume is the session's running total, so it grows from push to
// push, and the time is in epoch seconds, comparable with the test clock.
struct Snapshot
{
    double last = 0;
    qint64 volume = 0;
    qint64 time = 0;
};

// One point of the minute chart. Its volume is the session's total up to that minute, not the
// minute's own trades: the last point must equal the last snapshot's volume.
struct Minute
{
    qint64 time = 0;
    double price = 0;
    qint64 volume = 0;
};

// What the client's data center received of one instrument, by reply message.
struct Client
{
    // Connects the handlers before the center starts, so that no early reply is missed. The
    // handlers write through this, so a Client has to stay where it was built.
    explicit Client(const DemoQuoteFeed& feed)
        : center(DemoTest::CenterConfig(feed.port()))
    {
        QObject::connect(&center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeDyna,
                         [this](VornQtDataModuleQuoteResponseDyna* reply, const VornQtQuoteDataCenterCommonInfo& info) {
                             // Pre- and post-market snapshots arrive by the same signal. Only the
                             // message id tells them apart, so it keys the lists.
                             std::vector<Snapshot>& list = snapshots[info.msgID];
                             for (const auto* content : reply->GetResponseContentList()) {
                                 const auto* row = static_cast<const VornQtDataModuleQuoteResponseDynaContent*>(content);
                                 list.push_back({row->GetLastPrice(), row->GetVolume(), row->GetTime()});
                             }
                             // Counts replies, not rows: a reply without rows still shows that a
                             // subscription was answered, and the tests compare these counts
                             // exactly.
                             ++answers[info.msgID];
                         });
        QObject::connect(&center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeMin,
                         [this](VornQtDataModuleQuoteResponseMin* reply, const VornQtQuoteDataCenterCommonInfo& info) {
                             // As the chart folds them: a pushed minute replaces its own or follows.
                             std::vector<Minute>& list = minutes[info.msgID];
                             for (const auto* content : reply->GetResponseContentList()) {
                                 const auto* row = static_cast<const VornQtDataModuleQuoteResponseMinContent*>(content);
                                 const Minute minute{row->GetTime(), row->GetPrice(), row->GetVolume()};
                                 // Only the last entry is compared, so minutes must arrive in time
                                 // order. Pushes at 18:32:41 and 18:32:59 both rewrite the 18:32
                                 // entry; the first one at 18:33:00 appends a new one.
                                 if (!list.empty() && list.back().time == minute.time)
                                     list.back() = minute;
                                 else
                                     list.push_back(minute);
                             }
                             ++answers[info.msgID];
                         });
        QObject::connect(&center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeMMP,
                         [this](VornQtDataModuleQuoteResponseMMP* reply, const VornQtQuoteDataCenterCommonInfo&) {
                             for (const auto* content : reply->GetResponseContentList()) {
                                 const auto* row = static_cast<const VornQtDataModuleQuoteResponseMMPContent*>(content);
                                 // The front of each list is the best price of its side. A row is
                                 // taken to have at least one level on both sides.
                                 books.push_back({row->GetBuyPriceList().front(), row->GetSellPriceList().front()});
                             }
                         });
        QObject::connect(&center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeInstStatus,
                         [this](VornQtDataModuleQuoteResponseInstStatus* reply, const VornQtQuoteDataCenterCommonInfo&) {
                             // Just the latest status is kept, so a test waits for the state it
                             // expects instead of reading a history.
                             for (const auto* content : reply->GetResponseContentList())
                                 state = static_cast<const VornQtDataModuleQuoteResponseInstStatusContent*>(content)
                                             ->GetInstStatusType();
                         });
        // Runs the event loop for up to ten seconds until the socket is connected. A constructor
        // can't use ASSERT macros, so the outcome is kept in started and each test asserts it
        // before going on.
        started = center.Start() && QTest::qWaitFor([this] { return center.IsSocketConnected(); }, 10000);
    }

    // The header's and the chart's subscriptions of both sessions, and the book.
    void Follow(const std::string& exchange, const std::string& code)
    {
        // Status and book are subscribed once, for they follow whichever session is running.
        // Snapshots and minutes have a request type per session; both are subscribed so that a
        // test can also see the idle session stay still.
        center.SubscribeInstStatus(exchange, code);
        center.SubscribeMMP(exchange, code, Quote::FreqDefault);
        for (const auto type : {Quote::DynaReqPreMarket, Quote::DynaReqPostMarket})
            center.SubscribeDyna(exchange, code, type, Quote::FreqDefault);
        for (const auto type : {Quote::MinReqPreMarket, Quote::MinReqPostMarket})
            center.SubscribeMin(exchange, code, type, LLONG_MIN, LLONG_MIN, LLONG_MIN, Quote::FreqDefault);
    }

    VornQtQuoteDataCenter center;
    bool started = false;
    // The whole history of each message id, oldest first. Index 0 is the answer to the
    // subscription, and the pushes follow it.
    std::map<int, std::vector<Snapshot>> snapshots;
    std::map<int, std::vector<Minute>> minutes;
    // Reading a message id not yet received creates a zero here, so the wait conditions can index
    // it freely.
    std::map<int, int> answers;
    std::vector<std::pair<double, double>> books; // best bid, best ask
    Quote::VexaDataModuleQuoteInstStatusType state = Quote::VexaDataModuleQuoteInstStatusType(0);
};

// Most cent prices have no exact binary form, so the distance to the nearest whole cent is
// compared with a small tolerance. 190.01 passes; 190.005 gives about 19000.5, half a cent off,
// and fails.
bool OnCents(double price)
{
    return std::abs(price * 100 - std::round(price * 100)) < 1e-6;
}

// Runs both extended sessions through the same steps: wait for the first answers, note what is
// there, make 30 moves, then compare snapshots, chart and book with each other and with the feed.
// The exact counts show that a move brings one push of each kind, neither fewer nor more.
TEST(DemoExtendedHoursTest, TheSessionMovesAndIsPushedWhileTheStateSaysSo)
{
    const KestDemo::DemoData data = DemoTest::RepositoryData();
    const struct
    {
        const char* what;
        // Forty seconds into a minute, so that 30 one-second moves cross exactly one minute
        // boundary: 18:32:40 ends at 18:33:10, and 07:40:40 at 07:41:10.
        QDateTime moment;
        Quote::VexaDataModuleQuoteInstStatusType state;
        int dyna;    // the running session's replies
        int minute;
        int resting; // the other session's snapshot reply
    } sessions[] = {
        {"post-market", DemoTest::NewYork(18, 32, 40), Quote::TypeInst_Trade_PostMarket, Share::Msg_Quotation_RspDynaPost,
         Share::Msg_Quotation_RspMinPost, Share::Msg_Quotation_RspDynaPre},
        {"pre-market", DemoTest::NewYork(7, 40, 40), Quote::TypeInst_Trade_PreMarket, Share::Msg_Quotation_RspDynaPre,
         Share::Msg_Quotation_RspMinPre, Share::Msg_Quotation_RspDynaPost},
    };
    for (const auto& s : sessions) {
        SCOPED_TRACE(s.what);
        // Time stands still unless the test advances it, so stamps can be compared exactly. Clock,
        // feed and client are new for each session, which lets the counts start from zero.
        const DemoTest::TestClock clock(s.moment);
        DemoQuoteFeed feed(data.instruments, 5, clock.clock());
        Client client(feed);
        ASSERT_TRUE(client.started);
        client.Follow("NASDAQ", "AAPL");
        // The first answers have to be in before the moves begin. Otherwise the sizes noted below
        // would be too small, and a late first answer could pass for a push.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return client.state == s.state && client.answers[s.dyna] == 1 && client.answers[s.minute] == 1
                       && client.answers[s.resting] == 1;
            },
            10000));
        const std::size_t restingBefore = client.snapshots[s.resting].size();
        const std::size_t minutesBefore = client.minutes[s.minute].size();
        ASSERT_GT(minutesBefore, 0u) << "the session so far";

        // Half a minute of moves, into the next minute.
        constexpr int kMoves = 30;
        for (int move = 0; move < kMoves; ++move) {
            // The clock goes first, so that the move is stamped with the new second. The other way
            // round the last push would be a second behind the clock, and the comparison with it
            // below would fail.
            clock.Advance(1);
            feed.Tick();
        }
        // One answer to the subscription and 30 pushes make 31. The condition is an equality, so a
        // surplus push makes the wait run out just as a lost one does.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return client.answers[s.dyna] == 1 + kMoves && client.answers[s.minute] == 1 + kMoves; }, 10000));
        // A push that must not come can't be waited for by a condition, so the event loop runs a
        // little longer before the resting session is compared.
        QTest::qWait(100); // a push of the other session would have come with these

        const std::vector<Snapshot>& pushed = client.snapshots[s.dyna];
        std::set<double> prices;
        // Starts at 1 because index 0 is the subscription's answer; it serves only as the
        // predecessor of the first push.
        for (std::size_t i = 1; i < pushed.size(); ++i) {
            prices.insert(pushed[i].last);
            EXPECT_TRUE(OnCents(pushed[i].last)) << pushed[i].last;
            EXPECT_GT(pushed[i].volume, pushed[i - 1].volume) << "every move trades";
            EXPECT_GE(pushed[i].time, pushed[i - 1].time);
            EXPECT_LE(pushed[i].time, *clock.now);
        }
        // The set holds distinct prices, so a price that stood still through the 30 moves would
        // leave a single entry.
        EXPECT_GT(prices.size(), 5u) << "the price moves";
        EXPECT_EQ(pushed.back().time, *clock.now);
        EXPECT_EQ(client.snapshots[s.resting].size(), restingBefore) << "the other session stands";

        // The chart holds a new minute at the pushed price and volume.
        const std::vector<Minute>& chart = client.minutes[s.minute];
        // The pushes up to 18:32:59 rewrite the minute already there, and those from 18:33:00 to
        // 18:33:10 share one new entry, hence exactly one more.
        ASSERT_EQ(chart.size(), minutesBefore + 1);
        for (const Minute& minute : chart)
            EXPECT_TRUE(OnCents(minute.price)) << "a US stock trades on whole cents: " << minute.price;
        EXPECT_DOUBLE_EQ(chart.back().price, pushed.back().last);
        EXPECT_EQ(chart.back().volume, pushed.back().volume);
        EXPECT_LE(chart.back().time, *clock.now);
        // With the line before, this allows only the running minute: at 18:33:10 an entry of
        // 18:33:00 lies within the last 60 seconds, one of 18:32:00 does not.
        EXPECT_GT(chart.back().time, *clock.now - 60);

        // The book is shown around that price, and an order meets it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.books.size() == 1 + kMoves; }, 10000));
        // Read after the last book has arrived and with no further tick in between, so the feed's
        // touch and the client's last book describe the same move.
        const DemoQuoteFeed::Touch touch = feed.TouchOf("NASDAQ", "AAPL");
        EXPECT_TRUE(touch.trading);
        EXPECT_DOUBLE_EQ(touch.last, pushed.back().last);
        EXPECT_DOUBLE_EQ(touch.bid, client.books.back().first);
        EXPECT_DOUBLE_EQ(touch.ask, client.books.back().second);
        EXPECT_TRUE(touch.bid == touch.last || touch.ask == touch.last) << "the last trade at the bid or the ask";
        EXPECT_LT(touch.bid, touch.ask);
    }
}

// Once the session ends its price stands: no more pushes, and a new follower reads the
// price it ended at.
TEST(DemoExtendedHoursTest, AnEndedSessionStandsAtItsLastPrice)
{
    const KestDemo::DemoData data = DemoTest::RepositoryData();
    // Ten seconds before the session's end. The 20 moves run to 20:00:10, half of them up to the
    // end and half after it.
    const DemoTest::TestClock clock(DemoTest::NewYork(19, 59, 50));
    DemoQuoteFeed feed(data.instruments, 5, clock.clock());
    Client client(feed);
    ASSERT_TRUE(client.started);
    client.Follow("NASDAQ", "AAPL");
    const int post = Share::Msg_Quotation_RspDynaPost;
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.answers[post] == 1; }, 10000));
    for (int move = 0; move < 20; ++move) {
        clock.Advance(1);
        feed.Tick();
    }
    // Counting begins only once the client has been told of the close, which takes it past the
    // session's end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.state == Quote::TypeInst_Trade_Close; }, 10000));
    const int pushes = client.answers[post];
    // The subscription's answer and the nine moves from 19:59:51 to 19:59:59 make 10. The upper
    // bound of 11 leaves room for a push at 20:00:00 itself; one from any later move would exceed
    // it.
    EXPECT_GE(pushes, 10);
    EXPECT_LE(pushes, 11) << "no pushes after 20:00";
    const double ended = client.snapshots[post].back().last;

    // This client has seen no push, so its price can only come from what the feed keeps of the
    // ended session.
    Client later(feed);
    ASSERT_TRUE(later.started);
    later.Follow("NASDAQ", "AAPL");
    ASSERT_TRUE(QTest::qWaitFor([&] { return later.answers[post] == 1; }, 10000));
    EXPECT_DOUBLE_EQ(later.snapshots[post].back().last, ended);
}

// The regular snapshot's five levels are the book an order meets: in the pre- and
// post-market around that session's price, pushed anew as it moves.
TEST(DemoExtendedHoursTest, TheSnapshotsBookStandsAroundTheSessionsPrice)
{
    for (const QDateTime& moment : {DemoTest::NewYork(7, 40, 40), DemoTest::NewYork(18, 32, 40)}) {
        SCOPED_TRACE(moment.toString().toStdString());
        DemoTest::World world(moment);
        ASSERT_TRUE(world.started);
        world.Follow("NASDAQ", "AAPL");
        ASSERT_TRUE(world.Followed({"AAPL"}));
        // Looks up the feed's touch and the client's newest snapshot anew at each call, so it can
        // serve as a wait condition while replies are still coming in. The sizes are checked
        // before the first levels are read.
        const auto touched = [&] {
            const DemoQuoteFeed::Touch touch = world.feed->TouchOf("NASDAQ", "AAPL");
            const DemoTest::Snapshot& shown = world.snapshots["AAPL"].back();
            return shown.bids.size() == 5 && shown.asks.size() == 5 && shown.bids[0] == touch.bid
                   && shown.asks[0] == touch.ask;
        };
        const DemoQuoteFeed::Touch first = world.feed->TouchOf("NASDAQ", "AAPL");
        ASSERT_TRUE(first.trading);
        // Without this difference a book still standing around the regular close would pass the
        // checks too.
        ASSERT_NE(first.last, world.snapshots["AAPL"].back().last) << "the session trades away from the regular close";
        EXPECT_TRUE(touched());
        world.Run(30);
        // The feed's touch changes with the move itself, but the snapshot reaches the client later
        // through the socket, so the match is waited for.
        EXPECT_TRUE(QTest::qWaitFor(touched, DemoTest::ReplyWait(5000))) << "the snapshot follows the session's book";
        // Fetched again after the run: snapshots received meanwhile have been added to the list,
        // and the newest one is wanted.
        const DemoTest::Snapshot& shown = world.snapshots["AAPL"].back();
        for (std::size_t level = 1; level < 5; ++level) {
            EXPECT_LT(shown.bids[level], shown.bids[level - 1]);
            EXPECT_GT(shown.asks[level], shown.asks[level - 1]);
        }
    }
}

// The [盘前]/[盘后] line of a US stock moves from the last regular close, as the client builds
// it from the replies: before the open the regular snapshot still shows the last session, whose
// previous close (昨收) is the day before's, so the two differ there.
TEST(DemoExtendedHoursTest, TheExtendedSessionsChangeIsAgainstTheLastRegularClose)
{
    const struct
    {
        const char* what;
        QDateTime moment;
        int dyna;
        // A pointer to member picks the record this session's line is built into, so one loop body
        // checks both m_preDyna and m_postDyna.
        CDynaShowInfo CInstrumentInfo::*record;
    } sessions[] = {
        {"pre-market", DemoTest::NewYork(6, 35), Share::Msg_Quotation_RspDynaPre, &CInstrumentInfo::m_preDyna},
        {"post-market", DemoTest::NewYork(17, 5), Share::Msg_Quotation_RspDynaPost, &CInstrumentInfo::m_postDyna},
    };
    for (const auto& s : sessions) {
        SCOPED_TRACE(s.what);
        DemoTest::World world(s.moment);
        ASSERT_TRUE(world.started);
        // What the quote center keeps of the instrument, fed as its dispatcher feeds it.
        CInstrumentInfo info;
        // Zero means not received yet; the wait below relies on both becoming positive.
        double regular = 0;
        double extended = 0;
        QObject::connect(world.center.get(), &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeDyna,
                         [&](VornQtDataModuleQuoteResponseDyna* reply, const VornQtQuoteDataCenterCommonInfo& common) {
                             // The row is null for an empty reply. The client record is still
                             // updated then, but the price noted for the comparison stays as it
                             // was.
                             const auto* row = reply->GetResponseContentList().empty()
                                                   ? nullptr
                                                   : static_cast<const VornQtDataModuleQuoteResponseDynaContent*>(
                                                         reply->GetResponseContentList().front());
                             if (common.msgID == Share::Msg_Quotation_RspDyna) {
                                 info.UpdateDyna(reply);
                                 if (row)
                                     regular = row->GetLastPrice();
                             } else if (common.msgID == s.dyna) {
                                 if (s.dyna == Share::Msg_Quotation_RspDynaPre)
                                     info.UpdatePreDyna(reply);
                                 else
                                     info.UpdatePostDyna(reply);
                                 // The line is rebuilt from the whole instrument record with each
                                 // reply of the session, so the regular snapshot has to be in info
                                 // before the first of them.
                                 CShowInfoBuilder::GetInstance()->BuildExtDyna(&(info.*s.record), &info);
                                 if (row)
                                     extended = row->GetLastPrice();
                             }
                         });
        QObject::connect(world.center.get(),
                         &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatistics,
                         [&](Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseStatistics* reply,
                             const VornQtQuoteDataCenterCommonInfo&) { info.UpdateStatistics(reply); });
        // The regular subscriptions are made and waited for before the extended ones, so the last
        // regular close is there when the first extended line is built.
        world.Follow("NASDAQ", "AAPL");
        ASSERT_TRUE(world.Followed({"AAPL"}));
        world.center->SubscribeDyna("NASDAQ", "AAPL", Quote::DynaReqPreMarket, Quote::FreqDefault);
        world.center->SubscribeDyna("NASDAQ", "AAPL", Quote::DynaReqPostMarket, Quote::FreqDefault);
        world.Run(20);
        ASSERT_TRUE(QTest::qWaitFor([&] { return regular > 0 && extended > 0 && info.m_hasStatistics; },
                                    DemoTest::ReplyWait(10000)));
        // Makes the test tell the two bases apart: were the previous close equal to the last
        // regular one, a change taken from the wrong base would look right. In the pre-market the
        // two are yesterday's close and the one before it, in the post-market today's and
        // yesterday's.
        ASSERT_NE(world.statistics["AAPL"].back().preClose, regular) << "the close before the last one";
        const CDynaShowInfo& line = info.*s.record;
        EXPECT_NEAR(line.m_items[CDynaShowInfo::CHANGE].text.toDouble(), extended - regular, 1e-6)
            << line.m_items[CDynaShowInfo::CHANGE].text.toStdString();
        const QString percent = line.m_items[CDynaShowInfo::CHANGE_PERCENT].text;
        ASSERT_TRUE(percent.endsWith(QLatin1Char('%'))) << percent.toStdString();
        EXPECT_NEAR(percent.chopped(1).toDouble(), (extended - regular) / regular * 100, 0.006) << percent.toStdString();
    }
}

// The extended sessions' trades are on the tape, as their minutes are: in the pre-market the
// tick list is the day's, the session's trades so far, each move adds one and they add up to
// the session's volume; from the open the regular session's trades follow on the same tape.
TEST(DemoExtendedHoursTest, TheExtendedSessionsTradesAreOnTheTape)
{
    DemoTest::World world(DemoTest::NewYork(7, 0, 30));
    ASSERT_TRUE(world.started);
    Snapshot session;
    QObject::connect(world.center.get(), &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeDyna,
                     [&](VornQtDataModuleQuoteResponseDyna* reply, const VornQtQuoteDataCenterCommonInfo& info) {
                         // The signal carries the snapshots of other sessions too; one of those
                         // would overwrite the price and volume that the tape is compared with.
                         if (info.msgID != Share::Msg_Quotation_RspDynaPre)
                             return;
                         for (const auto* content : reply->GetResponseContentList()) {
                             const auto* row = static_cast<const VornQtDataModuleQuoteResponseDynaContent*>(content);
                             session = {row->GetLastPrice(), row->GetVolume(), row->GetTime()};
                         }
                     });
    world.center->SubscribeDyna("NASDAQ", "AAPL", Quote::DynaReqPreMarket, Quote::FreqDefault);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.volume > 0; }, DemoTest::ReplyWait(10000)));
    const KestDemo::Instrument& apple = world.Find("NASDAQ", "AAPL");
    // Taken before the open and used again after it: pre-market and regular session belong to the
    // same trading day.
    const qint64 today = KestDemo::DemoMarketClock::TradingDay(apple, *world.clock.now);
    const qint64 opened = DemoTest::NewYork(4, 0).toSecsSinceEpoch();

    const std::vector<DemoTest::Trade> before = world.Trades("NASDAQ", "AAPL");
    ASSERT_FALSE(before.empty());
    for (const DemoTest::Trade& trade : before) {
        ASSERT_EQ(trade.tradingDay, today) << "the day's trades";
        ASSERT_GE(trade.time, opened) << "of its pre-market";
        ASSERT_LE(trade.time, *world.clock.now);
    }
    constexpr int kMoves = 10;
    world.Run(kMoves);
    // A snapshot stamped with the clock's present time is that of the last move. Only then do
    // session and the tape read next describe the same moment, so that their volumes can be
    // compared exactly.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.time == *world.clock.now; }, DemoTest::ReplyWait(10000)));
    const std::vector<DemoTest::Trade> after = world.Trades("NASDAQ", "AAPL");
    EXPECT_GE(after.size(), before.size() + kMoves) << "a trade a move";
    qint64 volume = 0;
    for (const DemoTest::Trade& trade : after)
        volume += trade.volume;
    EXPECT_EQ(volume, session.volume) << "the trades add up to the session's volume";
    EXPECT_DOUBLE_EQ(after.back().price, session.last);
    EXPECT_EQ(after.back().time, *world.clock.now);

    // Past the open: the regular session's trades follow, and add up to its volume.
    world.clock.Advance(DemoTest::NewYork(9, 29, 58).toSecsSinceEpoch() - *world.clock.now);
    world.Run(5);
    const std::vector<DemoTest::Trade> day = world.Trades("NASDAQ", "AAPL");
    const qint64 open = DemoTest::NewYork(9, 30).toSecsSinceEpoch();
    // Also guards the loop below, which reads day at each index of after. Trades may have been
    // added between the two readings, but the earlier ones must remain its beginning.
    ASSERT_GE(day.size(), after.size());
    for (std::size_t k = 0; k < after.size(); ++k)
        ASSERT_DOUBLE_EQ(day[k].price, after[k].price) << "the pre-market's trades stay on the tape: " << k;
    // The first trade at or after 09:30:00 starts the regular part; one stamped exactly at the
    // open already belongs to it.
    const auto regular = std::find_if(day.begin(), day.end(), [&](const DemoTest::Trade& trade) { return trade.time >= open; });
    ASSERT_NE(regular, day.end());
    EXPECT_TRUE(std::all_of(day.begin(), regular, [&](const DemoTest::Trade& trade) { return trade.time < open; }));
    qint64 traded = 0;
    // Only the trades from the open on are summed. Including the pre-market's would exceed the
    // regular volume, which is counted apart from that session's.
    for (auto trade = regular; trade != day.end(); ++trade)
        traded += trade->volume;
    const QList<KestDemo::DemoMinute> minutes = world.feed->TodayMinutes(world.Index("NASDAQ", "AAPL"));
    ASSERT_FALSE(minutes.isEmpty());
    EXPECT_EQ(minutes.first().tradingDay, today);
    // The last minute's volume is the running total since the open, so it alone is compared with
    // the sum of the trades.
    EXPECT_EQ(traded, minutes.last().volume) << "the regular session's trades add up to its volume";
}

} // namespace
