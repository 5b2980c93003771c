/*
 * Test fixture that drives a live handicap panel against loopback quote and web servers. The suite
 * setup registers canned answers once, and each test then gets its own panel, created only after
 * the quote connection is up. A test normally calls Select first, which sets the global instrument
 * and waits until the server has seen the subscriptions, then Push, which answers the recorded
 * subscription with a new body. The book and tick builders supply both the canned answers and
 * bodies a test can push.
 */
#include "HandicapWorld.h"

#include "BridgeFixture.h"
#include "CGlobalVar.h"
#include "COrderTickWindow.h"
#include "CRequestTask.h"
#include "CTickTableView.h"
#include "CTickWindow.h"
#include "QuoteApiLoopback.h"

#include "msgid.pb.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace HandicapTest {

using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;
using QuoteCenterTest::QuoteApiLoopback;

namespace {

template <class Row>
void FillLevels(Row& row, int levels, double best)
{
    for (int k = 0; k < levels; ++k) {
        row.add_buyprice(best - 0.01 * k);
        row.add_buyvolume(100 * (k + 1));
        row.add_sellprice(best + 0.01 * (k + 1));
        row.add_sellvolume(200 * (k + 1));
    }
}

} // namespace

quote::ResponseMmp Book(int levels, double best)
{
    quote::ResponseMmp body;
    FillLevels(*body.add_mmpdata(), levels, best);
    return body;
}

quote::ResponseLevel2 LevelTwoBook(int levels, double best)
{
    quote::ResponseLevel2 body;
    FillLevels(*body.add_level2data(), levels, best);
    return body;
}

// Both ends are included, and first > last gives an empty body. Odd ids get property 1 and even
// ids 2, so tick 3 has price 10.003, volume 300 and property 1.
quote::ResponseTick Ticks(int first, int last)
{
    quote::ResponseTick body;
    for (int n = first; n <= last; ++n) {
        quote::Tick* tick = body.add_tickdata();
        tick->set_id(n);
        tick->set_time(BridgeTesting::kToday + 2 * 3600 + n);
        tick->set_price(10 + n / 1000.0);
        tick->set_volume(100 * n);
        tick->set_property(n % 2 ? 1 : 2);
    }
    return body;
}

void HandicapWorld::SetUpTestSuite()
{
    QuoteTestServer& server = QuoteApiLoopback::Instance().server();
    // Only a SubOn request yields a reply; other requests get an empty list. The handlers copy
    // this lambda because they outlive this function.
    const auto on = [](const QuoteRequest& r, const google::protobuf::Message& body) {
        return r.sub() == quote::SubOn ? QList<QByteArray>{QuoteTestServer::reply(r, body)} : QList<QByteArray>{};
    };
    server.setAnswer(vexaproto::Msg_Quotation_ReqStatic, [on](const QuoteRequest& r) {
        return on(r, BridgeTesting::StaticBody(r.instrument(), "盘口测试"));
    });
    server.setAnswer(vexaproto::Msg_Quotation_ReqStatistics, [on](const QuoteRequest& r) {
        quote::ResponseStatistics body = BridgeTesting::StatisticsBody(BridgeTesting::kToday, 10);
        body.mutable_statisticsdata(0)->set_openprice(9.9);
        return on(r, body);
    });
    server.setAnswer(vexaproto::Msg_Quotation_ReqDyna, [on](const QuoteRequest& r) {
        quote::ResponseDyna body = BridgeTesting::DynaBody(10.05, 10.3, 9.9, 3000, 30150);
        quote::Dyna* row = body.mutable_dynadata(0);
        row->set_wk52high(13.5);
        row->set_wk52low(7.2);
        row->set_totval(2.412e10);
        row->set_turnoverrate(0.12);
        row->set_peratio(18.6);
        return on(r, body);
    });
    server.setAnswer(vexaproto::Msg_Quotation_ReqMMP, [on](const QuoteRequest& r) { return on(r, Book(1, 10.0)); });
    server.setAnswer(vexaproto::Msg_Quotation_ReqLevel2,
                     [on](const QuoteRequest& r) { return on(r, LevelTwoBook(10, 10.0)); });
    server.setAnswer(vexaproto::Msg_Quotation_ReqTick, [on](const QuoteRequest& r) { return on(r, Ticks(0, 0)); });
    QuoteApiLoopback::Instance().web().route("POST", QuoteApiLoopback::kDetailPath, [](const auto&) {
        const QJsonObject data{{"SharesOut", "2400000000"}, {"peexclxor", "21.50"},  {"ttmdivshr", "0.880"},
                               {"ttmepsxclx", "0.470"},     {"DivYield_CurTTM", "8.76%"}};
        return KestTest::HttpReply::json(QJsonDocument(QJsonObject{{"status", 0}, {"data", data}}).toJson());
    });
}

void HandicapWorld::SetUp()
{
    ASSERT_TRUE(QuoteApiLoopback::WaitConnected());
    panel = std::make_unique<CHandicapWindow>();
    panel->resize(330, 900);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
}

void HandicapWorld::TearDown()
{
    // Waits up to 5 seconds for outstanding request tasks before the panel is destroyed. EXPECT
    // rather than ASSERT lets the reset run even after a timeout.
    EXPECT_TRUE(QTest::qWaitFor([] { return CRequestTask::Outstanding() == 0; }, 5000));
    panel.reset();
}

KestTest::QuoteTestServer& HandicapWorld::quotes()
{
    return QuoteApiLoopback::Instance().server();
}

void HandicapWorld::Select(const char* exchange, const char* code, int bookMsgId)
{
    CGlobalVar::GetInstance()->SetInstrument(instrument_key(QLatin1String(exchange), QLatin1String(code)));
    // A failed wait returns from Select alone, so the calling test carries on; the printed kind
    // tells which subscription was missing.
    for (const int kind : {bookMsgId, int(vexaproto::Msg_Quotation_ReqTick)})
        ASSERT_TRUE(quotes().waitFor([&](const QuoteRequest& r) {
            return r.msgId == kind && r.sub() == quote::SubOn && r.instrument() == code;
        })) << kind;
}

void HandicapWorld::Push(int requestMsgId, const char* code, const google::protobuf::Message& body)
{
    const QList<QuoteRequest> on = quotes().requests([&](const QuoteRequest& r) {
        return r.msgId == requestMsgId && r.sub() == quote::SubOn && r.instrument() == code;
    });
    // Guards last() below, which needs a non-empty list: the code must already have been
    // subscribed.
    ASSERT_FALSE(on.isEmpty());
    // The reply reuses the subscription's request id and connection, and its message id is the
    // request's plus one.
    quotes().send(QuoteTestServer::envelope(on.last().reqId, requestMsgId + 1, &body), on.last().connectionId);
}

int HandicapWorld::FilledTicks() const
{
    CTickWindow* ticks = panel->OrderTickWindow()->TickWindow();
    // The ticks are spread over two tables, so the total needs both.
    return ticks->FirstTable()->FilledRows() + ticks->SecondTable()->FilledRows();
}

} // namespace HandicapTest
