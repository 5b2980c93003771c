/*
 * Builds the protobuf replies the loopback servers send, reads back the texts the chart drew, and
 * runs the fixture that joins servers, data center, chart and bridge. SetUp gives the quote server
 * an answer for each kind of request, so a test adds only the data it cares about through push or
 * an HTTP route. push answers a subscription the server has already recorded, so a barrier comes
 * before it to let the subscription arrive, and another after it to let the data reach the bridge.
 * The data center is created in SetUp but connects only in connectCenter, which leaves a test room
 * to set routes and signal spies first.
 */
#include "BridgeFixture.h"

#include "VornQtGDILayerTextElement.h"
#include "VornQtGDIScene.h"

#include <QCoreApplication>
#include <QMap>
#include <QTest>

namespace BridgeTesting {

namespace {

// Marks the barrier's own requests, so that trail can leave them out of what the bridge asked for.
const char* const kMarkerExchange = "BARRIER";

// An id outside the table comes back as its decimal number, so trails and failure messages stay
// readable.
QString KindOf(int requestMsgId)
{
    static const QMap<int, QString> kinds = {
        {vexaproto::Msg_Quotation_ReqStatistics, "statistics"}, {vexaproto::Msg_Quotation_ReqStatic, "static"},
        {vexaproto::Msg_Quotation_ReqDyna, "dyna1"},           {vexaproto::Msg_Quotation_ReqDynaPre, "dyna2"},
        {vexaproto::Msg_Quotation_ReqDynaPost, "dyna3"},       {vexaproto::Msg_Quotation_ReqMin, "min1"},
        {vexaproto::Msg_Quotation_ReqMinPre, "min2"},          {vexaproto::Msg_Quotation_ReqMinPost, "min3"},
    };
    return kinds.value(requestMsgId, QString::number(requestMsgId));
}

} // namespace

quote::ResponseStatic StaticBody(const std::string& code, const std::string& name, const std::vector<qint64>& periods)
{
    quote::ResponseStatic body;
    auto* row = body.add_staticdata();
    row->set_exchangeid("HKSE");
    row->set_exchangename("HK");
    row->set_instrumentid(code);
    row->set_instrumentname(name);
    row->mutable_tradetime()->set_timezone(8);
    for (const qint64 period : periods)
        row->mutable_tradetime()->add_duration(period);
    return body;
}

// Figures the caller leaves out go in as 0: DynaBody(10) carries a last price of 10 and a high and
// low of 0.
quote::ResponseDyna DynaBody(double last, double high, double low, qint64 volume, double amount)
{
    quote::ResponseDyna body;
    auto* row = body.add_dynadata();
    row->set_lastprice(last);
    row->set_highestprice(high);
    row->set_lowestprice(low);
    row->set_volume(volume);
    row->set_amount(amount);
    return body;
}

// Rows keep the caller's order. An empty list gives a valid reply without rows, which is how a
// test says that the server has no minutes.
quote::ResponseMin MinuteBody(const std::vector<ServerMinute>& minutes)
{
    quote::ResponseMin body;
    for (const ServerMinute& m : minutes) {
        auto* row = body.add_mindata();
        row->set_tradingday(m.day);
        row->set_time(m.time);
        row->set_price(m.price);
        row->set_volume(m.volume);
        row->set_amount(m.amount);
    }
    return body;
}

// Volume and amount are running totals of 100 a minute. With count 3 and base 10 the prices are
// 10.00, 10.01 and 10.02, the volumes 100, 200 and 300, and the amounts 1000, 2001 and 3003.
std::vector<ServerMinute> DayMinutes(qint64 day, int count, double base)
{
    std::vector<ServerMinute> minutes;
    double amount = 0;
    for (int n = 0; n < count; ++n) {
        const double price = base + n / 100.0;
        amount += price * 100;
        minutes.push_back({day, MinuteOf(day, n), price, 100 * (n + 1), amount});
    }
    return minutes;
}

// Previous close and previous settlement get the same figure, so the reference price is the same
// whichever of the two a reader takes.
quote::ResponseStatistics StatisticsBody(qint64 tradingDay, double preClose)
{
    quote::ResponseStatistics body;
    auto* row = body.add_statisticsdata();
    row->set_tradingday(tradingDay);
    row->set_precloseprice(preClose);
    row->set_presettlementprice(preClose);
    return body;
}

KestTest::HttpReply HistoryReply(const google::protobuf::Message& body, int delayMs)
{
    KestTest::HttpReply reply;
    reply.body = QByteArray::fromStdString(body.SerializeAsString());
    reply.delayMs = delayMs;
    return reply;
}

// Keeps the sign, which callers rely on for negative limits; text that is not a number reads as 0.
qint64 QueryNumber(const KestTest::HttpRequestRecord& request, const char* key)
{
    return request.form().value(QString::fromLatin1(key)).toLongLong();
}

QString QueryText(const KestTest::HttpRequestRecord& request, const char* key)
{
    return request.form().value(QString::fromLatin1(key));
}

// Ascending order lists the scene from the bottom of the stack up, so what lies on top ends up
// last. Head row checks count back from the end of this list and depend on that order.
std::vector<DrawnText> Texts(const ChartProbe& chart)
{
    std::vector<DrawnText> texts;
    for (QGraphicsItem* item : chart.scene->items(Qt::AscendingOrder))
        if (auto* text = dynamic_cast<VornQtGDILayerTextElement*>(item))
            texts.push_back({text->text, text->rect, text->appearance.textColor});
    return texts;
}

// Matches the whole text and returns the lowest match in the stack, or null. The pointer leads
// into the caller's vector, so keep that vector alive and unchanged while using it; do not pass a
// temporary and hold on to the result.
const DrawnText* FindText(const std::vector<DrawnText>& texts, const std::string& text)
{
    for (const DrawnText& drawn : texts)
        if (drawn.text == text)
            return &drawn;
    return nullptr;
}

VornQtQuoteDataCenterConfig LoopbackCenterConfig(const QuoteTestServer& server, const KestTest::HttpTestServer& http,
                                                 const QTemporaryDir& cacheDir)
{
    VornQtQuoteDataCenterConfig c;
    c.host = QuoteTestServer::host().toStdString();
    c.port = std::to_string(server.port());
    c.connectTimeoutMs = 3000;
    c.sendTimeoutMs = 3000;
    c.receiveTimeoutMs = 0;
    c.heartbeatIntervalMs = 0;
    c.reconnectBaseDelayMs = 50;
    c.reconnectMaxDelayMs = 200;
    c.historyHost = http.baseUrl().toStdString();
    c.historyCacheDirectory = cacheDir.filePath(QStringLiteral("cache")).toStdString();
    c.historyTimeoutMs = 5000;
    return c;
}

// Needs a connected center and a server that answers static requests with the asked code. The code
// should be new for each call, or a late answer to an earlier marker could end the wait too soon.
// A failed assertion only returns from this function; the calling test runs on.
void DeliveryBarrier(VornQtQuoteDataCenter& center, const std::string& code)
{
    bool answered = false;
    // Ends the connection when the function returns, also after a timeout, so the lambda cannot
    // run later with dangling references to the locals.
    QObject context;
    QObject::connect(&center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveStatic, &context,
                     [&](VornQtDataModuleQuoteResponseStatic*, const VornQtQutoteDataCenterResponseInfo& info) {
                         answered = answered || info.code == code;
                     });
    // Sent only after the receiver is connected, so the answer cannot slip by unseen.
    const VornQtQutoteDataCenterRequestInfo marker = center.RequestStatic(kMarkerExchange, code, Quote::SubNone);
    ASSERT_NE(marker.reqID, 0u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000));
}

void BridgeTest::SetUp()
{
    ASSERT_TRUE(cacheDir.isValid());
    // Every request is answered: static data with the asked code, subscriptions of other
    // kinds without records, so that what a test pushes is all a bridge gets.
    server.setAnswer(vexaproto::Msg_Quotation_ReqStatic, [](const QuoteRequest& r) {
        // Unsubscribing gets an empty reply, so it does not look like fresh static data.
        if (r.sub() == quote::SubOff)
            return QList<QByteArray>{QuoteTestServer::reply(r, quote::ResponseStatic())};
        return QList<QByteArray>{QuoteTestServer::reply(r, StaticBody(r.instrument(), "腾讯控股"))};
    });
    server.answerWith(vexaproto::Msg_Quotation_ReqStatistics, quote::ResponseStatistics());
    for (const int dyna : {vexaproto::Msg_Quotation_ReqDyna, vexaproto::Msg_Quotation_ReqDynaPre,
                           vexaproto::Msg_Quotation_ReqDynaPost})
        server.answerWith(dyna, quote::ResponseDyna());
    for (const int min : {vexaproto::Msg_Quotation_ReqMin, vexaproto::Msg_Quotation_ReqMinPre,
                          vexaproto::Msg_Quotation_ReqMinPost})
        server.answerWith(min, quote::ResponseMin());
    center = std::make_unique<VornQtQuoteDataCenter>(config());
    chart = std::make_unique<ChartProbe>();
    chart->resize(620, 370);
    chart->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(chart.get()));
}

// The bridge holds plain pointers to the chart and the center, so it has to go before both.
void BridgeTest::TearDown()
{
    bridge.reset();
    chart.reset();
    center.reset();
}

VornQtQuoteDataCenterConfig BridgeTest::config() const
{
    return LoopbackCenterConfig(server, http, cacheDir);
}

// A successful Start does not yet mean a connection, hence the separate wait for the socket.
void BridgeTest::connectCenter()
{
    ASSERT_TRUE(center->Start()) << center->GetLastError();
    ASSERT_TRUE(waitFor([this] { return center->IsSocketConnected(); }));
}

// Counting up gives M1, M2 and so on, a fresh marker code for each barrier of a test.
void BridgeTest::barrier()
{
    DeliveryBarrier(*center, "M" + std::to_string(++m_markers));
}

void BridgeTest::restartCenter()
{
    // Assigning the new center destroys the old one, which the bridge still points to, so the
    // bridge goes first. Signal spies on the old center see nothing of the new one.
    bridge.reset();
    center = std::make_unique<VornQtQuoteDataCenter>(config());
    connectCenter();
    clearTrail();
}

// Heartbeats, barrier markers and one-shot requests are skipped. A subscription to regular minutes
// of 00700 reads "min1+ 00700", its end "min1- 00700".
QStringList BridgeTest::trail() const
{
    QStringList seen;
    for (const QuoteRequest& r : server.requests()) {
        if (r.isHeartbeat() || r.market() == kMarkerExchange || (r.sub() != quote::SubOn && r.sub() != quote::SubOff))
            continue;
        seen << QStringLiteral("%1%2 %3")
                    .arg(KindOf(r.msgId), r.sub() == quote::SubOn ? "+" : "-", QString::fromStdString(r.instrument()));
    }
    return seen;
}

void BridgeTest::push(int requestMsgId, const std::string& code, int replyMsgId, const google::protobuf::Message& body)
{
    // Searches the recorded requests, so a subscription made before the last clearTrail is not
    // found. The newest match is used because a repeated subscription has its own request id. A
    // later unsubscribe is not looked at.
    const QList<QuoteRequest> subscribes = server.requests([&](const QuoteRequest& r) {
        return r.msgId == requestMsgId && r.sub() == quote::SubOn && r.instrument() == code;
    });
    ASSERT_FALSE(subscribes.isEmpty()) << KindOf(requestMsgId).toStdString() << " " << code;
    server.send(QuoteTestServer::envelope(subscribes.last().reqId, replyMsgId, &body));
}

// The cast gives null both for a chart without a source and for a source of another type.
VornQtUIComponentMinuteTrendDataSource* BridgeTest::source() const
{
    return qobject_cast<VornQtUIComponentMinuteTrendDataSource*>(chart->GetDataSource());
}

QList<qint64> BridgeTest::currentTimes() const
{
    QList<qint64> times;
    if (VornQtUIComponentMinuteTrendDataSource* s = source())
        for (const auto& item : s->minuteData.currentItems)
            times << item.time;
    return times;
}

void BridgeTest::feedIntradayDay(const std::string& code, int minutes)
{
    // Lets the bridge's subscriptions reach the server first; push fails if it finds none
    // recorded.
    barrier();
    push(vexaproto::Msg_Quotation_ReqStatistics, code, vexaproto::Msg_Quotation_RspStatistics,
         StatisticsBody(kToday, 10));
    push(vexaproto::Msg_Quotation_ReqDyna, code, vexaproto::Msg_Quotation_RspDyna, DynaBody(10.05, 10.3, 9.9));
    push(vexaproto::Msg_Quotation_ReqMin, code, vexaproto::Msg_Quotation_RspMin, MinuteBody(DayMinutes(kToday, minutes)));
    barrier();
}

std::unique_ptr<BridgeProbe> BridgeTest::makeBridge(VornQtBridgeMinuteType type, const std::string& code)
{
    return std::make_unique<BridgeProbe>(chart.get(), center.get(), "HKSE", code, type);
}

// Returns false on timeout, so callers should assert the result. The condition is evaluated again
// and again and may do work itself, such as redrawing the chart.
bool BridgeTest::waitFor(const std::function<bool()>& done, int timeoutMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}

} // namespace BridgeTesting
