/*
 * Checks requests that are answered once: the call returns an id straight away, and the answer
 * comes later by signal under the same id. The first test makes the server hold two instrument
 * list requests and answer them backwards, so answers have to be matched by id and not by arrival.
 * The recorder and a string-connected receiver both watch the same deliveries. The second test
 * makes calls that are refused with id 0, then uses the barrier to show that none of them reached
 * the server.
 */
#include "QuoteDataCenterFixture.h"

#include <QSet>

using namespace QuoteDataCenterTesting;

namespace {

// Connected by signature text, as the sorted-list request does.
class TextReceiver : public QObject
{
    Q_OBJECT
public:
    // Filled in step with `rows`, one entry per delivery, so the order of ids is the order of
    // arrival.
    QList<quint64> reqIds;
    QStringList rows;

public Q_SLOTS:
    void RecvInstrumentList(VornQtDataModuleQuoteResponseInstrumentList* reply,
                            const VornQtQutoteDataCenterResponseInfo& info)
    {
        reqIds << info.reqID;
        // The records are turned into text during the delivery, so the reply pointer is not kept.
        rows << rowsOf(reply);
    }
};

} // namespace

TEST_F(QuoteDataCenterTest, OneShotRequestsReturnTheirIdsAndTheAnswersCarryThem)
{
    // Answers come back in reverse order of the requests.
    QList<QuoteRequest> held;
    server.setAnswer(vexaproto::Msg_Quotation_ReqInstrumentList, [&held](const QuoteRequest& r) {
        held << r;
        // The first request gets no frame at all; the second releases both answers.
        if (held.size() < 2)
            return QList<QByteArray>{};
        // `held[1]` goes first, so the US list arrives ahead of the HK list that was asked for
        // earlier.
        return QList<QByteArray>{QuoteTestServer::reply(held[1], instrumentListBody({"AAPL.NASDAQ"})),
                                 QuoteTestServer::reply(held[0], instrumentListBody({"00700.HKEX", "00005.HKEX"}))};
    });
    server.answerWith(vexaproto::Msg_Quotation_ReqStatic, staticBody("00700"));
    server.answerWith(vexaproto::Msg_Quotation_ReqTick, tickBody(20240102, {7, 8}));
    connectCenter();
    TextReceiver byText;
    // String connections compare argument types as text once Qt has normalised them. `const T&`
    // and `T` count as equal there, which is why signal and slot may differ in that; the type
    // names themselves must be spelled alike.
    ASSERT_TRUE(QObject::connect(center.get(),
                                 SIGNAL(Signal_Vorn_QuoteDataCenter_ReceiveInstrumentList(
                                     VornQtDataModuleQuoteResponseInstrumentList*, VornQtQutoteDataCenterResponseInfo)),
                                 &byText,
                                 SLOT(RecvInstrumentList(VornQtDataModuleQuoteResponseInstrumentList*,
                                                         const VornQtQutoteDataCenterResponseInfo&))));

    const Info hk = center->RequestInstrumentList("OWNSORTMARKET", "KestSELECTHK", -1, 0, -1, "Volume", 1, Quote::SubNone);
    const Info us = center->RequestInstrumentList("OWNSORTMARKET", "KestSELECTUS", -1, 0, -1, "Amount", 0, Quote::SubNone);
    const Info fixed = center->RequestStatic("HKSE", "00700", Quote::SubNone);
    // `kUnset` as the end leaves EndID out of the request, while the start of 0 is really sent as
    // 0. The count of -20 travels as Limits.
    const Info ticks = center->RequestTick("HKSE", "00700", 0, kUnset, -20, Quote::SubNone, Quote::FreqDefault);
    EXPECT_EQ(hk.msgID, vexaproto::Msg_Quotation_ReqInstrumentList);
    EXPECT_EQ(fixed.msgID, vexaproto::Msg_Quotation_ReqStatic);
    EXPECT_EQ(ticks.msgID, vexaproto::Msg_Quotation_ReqTick);
    EXPECT_EQ(ticks.count, -20);
    // A set drops duplicates, so a size of 4 means that all four ids differ.
    EXPECT_EQ(QSet<quint64>({hk.reqID, us.reqID, fixed.reqID, ticks.reqID}).size(), 4);
    EXPECT_EQ(hk.reqID == 0 || us.reqID == 0 || fixed.reqID == 0 || ticks.reqID == 0, false);

    // These waits run the event loop that delivers the answers, and a failed one ends the test
    // before the lists below are indexed.
    ASSERT_TRUE(recorder->waitFor("InstrumentList", 2));
    ASSERT_TRUE(recorder->waitFor("Static", 1));
    ASSERT_TRUE(recorder->waitFor("Tick", 1));
    const QList<QuoteRequest> lists = seen(vexaproto::Msg_Quotation_ReqInstrumentList, quote::SubNone);
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists[0].reqId, hk.reqID);
    EXPECT_EQ(lists[0].market(), "OWNSORTMARKET");
    EXPECT_EQ(lists[0].text("Industry"), "KestSELECTHK");
    EXPECT_EQ(lists[0].number("LastUpdateTime"), -1);
    EXPECT_EQ(lists[0].number("StartID"), 0);
    EXPECT_EQ(lists[0].number("EndID"), -1);
    EXPECT_EQ(lists[0].text("SortField"), "Volume");
    EXPECT_EQ(lists[0].number("OrderBy"), 1);
    // `value(0)` gives a default request when the list is empty, so a request that was not sent
    // shows up as failed expectations and not as an index out of range.
    const QuoteRequest tickRequest = seen(vexaproto::Msg_Quotation_ReqTick, quote::SubNone).value(0);
    EXPECT_EQ(tickRequest.reqId, ticks.reqID);
    EXPECT_EQ(tickRequest.number("StartID"), 0);
    EXPECT_EQ(tickRequest.number("EndID"), QuoteRequest::kAbsent);
    EXPECT_EQ(tickRequest.number("Limits"), -20);

    const QList<Received> answers = recorder->of("InstrumentList");
    EXPECT_EQ(answers[0].info.reqID, us.reqID);
    EXPECT_EQ(answers[0].rows, QStringList{"AAPL.NASDAQ"});
    // The detail is the industry name given in the request; the reply body holds nothing but
    // instruments.
    EXPECT_EQ(answers[0].info.detail, "KestSELECTUS");
    EXPECT_EQ(answers[1].info.reqID, hk.reqID);
    // A delivered answer carries the response message id, whereas the info returned by the call
    // carries the request's.
    EXPECT_EQ(answers[1].info.msgID, vexaproto::Msg_Quotation_RspInstrumentList);
    EXPECT_EQ(answers[1].rows, (QStringList{"00700.HKEX", "00005.HKEX"}));
    EXPECT_EQ(byText.reqIds, (QList<quint64>{us.reqID, hk.reqID}));
    EXPECT_EQ(recorder->of("Static").value(0).info.reqID, fixed.reqID);
    EXPECT_EQ(recorder->of("Static").value(0).rows, QStringList{"00700"});
    EXPECT_EQ(recorder->of("Tick").value(0).info.reqID, ticks.reqID);
    EXPECT_EQ(recorder->of("Tick").value(0).rows, (QStringList{"7", "8"}));

    // Answered once: a repeat of the same answer is nobody's any more.
    server.send(QuoteTestServer::reply(held[0], instrumentListBody({"late"})));
    // The barrier proves that the server has read the marker, not that the client has handled the
    // repeat, so the wait after it gives the event loop time to deliver one.
    barrier();
    QTest::qWait(50); // the repeat reaches nobody
    EXPECT_EQ(recorder->count("InstrumentList"), 2);
}

TEST_F(QuoteDataCenterTest, OneShotRequestsThatCannotBeAnsweredSendNothingAndSaySo)
{
    // Created but not started; `connectCenter()` below keeps this object and starts it.
    center = std::make_unique<VornQtQuoteDataCenter>(config());
    EXPECT_EQ(center->RequestStatic("HKSE", "00700", Quote::SubNone).reqID, 0u); // not connected
    connectCenter();

    struct Case
    {
        const char* name;
        // Deferred in a function so that the call runs inside the loop, under the trace that names
        // its case.
        std::function<Info()> request;
    };
    // Every row spoils one argument or one pair and keeps the rest usable, so a refusal points at
    // that condition.
    const QList<Case> cases = {
        {"subscribing sub type", [this] { return center->RequestStatic("HKSE", "00700", Quote::SubOn); }},
        {"unsubscribing sub type",
         [this] { return center->RequestTick("HKSE", "00700", 0, 0, 10, Quote::SubOff, Quote::FreqDefault); }},
        {"no exchange", [this] { return center->RequestStatic("", "00700", Quote::SubNone); }},
        {"no code", [this] { return center->RequestTick("HKSE", "", 0, 0, 10, Quote::SubNone, Quote::FreqDefault); }},
        {"no market",
         [this] { return center->RequestInstrumentList("", "", -1, 0, -1, "Volume", 1, Quote::SubNone); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.request().reqID, 0u);
    }
    barrier();
    // The count also covers the call made before connecting: had it been queued and sent later,
    // this would be 2.
    EXPECT_EQ(server.requestCount(), 1); // the barrier alone
}

#include "OneShotRequestTest.moc"
