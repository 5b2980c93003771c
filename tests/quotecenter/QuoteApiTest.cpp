// The quote library's entry object and the subscription object, against a loopback quote
// server that the entry object's Init finds through a configuration folder of the test.
#include "CDeployCfg.h"
#include "CQuoteCenterAPI.h"
#include "CRequestObj.h"
#include "InstrumentQuoteRequest.h"
#include "QuoteApiLoopback.h"
#include "VornQtQuoteDataCenter.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QList>
#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

namespace {

using KestTest::QuoteRequest;
using QuoteCenterTest::QuoteApiLoopback;
namespace Quote = Tavrel::DataModule::Quote;

// Requests of the server other than heartbeats, for this instrument and sub type.
QList<QuoteRequest> Seen(KestTest::QuoteTestServer& server, const instrument_key& key, int sub)
{
    // Heartbeats are dropped first. The tests here expect exact counts from this filter, and
    // nothing in them clears the server's record, so each test needs instruments that no other
    // test in the process has requested.
    return server.requests([&](const QuoteRequest& r) {
        return !r.isHeartbeat() && r.sub() == sub && r.market() == key.exchange.toStdString()
            && r.instrument() == key.code.toStdString();
    });
}

// Checks what Init took from the configuration, then runs it a second time with a different
// history host to show that the first setup stays in force.
TEST(QuoteCenterApi, InitConnectsOnceToTheConfiguredServerWithTheDeploymentsHistorySettings)
{
    if (!GetQuoteAPI()->GetQuoteDataCenter()) {
        // Before Init nothing reaches a data center and nothing breaks (a test of this
        // process may have run Init already).
        InstrumentQuoteRequest request;
        request.SubscribeDyna({"HKSE", "00700"});
        request.UnsubscribeKLine({"HKSE", "00700"}, Quote::Day);
        // A reqID of 0 means that no request was made; the one-shot test below relies on the same
        // convention when it requires non-zero ids.
        EXPECT_EQ(request.RequestUnsubTick({"HKSE", "00700"}, 0, 10, -20).reqID, 0u);
    }

    QuoteApiLoopback& loopback = QuoteApiLoopback::Instance();
    VornQtQuoteDataCenter* center = GetQuoteAPI()->GetQuoteDataCenter();
    ASSERT_NE(center, nullptr);
    // Instance() only records a failed connection and goes on, so the test stops here itself if
    // there is none.
    ASSERT_TRUE(QuoteApiLoopback::WaitConnected());
    // This is a copy taken before the second Init, which is why the later check calls GetConfig()
    // again instead of reading this variable.
    const VornQtQuoteDataCenterConfig config = center->GetConfig();
    EXPECT_EQ(config.host, KestTest::QuoteTestServer::host().toStdString());
    EXPECT_EQ(config.port, std::to_string(loopback.server().port()));
    EXPECT_EQ(config.historyHost, loopback.web().baseUrl().toStdString());
    EXPECT_EQ(config.historyV2Host, QuoteApiLoopback::kHistoryV2Host);
    // The fixture's deployment settings name no such host, so the field is expected to be empty.
    EXPECT_EQ(config.instCodeHost, "");
    // The fixture has already reset CDeployCfg by now, so 4321 can only come from what the data
    // center kept.
    EXPECT_EQ(config.historyTimeoutMs, QuoteApiLoopback::kHttpTimeoutMs);

    // A second Init keeps the data center, its settings and its one connection.
    const int connections = loopback.server().framed().connectionCount();
    // The host differs from the fixture's on purpose: if the second Init took it over, the
    // historyHost comparison below would fail.
    ASSERT_TRUE(CDeployCfg::GetInstance()->LoadFromData(R"({"historyHost": "http://127.0.0.1:11"})"));
    GetQuoteAPI()->Init();
    // Reset at once, so that the changed host does not stay in the process-wide settings for later
    // tests.
    CDeployCfg::GetInstance()->Reset();
    EXPECT_EQ(GetQuoteAPI()->GetQuoteDataCenter(), center);
    EXPECT_EQ(center->GetConfig().historyHost, loopback.web().baseUrl().toStdString());
    // An absent connection gives no signal to wait for, so the event loop runs for a fixed time
    // before the count is compared with the earlier one.
    QTest::qWait(100); // no second connection
    EXPECT_EQ(loopback.server().framed().connectionCount(), connections);
    EXPECT_TRUE(center->IsSocketConnected());

    // The four shared request objects, one of each kind, kept by the second Init.
    EXPECT_STREQ(GetQuoteAPI()->GetStatusObj()->metaObject()->className(), "CStatusObj");
    // metaObject() is virtual, so className() gives the class of the actual object even when the
    // getter returns a base pointer.
    EXPECT_STREQ(GetQuoteAPI()->GetHandicapObj()->metaObject()->className(), "CHandicapReqObj");
    EXPECT_STREQ(GetQuoteAPI()->GetKlineObj()->metaObject()->className(), "CKlineObj");
    EXPECT_STREQ(GetQuoteAPI()->GetTradeHandicapObj()->metaObject()->className(), "CTradeHandicapReqObj");
}

// Walks a table of subscription kinds. Each row subscribes to a fresh instrument, compares the
// request the server received with the expected message id and period, then unsubscribes and
// checks that the server's live entry is gone.
TEST(QuoteCenterApi, EverySubscriptionCallNamesItsKindSessionAndPeriodAtTheServer)
{
    KestTest::QuoteTestServer& server = QuoteApiLoopback::Instance().server();
    InstrumentQuoteRequest request;
    using Call = std::function<void(const instrument_key&)>;
    // One row of the table: the pair of calls under test and the message id and period that must
    // arrive for them.
    struct Case
    {
        const char* name;
        Call subscribe;
        Call unsubscribe;
        int msgId;
        qint64 period; // kAbsent: the request has none
    };
    const qint64 none = QuoteRequest::kAbsent;
    // The lambdas hold request by reference, so it has to be declared before this list and outlive
    // it. The two K-line rows share one message id and differ only in their period, so the period
    // check is what separates them.
    const QList<Case> cases = {
        {"static", [&](auto& k) { request.SubscribeStatic(k); }, [&](auto& k) { request.UnsubscribeStatic(k); },
         vexaproto::Msg_Quotation_ReqStatic, none},
        {"statistics", [&](auto& k) { request.SubscribeStatistics(k); },
         [&](auto& k) { request.UnsubscribeStatistics(k); }, vexaproto::Msg_Quotation_ReqStatistics, none},
        {"snapshot", [&](auto& k) { request.SubscribeDyna(k); }, [&](auto& k) { request.UnsubscribeDyna(k); },
         vexaproto::Msg_Quotation_ReqDyna, none},
        {"pre-market snapshot", [&](auto& k) { request.SubscribePreDyna(k); },
         [&](auto& k) { request.UnsubscribePreDyna(k); }, vexaproto::Msg_Quotation_ReqDynaPre, none},
        {"post-market snapshot", [&](auto& k) { request.SubscribePostDyna(k); },
         [&](auto& k) { request.UnsubscribePostDyna(k); }, vexaproto::Msg_Quotation_ReqDynaPost, none},
        {"ticks", [&](auto& k) { request.SubscribeTick(k); }, [&](auto& k) { request.UnsubscribeTick(k); },
         vexaproto::Msg_Quotation_ReqTick, none},
        {"status", [&](auto& k) { request.SubscribeInstStatus(k); },
         [&](auto& k) { request.UnsubscribeInstStatus(k); }, vexaproto::Msg_Quotation_ReqInstrumentStatus, none},
        {"order book", [&](auto& k) { request.SubscribeMMP(k); }, [&](auto& k) { request.UnsubscribeMMP(k); },
         vexaproto::Msg_Quotation_ReqMMP, none},
        {"level 2", [&](auto& k) { request.SubscribeLevel2(k); }, [&](auto& k) { request.UnsubscribeLevel2(k); },
         vexaproto::Msg_Quotation_ReqLevel2, none},
        {"5-minute K-lines", [&](auto& k) { request.SubscribeKLine(k, Quote::Min5); },
         [&](auto& k) { request.UnsubscribeKLine(k, Quote::Min5); }, vexaproto::Msg_Quotation_ReqKline,
         Quote::Min5},
        {"day K-lines", [&](auto& k) { request.SubscribeKLine(k, Quote::Day); },
         [&](auto& k) { request.UnsubscribeKLine(k, Quote::Day); }, vexaproto::Msg_Quotation_ReqKline,
         Quote::Day},
    };

    // Incremented before use: the first row gets T1 and the eleventh, the day K-lines, gets T11.
    // Seen therefore counts only the requests of the current row.
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One instrument per row, and a name that must not travel.
        const instrument_key key("NASDAQ", QStringLiteral("T%1").arg(++row), QStringLiteral("名称"));
        c.subscribe(key);
        // This looks at the message id alone, which an earlier row may share, as with the two
        // K-line rows. The next wait narrows the match to this row's instrument.
        ASSERT_TRUE(server.waitFor([&](const QuoteRequest& r) { return r.msgId == c.msgId; }, 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Seen(server, key, quote::SubOn).size() == 1; }, 15000));
        const QuoteRequest on = Seen(server, key, quote::SubOn).value(0);
        EXPECT_EQ(on.msgId, c.msgId);
        // Rows without a period expect kAbsent, so a period sent by mistake with, say, a snapshot
        // would fail here.
        EXPECT_EQ(on.number("Period"), c.period);
        if (c.msgId == vexaproto::Msg_Quotation_ReqTick) {
            // SubscribeTick is given no limit, yet its request carries -100. In a one-shot request
            // the limit comes from the caller instead.
            EXPECT_EQ(on.number("Limits"), -100);
        }
        if (c.msgId == vexaproto::Msg_Quotation_ReqKline) {
            // The K-line call passes only an instrument and a period, so all three range fields
            // are expected to read LLONG_MIN.
            EXPECT_EQ(on.number("Begintime"), LLONG_MIN);
            EXPECT_EQ(on.number("Endtime"), LLONG_MIN);
            EXPECT_EQ(on.number("Limits"), LLONG_MIN);
        }
        // Live subscriptions are looked up by connection, so the connection id is taken from the
        // request that arrived.
        EXPECT_EQ(server.liveSubscriptions(on.connectionId).value(on.subscriptionKey()), 1);

        // The unsubscription names the same subscription and ends it.
        c.unsubscribe(key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Seen(server, key, quote::SubOff).size() == 1; }, 15000));
        const QuoteRequest off = Seen(server, key, quote::SubOff).value(0);
        // The keys must match exactly, since the server entry made by the first request is the one
        // that has to disappear.
        EXPECT_EQ(off.subscriptionKey(), on.subscriptionKey());
        // Tests for the entry itself: a key left behind with a count of 0 would fail too.
        EXPECT_FALSE(server.liveSubscriptions(on.connectionId).contains(on.subscriptionKey()));
    }
}

// Sends two tick requests for the same instrument, differing only in their end id, and checks that
// each answer comes back under the id its call returned.
TEST(QuoteCenterApi, OneShotTickRequestCarriesItsRangeAndItsAnswerTheReturnedId)
{
    KestTest::QuoteTestServer& server = QuoteApiLoopback::Instance().server();
    // The handler is set for the message id, which subscriptions use as well, so it answers only
    // SubNone and returns an empty list for others.
    server.setAnswer(vexaproto::Msg_Quotation_ReqTick, [](const QuoteRequest& r) {
        quote::ResponseTick body;
        // The tick id follows from the requested range: EndID 500 gives tick 499, and EndID 400
        // gives tick 399.
        body.add_tickdata()->set_id(r.number("EndID") - 1);
        return r.sub() == quote::SubNone ? QList<QByteArray>{KestTest::QuoteTestServer::reply(r, body)}
                                         : QList<QByteArray>{};
    });
    QList<VornQtQutoteDataCenterResponseInfo> answers;
    // The connection handle is kept because the lambda writes to a local list while the data
    // center outlives this test; the link has to be cut before the list goes.
    const QMetaObject::Connection watch = QObject::connect(
        QuoteApiLoopback::center(), &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveTick,
        [&answers](VornQtDataModuleQuoteResponseTick*, VornQtQutoteDataCenterResponseInfo info) { answers << info; });

    const instrument_key key("HKSE", "00005");
    InstrumentQuoteRequest request;
    const VornQtQutoteDataCenterRequestInfo first = request.RequestUnsubTick(key, 0, 500, -20);
    // Sent without waiting for the first answer, so both requests can be open together and only
    // their ids tell the answers apart.
    const VornQtQutoteDataCenterRequestInfo second = request.RequestUnsubTick(key, 0, 400, -20);
    ASSERT_NE(first.reqID, 0u);
    ASSERT_NE(second.reqID, first.reqID);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, 15000));
    // With both answers in, later ticks from other tests must no longer reach the local list.
    QObject::disconnect(watch);
    // The server is shared by the process, so the tick handler is removed before another test asks
    // for ticks.
    server.clearAnswers();

    const QList<QuoteRequest> sent = Seen(server, key, quote::SubNone);
    ASSERT_EQ(sent.size(), 2);
    // The id returned to the caller is the one that travelled, which ties the sent request to its
    // answer.
    EXPECT_EQ(sent[0].reqId, first.reqID);
    EXPECT_EQ(sent[0].msgId, vexaproto::Msg_Quotation_ReqTick);
    EXPECT_EQ(sent[0].number("StartID"), 0);
    EXPECT_EQ(sent[0].number("EndID"), 500);
    EXPECT_EQ(sent[0].number("Limits"), -20);
    EXPECT_EQ(sent[1].number("EndID"), 400);
    // Answers are expected in sending order: the 500 request first, then the 400 one.
    EXPECT_EQ(answers[0].reqID, first.reqID);
    EXPECT_EQ(answers[1].reqID, second.reqID);
    // One-shot: no subscription is left at the server.
    EXPECT_TRUE(Seen(server, key, quote::SubOn).isEmpty());
}

} // namespace
