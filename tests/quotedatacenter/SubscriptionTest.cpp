/*
 * Checks how the quote client shares one server subscription among several subscribers, and what
 * each subscriber gets. Uses are counted per key: the first sends a request, later ones join it
 * and are served from the kept answer, and the last unsubscribe sends the request that ends it.
 * The tests make calls on the client, use barrier() to let the server catch up, then compare the
 * requests it saw with the answers the recorder collected. Later tests follow the kept answer
 * itself, as pushes replace it, as series answers merge into it, and as a receiver drops it in the
 * middle of a delivery.
 */
#include "QuoteDataCenterFixture.h"

using namespace QuoteDataCenterTesting;

namespace {

using C = VornQtQuoteDataCenter;

// One subscription kind: how callers subscribe and unsubscribe it (with the counts and
// ranges they really pass) and the request the server sees.
struct KindCase
{
    // Used as the trace label and also as part of the instrument code, so that each kind works on
    // a key of its own.
    const char* name;
    // Picks this kind's requests out of the server's record; subscribing and unsubscribing use the
    // same id and differ in the SubOn or SubOff they carry.
    int requestMsgId;
    std::function<void(C&, const std::string& exchange, const std::string& code)> subscribe;
    // May pass a different count, range or frequency than subscribe does, and must still hit the
    // same subscription, since those values are not part of the key.
    std::function<void(C&, const std::string& exchange, const std::string& code)> unsubscribe;
};

const QList<KindCase>& kindCases()
{
    // Several rows unsubscribe with other arguments on purpose: ticks are taken with -100 and
    // dropped with kUnset, pre-market minutes are dropped with 1, 2, 3, and the post-market
    // snapshot with another frequency. If one of these values entered the key, the unsubscribe
    // would find nothing and no SubOff would reach the server.
    static const QList<KindCase> cases = {
        {"static", vexaproto::Msg_Quotation_ReqStatic,
         [](C& c, auto e, auto k) { c.SubscribeStatic(e, k); }, [](C& c, auto e, auto k) { c.UnsubscribeStatic(e, k); }},
        {"statistics", vexaproto::Msg_Quotation_ReqStatistics,
         [](C& c, auto e, auto k) { c.SubscribeStatistics(e, k); },
         [](C& c, auto e, auto k) { c.UnsubscribeStatistics(e, k); }},
        {"instrument status", vexaproto::Msg_Quotation_ReqInstrumentStatus,
         [](C& c, auto e, auto k) { c.SubscribeInstStatus(e, k); },
         [](C& c, auto e, auto k) { c.UnsubscribeInstStatus(e, k); }},
        {"snapshot", vexaproto::Msg_Quotation_ReqDyna,
         [](C& c, auto e, auto k) { c.SubscribeDyna(e, k, Quote::DynaReqRegular, Quote::FreqDefault); },
         [](C& c, auto e, auto k) { c.UnsubscribeDyna(e, k, Quote::DynaReqRegular, Quote::FreqDefault); }},
        {"post-market snapshot", vexaproto::Msg_Quotation_ReqDynaPost,
         [](C& c, auto e, auto k) { c.SubscribeDyna(e, k, Quote::DynaReqPostMarket, Quote::FreqDefault); },
         [](C& c, auto e, auto k) { c.UnsubscribeDyna(e, k, Quote::DynaReqPostMarket, Quote::OnceIn3Second); }},
        {"pre-market minutes", vexaproto::Msg_Quotation_ReqMinPre,
         [](C& c, auto e, auto k) { c.SubscribeMin(e, k, Quote::MinReqPreMarket, kUnset, kUnset, kUnset, Quote::FreqDefault); },
         [](C& c, auto e, auto k) { c.UnsubscribeMin(e, k, Quote::MinReqPreMarket, 1, 2, 3, Quote::FreqDefault); }},
        {"ticks", vexaproto::Msg_Quotation_ReqTick,
         [](C& c, auto e, auto k) { c.SubscribeTick(e, k, -100, Quote::FreqDefault); },
         [](C& c, auto e, auto k) { c.UnsubscribeTick(e, k, kUnset, Quote::FreqDefault); }},
        {"order queue", vexaproto::Msg_Quotation_ReqMMP,
         [](C& c, auto e, auto k) { c.SubscribeMMP(e, k, Quote::FreqDefault); },
         [](C& c, auto e, auto k) { c.UnsubscribeMMP(e, k, Quote::FreqDefault); }},
        {"level 2", vexaproto::Msg_Quotation_ReqLevel2,
         [](C& c, auto e, auto k) { c.SubscribeLevel2(e, k, Quote::FreqDefault); },
         [](C& c, auto e, auto k) { c.UnsubscribeLevel2(e, k, Quote::FreqDefault); }},
        {"day K-lines", vexaproto::Msg_Quotation_ReqKline,
         [](C& c, auto e, auto k) { c.SubscribeKLine(e, k, Quote::Day, kUnset, kUnset, kUnset, Quote::FreqDefault); },
         [](C& c, auto e, auto k) { c.UnsubscribeKLine(e, k, Quote::Day, kUnset, kUnset, kUnset, Quote::FreqDefault); }},
    };
    return cases;
}

} // namespace

TEST_F(QuoteDataCenterTest, CountsSubscribersPerKeyAndIgnoresUnsubscribesOfWhatNobodyHolds)
{
    connectCenter();
    for (const KindCase& kind : kindCases()) {
        SCOPED_TRACE(kind.name);
        const std::string code = std::string("C-") + kind.name;
        kind.subscribe(*center, "HKSE", code);
        kind.subscribe(*center, "HKSE", code);
        // The barrier sends a request of its own and lets the server catch up with the calls
        // before it. Without it the counts below could be taken too early, and an expected absence
        // would prove nothing.
        barrier();
        // Two uses of one key make one request; the second subscriber only raises the count.
        const QList<QuoteRequest> subscribes = seen(kind.requestMsgId, quote::SubOn);
        ASSERT_EQ(subscribes.size(), 1);
        EXPECT_EQ(subscribes[0].market(), "HKSE");
        EXPECT_EQ(subscribes[0].instrument(), code);

        // The count goes from 2 to 1, so somebody still needs the feed and the server must hear
        // nothing.
        kind.unsubscribe(*center, "HKSE", code);
        barrier();
        EXPECT_TRUE(seen(kind.requestMsgId, quote::SubOff).isEmpty());

        // The count goes from 1 to 0, and only now does the unsubscription go out.
        kind.unsubscribe(*center, "HKSE", code);
        barrier();
        const QList<QuoteRequest> unsubscribes = seen(kind.requestMsgId, quote::SubOff);
        ASSERT_EQ(unsubscribes.size(), 1);
        EXPECT_EQ(unsubscribes[0].reqId, subscribes[0].reqId); // the server knows it by its id
        EXPECT_EQ(unsubscribes[0].instrument(), code);

        // Nobody holds any of these any more, or ever did.
        const int before = server.requestCount();
        // The count is already 0 and has to stay there. Were it to drop to -1, the subscribe
        // further down could bring it back to 0 instead of 1 and the feed would not start.
        kind.unsubscribe(*center, "HKSE", code);
        kind.unsubscribe(*center, "", code);
        kind.unsubscribe(*center, "HKSE", "");
        kind.unsubscribe(*center, "", "");
        kind.subscribe(*center, "", code); // refused, so holds nothing either
        kind.unsubscribe(*center, "", code);
        barrier();
        EXPECT_EQ(server.requestCount(), before + 1); // the barrier alone

        // After the count has reached 0 a new use is a first use again and sends its own request.
        // The record still holds the one from the start, hence two in total.
        kind.subscribe(*center, "HKSE", code);
        barrier();
        EXPECT_EQ(seen(kind.requestMsgId, quote::SubOn).size(), 2);
        kind.unsubscribe(*center, "HKSE", code);
    }
}

TEST_F(QuoteDataCenterTest, SessionsAndPeriodsAreSeparateSubscriptions)
{
    connectCenter();
    center->SubscribeDyna("NASDAQ", "AAPL", Quote::DynaReqRegular, Quote::FreqDefault);
    center->SubscribeDyna("NASDAQ", "AAPL", Quote::DynaReqPreMarket, Quote::FreqDefault);
    // A request type of 0 joins the regular session, so this is a second use of the first
    // subscription. That leaves regular with two uses and pre-market with one.
    center->SubscribeDyna("NASDAQ", "AAPL", Quote::VexaDataModuleQuoteDynaReqType(0), Quote::FreqDefault); // regular
    center->SubscribeKLine("NASDAQ", "AAPL", Quote::Day, kUnset, kUnset, kUnset, Quote::FreqDefault);
    center->SubscribeKLine("NASDAQ", "AAPL", Quote::Week, kUnset, kUnset, kUnset, Quote::FreqDefault);
    barrier();
    EXPECT_EQ(seen(vexaproto::Msg_Quotation_ReqDyna, quote::SubOn).size(), 1);
    EXPECT_EQ(seen(vexaproto::Msg_Quotation_ReqDynaPre, quote::SubOn).size(), 1);
    const QList<QuoteRequest> klines = seen(vexaproto::Msg_Quotation_ReqKline, quote::SubOn);
    ASSERT_EQ(klines.size(), 2);
    // Both K-line requests name the same instrument and differ in their period alone, which is
    // what keeps them apart as two subscriptions.
    EXPECT_EQ(klines[0].number("Period"), quote::Day);
    EXPECT_EQ(klines[1].number("Period"), quote::Week);

    center->UnsubscribeDyna("NASDAQ", "AAPL", Quote::DynaReqPreMarket, Quote::FreqDefault);
    center->UnsubscribeKLine("NASDAQ", "AAPL", Quote::Week, kUnset, kUnset, kUnset, Quote::FreqDefault);
    // Takes the regular snapshot from two uses to one, while the pre-market and weekly calls above
    // each drop the only use of their key.
    center->UnsubscribeDyna("NASDAQ", "AAPL", Quote::DynaReqRegular, Quote::FreqDefault);
    barrier();
    EXPECT_EQ(seen(vexaproto::Msg_Quotation_ReqDynaPre, quote::SubOff).size(), 1);
    EXPECT_EQ(seen(vexaproto::Msg_Quotation_ReqDyna, quote::SubOff).size(), 0); // one use of two dropped
    const QList<QuoteRequest> klineOff = seen(vexaproto::Msg_Quotation_ReqKline, quote::SubOff);
    ASSERT_EQ(klineOff.size(), 1);
    // The unsubscription names its period as well, and it has to be the weekly one; the daily
    // K-lines are still held.
    EXPECT_EQ(klineOff[0].number("Period"), quote::Week);
}

TEST_F(QuoteDataCenterTest, AnswersCarryTheRequestContextWithTheExchangeAsGivenOnTheOwnerThread)
{
    // The answers are set up before connecting, so the server has them ready when the first
    // request arrives. Different values, 21.5 and 22.5, show which session an answer belongs to.
    server.answerWith(vexaproto::Msg_Quotation_ReqDyna, dynaBody(21.5));
    server.answerWith(vexaproto::Msg_Quotation_ReqDynaPost, dynaBody(22.5));
    connectCenter();
    center->SubscribeDyna("DELAY_HKSE", "00700", Quote::DynaReqRegular, Quote::FreqDefault);
    center->SubscribeDyna("NASDAQ", "AAPL", Quote::DynaReqPostMarket, Quote::FreqDefault);
    ASSERT_TRUE(recorder->waitFor("SubscribeDyna", 2));

    // The exchange goes to the server exactly as the caller wrote it, prefix included. value(0)
    // yields an empty request if none was seen, so a failure shows up as a mismatch and not as a
    // crash.
    EXPECT_EQ(seen(vexaproto::Msg_Quotation_ReqDyna, quote::SubOn).value(0).market(), "DELAY_HKSE");
    // Looked up by exchange because the test does not depend on which of the two answers comes
    // first.
    QMap<std::string, Received> byExchange;
    for (const Received& r : recorder->of("SubscribeDyna"))
        byExchange.insert(r.info.exchange, r);
    const Received delayed = byExchange.value("DELAY_HKSE");
    EXPECT_EQ(delayed.info.code, "00700");
    EXPECT_EQ(delayed.info.msgID, vexaproto::Msg_Quotation_RspDyna);
    EXPECT_EQ(delayed.info.subType, quote::SubOn);
    EXPECT_EQ(delayed.info.reqID, seen(vexaproto::Msg_Quotation_ReqDyna, quote::SubOn).value(0).reqId);
    EXPECT_EQ(delayed.rows, QStringList{"21.5"});
    // Receivers can touch the objects of the thread that owns the client without locking, as long
    // as signals are raised there.
    EXPECT_TRUE(delayed.onOwnerThread);
    EXPECT_EQ(byExchange.value("NASDAQ").info.msgID, vexaproto::Msg_Quotation_RspDynaPost);
    EXPECT_EQ(byExchange.value("NASDAQ").rows, QStringList{"22.5"});

    // The server's confirmation of an unsubscription.
    center->UnsubscribeDyna("DELAY_HKSE", "00700", Quote::DynaReqRegular, Quote::FreqDefault);
    // The confirmation comes out on a signal of its own and not on the subscribe signal, so
    // receivers of quotes are not handed an answer without a quote.
    ASSERT_TRUE(recorder->waitFor("UnsubscribeDyna", 1));
    const Received confirmed = recorder->of("UnsubscribeDyna").value(0);
    EXPECT_EQ(confirmed.info.exchange, "DELAY_HKSE");
    EXPECT_EQ(confirmed.info.subType, quote::SubOff);
    // An unsubscription reuses the id of the subscription it ends, so its confirmation carries
    // that id too.
    EXPECT_EQ(confirmed.info.reqID, delayed.info.reqID);
}

TEST_F(QuoteDataCenterTest, ASecondSubscriberGetsTheCachedAnswerInsideTheCall)
{
    const quint64 reqId = subscribeSnapshot(10);
    ASSERT_NE(reqId, 0u);

    // A push replaces the kept snapshot.
    const quote::ResponseDyna push = dynaBody(11);
    // A push is an ordinary answer under the subscription's id. It is delivered on the same signal
    // as the first answer, which makes two so far.
    server.send(QuoteTestServer::envelope(reqId, vexaproto::Msg_Quotation_RspDyna, &push));
    ASSERT_TRUE(recorder->waitFor("SubscribeDyna", 2));

    center->SubscribeDyna("HKSE", "00700", Quote::DynaReqRegular, Quote::FreqDefault);
    // No event loop runs between the call and this check, so the third delivery can only have
    // happened inside SubscribeDyna itself. Callers must be ready for their receiver to run before
    // the call returns.
    ASSERT_EQ(recorder->count("SubscribeDyna"), 3); // before the call returned
    const Received cached = recorder->received.last();
    EXPECT_EQ(cached.rows, QStringList{"11"});
    // No new request was made for the second subscriber, so the answer keeps the id of the first
    // one.
    EXPECT_EQ(cached.info.reqID, reqId);
    EXPECT_EQ(cached.info.msgID, vexaproto::Msg_Quotation_RspDyna);
    barrier();
    EXPECT_EQ(seen(vexaproto::Msg_Quotation_ReqDyna, quote::SubOn).size(), 1);
}

TEST_F(QuoteDataCenterTest, ReceiversMayCallBackIntoTheDataCenterWhileACachedAnswerIsDelivered)
{
    server.answerWith(vexaproto::Msg_Quotation_ReqStatic, staticBody("00700"));
    connectCenter();
    center->SubscribeStatic("HKSE", "00700");
    ASSERT_TRUE(recorder->waitFor("SubscribeStatic", 1));

    // The first receiver drops every use, and with them the kept answer, and subscribes
    // something else; the receiver after it must still read the answer whole.
    QStringList seenLater;
    // Runs while the client is still emitting the signal for the second SubscribeStatic below, so
    // the calls it makes re-enter the client in the middle of a delivery.
    recorder->onAnswer = [this](const Received& r) {
        if (r.signal != "SubscribeStatic" || r.info.code != "00700")
            return;
        recorder->onAnswer = nullptr;
        // Two uses are held at this point, the first subscription and the one whose call is still
        // running. Dropping both brings the count to 0, which ends the subscription and discards
        // its kept answer during its own delivery.
        center->UnsubscribeStatic("HKSE", "00700");
        center->UnsubscribeStatic("HKSE", "00700");
        center->SubscribeStatistics("HKSE", "00700");
    };
    // Qt calls receivers in the order they were connected, so this one runs after the recorder,
    // when the kept answer has already been dropped. As the context object it also ends the
    // connection when it goes out of scope.
    QObject later;
    QObject::connect(center.get(), &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatic, &later,
                     [&](VornQtDataModuleQuoteResponseStatic* reply, const Info&) { seenLater << rowsOf(reply); });
    center->SubscribeStatic("HKSE", "00700");
    // The row is still intact although the subscription behind it is gone, so the answer being
    // delivered must not depend on the cache entry staying alive.
    EXPECT_EQ(seenLater, QStringList{"00700"});

    barrier();
    EXPECT_EQ(seen(vexaproto::Msg_Quotation_ReqStatic, quote::SubOff).size(), 1);
    EXPECT_EQ(seen(vexaproto::Msg_Quotation_ReqStatistics, quote::SubOn).size(), 1);
    // Nothing is kept any more: a new subscriber waits for a fresh answer.
    const int delivered = recorder->count("SubscribeStatic");
    center->SubscribeStatic("HKSE", "00700");
    // The count is unchanged right after the call, so nothing came from a cache; the next delivery
    // has to travel through the server.
    EXPECT_EQ(recorder->count("SubscribeStatic"), delivered);
    EXPECT_TRUE(recorder->waitFor("SubscribeStatic", delivered + 1));
}

TEST_F(QuoteDataCenterTest, SeriesAnswersFoldIntoTheSeriesALaterSubscriberGets)
{
    // Each series gets a starting answer here and a second, partly overlapping one below. Minute
    // rows are written as minute@mark, so this one starts as 60@1, 120@1, 180@1.
    server.answerWith(vexaproto::Msg_Quotation_ReqMin, minuteBody(20240102, {60, 120, 180}));
    server.answerWith(vexaproto::Msg_Quotation_ReqTick, tickBody(20240102, {1, 2, 3}));
    server.answerWith(vexaproto::Msg_Quotation_ReqKline, klineBody({100, 200}));
    connectCenter();
    center->SubscribeMin("HKSE", "00700", Quote::MinReqRegular, kUnset, kUnset, kUnset, Quote::FreqDefault);
    center->SubscribeTick("HKSE", "00700", -3, Quote::FreqDefault);
    center->SubscribeKLine("HKSE", "00700", Quote::Min5, kUnset, kUnset, kUnset, Quote::FreqDefault);
    ASSERT_TRUE(recorder->waitFor("IncrementalSubscribeMin", 1));
    ASSERT_TRUE(recorder->waitFor("SubscribeTick", 1));
    ASSERT_TRUE(recorder->waitFor("SubscribeKLine", 1));
    EXPECT_EQ(recorder->count("IncrementalSubscribeKLine"), 1); // the first answer goes out on both
    EXPECT_EQ(recorder->of("SubscribeKLine").value(0).info.period, Quote::Min5);

    // Takes the id from the first recorded answer on a signal, so it works only while the recorder
    // holds at least one answer for it.
    auto reqIdOf = [this](const char* signal) { return recorder->of(signal).value(0).info.reqID; };
    // The mark 2 tells this batch from the first, which makes it visible whether the repeated
    // minute 180 was replaced or kept.
    const quote::ResponseMin minutes = minuteBody(20240102, {180, 240}, 2); // the last minute again, and a new one
    const quote::ResponseTick ticks = tickBody(20240102, {4, 5});
    const quote::ResponseKline bars = klineBody({200, 300});
    server.send(QuoteTestServer::envelope(reqIdOf("IncrementalSubscribeMin"), vexaproto::Msg_Quotation_RspMin, &minutes));
    server.send(QuoteTestServer::envelope(reqIdOf("SubscribeTick"), vexaproto::Msg_Quotation_RspTick, &ticks));
    server.send(QuoteTestServer::envelope(reqIdOf("SubscribeKLine"), vexaproto::Msg_Quotation_RspKline, &bars));
    // The minutes were sent first on the same connection, so once the ticks and K-lines behind
    // them are delivered, the minutes have been handled as well.
    ASSERT_TRUE(recorder->waitFor("IncrementalSubscribeKLine", 2));
    ASSERT_TRUE(recorder->waitFor("IncrementalSubscribeTick", 1));
    // Later answers go out on the incremental signal alone, so the count on the full-series signal
    // stays at one.
    EXPECT_EQ(recorder->count("SubscribeTick"), 1);
    EXPECT_EQ(recorder->count("SubscribeKLine"), 1);
    // Receivers of the increment get just the new ticks; the merged series is for those who
    // subscribe later.
    EXPECT_EQ(recorder->of("IncrementalSubscribeTick").value(0).rows, (QStringList{"4", "5"}));

    // Emptied so that value(0) below means the answer to the new calls and not the very first one.
    recorder->received.clear();
    center->SubscribeMin("HKSE", "00700", Quote::MinReqRegular, kUnset, kUnset, kUnset, Quote::FreqDefault);
    center->SubscribeTick("HKSE", "00700", -100, Quote::FreqDefault);
    center->SubscribeKLine("HKSE", "00700", Quote::Min5, kUnset, kUnset, kUnset, Quote::FreqDefault);
    // Minutes {60, 120, 180} and {180, 240} merge by time: 180 occurs in both, so the newer 180@2
    // takes the place of 180@1 and 240@2 is appended.
    EXPECT_EQ(recorder->of("IncrementalSubscribeMin").value(0).rows, (QStringList{"60@1", "120@1", "180@2", "240@2"}));
    // Ticks are appended in order, 1 to 3 and then 4 and 5. Five come back although 100 were asked
    // for, since the answer is what is kept.
    EXPECT_EQ(recorder->of("SubscribeTick").value(0).rows, (QStringList{"1", "2", "3", "4", "5"}));
    // Bar 200 arrived in both answers and must appear once, giving three bars and not four.
    EXPECT_EQ(recorder->of("SubscribeKLine").value(0).rows, (QStringList{"100", "200", "300"}));
    EXPECT_EQ(recorder->of("IncrementalSubscribeKLine").value(0).rows, (QStringList{"100", "200", "300"}));

    // A new trading day starts the minute line over.
    const quote::ResponseMin nextDay = minuteBody(20240103, {60});
    // The recorder was emptied above, yet the id is still found, because the cached answer
    // delivered since then carries the original one. That cached answer is also the first of the
    // two deliveries awaited next.
    server.send(QuoteTestServer::envelope(reqIdOf("IncrementalSubscribeMin"), vexaproto::Msg_Quotation_RspMin, &nextDay));
    ASSERT_TRUE(recorder->waitFor("IncrementalSubscribeMin", 2));
    center->SubscribeMin("HKSE", "00700", Quote::MinReqRegular, kUnset, kUnset, kUnset, Quote::FreqDefault);
    // The last delivery is the cached one from the call just above. It holds a single minute, so
    // the four of the day before were discarded and not extended.
    EXPECT_EQ(recorder->of("IncrementalSubscribeMin").last().rows, QStringList{"60@1"});
}
