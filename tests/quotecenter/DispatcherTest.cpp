// The live-quote dispatcher, the request-object base and the factory, against a loopback
// quote server and the real data center of the entry object.
#include "CGlobalVar.h"
#include "CInstrumentCache.h"
#include "CQuoteDispathCenter.h"
#include "CQuoteFactory.h"
#include "InstrumentQuoteRequest.h"
#include "LogRecorder.h"
#include "QStringPrint.h"
#include "QuoteApiLoopback.h"
#include "QuoteReplyFeed.h"
#include "RecordingRequestObj.h"
#include "VornQtQuoteDataCenter.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// Readable logs in failure messages.
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace {

using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;
using QuoteCenterTest::QuoteApiLoopback;
using QuoteCenterTest::RecordingRequestObj;
namespace Quote = Tavrel::DataModule::Quote;

// An upper limit only: the waits end as soon as their condition holds.
constexpr int kWaitMs = 15000;

// A view with slots for the static signal, connected by signature text.
class StaticView : public QObject
{
    Q_OBJECT
public:
    QStringList seen;

public slots:
    // The connections below name this slot by its signature text, so a change of its name or
    // parameter types must be repeated in those strings, or the connection is refused at run time.
    void onStatic(CStaticShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
    {
        // For an instrument D0001 answered by the fixture this gives "first D0001 HKSE/D0001".
        seen << QStringLiteral("%1 %2/%3")
                    .arg(info->m_items[CStaticShowInfo::NAME].text, QString::fromStdString(common.exchange),
                         QString::fromStdString(common.code));
    }
};

// The instrument name is the part that tests vary: "first ..." comes from the automatic answer and
// "second" from a later push, which shows whose content was kept.
quote::ResponseStatic StaticBody(const std::string& code, const std::string& name)
{
    quote::ResponseStatic body;
    body.set_sub(quote::SubOn);
    quote::Static* row = body.add_staticdata();
    row->set_exchangeid("HKSE");
    row->set_exchangename("HKSE");
    row->set_instrumentid(code);
    row->set_instrumentname(name);
    row->mutable_tradetime()->set_timezone(8);
    row->set_tradingunit(100);
    return body;
}

quote::ResponseDyna DynaBody(double price)
{
    quote::ResponseDyna body;
    body.set_sub(quote::SubOn);
    body.add_dynadata()->set_lastprice(price);
    return body;
}

// For three rows the ids are 100, 101 and 102 and the prices 10, 11 and 12. The tests tell answers
// apart by their row count.
quote::ResponseTick TickBody(int rows)
{
    quote::ResponseTick body;
    for (int i = 0; i < rows; ++i) {
        quote::Tick* tick = body.add_tickdata();
        tick->set_id(100 + i);
        tick->set_price(10 + i);
        tick->set_volume(100);
    }
    return body;
}

// Runs the process-wide dispatcher against the loopback server. Recording objects write their
// deliveries into the shared log as "<name> <kind> <message id>". An id such as 1026 marks data
// that came through the data center, while 1 marks data handed out from the cache. Tests compare
// this log with the requests the server saw, which shows both who was served and what was sent for
// it.
class Dispatcher : public ::testing::Test
{
public:
    void SetUp() override
    {
        server = &QuoteApiLoopback::Instance().server();
        d = CQuoteDispathCenter::GetInstance();
        // The dispatcher and the server outlive each test, so registrations and answers left over
        // from an earlier one are dropped before new answers are set.
        d->UnInit();
        server->clearAnswers();
        // Every subscription is answered at once with one row of its kind.
        server->setAnswer(vexaproto::Msg_Quotation_ReqStatic, [](const QuoteRequest& r) {
            // Only a subscription gets an answer; ending one is met with an empty list. The name
            // holds the code, so the text can be traced back to its instrument.
            return r.sub() == quote::SubOn
                ? QList<QByteArray>{QuoteTestServer::reply(r, StaticBody(r.instrument(), "first " + r.instrument()))}
                : QList<QByteArray>{};
        });
        quote::ResponseStatistics statistics;
        statistics.add_statisticsdata()->set_precloseprice(10);
        server->answerWith(vexaproto::Msg_Quotation_ReqStatistics, statistics);
        for (int msg : {vexaproto::Msg_Quotation_ReqDyna, vexaproto::Msg_Quotation_ReqDynaPre,
                        vexaproto::Msg_Quotation_ReqDynaPost})
            server->answerWith(msg, DynaBody(10.5));
        quote::ResponseMmp mmp;
        mmp.add_mmpdata()->add_buyprice(10.4);
        server->answerWith(vexaproto::Msg_Quotation_ReqMMP, mmp);
        quote::ResponseLevel2 level2;
        level2.add_level2data()->add_buyprice(10.4);
        server->answerWith(vexaproto::Msg_Quotation_ReqLevel2, level2);
        quote::ResponseInstStatus status;
        status.add_inststatusdata()->set_statustype(quote::TypeInst_Trade_Ing);
        server->answerWith(vexaproto::Msg_Quotation_ReqInstrumentStatus, status);
        // A subscription's first ticks (which the dispatcher leaves alone), and three rows for
        // a one-shot request.
        server->setAnswer(vexaproto::Msg_Quotation_ReqTick, [](const QuoteRequest& r) {
            // SubOff gets nothing, the one-shot SubNone gets three rows and a subscription one, so
            // the row count tells which request an answer belongs to.
            if (r.sub() == quote::SubOff)
                return QList<QByteArray>{};
            return QList<QByteArray>{QuoteTestServer::reply(r, TickBody(r.sub() == quote::SubNone ? 3 : 1))};
        });
        // Two bars, which is why the K-line test expects "2 rows".
        quote::ResponseKline kline;
        kline.add_klinedata()->set_close(10);
        kline.add_klinedata()->set_close(11);
        server->answerWith(vexaproto::Msg_Quotation_ReqKline, kline);
    }

    void TearDown() override
    {
        d->UnInit();
        server->clearAnswers();
    }

    // An instrument no other test of the process uses.
    static instrument_key Fresh()
    {
        // The counter runs on across tests and gives D0001, D0002 and so on. The instrument cache
        // is shared by the process, so a code used twice could be served from an entry made by an
        // earlier test.
        static int n = 0;
        return instrument_key(QStringLiteral("HKSE"), QStringLiteral("D%1").arg(++n, 4, 10, QLatin1Char('0')));
    }

    // The tests count these to prove that no second subscription was sent, so message,
    // subscription kind, market and code must all match.
    QList<QuoteRequest> Seen(const instrument_key& key, int msgId, int sub) const
    {
        return server->requests([&](const QuoteRequest& r) {
            return r.msgId == msgId && r.sub() == sub && r.market() == key.exchange.toStdString()
                && r.instrument() == key.code.toStdString();
        });
    }

    // Sends a push of the subscription (key, request message id) as the server would.
    void Push(const instrument_key& key, int requestMsgId, const google::protobuf::Message& body)
    {
        // The push goes out under the request id of the latest subscription, so the instrument
        // must have been subscribed before. An answer's message id is the request's plus one,
        // which is how a push for ReqDyna is logged as 1026.
        const QList<QuoteRequest> on = Seen(key, requestMsgId, quote::SubOn);
        ASSERT_FALSE(on.isEmpty());
        server->send(QuoteTestServer::envelope(on.last().reqId, requestMsgId + 1, &body));
    }

    // The wait runs the event loop, and answers from the server are delivered during it. Without
    // such a wait, a test sees just what was delivered inside its own calls.
    static bool WaitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, kWaitMs); }
    // Compares whole entries, so "a dyna 1" is not found in a log that holds "a dyna 1026".
    static bool Has(const QStringList& log, const QString& entry) { return log.contains(entry); }

    // One list for all objects of a test, so it also shows the order of deliveries between them.
    QStringList log;
    KestTest::QuoteTestServer* server = nullptr;
    CQuoteDispathCenter* d = nullptr;
};

// Follows one subscription through its life: opened by the first object, shared with the second
// from the cache, kept when the first leaves, ended by the last and opened anew afterwards.
TEST_F(Dispatcher, TwoObjectsShareOneSubscriptionServedFromTheCacheAndTheLastOneEndsIt)
{
    const instrument_key key = Fresh();
    const QString& ex = key.exchange;
    const QString& code = key.code;
    RecordingRequestObj a("a", &log), b("b", &log), stranger("s", &log);

    // The static request comes first and its answer is awaited, because the replies of other kinds
    // need the cache entry it creates.
    a.Request(ex, code);
    EXPECT_TRUE(a.requested());
    ASSERT_TRUE(WaitFor([&] { return Has(log, "a static 1038"); }));
    d->RegisterDyna(ex, code, &a);
    ASSERT_TRUE(WaitFor([&] { return Has(log, "a dyna 1026"); }));

    // The second object is served inside the call, from the cache, with a context made here.
    log.clear();
    d->RegisterDyna(ex, code, &b);
    // Checked without a wait: the delivery has to be complete when RegisterDyna returns.
    EXPECT_EQ(log, QStringList{"b dyna 1"});
    // No second subscription: the data center would answer it to every receiver.
    QTest::qWait(200); // nothing more comes
    EXPECT_EQ(log, QStringList{"b dyna 1"});
    EXPECT_EQ(Seen(key, vexaproto::Msg_Quotation_ReqDyna, quote::SubOn).size(), 1);

    // A stranger leaving (the instrument, or another one) stops nobody's quotes.
    d->UnRegisterDyna(ex, code, &stranger);
    // Neither call may end the subscription: the stranger never registered, and the second code is
    // not known at all. The push that follows proves that both holders are still served.
    d->UnRegisterDyna(ex, "NOTHERE", &stranger);
    log.clear();
    Push(key, vexaproto::Msg_Quotation_ReqDyna, DynaBody(10.6));
    ASSERT_TRUE(WaitFor([&] { return Has(log, "a dyna 1026") && Has(log, "b dyna 1026"); }));

    // The first to leave gets nothing more; the subscription stays for the other.
    d->UnRegisterDyna(ex, code, &a);
    log.clear();
    Push(key, vexaproto::Msg_Quotation_ReqDyna, DynaBody(10.7));
    ASSERT_TRUE(WaitFor([&] { return Has(log, "b dyna 1026"); }));
    QTest::qWait(100); // no more quotes for the one that left
    EXPECT_EQ(log, QStringList{"b dyna 1026"});
    EXPECT_TRUE(Seen(key, vexaproto::Msg_Quotation_ReqDyna, quote::SubOff).isEmpty());

    // The last one ends it, once.
    d->UnRegisterDyna(ex, code, &b);
    // The sending is asynchronous, so the request is awaited. Unregistering b once more must add
    // nothing to this count.
    ASSERT_TRUE(WaitFor([&] { return Seen(key, vexaproto::Msg_Quotation_ReqDyna, quote::SubOff).size() == 1; }));
    d->UnRegisterDyna(ex, code, &b);
    a.CancelRequest();
    // The end of the static subscription is asked for after the repeated dyna unregistration, so
    // waiting for it gives a wrongly repeated request time to show up before the count below.
    ASSERT_TRUE(WaitFor([&] { return Seen(key, vexaproto::Msg_Quotation_ReqStatic, quote::SubOff).size() == 1; }));
    const QuoteRequest on = Seen(key, vexaproto::Msg_Quotation_ReqDyna, quote::SubOn).value(0);
    EXPECT_FALSE(server->liveSubscriptions(on.connectionId).contains(on.subscriptionKey()));
    EXPECT_EQ(Seen(key, vexaproto::Msg_Quotation_ReqDyna, quote::SubOff).size(), 1);

    // A later registration subscribes again rather than being served from the cache.
    log.clear();
    d->RegisterDyna(ex, code, &a);
    // An immediate entry such as "a dyna 1" would mean that stale cached data was served for a
    // subscription that had ended.
    EXPECT_TRUE(log.isEmpty());
    ASSERT_TRUE(WaitFor([&] { return Seen(key, vexaproto::Msg_Quotation_ReqDyna, quote::SubOn).size() == 2; }));
    d->UnRegisterDyna(ex, code, &a);
}

// Table test: each case prepares its own objects and instrument, adds notes of its own to the log
// and has the log compared at the end. Notes such as "status registered" mark the point where a
// call returned, so entries ahead of them were delivered inside that call.
TEST_F(Dispatcher, RepliesReachTheRegistrantsTheirKindNames)
{
    using Objects = std::vector<std::unique_ptr<RecordingRequestObj>>;
    struct Case
    {
        const char* name;
        // Sets up objects for the instrument and makes the replies come; returns when the
        // last expected delivery is in (or the reply the case waits for).
        std::function<void(Dispatcher&, const instrument_key&, Objects&)> run;
        // "<code>" stands for the instrument's code, which is not known until the case runs.
        QStringList expected;
        // Set where deliveries to several objects, or of several kinds, may come in either order;
        // both lists are then sorted before they are compared.
        bool anyOrder;
    };
    // The vector holds pointers, so the raw pointer returned here stays valid when the vector
    // grows. The objects live until the end of the case.
    const auto make = [this](Objects& objects, const char* name) {
        objects.push_back(std::make_unique<RecordingRequestObj>(name, &log));
        return objects.back().get();
    };
    const QList<Case> cases = {
        {"a reply of another kind for an instrument without a cache entry is dropped",
         [&](Dispatcher& t, const instrument_key& key, Objects& objects) {
             RecordingRequestObj* a = make(objects, "a");
             bool answered = false;
             // A dropped reply leaves no entry to wait for, so the test listens to the data center
             // itself to learn that the reply came. Had it been delivered, an "a statistics" entry
             // would make the log differ.
             const QMetaObject::Connection probe = QObject::connect(
                 QuoteApiLoopback::center(), &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatistics,
                 [&](VornQtDataModuleQuoteResponseStatistics*, const VornQtQutoteDataCenterResponseInfo& info) {
                     answered = answered || info.code == key.code.toStdString();
                 });
             t.d->RegisterStatistics(key.exchange, key.code, a);
             EXPECT_TRUE(WaitFor([&] { return answered; }));
             QObject::disconnect(probe);
             if (!CInstrumentCache::GetInstance()->Find(key.exchange, key.code))
                 t.log << "no cache entry";
         },
         {"no cache entry"}, false},

        {"a second static reply reaches every static registrant and keeps the first content",
         [&](Dispatcher& t, const instrument_key& key, Objects& objects) {
             RecordingRequestObj* a = make(objects, "a");
             RecordingRequestObj* b = make(objects, "b");
             a->Request(key.exchange, key.code);
             b->Request(key.exchange, key.code);
             // Two objects with one answer each give two entries, and the push adds two more. That
             // makes four before the cache is read.
             ASSERT_TRUE(WaitFor([&] { return t.log.size() == 2; }));
             t.Push(key, vexaproto::Msg_Quotation_ReqStatic, StaticBody(key.code.toStdString(), "second"));
             ASSERT_TRUE(WaitFor([&] { return t.log.size() == 4; }));
             const CInstrumentInfo* entry = CInstrumentCache::GetInstance()->Find(key.exchange, key.code);
             ASSERT_NE(entry, nullptr);
             // The name in the cache must still start with "first": the push was delivered to both
             // objects but did not replace the stored content.
             t.log << "cached " + entry->m_static.m_items[CStaticShowInfo::NAME].text;
         },
         {"a static 1038", "a static 1038", "b static 1038", "b static 1038", "cached first <code>"},
         true},

        {"pre- and post-market snapshots reach the real-time registrants, not the session ones",
         [&](Dispatcher& t, const instrument_key& key, Objects& objects) {
             // The object `session` makes the pre- and post-market subscriptions but gets no
             // entry, while `a`, registered for real-time quotes alone, receives both snapshots.
             RecordingRequestObj* a = make(objects, "a");
             RecordingRequestObj* session = make(objects, "session");
             a->Request(key.exchange, key.code);
             ASSERT_TRUE(WaitFor([&] { return Has(t.log, "a static 1038"); }));
             t.d->RegisterDyna(key.exchange, key.code, a);
             ASSERT_TRUE(WaitFor([&] { return Has(t.log, "a dyna 1026"); }));
             t.d->RegisterDynaPre(key.exchange, key.code, session);
             t.d->RegisterDynaPost(key.exchange, key.code, session);
             ASSERT_TRUE(WaitFor([&] { return Has(t.log, "a pre 1050") && Has(t.log, "a post 1052"); }));
         },
         {"a static 1038", "a dyna 1026", "a pre 1050", "a post 1052"}, true},

        {"a level-2 registration is served the cached level-2 book at once, then the cached status",
         [&](Dispatcher& t, const instrument_key& key, Objects& objects) {
             RecordingRequestObj* a = make(objects, "a");
             RecordingRequestObj* b = make(objects, "b");
             a->Request(key.exchange, key.code);
             ASSERT_TRUE(WaitFor([&] { return Has(t.log, "a static 1038"); }));
             t.d->RegisterStatus(key.exchange, key.code, a);
             t.log << "status registered";
             ASSERT_TRUE(WaitFor([&] { return Has(t.log, "a status 1042"); }));
             // b joins before any level-2 data came.
             t.d->RegisterMMPLevel2(key.exchange, key.code, a);
             // At this point a's level-2 request has no answer yet, but b is still served inside
             // the call: first the book as the cache holds it, then the status that a's
             // subscription has brought. Both carry the id 1 and come before the note "level 2
             // registered".
             t.d->RegisterMMPLevel2(key.exchange, key.code, b);
             t.log << "level 2 registered";
             ASSERT_TRUE(WaitFor([&] { return Has(t.log, "a level2 1046") && Has(t.log, "b level2 1046"); }));
             // Only the last two entries, one for each object, may come in either order, so just
             // these are sorted and the order of the rest is still checked.
             std::sort(t.log.end() - 2, t.log.end());
         },
         {"a static 1038", "status registered", "a status 1042", "b level2 1", "b status 1", "level 2 registered",
          "a level2 1046", "b level2 1046"},
         false},

        {"a status registration of a followed instrument is served the cached status at once",
         [&](Dispatcher& t, const instrument_key& key, Objects& objects) {
             RecordingRequestObj* a = make(objects, "a");
             RecordingRequestObj* b = make(objects, "b");
             a->Request(key.exchange, key.code);
             ASSERT_TRUE(WaitFor([&] { return Has(t.log, "a static 1038"); }));
             t.d->RegisterStatus(key.exchange, key.code, a);
             ASSERT_TRUE(WaitFor([&] { return Has(t.log, "a status 1042"); }));
             // The status is already followed for a, so b gets it from the cache before the call
             // returns, and the server still counts one subscription.
             t.d->RegisterStatus(key.exchange, key.code, b);
             t.log << "b registered";
             t.log << QStringLiteral("%1 status subscriptions")
                          .arg(t.Seen(key, vexaproto::Msg_Quotation_ReqInstrumentStatus, quote::SubOn).size());
         },
         {"a static 1038", "a status 1042", "b status 1", "b registered", "1 status subscriptions"}, false},

        {"one-shot tick answers reach every tick registrant and leave the cached ticks",
         [&](Dispatcher& t, const instrument_key& key, Objects& objects) {
             RecordingRequestObj* a = make(objects, "a");
             RecordingRequestObj* b = make(objects, "b");
             a->Request(key.exchange, key.code);
             ASSERT_TRUE(WaitFor([&] { return Has(t.log, "a static 1038"); }));
             t.d->RegisterTick(key.exchange, key.code, a);
             t.d->RegisterTick(key.exchange, key.code, b);
             // Waits for the subscription to reach the server, because its first ticks leave no
             // entry in the log that could be awaited.
             ASSERT_TRUE(WaitFor([&] { return !t.Seen(key, vexaproto::Msg_Quotation_ReqTick, quote::SubOn).isEmpty(); }));
             quint64 answered = 0;
             for (RecordingRequestObj* o : {a, b})
                 QObject::connect(o, &CRequestObj::Quote_signal_UnsubTick,
                                  [&t, &answered, o](CTickShowInfo* rows, const VornQtQuoteDataCenterCommonInfo& c) {
                                      t.log << QStringLiteral("%1 one-shot %2 rows").arg(o->name).arg(rows->Count());
                                      answered = c.reqID;
                                  });
             // The end id 500 and the limit -20 must arrive at the server unchanged, sign
             // included. The returned request id is what links the answer to this call.
             const VornQtQutoteDataCenterRequestInfo request = t.d->ReqUnsubTick(key.exchange, key.code, 0, 500, -20, a);
             ASSERT_NE(request.reqID, 0u);
             ASSERT_TRUE(WaitFor([&] { return t.log.filter("one-shot").size() == 2; }));
             // Both objects get the answer, though a alone asked for it, and it carries the id of
             // the request.
             EXPECT_EQ(answered, request.reqID);
             const QuoteRequest sent = t.Seen(key, vexaproto::Msg_Quotation_ReqTick, quote::SubNone).value(0);
             EXPECT_EQ(sent.number("EndID"), 500);
             EXPECT_EQ(sent.number("Limits"), -20);
             // Zero rows: neither the subscription's first tick nor the three one-shot rows were
             // put into the cache.
             t.log << QStringLiteral("cached %1 rows")
                          .arg(CInstrumentCache::GetInstance()->Find(key.exchange, key.code)->m_tick.Count());
         },
         {"a static 1038", "a one-shot 3 rows", "b one-shot 3 rows", "cached 0 rows"}, true},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Objects objects;
        // A new instrument for each case, so no case can be served from what an earlier one left
        // in the cache.
        const instrument_key key = Fresh();
        c.run(*this, key, objects);
        QStringList expected = c.expected;
        expected.replaceInStrings("<code>", key.code);
        QStringList actual = log;
        if (c.anyOrder) {
            expected.sort();
            actual.sort();
        }
        EXPECT_EQ(actual, expected);
        // Ends the subscriptions of this case while its objects still exist; they are destroyed
        // when the loop body ends.
        for (auto& o : objects)
            o->CancelRequest();
    }
}

// A data center made anew numbers its requests from the start again: a push goes by the
// instrument it names, even where its request id once carried another instrument's pushes.
TEST_F(Dispatcher, APushGoesToTheInstrumentItNamesWhateverItsRequestIdCarriedBefore)
{
    const instrument_key first = Fresh();
    const instrument_key second = Fresh();
    RecordingRequestObj a("a", &log);
    RecordingRequestObj b("b", &log);
    a.Request(first.exchange, first.code);
    b.Request(second.exchange, second.code);
    d->RegisterDyna(first.exchange, first.code, &a);
    d->RegisterDyna(second.exchange, second.code, &b);
    ASSERT_TRUE(WaitFor([&] { return Has(log, "a dyna 1026") && Has(log, "b dyna 1026"); }));
    log.clear();

    std::string error;
    const auto reply = QuoteFeed::Decoded(QuoteFeed::Kind::Dyna, {"LastPrice: 11"}, &error);
    ASSERT_TRUE(reply) << error;
    // The decoded reply comes as a base type, and the signal needs the concrete one. The null
    // check guards against a reply of another kind.
    auto* dyna = dynamic_cast<VornQtDataModuleQuoteResponseDyna*>(reply.get());
    ASSERT_NE(dyna, nullptr);
    VornQtQutoteDataCenterResponseInfo info;
    // The same made-up request id is used for both instruments, so the exchange and the code are
    // all that can tell the pushes apart.
    info.reqID = 987654;
    info.msgID = 1026;
    // The third round returns to the first instrument, which would fail if the id were remembered
    // as belonging to the second.
    for (const instrument_key& key : {first, second, first}) {
        info.exchange = key.exchange.toStdString();
        info.code = key.code.toStdString();
        emit QuoteApiLoopback::center()->Signal_Vorn_QuoteDataCenter_ReceiveSubscribeDyna(dyna, info);
    }
    // The signal is emitted in this thread and delivered directly, so the log is complete without
    // a wait.
    EXPECT_EQ(log, (QStringList{"a dyna 1026", "b dyna 1026", "a dyna 1026"}));
    d->UnRegisterDyna(first.exchange, first.code, &a);
    d->UnRegisterDyna(second.exchange, second.code, &b);
}

// Lets receivers change the list of registrants in the middle of a delivery: one leaves and
// registers another, the next destroys the two that would follow. Objects that are gone must be
// skipped, and one that joined must wait for the next push.
TEST_F(Dispatcher, FanOutRunsOverACopyThatSendersMayChange)
{
    const instrument_key key = Fresh();
    const QString& ex = key.exchange;
    const QString& code = key.code;
    // The fan-out visits objects in address order: the roles follow that order.
    std::vector<RecordingRequestObj*> objects;
    for (int i = 0; i < 4; ++i)
        objects.push_back(new RecordingRequestObj(QString(), &log));
    // Roles are given out after sorting by address, so that the leaver is visited first, then the
    // destroyer, and the two victims are still to come when the destroyer acts.
    std::sort(objects.begin(), objects.end());
    RecordingRequestObj* leaver = objects[0];
    RecordingRequestObj* destroyer = objects[1];
    // These guards turn null when their object is deleted, so the test can check for that without
    // touching a dead object.
    QPointer<RecordingRequestObj> cancelled = objects[2];
    QPointer<RecordingRequestObj> deleted = objects[3];
    const QStringList names{"leaver", "destroyer", "cancelled", "deleted"};
    for (int i = 0; i < 4; ++i) {
        objects[std::size_t(i)]->name = names[i];
        objects[std::size_t(i)]->Request(ex, code);
        d->RegisterDyna(ex, code, objects[std::size_t(i)]);
    }
    ASSERT_TRUE(WaitFor([&] { return log.filter(" dyna 1026").size() == 4; }));

    RecordingRequestObj newcomer("newcomer", &log);
    newcomer.Serve(ex, code);
    // Shared by both hooks and cleared by the destroyer, so the changes happen during the first
    // push alone. The leaver's hook runs before that, because it has the lower address.
    bool armed = true;
    leaver->hook = [&](const QString& kind, const VornQtQutoteDataCenterResponseInfo&) {
        if (kind != "dyna" || !armed)
            return;
        d->UnRegisterDyna(ex, code, leaver);
        d->RegisterDyna(ex, code, &newcomer);
    };
    destroyer->hook = [&](const QString& kind, const VornQtQutoteDataCenterResponseInfo&) {
        if (kind != "dyna" || !armed)
            return;
        armed = false;
        // Two ways of vanishing: DestroyObj cancels at once and leaves the deletion for later,
        // while the plain delete removes the object on the spot.
        CQuoteFactory::DestroyObj(cancelled);
        delete deleted.data();
    };

    log.clear();
    Push(key, vexaproto::Msg_Quotation_ReqDyna, DynaBody(11));
    // The destroyer's entry is the last one expected, so when it is there the delivery round has
    // passed the point where the others could go wrong.
    ASSERT_TRUE(WaitFor([&] { return Has(log, "destroyer dyna 1026"); }));
    // The newcomer was served once, from the cache, inside the registration; the two ended
    // objects got nothing after the destroyer's call.
    EXPECT_EQ(log, (QStringList{"leaver dyna 1026", "newcomer dyna 1", "destroyer dyna 1026"}));
    // The later deletion needs the event loop to run, so it is awaited, while the directly deleted
    // object must be gone already.
    EXPECT_TRUE(WaitFor([&] { return cancelled.isNull(); }));
    EXPECT_TRUE(deleted.isNull());

    log.clear();
    Push(key, vexaproto::Msg_Quotation_ReqDyna, DynaBody(12));
    ASSERT_TRUE(WaitFor([&] { return log.size() == 2; }));
    QStringList second = log;
    // The newcomer's address relative to the destroyer's is not known, so the order of these two
    // is not fixed.
    second.sort();
    EXPECT_EQ(second, (QStringList{"destroyer dyna 1026", "newcomer dyna 1026"}));

    // Destroying the holders ended nothing that others still hold; the last two end it.
    EXPECT_TRUE(Seen(key, vexaproto::Msg_Quotation_ReqDyna, quote::SubOff).isEmpty());
    // The newcomer and the destroyer are the last holders of the real-time quotes. The leaver gave
    // those up but still holds the static data, so it has to cancel as well before that
    // subscription ends.
    newcomer.CancelRequest();
    destroyer->CancelRequest();
    leaver->CancelRequest();
    ASSERT_TRUE(WaitFor([&] { return Seen(key, vexaproto::Msg_Quotation_ReqDyna, quote::SubOff).size() == 1; }));
    ASSERT_TRUE(WaitFor([&] { return Seen(key, vexaproto::Msg_Quotation_ReqStatic, quote::SubOff).size() == 1; }));
    delete leaver;
    delete destroyer;
}

// Registers the same receiver twice for one period, then destroys it without unregistering, and
// checks that the subscription stays single and still has to be ended by an explicit call.
TEST_F(Dispatcher, KlineSubscriptionIsKeptOnceAndADestroyedReceiverGetsNothing)
{
    const instrument_key key = Fresh();
    auto* receiver = new RecordingRequestObj("k", &log);
    d->RegisterKline(key.exchange, key.code, Quote::Day, receiver);
    d->RegisterKline(key.exchange, key.code, Quote::Day, receiver);
    ASSERT_TRUE(WaitFor([&] { return Has(log, "k kline 2 rows"); }));
    QTest::qWait(200); // a second subscription would be answered in this time
    // One subscription: a second one would have been answered again from the data center's cache.
    EXPECT_EQ(log, QStringList{"k kline 2 rows"});
    EXPECT_EQ(Seen(key, vexaproto::Msg_Quotation_ReqKline, quote::SubOn).size(), 1);

    // A first K-line answer after the receiver is gone reaches nobody.
    delete receiver;
    log.clear();
    bool answered = false;
    const QMetaObject::Connection probe = QObject::connect(
        QuoteApiLoopback::center(), &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeKLine,
        [&](VornQtDataModuleQuoteResponseKLine*, const VornQtQutoteDataCenterResponseInfo&) { answered = true; });
    // A separate request for another period makes a K-line answer pass through the data center
    // while the receiver is gone. The probe tells when that has happened, since the log is
    // expected to stay empty.
    InstrumentQuoteRequest other;
    other.SubscribeKLine(key, Quote::Min5);
    ASSERT_TRUE(WaitFor([&] { return answered; }));
    QObject::disconnect(probe);
    other.UnsubscribeKLine(key, Quote::Min5);
    EXPECT_TRUE(log.isEmpty());

    // One unregistration ends the subscription; a second one sends nothing.
    d->UnRegisterKline(key.exchange, key.code, Quote::Day, nullptr);
    // The period is part of the filter because the Min5 subscription above was ended for the same
    // instrument and would be counted too.
    ASSERT_TRUE(WaitFor([&] {
        return server->requests([&](const QuoteRequest& r) {
                   return r.msgId == vexaproto::Msg_Quotation_ReqKline && r.sub() == quote::SubOff
                       && r.number("Period") == Quote::Day && r.instrument() == key.code.toStdString();
               }).size() == 1;
    }));
    const QuoteRequest on = Seen(key, vexaproto::Msg_Quotation_ReqKline, quote::SubOn).value(0);
    EXPECT_FALSE(server->liveSubscriptions(on.connectionId).contains(on.subscriptionKey()));
    d->UnRegisterKline(key.exchange, key.code, Quote::Day, nullptr);
    QTest::qWait(100); // nothing more is sent
    // Counted over both periods: one end for Min5 and one for Day. The repeated unregistration of
    // Day would make it three.
    EXPECT_EQ(Seen(key, vexaproto::Msg_Quotation_ReqKline, quote::SubOff).size(), 2); // Day, and Min5 above
}

// A change of colour mode must hand the cached statistics to each registered object again and ask
// for the refresh after that.
TEST_F(Dispatcher, ColourModeChangeResendsStatisticsCountsThemAndThenAsksForARefresh)
{
    const instrument_key one = Fresh();
    const instrument_key two = Fresh();
    RecordingRequestObj a("a", &log), b("b", &log), c("c", &log), idle("idle", &log);
    // Three registrations on two instruments, so the expected count of 3 shows that objects are
    // counted and not instruments.
    const std::vector<std::pair<RecordingRequestObj*, instrument_key>> registrations{{&a, one}, {&b, one}, {&c, two}};
    for (const auto& [object, key] : registrations)
        object->Request(key.exchange, key.code);
    ASSERT_TRUE(WaitFor([&] { return log.filter(" static 1038").size() == 3; }));
    for (const auto& [object, key] : registrations)
        d->RegisterStatistics(key.exchange, key.code, object);
    ASSERT_TRUE(WaitFor([&] { return log.filter(" statistics ").size() == 3; }));
    // Registered for another kind only: not part of the re-send.
    idle.Request(one.exchange, one.code);

    const QMetaObject::Connection refresh = QObject::connect(CGlobalVar::GetInstance(), &CGlobalVar::Signal_Refresh_Quote,
                                                             [this] { log << "refresh"; });
    log.clear();
    {
        KestTest::LogRecorder messages;
        // The re-send happens inside this emit and comes from the cache, hence the id 1 and no
        // wait before the log is checked.
        emit CGlobalVar::GetInstance()->changeColorMode();
        EXPECT_TRUE(messages.Messages(QtDebugMsg).contains("objVect_size 3")) << messages.Messages().join(QLatin1Char('\n')).toStdString();
    }
    QObject::disconnect(refresh);
    ASSERT_EQ(log.size(), 4);
    // The refresh has to come last; the three statistics entries ahead of it may be in any order
    // and are sorted below.
    EXPECT_EQ(log.last(), "refresh");
    QStringList resent = log.mid(0, 3);
    resent.sort();
    EXPECT_EQ(resent, (QStringList{"a statistics 1", "b statistics 1", "c statistics 1"}));
    for (RecordingRequestObj* o : {&a, &b, &c, &idle})
        o->CancelRequest();
}

TEST_F(Dispatcher, ViewsConnectBySignatureTextAndOnlyByTheExactOne)
{
    const instrument_key key = Fresh();
    RecordingRequestObj object("o", &log);
    StaticView direct, queued;
    // Qt compares signatures in normalized form, where spaces and a const reference make no
    // difference. Apart from that, the text must match the signal exactly, and a mismatch shows at
    // run time and not when compiling.
    EXPECT_TRUE(QObject::connect(&object, SIGNAL(quote_signal_static(CStaticShowInfo*, const VornQtQuoteDataCenterCommonInfo &)),
                                 &direct, SLOT(onStatic(CStaticShowInfo*, const VornQtQuoteDataCenterCommonInfo&))));
    // The order panel's form: by value, queued.
    EXPECT_TRUE(QObject::connect(&object, "2quote_signal_static(CStaticShowInfo*,VornQtQuoteDataCenterCommonInfo)",
                                 &queued, SLOT(onStatic(CStaticShowInfo*, const VornQtQuoteDataCenterCommonInfo&)),
                                 Qt::QueuedConnection));
    {
        KestTest::LogRecorder quiet; // Qt warns about each refused connection
        // Each string breaks one thing: a misspelt name, another argument type, a capital first
        // letter, and the tick signal written in lower case. All of them must be refused.
        for (const char* wrong : {"2quote_signal_statc(CStaticShowInfo*, const VornQtQuoteDataCenterCommonInfo &)",
                                  "2quote_signal_static(CDynaShowInfo*, const VornQtQuoteDataCenterCommonInfo &)",
                                  "2Quote_signal_static(CStaticShowInfo*, const VornQtQuoteDataCenterCommonInfo &)",
                                  "2quote_signal_unsubtick(CTickShowInfo*, const VornQtQuoteDataCenterCommonInfo &)"}) {
            SCOPED_TRACE(wrong);
            EXPECT_FALSE(QObject::connect(&object, wrong, &direct, SLOT(onStatic(CStaticShowInfo*, const VornQtQuoteDataCenterCommonInfo&))));
        }
    }
    EXPECT_TRUE(QObject::connect(&object, "2Quote_signal_UnsubTick(CTickShowInfo*,VornQtQuoteDataCenterCommonInfo)",
                                 &direct, SLOT(deleteLater())));
    // The connection was made just to see it accepted. It is undone because `direct` lives on the
    // stack and must not be deleted by a signal.
    QObject::disconnect(&object, SIGNAL(Quote_signal_UnsubTick(CTickShowInfo*, VornQtQuoteDataCenterCommonInfo)), &direct,
                        SLOT(deleteLater()));

    object.Request(key.exchange, key.code);
    const QString expected = "first " + key.code + " HKSE/" + key.code;
    // The queued view gets its call through the event loop, so both views are awaited together.
    ASSERT_TRUE(WaitFor([&] { return direct.seen.size() == 1 && queued.seen.size() == 1; }));
    EXPECT_EQ(direct.seen, QStringList{expected});
    EXPECT_EQ(queued.seen, QStringList{expected});
    object.CancelRequest();
}

// Covers the ends of an object's life: kinds the factory refuses, the defaults of the base class,
// and destruction, which cancels at once and deletes when the event loop runs.
TEST_F(Dispatcher, FactoryMakesNothingOutsideItsKindsAndDestroyCancelsThenDeletesLater)
{
    for (int kind : {-1, 11, 12})
        EXPECT_EQ(CQuoteFactory::CreateObj(ERequestType(kind)), nullptr) << kind;
    EXPECT_EQ(CQuoteFactory::GetInstance(), CQuoteFactory::GetInstance());

    // The base's defaults: no one-shot request, a reference-data center of each object's own.
    const instrument_key key = Fresh();
    auto* active = new RecordingRequestObj("active", &log);
    auto* idle = new RecordingRequestObj("idle", &log);
    active->Serve(key.exchange, key.code);
    // The qualified name calls the base class version even if the recording class overrides it.
    // The base must return an empty context, and the check further down shows that no tick request
    // was sent.
    const VornQtQuoteDataCenterCommonInfo none = active->CRequestObj::ReqUnsubTick(0, 500, -20);
    EXPECT_EQ(none, VornQtQuoteDataCenterCommonInfo());
    EXPECT_NE(active->GetHttpRequest(), nullptr);
    // Each object has its own reference-data center, so the two pointers have to differ.
    EXPECT_NE(active->GetHttpRequest(), idle->GetHttpRequest());

    active->Request(key.exchange, key.code);
    idle->Request(key.exchange, key.code);
    ASSERT_TRUE(WaitFor([&] { return log.size() == 2; }));
    EXPECT_TRUE(Seen(key, vexaproto::Msg_Quotation_ReqTick, quote::SubNone).isEmpty());

    QPointer<RecordingRequestObj> activeGuard = active;
    QPointer<RecordingRequestObj> idleGuard = idle;
    KestTest::LogRecorder messages;
    CQuoteFactory::DestroyObj(idle);
    // Cancelled at once, deleted later: the other object keeps the subscription.
    EXPECT_FALSE(idleGuard->requested());
    // The event loop has not run since DestroyObj, so the object still exists and its state can be
    // read.
    EXPECT_FALSE(idleGuard.isNull());
    CQuoteFactory::DestroyObj(active);
    CQuoteFactory::DestroyObj(nullptr);
    // Three calls but two messages: destroying a null pointer does nothing and logs nothing.
    EXPECT_EQ(messages.Messages(QtDebugMsg).filter("destroy one obj").size(), 2);
    ASSERT_TRUE(WaitFor([&] { return activeGuard.isNull() && idleGuard.isNull(); }));
    // Both objects held the static data, so a single end is sent, after the second one has gone.
    ASSERT_TRUE(WaitFor([&] { return Seen(key, vexaproto::Msg_Quotation_ReqStatic, quote::SubOff).size() == 1; }));

    // An object that never requested anything leaves without sending anything.
    const auto sent = [this] { return server->requests([](const QuoteRequest& r) { return !r.isHeartbeat(); }).size(); };
    // The counter leaves out heartbeats, which could otherwise raise the number between the two
    // readings without any action of the object.
    const int before = sent();
    QPointer<RecordingRequestObj> never = new RecordingRequestObj("never", &log);
    CQuoteFactory::DestroyObj(never);
    ASSERT_TRUE(WaitFor([&] { return never.isNull(); }));
    QTest::qWait(100); // nothing is sent
    EXPECT_EQ(sent(), before);
}

} // namespace

#include "DispatcherTest.moc"
