/*
 * Runs a data center against a test server and turns its typed replies into text that tests can
 * compare. Recorder connects to the center's signals; a delivery picks a `rowsOf` overload by
 * reply type, is stored as a Received and is then passed to the optional hook. The body builders
 * fill the protobuf messages that the server answers with. The fixture ties these together:
 * `connectCenter()` creates what is not there yet, starts the center and waits, after which
 * `barrier()` and `seen()` let a test judge what the server received.
 */
#include "QuoteDataCenterFixture.h"

namespace QuoteDataCenterTesting {

namespace {

// Reserved for barrier requests: `seen()` drops whatever carries this market, so a test's own
// requests must use another exchange.
const char* const kMarkerExchange = "BARRIER";

} // namespace

namespace {

// The cast to Content is unchecked, so a caller must name the record type that belongs to the
// reply. A null record becomes the text "<null>" and is not skipped, which keeps the number of
// rows equal to the number of records.
template <class Content, class Text>
QStringList rowsAs(Tavrel::DataModuleQt::VornQtDataModuleResponseQuoteBase* reply, Text text)
{
    QStringList rows;
    for (auto* content : reply->GetResponseContentList())
        rows << (content ? text(*static_cast<const Content*>(content)) : QStringLiteral("<null>"));
    return rows;
}

namespace Replies = Tavrel::DataModuleQt;

} // namespace

// The default number format keeps six significant digits: 6.0 reads "6", and prices that differ
// only beyond the sixth digit read the same.
QStringList rowsOf(VornQtDataModuleQuoteResponseDyna* reply)
{
    return rowsAs<Replies::VornQtDataModuleQuoteResponseDynaContent>(
        reply, [](const auto& c) { return QString::number(c.GetLastPrice()); });
}

// Time and price share one text, so a minute at time 931 with price 1 reads "931@1".
QStringList rowsOf(VornQtDataModuleQuoteResponseMin* reply)
{
    return rowsAs<Replies::VornQtDataModuleQuoteResponseMinContent>(
        reply, [](const auto& c) { return QStringLiteral("%1@%2").arg(c.GetTime()).arg(c.GetPrice()); });
}

QStringList rowsOf(VornQtDataModuleQuoteResponseKLine* reply)
{
    return rowsAs<Replies::VornQtDataModuleQuoteResponseKLineContent>(
        reply, [](const auto& c) { return QString::number(c.GetTime()); });
}

QStringList rowsOf(VornQtDataModuleQuoteResponseTick* reply)
{
    return rowsAs<Replies::VornQtDataModuleQuoteResponseTickContent>(
        reply, [](const auto& c) { return QString::number(c.GetID()); });
}

QStringList rowsOf(VornQtDataModuleQuoteResponseStatic* reply)
{
    return rowsAs<Replies::VornQtDataModuleQuoteResponseStaticContent>(
        reply, [](const auto& c) { return QString::fromStdString(c.GetInstrumentID()); });
}

QStringList rowsOf(VornQtDataModuleQuoteResponseInstrumentList* reply)
{
    return rowsAs<Replies::VornQtDataModuleQuoteResponseInstrumentListContent>(
        reply, [](const auto& c) { return QString::fromStdString(c.GetInstrument()); });
}

// Overload resolution prefers an exact match, so this one takes the reply types that have no
// overload of their own. It gives a single row holding the number of records: three records read
// "3", not three rows.
QStringList rowsOf(Tavrel::DataModuleQt::VornQtDataModuleResponseQuoteBase* reply)
{
    return QStringList{QString::number(reply->GetResponseContentList().size())};
}

Recorder::Recorder(VornQtQuoteDataCenter* center) : m_center(center)
{
    using C = VornQtQuoteDataCenter;
    // The names given here are the keys that tests pass to `of()`, `count()` and `waitFor()`; a
    // misspelt key matches nothing and the wait times out.
    watch(&C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatic, "SubscribeStatic");
    watch(&C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatistics, "SubscribeStatistics");
    watch(&C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeInstStatus, "SubscribeInstStatus");
    watch(&C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeDyna, "SubscribeDyna");
    watch(&C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeMMP, "SubscribeMMP");
    watch(&C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeLevel2, "SubscribeLevel2");
    watch(&C::Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeMin, "IncrementalSubscribeMin");
    watch(&C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeTick, "SubscribeTick");
    watch(&C::Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeTick, "IncrementalSubscribeTick");
    watch(&C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeKLine, "SubscribeKLine");
    watch(&C::Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeKLine, "IncrementalSubscribeKLine");
    watch(&C::Signal_Vorn_QuoteDataCenter_ReceiveUnsubscribeStatic, "UnsubscribeStatic");
    watch(&C::Signal_Vorn_QuoteDataCenter_ReceiveUnsubscribeStatistics, "UnsubscribeStatistics");
    watch(&C::Signal_Vorn_QuoteDataCenter_ReceiveUnsubscribeDyna, "UnsubscribeDyna");
    watch(&C::Signal_Vorn_QuoteDataCenter_ReceiveUnsubscribeMin, "UnsubscribeMin");
    watch(&C::Signal_Vorn_QuoteDataCenter_ReceiveStatic, "Static");
    watch(&C::Signal_Vorn_QuoteDataCenter_ReceiveTick, "Tick");
    watch(&C::Signal_Vorn_QuoteDataCenter_ReceiveInstrumentList, "InstrumentList");

    // The variadic slot accepts whatever arguments a connection signal has. All of them append to
    // one list, so tests can check the order between different reports.
    auto report = [this, center](auto signal, const char* name) {
        connect(center, signal, this, [this, name](auto&&...) { reports << QString::fromLatin1(name); });
    };
    report(&C::Signal_Vorn_QuoteDataCenter_ConnectToServer, "ConnectToServer");
    report(&C::Signal_Vorn_QuoteDataCenter_Disconnected, "Disconnected");
    report(&C::Signal_Vorn_QuoteDataCenter_RemoteServerClosed, "RemoteServerClosed");
    report(&C::Signal_Vorn_QuoteDataCenter_ConnectFailed, "ConnectFailed");
    report(&C::Signal_Vorn_QuoteDataCenter_CommunicateFailed, "CommunicateFailed");
    report(&C::Signal_Vorn_QuoteDataCenter_TimeoutConnect, "TimeoutConnect");
    report(&C::Signal_Vorn_QuoteDataCenter_TimeoutSend, "TimeoutSend");
    report(&C::Signal_Vorn_QuoteDataCenter_TimeoutReceive, "TimeoutReceive");
    report(&C::Signal_Vorn_QuoteDataCenter_NetworkAbnormal, "NetworkAbnormal");
}

// R is deduced from the signal, which fixes the `rowsOf` overload at compile time. Passing `this`
// as context ends the connection together with the recorder.
template <class R>
void Recorder::watch(void (VornQtQuoteDataCenter::*signal)(R*, VornQtQutoteDataCenterResponseInfo), const char* name)
{
    connect(m_center, signal, this, [this, name](R* reply, const Info& info) {
        Received r;
        r.signal = QString::fromLatin1(name);
        r.info = info;
        r.rows = rowsOf(reply);
        // Compares the thread running this slot with the one the center object belongs to.
        r.onOwnerThread = QThread::currentThread() == m_center->thread();
        // Stored before the hook runs, so a hook that calls `count()` already finds this answer
        // included. The hook gets the local copy, which stays valid if further deliveries make the
        // list grow.
        received.append(r);
        if (onAnswer)
            onAnswer(r);
    });
}

QList<Received> Recorder::of(const QString& signal) const
{
    QList<Received> found;
    for (const Received& r : received)
        if (r.signal == signal)
            found.append(r);
    return found;
}

// The total counts from the creation of the recorder, not from this call: after two answers,
// waiting for one more means passing 3. The event loop runs meanwhile, so deliveries go on.
bool Recorder::waitFor(const QString& signal, int total, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return count(signal) >= total; }, timeoutMs);
}

quote::ResponseDyna dynaBody(double lastPrice)
{
    quote::ResponseDyna body;
    body.add_dynadata()->set_lastprice(lastPrice);
    return body;
}

// An empty list of times gives a body without records; otherwise all minutes share the day and the
// price.
quote::ResponseMin minuteBody(qint64 tradingDay, const QList<qint64>& times, double price)
{
    quote::ResponseMin body;
    for (const qint64 time : times) {
        auto* minute = body.add_mindata();
        minute->set_tradingday(tradingDay);
        minute->set_time(time);
        minute->set_price(price);
    }
    return body;
}

quote::ResponseKline klineBody(const QList<qint64>& times)
{
    quote::ResponseKline body;
    for (const qint64 time : times)
        body.add_klinedata()->set_time(time);
    return body;
}

quote::ResponseTick tickBody(qint64 tradingDay, const QList<qint64>& ids)
{
    quote::ResponseTick body;
    for (const qint64 id : ids) {
        auto* tick = body.add_tickdata();
        tick->set_tradingday(tradingDay);
        tick->set_id(id);
    }
    return body;
}

// Only the code varies between calls, and it is the field that `rowsOf` reads back.
quote::ResponseStatic staticBody(const std::string& code)
{
    quote::ResponseStatic body;
    auto* row = body.add_staticdata();
    row->set_exchangeid("HKSE");
    row->set_exchangename("HK");
    row->set_instrumentid(code);
    row->set_instrumentname("name");
    row->mutable_tradetime()->set_timezone(8);
    return body;
}

quote::ResponseInstrumentList instrumentListBody(const QStringList& instruments)
{
    quote::ResponseInstrumentList body;
    for (const QString& instrument : instruments)
        body.add_instrumentdata(instrument.toStdString());
    return body;
}

VornQtQuoteDataCenterConfig QuoteDataCenterTest::config() const
{
    VornQtQuoteDataCenterConfig config;
    config.host = QuoteTestServer::host().toStdString();
    config.port = std::to_string(server.port());
    config.connectTimeoutMs = 3000;
    config.sendTimeoutMs = 3000;
    config.receiveTimeoutMs = 0;
    config.heartbeatIntervalMs = 0;
    // Retry delays of 50 to 200 ms leave room for many attempts within the 5000 ms that tests wait
    // for a connection.
    config.reconnectBaseDelayMs = 50;
    config.reconnectMaxDelayMs = 200;
    return config;
}

void QuoteDataCenterTest::connectCenter()
{
    // A center made earlier is kept, so a test can use it before it is started.
    if (!center)
        center = std::make_unique<VornQtQuoteDataCenter>(config());
    // The recorder has to be listening before `Start()`, or the first connection report could be
    // missed.
    if (!recorder)
        recorder = std::make_unique<Recorder>(center.get());
    ASSERT_TRUE(center->Start()) << center->GetLastError();
    ASSERT_TRUE(QTest::qWaitFor([this] { return center->IsSocketConnected(); }, 5000));
}

// Needs a live connection, since an unconnected center refuses the request with id 0. The counter
// gives successive markers the codes "1", "2" and so on, and the wait matches on the request id,
// so an earlier marker cannot satisfy it.
void QuoteDataCenterTest::barrier()
{
    const std::string code = std::to_string(++m_markers);
    const Info marker = center->RequestStatic(kMarkerExchange, code, Quote::SubNone);
    ASSERT_NE(marker.reqID, 0u);
    ASSERT_TRUE(server.waitFor([&](const QuoteRequest& r) { return r.reqId == marker.reqID; }));
}

quint64 QuoteDataCenterTest::subscribeSnapshot(double lastPrice)
{
    // The answer is set up before connecting, so the server has it ready when the subscription
    // arrives.
    server.answerWith(vexaproto::Msg_Quotation_ReqDyna, dynaBody(lastPrice));
    connectCenter();
    center->SubscribeDyna("HKSE", "00700", Quote::DynaReqRegular, Quote::FreqDefault);
    // ASSERT macros need a function returning void. After a timeout the line below falls back to a
    // default Received instead of indexing an empty list.
    EXPECT_TRUE(recorder->waitFor("SubscribeDyna", 1));
    return recorder->of("SubscribeDyna").value(0).info.reqID;
}

// Covers all connections the server has had, so after a reconnect a repeated subscription appears
// once for each of them.
QList<QuoteRequest> QuoteDataCenterTest::seen(int msgId, int sub) const
{
    return server.requests([msgId, sub](const QuoteRequest& r) {
        return r.msgId == msgId && r.sub() == sub && r.market() != kMarkerExchange;
    });
}

} // namespace QuoteDataCenterTesting

