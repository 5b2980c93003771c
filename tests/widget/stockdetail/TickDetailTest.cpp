#include "BridgeFixture.h"
#include "CGlobalVar.h"
#include "CQuoteCenterAPI.h"
#include "CRequestObj.h"
#include "CTickDetailDataHandler.h"
#include "CTickDetailTableView.h"
#include "CTickDetailWindow.h"
#include "QuoteApiLoopback.h"
#include "QStringPrint.h"
#include "QuoteShowInfo.h"
#include "VornQtQuoteDataCenter.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;
using QuoteCenterTest::QuoteApiLoopback;
using Count = CTickDetailDataHandler::Count;

// The server's ticks of every instrument: ids 1 … kServerTicks; a tick's volume is its id.
constexpr qint64 kServerTicks = 1200;
constexpr int kHeader = 24;

std::atomic<bool> s_answerOneShots{true};
int s_codes = 0;

quote::ResponseTick TickBody(qint64 first, qint64 last, qint64 day = BridgeTesting::kToday)
{
    quote::ResponseTick body;
    for (qint64 id = first; id <= last; ++id) {
        quote::Tick* tick = body.add_tickdata();
        tick->set_tradingday(day);
        tick->set_id(id);
        tick->set_time(day + 9 * 3600 + id);
        tick->set_price(10 + double(id % 7) / 100);
        tick->set_volume(id);
        tick->set_property(1 + id % 3);
    }
    return body;
}

// The server's answer to a one-shot request: count n > 0 the first n ticks from the start
// id, n < 0 the last -n before the end id.
quote::ResponseTick OneShotAnswer(const QuoteRequest& request)
{
    const qint64 start = request.number("StartID");
    const qint64 end = request.number("EndID");
    const qint64 count = request.number("Limits");
    if (count > 0)
        return TickBody(std::max<qint64>(start, 1), std::min({end, kServerTicks, start + count - 1}));
    const qint64 last = std::min(end - 1, kServerTicks);
    return TickBody(std::max({start, qint64(1), last + count + 1}), last);
}

// Volume texts of ids first … last: how the tables show those ticks.
QStringList Ids(qint64 first, qint64 last)
{
    QStringList ids;
    for (qint64 id = first; id <= last; ++id)
        ids << QString::number(id);
    return ids;
}

// The tick-detail page in an area of its own, on the quote library's real entry object and
// its shared handicap object, against a loopback quote server that holds kServerTicks ticks
// of every instrument and answers one-shot tick requests from them.
class TickDetail : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QuoteTestServer& server = QuoteApiLoopback::Instance().server();
        server.setAnswer(vexaproto::Msg_Quotation_ReqStatic, [](const QuoteRequest& r) {
            if (r.sub() == quote::SubOff)
                return QList<QByteArray>{QuoteTestServer::reply(r, quote::ResponseStatic())};
            quote::ResponseStatic body = BridgeTesting::StaticBody(r.instrument(), "逐笔测试");
            body.mutable_staticdata(0)->set_exchangeid(r.market());
            return QList<QByteArray>{QuoteTestServer::reply(r, body)};
        });
        server.setAnswer(vexaproto::Msg_Quotation_ReqStatistics, [](const QuoteRequest& r) {
            if (r.sub() == quote::SubOff)
                return QList<QByteArray>{QuoteTestServer::reply(r, quote::ResponseStatistics())};
            return QList<QByteArray>{QuoteTestServer::reply(r, BridgeTesting::StatisticsBody(BridgeTesting::kToday, 10))};
        });
        server.setAnswer(vexaproto::Msg_Quotation_ReqTick, [](const QuoteRequest& r) {
            if (r.sub() != quote::SubNone)
                return QList<QByteArray>{QuoteTestServer::reply(r, quote::ResponseTick())};
            if (!s_answerOneShots)
                return QList<QByteArray>();
            return QList<QByteArray>{QuoteTestServer::reply(r, OneShotAnswer(r))};
        });
    }

    void SetUp() override
    {
        ASSERT_TRUE(QuoteApiLoopback::WaitConnected());
        s_answerOneShots = true;
        area = std::make_unique<QWidget>();
        area->resize(1000, 700);
        auto* layout = new QVBoxLayout(area.get());
        layout->setContentsMargins(0, 0, 0, 0);
        page = new CTickDetailWindow(area.get(), area.get());
        layout->addWidget(page);
        for (int id = 1; id <= 4; ++id)
            page->Table(id)->horizontalHeader()->setFixedHeight(kHeader);
        area->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(area.get()));
        source = GetQuoteAPI()->GetHandicapObj();
        ASSERT_NE(source, nullptr);
        answers = QObject::connect(source, &CRequestObj::Quote_signal_UnsubTick, [this] { ++answered; });
    }

    void TearDown() override
    {
        QObject::disconnect(answers);
        area.reset();
    }

    static QuoteTestServer& server() { return QuoteApiLoopback::Instance().server(); }
    CTickDetailDataHandler& handler() const { return *page->Handler(); }

    // Shows a new instrument as the quote lists do; returns once its statistics came.
    std::string Select()
    {
        const std::string code = "TD" + std::to_string(++s_codes);
        CGlobalVar::GetInstance()->SetInstrument(instrument_key("NASDAQ", QString::fromStdString(code)));
        const auto subscribe = [&](const QuoteRequest& r) {
            return r.msgId == vexaproto::Msg_Quotation_ReqTick && r.sub() == quote::SubOn && r.instrument() == code;
        };
        EXPECT_TRUE(server().waitFor(subscribe));
        if (!server().requests(subscribe).isEmpty())
            subscriptions[code] = server().requests(subscribe).last();
        Barrier();
        return code;
    }

    static void Barrier()
    {
        BridgeTesting::DeliveryBarrier(*QuoteApiLoopback::center(), "TICKBARRIER" + std::to_string(++s_codes));
    }

    // Pushes ticks first … last on the code's tick subscription, as the server pushes them.
    void Push(const std::string& code, qint64 first, qint64 last, qint64 day = BridgeTesting::kToday)
    {
        ASSERT_EQ(subscriptions.count(code), 1u);
        const QuoteRequest& subscribe = subscriptions[code];
        const quote::ResponseTick body = TickBody(first, last, day);
        server().send(QuoteTestServer::envelope(subscribe.reqId, vexaproto::Msg_Quotation_RspTick, &body),
                      subscribe.connectionId);
        Barrier();
    }

    // Pushes the statistics of a trading day on the code's statistics subscription.
    static void PushStatistics(const std::string& code, qint64 tradingDay)
    {
        const QList<QuoteRequest> subscribes = server().requests([&](const QuoteRequest& r) {
            return r.msgId == vexaproto::Msg_Quotation_ReqStatistics && r.sub() == quote::SubOn
                && r.instrument() == code;
        });
        ASSERT_FALSE(subscribes.isEmpty());
        const quote::ResponseStatistics body = BridgeTesting::StatisticsBody(tradingDay, 10);
        server().send(QuoteTestServer::envelope(subscribes.last().reqId, vexaproto::Msg_Quotation_RspStatistics, &body),
                      subscribes.last().connectionId);
        Barrier();
    }

    // Ids of the buffer, oldest first, each one more than the one before: none twice, no hole.
    bool BufferRuns(Count first, Count last) const
    {
        if (handler().RowCount() != last - first + 1)
            return false;
        Count expected = first;
        for (const CTickDetailDataHandler::Tick& tick : handler().Buffer())
            if (Count(tick.id) != expected++)
                return false;
        return true;
    }

    // The same as live pushes of fewer ticks than a snapshot.
    void PushLive(const std::string& code, qint64 first, qint64 last)
    {
        for (qint64 from = first; from <= last; from += 50)
            Push(code, from, std::min(last, from + 49));
    }

    static QList<QuoteRequest> OneShots(const std::string& code)
    {
        return server().requests([&](const QuoteRequest& r) {
            return r.msgId == vexaproto::Msg_Quotation_ReqTick && r.sub() == quote::SubNone && r.instrument() == code;
        });
    }

    // The ids shown in table `id`, top to bottom.
    QStringList Shown(int id) const
    {
        QStringList ids;
        for (const TableRow& row : page->Table(id)->Rows())
            ids << row[2]->text;
        return ids;
    }
    QStringList ShownAll() const { return Shown(1) + Shown(2) + Shown(3) + Shown(4); }

    Count FirstId() const { return Count(handler().Buffer().front().id); }
    Count LastId() const { return Count(handler().Buffer().back().id); }

    void Key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(page, &press);
    }

    // Presses the key and waits for the answer to the request it sent.
    void PageAndWait(int key)
    {
        const int before = answered;
        Key(key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered > before; }, 10000));
    }

    std::unique_ptr<QWidget> area;
    CTickDetailWindow* page = nullptr;
    CRequestObj* source = nullptr;
    QMetaObject::Connection answers;
    int answered = 0;
    // The tick subscription of each code shown.
    std::map<std::string, QuoteRequest> subscriptions;
};

TEST_F(TickDetail, TheTablesTakeWholeRowsOfTheAreasHeightAndAPageIsFourTables)
{
    struct Case
    {
        int areaHeight;
        int rows;
        Count pageSize;
    };
    const Case cases[] = {
        {700, 32, 128},
        {713, 32, 128}, // the 19 px left over pad the tables
        {714, 33, 132},
        {73, 0, 200},   // less than a row: none, and the handler pages by 200
        {40, 0, 200},
    };
    for (const Case& c : cases) {
        area->setFixedHeight(c.areaHeight);
        QApplication::processEvents();
        page->AdjustTables();
        for (int id = 1; id <= 4; ++id) {
            EXPECT_EQ(page->Table(id)->Capacity(), c.rows) << c.areaHeight << " table " << id;
            EXPECT_EQ(page->Table(id)->height(), std::max(0, c.areaHeight - 30)) << c.areaHeight;
        }
        EXPECT_EQ(handler().PageSize(), c.pageSize) << c.areaHeight;
        EXPECT_EQ(handler().RowLimit(), 5 * c.pageSize);
        EXPECT_EQ(handler().RequestSize(), 2 * c.pageSize);
    }
}

TEST_F(TickDetail, ASnapshotShowsItsNewestPageAndLiveTicksFlowInAlone)
{
    const std::string code = Select();
    Push(code, 1001, 1150);
    EXPECT_EQ(handler().RowCount(), 150u);
    EXPECT_TRUE(ShownAll().isEmpty()) << "nothing is shown before the page is";

    page->SetActive(true);
    EXPECT_EQ(handler().PageIndex(), 1u);
    EXPECT_EQ(handler().PageCount(), 2u);
    EXPECT_EQ(Shown(1), Ids(1129, 1150));
    EXPECT_TRUE(Shown(2).isEmpty());
    EXPECT_EQ(page->findChild<QLabel*>("instrumentNameLbe")->text(), "逐笔测试");
    EXPECT_EQ(page->findChild<QLabel*>("instrumentIdLbe")->text(), QString::fromStdString(code + ".US"));
    // The stock detail's name replaces it, a missing one does not.
    for (const auto& [detailName, shown] : {std::pair{"--", "逐笔测试"}, std::pair{"", "逐笔测试"},
                                           std::pair{"逐笔测试股份", "逐笔测试股份"}}) {
        CStockShowInfo detail;
        detail.m_items[CStockShowInfo::NAME].text = QString::fromUtf8(detailName);
        page->ShowNameFromStockDetail(detail);
        EXPECT_EQ(page->findChild<QLabel*>("instrumentNameLbe")->text(), QString::fromUtf8(shown)) << detailName;
    }

    // Three live ticks: the rows shown stay as they are, the three join them.
    QList<const TableCell*> before;
    for (const TableRow& row : page->Table(1)->Rows())
        before << row[2];
    QSignalSpy refresh(&handler(), &CTickDetailDataHandler::SigRefresh);
    PushLive(code, 1151, 1153);
    EXPECT_EQ(Shown(1), Ids(1129, 1153));
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(page->Table(1)->Rows()[i][2], before[i]) << i;
    ASSERT_EQ(refresh.size(), 1);
    EXPECT_EQ(refresh[0][0].toInt(), 1);

    // At the five-page limit every live tick drops the oldest and the shown rows move on.
    PushLive(code, 1154, 1640);
    ASSERT_EQ(handler().RowCount(), 640u);
    EXPECT_EQ(FirstId(), 1001u);
    EXPECT_EQ(ShownAll(), Ids(1513, 1640));
    PushLive(code, 1641, 1641);
    EXPECT_EQ(handler().RowCount(), 640u);
    EXPECT_EQ(FirstId(), 1002u);
    EXPECT_EQ(ShownAll(), Ids(1514, 1641));
    EXPECT_EQ(handler().PageIndex(), 4u);

    // Hidden, the page still buffers, but writes nothing.
    page->SetActive(false);
    PushLive(code, 1642, 1642);
    EXPECT_EQ(LastId(), 1642u);
    EXPECT_EQ(ShownAll(), Ids(1514, 1641));
}

TEST_F(TickDetail, PagingPastEitherEndAsksTheServerForTwoPagesOnceAtATime)
{
    const std::string code = Select();
    Push(code, 1001, 1150);
    page->SetActive(true);
    ASSERT_EQ(handler().PageIndex(), 1u);

    // Up and PageUp both go back a page; at page 0 the earlier ticks are asked for.
    Key(Qt::Key_Up);
    EXPECT_EQ(handler().PageIndex(), 0u);
    EXPECT_EQ(ShownAll(), Ids(1001, 1128));
    EXPECT_FALSE(handler().IsFollowing());
    EXPECT_TRUE(OneShots(code).isEmpty());
    const int before = answered;
    Key(Qt::Key_PageUp);
    Key(Qt::Key_PageUp);
    Key(Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered > before; }, 10000));
    QList<QuoteRequest> asked = OneShots(code);
    ASSERT_EQ(asked.size(), 1) << "one request while one is pending";
    EXPECT_EQ(asked[0].number("StartID"), 0);
    EXPECT_EQ(asked[0].number("EndID"), 1001);
    EXPECT_EQ(asked[0].number("Limits"), -256);
    // The earlier ticks go in front; the view shows the page just before the former first.
    EXPECT_FALSE(handler().IsRequestPending());
    EXPECT_EQ(handler().RowCount(), 406u);
    EXPECT_EQ(FirstId(), 745u);
    EXPECT_EQ(handler().PageIndex(), 1u);
    EXPECT_EQ(ShownAll(), Ids(873, 1000));

    // Down and PageDown go forward; on the page before a last page that is not full, the
    // later ticks are asked for at once.
    Key(Qt::Key_Down);
    EXPECT_EQ(handler().PageIndex(), 2u);
    EXPECT_EQ(ShownAll(), Ids(1001, 1128));
    server().clearRequests();
    PageAndWait(Qt::Key_PageDown);
    asked = OneShots(code);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].number("StartID"), 1151);
    EXPECT_EQ(asked[0].number("EndID"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(asked[0].number("Limits"), 256);
    // The later ticks continue the last page; fewer than a page: live again.
    EXPECT_EQ(LastId(), 1200u);
    EXPECT_EQ(handler().PageIndex(), 3u);
    EXPECT_EQ(ShownAll(), Ids(1129, 1200));
    EXPECT_TRUE(handler().IsFollowing());

    // At the end the later ticks are asked for from the last id on; with nothing newer the
    // empty answer only frees the keys, and live ticks go on.
    server().clearRequests();
    PageAndWait(Qt::Key_Down);
    asked = OneShots(code);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].number("StartID"), 1201);
    EXPECT_EQ(asked[0].number("Limits"), 256);
    EXPECT_FALSE(handler().IsRequestPending());
    EXPECT_EQ(LastId(), 1200u);
    PushLive(code, 1201, 1202);
    EXPECT_EQ(ShownAll(), Ids(1129, 1202));
}

TEST_F(TickDetail, AnUnansweredRequestFreesTheKeysAfterTheGuardAndLateOrForeignAnswersAreDropped)
{
    handler().SetRequestGuard(300);
    const std::string code = Select();
    Push(code, 1001, 1150);
    page->SetActive(true);
    Key(Qt::Key_Up);
    s_answerOneShots = false;
    // Asks, and sends an unanswered request; returns it.
    const auto ask = [&] {
        const int before = OneShots(code).size();
        Key(Qt::Key_Up);
        EXPECT_TRUE(handler().IsRequestPending());
        Key(Qt::Key_Up);
        EXPECT_TRUE(QTest::qWaitFor([&] { return OneShots(code).size() > before; }, 10000));
        EXPECT_EQ(OneShots(code).size(), before + 1) << "one request while one is pending";
        return OneShots(code).last();
    };
    // The answer to `request` lands; the buffer stays as it was.
    const auto late = [&](const QuoteRequest& request, bool delivered, Count rows, Count firstId, const char* name) {
        const int before = answered;
        server().send(QuoteTestServer::reply(request, OneShotAnswer(request)), request.connectionId);
        Barrier();
        EXPECT_EQ(answered > before, delivered) << name << ": the shared object passes it on";
        EXPECT_EQ(handler().RowCount(), rows) << name;
        EXPECT_EQ(FirstId(), firstId) << name;
    };

    const QuoteRequest first = ask();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !handler().IsRequestPending(); }, 2000)) << "the guard frees the keys";
    const QuoteRequest second = ask();
    late(first, true, 150, 1001, "an earlier request's answer while a later one waits");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !handler().IsRequestPending(); }, 2000));
    late(second, true, 150, 1001, "an answer after the guard");
    const QuoteRequest third = ask();
    PushLive(Select(), 501, 520);
    late(third, false, 20, 501, "an answer after an instrument change");
}

TEST_F(TickDetail, ShrinkingTheAreaKeepsTheOldestRowsThatFit)
{
    const std::string code = Select();
    Push(code, 1001, 1640);
    page->SetActive(true);
    ASSERT_EQ(handler().RowCount(), 640u);
    Key(Qt::Key_Up);
    ASSERT_EQ(handler().PageIndex(), 3u);

    area->setFixedHeight(380); // (380 - 54) / 20 = 16 rows a table, 64 a page
    QApplication::processEvents();
    page->AdjustTables();
    EXPECT_EQ(handler().PageSize(), 64u);
    EXPECT_EQ(handler().RowCount(), 320u);
    EXPECT_EQ(FirstId(), 1001u);
    EXPECT_EQ(LastId(), 1320u);
    EXPECT_EQ(handler().PageIndex(), 3u);
    EXPECT_EQ(ShownAll(), Ids(1193, 1256));
}

TEST_F(TickDetail, AFollowingPageStaysOnTheNewestPageWhenTheAreaChanges)
{
    const std::string code = Select();
    Push(code, 1001, 1150);
    page->SetActive(true);
    ASSERT_EQ(handler().PageIndex(), 1u);
    for (const auto& [height, pageIndex, first] : {std::tuple{380, 2u, 1129}, std::tuple{700, 1u, 1129},
                                                   std::tuple{1000, 0u, 1001}}) {
        area->setFixedHeight(height);
        QApplication::processEvents();
        page->AdjustTables();
        EXPECT_EQ(handler().PageIndex(), Count(pageIndex)) << height;
        EXPECT_EQ(ShownAll(), Ids(first, 1150)) << height;
    }
    PushLive(code, 1151, 1151);
    EXPECT_EQ(ShownAll(), Ids(1001, 1151));
}

// Every chart period step subscribes the statistics that the handicap object holds, and the
// data center answers them from its cache; the tick snapshot does not come again. Only the
// statistics of another trading day end the ticks.
TEST_F(TickDetail, ChartStepsKeepTheTicksAndOnlyANewTradingDayEmptiesThem)
{
    const std::string code = Select();
    Push(code, 1001, 1150);
    page->SetActive(true);
    VornQtQuoteDataCenter& center = *QuoteApiLoopback::center();
    for (int step = 0; step < 3; ++step) {
        center.SubscribeStatistics("NASDAQ", code);
        Barrier();
        center.UnsubscribeStatistics("NASDAQ", code);
        Barrier();
    }
    PushStatistics(code, BridgeTesting::kToday);
    EXPECT_EQ(handler().RowCount(), 150u);
    EXPECT_EQ(ShownAll(), Ids(1129, 1150));
    Key(Qt::Key_Up);
    EXPECT_EQ(ShownAll(), Ids(1001, 1128)) << "Up pages back";

    PushStatistics(code, BridgeTesting::kToday + BridgeTesting::kDay);
    EXPECT_EQ(handler().RowCount(), 0u);
    EXPECT_TRUE(ShownAll().isEmpty());
    EXPECT_TRUE(handler().IsFollowing());
    Push(code, 1, 120);
    EXPECT_TRUE(BufferRuns(1, 120));
}

// The ids of a new trading day begin again; its first ticks, come before the day's
// statistics, are no repeats of the old day's and stay when the statistics follow, also
// when the old day's statistics come again (a chart subscribing them) before the new day's.
TEST_F(TickDetail, ANewDaysTicksBeforeItsStatisticsStay)
{
    const qint64 next = BridgeTesting::kToday + BridgeTesting::kDay;
    const struct
    {
        const char* what;
        std::vector<qint64> statistics; // of the trading days, in this order
    } cases[] = {
        {"the new day's", {next}},
        {"the old day's again, then the new day's", {BridgeTesting::kToday, next}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string code = Select();
        Push(code, 1001, 1150);
        page->SetActive(true);
        PushStatistics(code, BridgeTesting::kToday);
        ASSERT_TRUE(BufferRuns(1001, 1150));

        Push(code, 1, 3, next);
        EXPECT_TRUE(BufferRuns(1, 3)) << handler().RowCount();
        EXPECT_EQ(ShownAll(), Ids(1, 3));
        Push(code, 2, 3, next);
        EXPECT_TRUE(BufferRuns(1, 3)) << "repeats of the new day are still repeats";
        for (const qint64 day : c.statistics)
            PushStatistics(code, day);
        Push(code, 4, 5, next);
        EXPECT_TRUE(BufferRuns(1, 5)) << handler().RowCount();
        EXPECT_EQ(ShownAll(), Ids(1, 5));
    }
}

// Live ticks that come while the later ticks are asked for come again in the answer.
TEST_F(TickDetail, TicksThatCameWhileLaterOnesWereAskedForAreHeldOnce)
{
    const std::string code = Select();
    Push(code, 1001, 1150);
    page->SetActive(true);
    s_answerOneShots = false;
    Key(Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !OneShots(code).isEmpty(); }, 10000));
    ASSERT_TRUE(handler().IsRequestPending());
    PushLive(code, 1151, 1153);
    const QuoteRequest asked = OneShots(code).last();
    const int before = answered;
    server().send(QuoteTestServer::reply(asked, OneShotAnswer(asked)), asked.connectionId);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered > before; }, 10000));
    EXPECT_TRUE(BufferRuns(1001, 1200)) << handler().RowCount();
    EXPECT_EQ(ShownAll(), Ids(1129, 1200));
    PushLive(code, 1201, 1201);
    EXPECT_TRUE(BufferRuns(1001, 1201));
}

// A page that follows the live ticks keeps the newest rows when the area shrinks, so that
// the next live tick continues them.
TEST_F(TickDetail, ShrinkingTheAreaWhileFollowingKeepsTheNewestRows)
{
    const std::string code = Select();
    Push(code, 1001, 1640);
    page->SetActive(true);
    ASSERT_TRUE(handler().IsFollowing());
    area->setFixedHeight(380); // 64 rows a page, 320 held
    QApplication::processEvents();
    page->AdjustTables();
    EXPECT_TRUE(BufferRuns(1321, 1640));
    EXPECT_EQ(handler().PageIndex(), 4u);
    EXPECT_EQ(ShownAll(), Ids(1577, 1640));
    PushLive(code, 1641, 1641);
    EXPECT_TRUE(BufferRuns(1322, 1641));
    EXPECT_EQ(ShownAll(), Ids(1578, 1641));
}

// The four tables read as one column but their texts keep apart: the volume and arrow of one
// table do not run into the next table's time, and the last table's stay off the page's edge.
TEST_F(TickDetail, NeighbouringTablesKeepTheirTextsApart)
{
    const std::string code = Select();
    Push(code, 1001, 1150);
    page->SetActive(true);
    PushLive(code, 1151, 1300);
    ASSERT_EQ(Shown(4).size(), page->Table(4)->Capacity());
    // The skin's flat cells on a black page: only text and icons show.
    qApp->setStyleSheet(QStringLiteral("QWidget { background: black; border: none; }"
                                       "QPushButton[systemMode=\"WIN\"] { border: none; background: transparent; }"));
    const QImage image = page->grab().toImage();
    qApp->setStyleSheet(QString());
    const int top = page->Table(1)->mapTo(page, QPoint(0, kHeader)).y();
    const int bottom = top + page->Table(1)->Capacity() * CTickDetailTableView::kRowHeight;
    // Text is bright; the page, the tables and their borders are dark.
    const auto textIn = [&](int fromX, int toX) {
        for (int x = std::max(0, fromX); x <= std::min(image.width() - 1, toX); ++x)
            for (int y = top; y < bottom; ++y)
                if (qMax(qMax(qRed(image.pixel(x, y)), qGreen(image.pixel(x, y))), qBlue(image.pixel(x, y))) > 90)
                    return true;
        return false;
    };
    for (int id = 1; id <= 4; ++id) {
        const QRect table(page->Table(id)->mapTo(page, QPoint(0, 0)), page->Table(id)->size());
        EXPECT_LE(table.right(), page->width() - 1) << "table " << id << " lies inside the page";
        EXPECT_FALSE(textIn(table.right() - 4, table.right() + 4)) << "text at the right edge of table " << id;
    }
}

TEST_F(TickDetail, ANewInstrumentTypeEmptiesTablesAndBuffer)
{
    const std::string code = Select();
    Push(code, 1001, 1150);
    page->SetActive(true);
    ASSERT_FALSE(ShownAll().isEmpty());
    CGlobalVar::GetInstance()->SetInstrument(instrument_key("SH", "600000"));
    EXPECT_EQ(handler().RowCount(), 0u);
    EXPECT_EQ(handler().PageIndex(), CTickDetailDataHandler::kNoPage);
    EXPECT_TRUE(ShownAll().isEmpty());
    // Paging an empty page asks for nothing and keeps live follow.
    Key(Qt::Key_Up);
    Key(Qt::Key_Down);
    EXPECT_FALSE(handler().IsRequestPending());
    EXPECT_TRUE(handler().IsFollowing());
}

} // namespace
